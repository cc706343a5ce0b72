// kestrovane-flipping-drive BACKING MOUNT [NAME-END]: a drive that reads back wrong, for the
// diskette tests. It mounts at MOUNT (FUSE, in the foreground, until unmounted) a view of the
// folder BACKING in which every write lands as written, but every read of a file whose name
// ends in NAME-END (any file, without one) gives its first byte with its bits inverted, as a
// diskette with a bad sector would. Only what the system's cache still holds reads right: a
// program that reads a file back from the medium sees the fault.
//
// The FUSE library of the fusefat package (libfuse.so.2) is loaded when it runs, so that no
// development files are needed: the part of its interface used here is written out below, as
// libfuse 2.9 fixes it (fuse.h: struct fuse_operations up to fgetattr, FUSE_USE_VERSION 26).
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct FuseFileInfo;  // used only through pointers the library hands over
using FillDirectory = int (*)(void* buffer, const char* name, const struct stat* status, off_t offset);

struct FuseOperations {
    int (*getattr)(const char*, struct stat*);
    int (*readlink)(const char*, char*, size_t);
    void* getdir;  // deprecated
    int (*mknod)(const char*, mode_t, dev_t);
    int (*mkdir)(const char*, mode_t);
    int (*unlink)(const char*);
    int (*rmdir)(const char*);
    int (*symlink)(const char*, const char*);
    int (*rename)(const char*, const char*);
    int (*link)(const char*, const char*);
    int (*chmod)(const char*, mode_t);
    int (*chown)(const char*, uid_t, gid_t);
    int (*truncate)(const char*, off_t);
    void* utime;  // deprecated
    int (*open)(const char*, FuseFileInfo*);
    int (*read)(const char*, char*, size_t, off_t, FuseFileInfo*);
    int (*write)(const char*, const char*, size_t, off_t, FuseFileInfo*);
    int (*statfs)(const char*, struct statvfs*);
    int (*flush)(const char*, FuseFileInfo*);
    int (*release)(const char*, FuseFileInfo*);
    int (*fsync)(const char*, int, FuseFileInfo*);
    void* setxattr;
    void* getxattr;
    void* listxattr;
    void* removexattr;
    int (*opendir)(const char*, FuseFileInfo*);
    int (*readdir)(const char*, void*, FillDirectory, off_t, FuseFileInfo*);
    int (*releasedir)(const char*, FuseFileInfo*);
    int (*fsyncdir)(const char*, int, FuseFileInfo*);
    void* init;
    void* destroy;
    int (*access)(const char*, int);
    int (*create)(const char*, mode_t, FuseFileInfo*);
};
using FuseMain = int (*)(int argc, char* argv[], const FuseOperations* operations, size_t size, void* userData);

std::string g_backing;
std::string g_nameEnd;

std::string Backing(const char* path)
{
    return g_backing + path;
}

int Result(int returned)
{
    return returned == 0 ? 0 : -errno;
}

bool Flips(const char* path)
{
    const std::string name = path;
    return name.size() >= g_nameEnd.size() && name.compare(name.size() - g_nameEnd.size(), g_nameEnd.size(), g_nameEnd) == 0;
}

// A read or a write of part of a file, through a descriptor of its own.
int Transfer(const char* path, char* readInto, const char* writeFrom, size_t size, off_t offset)
{
    const int fd = open(Backing(path).c_str(), readInto != nullptr ? O_RDONLY : O_WRONLY);
    if (fd < 0)
        return -errno;
    const ssize_t done = readInto != nullptr ? pread(fd, readInto, size, offset) : pwrite(fd, writeFrom, size, offset);
    const int error = errno;
    close(fd);
    if (done < 0)
        return -error;
    if (readInto != nullptr && offset == 0 && done > 0 && Flips(path))
        readInto[0] = static_cast<char>(~readInto[0]);
    return static_cast<int>(done);
}

int ListFolder(const char* path, void* buffer, FillDirectory fill, off_t, FuseFileInfo*)
{
    DIR* folder = opendir(Backing(path).c_str());
    if (folder == nullptr)
        return -errno;
    while (const dirent* entry = readdir(folder))
        fill(buffer, entry->d_name, nullptr, 0);
    closedir(folder);
    return 0;
}

FuseOperations Operations()
{
    FuseOperations operations{};
    operations.getattr = [](const char* path, struct stat* status) { return Result(lstat(Backing(path).c_str(), status)); };
    operations.mknod = [](const char* path, mode_t mode, dev_t device) { return Result(mknod(Backing(path).c_str(), mode, device)); };
    operations.mkdir = [](const char* path, mode_t mode) { return Result(mkdir(Backing(path).c_str(), mode)); };
    operations.unlink = [](const char* path) { return Result(unlink(Backing(path).c_str())); };
    operations.rmdir = [](const char* path) { return Result(rmdir(Backing(path).c_str())); };
    operations.rename = [](const char* from, const char* to) { return Result(rename(Backing(from).c_str(), Backing(to).c_str())); };
    operations.chmod = [](const char* path, mode_t mode) { return Result(chmod(Backing(path).c_str(), mode)); };
    operations.chown = [](const char* path, uid_t user, gid_t group) { return Result(lchown(Backing(path).c_str(), user, group)); };
    operations.truncate = [](const char* path, off_t length) { return Result(truncate(Backing(path).c_str(), length)); };
    operations.open = [](const char* path, FuseFileInfo*) { return Result(access(Backing(path).c_str(), F_OK)); };
    operations.read = [](const char* path, char* bytes, size_t size, off_t offset, FuseFileInfo*) {
        return Transfer(path, bytes, nullptr, size, offset);
    };
    operations.write = [](const char* path, const char* bytes, size_t size, off_t offset, FuseFileInfo*) {
        return Transfer(path, nullptr, bytes, size, offset);
    };
    operations.statfs = [](const char*, struct statvfs* status) { return Result(statvfs(g_backing.c_str(), status)); };
    operations.flush = [](const char*, FuseFileInfo*) { return 0; };
    operations.release = [](const char*, FuseFileInfo*) { return 0; };
    operations.fsync = [](const char* path, int, FuseFileInfo*) {
        const int fd = open(Backing(path).c_str(), O_RDONLY);
        if (fd < 0)
            return -errno;
        const int synced = Result(fsync(fd));
        close(fd);
        return synced;
    };
    operations.opendir = [](const char*, FuseFileInfo*) { return 0; };
    operations.readdir = ListFolder;
    operations.releasedir = [](const char*, FuseFileInfo*) { return 0; };
    operations.fsyncdir = [](const char*, int, FuseFileInfo*) { return 0; };
    operations.access = [](const char* path, int mode) { return Result(access(Backing(path).c_str(), mode)); };
    operations.create = [](const char* path, mode_t mode, FuseFileInfo*) {
        const int fd = open(Backing(path).c_str(), O_CREAT | O_EXCL | O_WRONLY, mode);
        if (fd < 0)
            return -errno;
        close(fd);
        return 0;
    };
    return operations;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kestrovane-flipping-drive BACKING MOUNT [NAME-END]\n");
        return 2;
    }
    g_backing = argv[1];
    g_nameEnd = argc == 4 ? argv[3] : "";
    void* library = dlopen("libfuse.so.2", RTLD_NOW);
    const auto fuseMain = library != nullptr ? reinterpret_cast<FuseMain>(dlsym(library, "fuse_main_real")) : nullptr;
    if (fuseMain == nullptr) {
        std::fprintf(stderr, "kestrovane-flipping-drive: no FUSE library (libfuse.so.2): %s\n", dlerror());
        return 1;
    }
    // In the foreground, one request at a time; the kernel's own permission checks.
    std::string self = "kestrovane-flipping-drive", foreground = "-f", single = "-s", options = "-o",
                values = "default_permissions,fsname=kestrovane-flipping-drive", mount = argv[2];
    char* arguments[] = {self.data(), foreground.data(), single.data(), options.data(), values.data(), mount.data(), nullptr};
    const FuseOperations operations = Operations();
    return fuseMain(6, arguments, &operations, sizeof operations, nullptr);
}
