#pragma once
// Another process that holds a file open exclusively (flock) for as long as this object lives,
// as a second program or instance holding the file would.

#include <string>
#include <sys/types.h>

class HeldFile {
public:
    explicit HeldFile(const std::string& hostPath);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;  // closing it tells the child to let go
};
