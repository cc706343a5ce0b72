// Whether a diskette is mounted at a place, for the diskette mode: a folder is a diskette only
// when a volume of its own is mounted on it. An empty mount point is an ordinary folder of the
// disk below it, and what is written there would stay on that disk.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "HostFile.h"

namespace FileLayer {

namespace {

[[noreturn]] void FailLooking(const std::string& folderPath, int error)
{
    Posix::SetLastErrorCode(Posix::ErrorCodeOf(error));
    throw RunTimeError("MediumAt", folderPath, ErrorText(GetLastError()), GetLastError());
}

struct stat StatusOf(const std::string& folderPath, const std::string& hostPath)
{
    struct stat status {};
    int looked;
    do {
        looked = stat(hostPath.c_str(), &status);
    } while (looked != 0 && Posix::RetryAfterSignal());
    if (looked != 0)
        FailLooking(folderPath, errno);
    return status;
}

// The whole of a small file of the system (/proc/self/mountinfo); empty when it cannot be read.
std::string SystemFileText(const char* path)
{
    const int fd = Posix::OpenHostName(path, O_RDONLY);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

// A mount point as mountinfo writes it: a space, a tab, a line break and a backslash in a name
// are written as three octal digits after a backslash ("\040").
std::string Unescaped(const std::string& field)
{
    std::string name;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            name += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            name += field[i];
        }
    }
    return name;
}

// The fifth field of a line of mountinfo, the mount point; empty on a line with fewer.
std::string MountPointOf(const std::string& line)
{
    std::size_t field = 0;
    for (int skipped = 0; skipped < 4; ++skipped) {
        field = line.find(' ', field);
        if (field == std::string::npos)
            return {};
        ++field;
    }
    return Unescaped(line.substr(field, line.find(' ', field) - field));
}

// Whether mountinfo lists the folder as a mount point.
bool ListedAsMountPoint(const std::string& realFolder)
{
    const std::string text = SystemFileText("/proc/self/mountinfo");
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (MountPointOf(text.substr(start, end - start)) == realFolder)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

MediumState MediumAt(const std::string& folderPath)
{
    const std::string hostPath = HostPathFromWindows(folderPath);
    const struct stat folder = StatusOf(folderPath, hostPath);
    if (!S_ISDIR(folder.st_mode))
        FailLooking(folderPath, ENOTDIR);
    // Through a link, ".." is the parent of the folder the link leads to.
    const struct stat parent = StatusOf(folderPath, hostPath + "/..");
    if (folder.st_dev != parent.st_dev || folder.st_ino == parent.st_ino)
        return MediumState::Mounted;  // another volume, or the root of all
    // A bind mount of a folder of the same volume: only the system's list of mounts tells.
    char* real = realpath(hostPath.c_str(), nullptr);
    if (real == nullptr)
        FailLooking(folderPath, errno);
    const std::string realFolder = real;
    std::free(real);
    return ListedAsMountPoint(realFolder) ? MediumState::Mounted : MediumState::NothingMounted;
}

bool MeansVolumeFull(DWORD error, bool roomKnown)
{
    return error == Posix::ErrorCodeOf(ENOSPC) || (!roomKnown && error == Posix::ErrorCodeOf(EPERM));
}

NoSystemErrorBoxes::NoSystemErrorBoxes() = default;
NoSystemErrorBoxes::~NoSystemErrorBoxes() = default;

}  // namespace FileLayer
