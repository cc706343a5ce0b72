/*
 * Mounts a tmpfs of a given size on a fresh or an existing folder, and undoes it on destruction. A
 * refused mount does not throw but leaves m_mounted false, which callers must check.
 */
#include "SmallDisk.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

SmallDisk::SmallDisk(std::size_t bytes, Access access)
{
    // mkdtemp overwrites the six X's in place, hence the non-const string.
    std::string folder = (std::filesystem::temp_directory_path() / "kestrovane-disk-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_folder = folder;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
    m_mounted = mount("tmpfs", m_folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

SmallDisk::SmallDisk(const std::string& folder, std::size_t bytes)
    : m_folder(folder)
    , m_ownsFolder(false)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    m_mounted = mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounting comes before the removal; MNT_DETACH works even while files are still open.
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    if (!m_ownsFolder)
        return;
    // The error code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}
