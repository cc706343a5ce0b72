#pragma once
// A small, real file system (a tmpfs of a few mebibytes) mounted on a fresh folder for as long
// as the object lives, so that a test can fill a disk. Mounting needs root (as CI runs);
// Available() is false elsewhere, and the test says so and skips.

#include <cstddef>
#include <string>

class SmallDisk {
public:
    enum class Access { ReadWrite, ReadOnly };  // read-only: a write-protected disk, even for root

    explicit SmallDisk(std::size_t bytes, Access access = Access::ReadWrite);
    // Mounted on that folder, which is there and stays when the object ends.
    SmallDisk(const std::string& folder, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Available() const { return m_mounted; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    bool m_mounted = false;
    bool m_ownsFolder = true;
};
