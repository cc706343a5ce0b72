/*
 * Forks a child that exits at once, then reaps it and keeps its process id as a number.
 */
#include "EndedProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

EndedProcess::EndedProcess()
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    m_id = static_cast<std::uint32_t>(child);
}

EndedProcess::~EndedProcess() = default;
