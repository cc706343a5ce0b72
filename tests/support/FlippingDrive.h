#pragma once
// A drive that reads back wrong, for the diskette tests: kestrovane-flipping-drive (see
// FlippingDriveTool.cpp) mounted on a fresh folder for as long as the object lives. What is
// written there lands in a backing folder as written; a read from the drive gives the first
// byte of each file whose name ends as asked (of every file, by default) inverted. Mounting
// needs root and the FUSE library that fusefat brings; Available() is false elsewhere, and
// Why() says why.

#include <string>

#include <sys/types.h>

class FlippingDrive {
public:
    explicit FlippingDrive(const std::string& nameEnd = "");
    ~FlippingDrive();
    FlippingDrive(const FlippingDrive&) = delete;
    FlippingDrive& operator=(const FlippingDrive&) = delete;

    bool Available() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    // Where the drive is mounted, and the folder that holds what was written, as written.
    std::string Folder() const { return m_root + "/drive"; }
    std::string Backing() const { return m_root + "/backing"; }

private:
    std::string m_root;
    pid_t m_server = 0;
    bool m_mounted = false;
    std::string m_why;
};
