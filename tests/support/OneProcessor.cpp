/*
 * Saves the set of allowed processors, narrows it to the lowest one, and puts the saved set back
 * at the end. Threads must be started after construction to inherit the narrowing on POSIX.
 */
#include "OneProcessor.h"

#include <gtest/gtest.h>

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#ifdef _WIN32

// A new thread takes the process's mask, not its creator's.
struct OneProcessor::Before {
    DWORD_PTR mask = 0;
};

OneProcessor::OneProcessor()
    : m_before(std::make_unique<Before>())
{
    DWORD_PTR systemMask = 0;
    EXPECT_NE(GetProcessAffinityMask(GetCurrentProcess(), &m_before->mask, &systemMask), 0);
    // Keeps only the lowest set bit: for a mask of 12 (binary 1100), the negated value shares just
    // bit 4 with it, so the result is 4.
    const DWORD_PTR lowest = m_before->mask & (~m_before->mask + 1);
    EXPECT_NE(SetProcessAffinityMask(GetCurrentProcess(), lowest), 0);
}

OneProcessor::~OneProcessor()
{
    SetProcessAffinityMask(GetCurrentProcess(), m_before->mask);
}

#else

// A new thread takes its creator's mask.
struct OneProcessor::Before {
    cpu_set_t mask{};
};

OneProcessor::OneProcessor()
    : m_before(std::make_unique<Before>())
{
    // Process id 0 means the calling thread, so threads already running keep their own masks.
    EXPECT_EQ(sched_getaffinity(0, sizeof m_before->mask, &m_before->mask), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &m_before->mask)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
}

OneProcessor::~OneProcessor()
{
    sched_setaffinity(0, sizeof m_before->mask, &m_before->mask);
}

#endif
