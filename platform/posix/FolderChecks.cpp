// The checks before harm on POSIX: Kill's refusals without the delete, and the longest name.
#include "FileLayer.h"

#include <unistd.h>

#include <cerrno>

#include "HostFile.h"
#include "PathText.h"

namespace FileLayer {

namespace {

[[noreturn]] void Fail(std::string_view operation, const std::string& path, int error)
{
    throw RunTimeError(operation, path, ErrorText(Posix::ErrorCodeOf(error)), Posix::ErrorCodeOf(error));
}

}  // namespace

void CheckKillable(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) != 0)
        Fail("Kill", path, errno);
    if (S_ISDIR(status.st_mode))
        throw RunTimeError("Kill", path, "a folder, not a file");
    if (!S_ISREG(status.st_mode))
        throw RunTimeError("Kill", path, ErrorText(ERROR_NOT_ORDINARY_FILE), ERROR_NOT_ORDINARY_FILE);
    if (Posix::IsReadOnly(status))
        throw RunTimeError("Kill", path, "the file is read-only");
    switch (Posix::HoldingOf(hostPath.c_str())) {
    case Posix::Holding::Free:
        return;
    case Posix::Holding::Held:
        throw RunTimeError("Kill", path, "the file is in use");
    case Posix::Holding::Unknown:
        if (errno == EINTR)  // a stop broke the check off
            Fail("Kill", path, errno);
        throw RunTimeError("Kill", path, "it cannot be told whether the file is in use");
    }
}

bool NameFits(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    const std::size_t nameLength = hostPath.size() - (hostPath.rfind('/') + 1);
    const long limit = pathconf(std::string(FolderOf(hostPath, '/')).c_str(), _PC_NAME_MAX);
    return limit <= 0 || nameLength <= static_cast<std::size_t>(limit);
}

}  // namespace FileLayer
