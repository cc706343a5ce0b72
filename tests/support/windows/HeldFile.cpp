// The holding process on Windows is kestrovane-test-holder.exe, beside the test program.
#include "HeldFile.h"

#include <windows.h>

#include <stdexcept>

#include "ChildProcess.h"

HeldFile::HeldFile(const std::string& hostPath) : HeldFile(hostPath, Sharing::Reads) {}

HeldFile::HeldFile(const std::string& hostPath, Sharing sharing)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readyRead = nullptr, readyWrite = nullptr, releaseRead = nullptr, releaseWrite = nullptr;
    if (!CreatePipe(&readyRead, &readyWrite, &inheritable, 0) || !CreatePipe(&releaseRead, &releaseWrite, &inheritable, 0))
        throw std::runtime_error("CreatePipe failed");
    // The two ends kept here must not be inherited: with its own copy of releaseWrite the child
    // would keep its standard input open and never see it end.
    SetHandleInformation(readyRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(releaseWrite, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = releaseRead;
    startup.hStdOutput = readyWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::string line = CommandLine(ProgramBesideThisOne("kestrovane-test-holder.exe"),
                                   {sharing == Sharing::None ? "none" : "reads", hostPath});
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has its own copies by now. If readyWrite stayed open here, the read below would
    // wait forever for a child that ended without a word.
    CloseHandle(readyWrite);
    CloseHandle(releaseRead);
    if (!started) {
        CloseHandle(readyRead);
        CloseHandle(releaseWrite);
        throw std::runtime_error("the holding process could not be started");
    }
    CloseHandle(process.hThread);
    m_child = process.hProcess;
    m_release = releaseWrite;
    m_processId = process.dwProcessId;

    char status = 'n';
    DWORD got = 0;
    // Blocks until the helper has tried to open the file, so the constructor returns only once the
    // file is held.
    const bool heard = ReadFile(readyRead, &status, 1, &got, nullptr) && got == 1;
    CloseHandle(readyRead);
    if (!heard || status != 'y') {
        // The destructor does not run after a constructor throws, so the child is released,
        // awaited and closed here.
        CloseHandle(m_release);
        WaitForSingleObject(m_child, INFINITE);
        CloseHandle(m_child);
        throw std::runtime_error("the holding process could not open " + hostPath);
    }
}

HeldFile::~HeldFile()
{
    // Ends the helper's standard input, which makes it close the file and exit; the wait then
    // ensures that the file is let go before the destructor returns.
    CloseHandle(m_release);
    WaitForSingleObject(m_child, INFINITE);
    CloseHandle(m_child);
}
