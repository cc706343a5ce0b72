// The process that ends is kestrovane-test-holder.exe started without arguments.
#include "EndedProcess.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "ChildProcess.h"

EndedProcess::EndedProcess()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = CommandLine(ProgramBesideThisOne("kestrovane-test-holder.exe"), {});
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("the process could not be started");
    CloseHandle(process.hThread);
    // Started without arguments, the helper fails its argc check and returns 2 at once, so this
    // wait is short.
    WaitForSingleObject(process.hProcess, INFINITE);
    // The handle stays open until the destructor, because Windows may give the id to a new process
    // once the last handle is closed.
    m_process = process.hProcess;
    m_id = process.dwProcessId;
}

EndedProcess::~EndedProcess()
{
    CloseHandle(m_process);
}
