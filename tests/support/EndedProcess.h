#pragma once
// A process that has run and ended: its id names no running process while this object lives
// (on Windows the id is kept from reuse by the handle held here; on POSIX ids are given out in
// turn, so it comes back only after every other one has been used).

#include <cstdint>

class EndedProcess {
public:
    EndedProcess();
    ~EndedProcess();
    EndedProcess(const EndedProcess&) = delete;
    EndedProcess& operator=(const EndedProcess&) = delete;

    std::uint32_t Id() const { return m_id; }

private:
    std::uint32_t m_id = 0;
#ifdef _WIN32
    void* m_process = nullptr;
#endif
};
