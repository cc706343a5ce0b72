#pragma once
// Another process that holds a file open exclusively (flock) for as long as this object lives,
// as a second program or instance holding the file would. On Windows it holds the file for
// reading and lets others read it only, so that every open the program makes (all with share
// mode 0) and every delete fails while the test can still read the content, as on POSIX; with
// Sharing::None it takes share mode 0 itself, and nothing can read the file.

#include <cstdint>
#include <string>
#ifndef _WIN32
#include <sys/types.h>
#endif

class HeldFile {
public:
    explicit HeldFile(const std::string& hostPath);
#ifdef _WIN32
    enum class Sharing { Reads, None };
    HeldFile(const std::string& hostPath, Sharing sharing);
#endif
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    // The holding process, which runs until this object ends.
    std::uint32_t ProcessId() const { return m_processId; }
    HeldFile& operator=(const HeldFile&) = delete;

private:
    std::uint32_t m_processId = 0;
#ifdef _WIN32
    void* m_child = nullptr;    // the process, which opens the file with share mode 0
    void* m_release = nullptr;  // its standard input: closing it tells the child to let go
#else
    pid_t m_child = -1;
    int m_release = -1;  // closing it tells the child to let go
#endif
};
