// The checks before harm on POSIX: Kill's refusals without the delete (in RunTimeLibrary.cpp,
// beside Kill), and the longest name.
#include "FileLayer.h"

#include <unistd.h>

#include "HostFile.h"
#include "PathText.h"

namespace FileLayer {

void CheckKillable(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    if (!S_ISREG(Posix::KillableStatus(path, hostPath).st_mode))
        throw RunTimeError("Kill", path, ErrorText(ERROR_NOT_ORDINARY_FILE), ERROR_NOT_ORDINARY_FILE);
}

bool NameFits(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    const std::size_t nameLength = hostPath.size() - (hostPath.rfind('/') + 1);
    const long limit = pathconf(std::string(FolderOf(hostPath, '/')).c_str(), _PC_NAME_MAX);
    return limit <= 0 || nameLength <= static_cast<std::size_t>(limit);
}

}  // namespace FileLayer
