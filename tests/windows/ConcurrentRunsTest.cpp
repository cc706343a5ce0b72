// Many runs of kestrovane-cli.exe in one folder at the same moment, on the Windows file layer, as a
// script that joins and splits several sets at once would start them: each does its own work,
// whole, and says so, and none takes, removes or leaves a file of its own in the folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ChildProcess.h"
#include "ModKestrovane.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The length at which the test cuts the pieces it lays out for the joins, and the base of the
// length of each set.
constexpr std::size_t Capacity = 1457644;

// One kestrovane-cli.exe under way, its standard output and error in a file.
class RunningProgram {
public:
    // Starts the program and returns without waiting, so that several can run at once. A failed
    // start is only remembered; it shows as status 0xFFFFFFFF from Wait.
    RunningProgram(const std::vector<std::string>& arguments, const std::string& outputPath)
    {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // Sharing for reading matters: a child started later inherits this handle too and may
        // still hold the file when the output of an earlier run is read.
        m_output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = m_output;
        // Both streams use the one handle and so one file position; their texts follow each other
        // instead of overwriting.
        startup.hStdError = m_output;
        std::string line = CommandLine(ProgramBesideThisOne("kestrovane-cli.exe"), arguments);
        m_started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &m_process) != 0;
    }
    // A test that ends early still waits here, so no child outlives its object.
    ~RunningProgram() { Wait(); }
    // A copy would close the same handles a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Waits for its end; its exit status.
    DWORD Wait()
    {
        // True only while the process handles are open. The first call clears it, so a second one,
        // as from the destructor, just returns the stored status.
        if (m_started) {
            WaitForSingleObject(m_process.hProcess, INFINITE);
            GetExitCodeProcess(m_process.hProcess, &m_status);
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
            m_started = false;
        }
        // Apart from the block above, as the file is open even when the program did not start.
        if (m_output != INVALID_HANDLE_VALUE)
            CloseHandle(m_output);
        m_output = INVALID_HANDLE_VALUE;
        return m_status;
    }

private:
    HANDLE m_output = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    DWORD m_status = 0xFFFFFFFF;
};

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Bytes Concatenated(const std::string& basePath)
{
    Bytes all;
    // Stops at the first number that is missing, so a lost piece gives shorter content and a
    // failed comparison. With no piece 1 the result is empty.
    for (int n = 1; HostFileExists(basePath + " Disk " + std::to_string(n)); ++n) {
        const Bytes piece = ReadHostFile(basePath + " Disk " + std::to_string(n));
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

TEST(ConcurrentRuns, ManyJoinsAndSplitsAtOnceInOneFolderEachDoTheirOwnWorkWhole)
{
    const TempDesktop desktop;
    const std::string folder = desktop.Desktop() + "\\Kestrovane1";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts with an empty folder; in the first there may be nothing to remove,
        // which is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        struct Set {
            std::string name;
            bool split;
            Bytes content;
        };
        std::vector<Set> sets;
        // Even numbers are split, odd ones joined. Length and seed tell the sets apart: set5 in
        // round 2 is joined, has 1457644 + 5000 + 2 = 1462646 bytes and seed 125. Set0 in round 0
        // is exactly one Capacity long.
        for (int i = 0; i < 8; ++i)
            sets.push_back({"set" + std::to_string(i) + ".bin", i % 2 == 0,
                            PatternBytes(Capacity + 1000 * static_cast<std::size_t>(i) + static_cast<std::size_t>(round),
                                         static_cast<std::uint32_t>(100 + 10 * round + i))});
        for (const Set& set : sets) {
            if (set.split) {
                // The source lies outside the shared folder; only what the split writes goes
                // there.
                WriteHostFile(desktop.Root() + "\\" + set.name, set.content);
                continue;
            }
            const std::string container = folder + "\\" + set.name;
            // For set1 in round 0, 1458644 bytes, this writes a piece of 1457644 bytes and one of
            // 1000; std::min keeps the last one within the content.
            for (std::size_t at = 0, n = 1; at < set.content.size(); at += Capacity, ++n)
                WriteHostFile(container + " Disk " + std::to_string(n),
                              Bytes(set.content.begin() + static_cast<long>(at),
                                    set.content.begin() + static_cast<long>(std::min(at + Capacity, set.content.size()))));
            // Other content under the container's name, so that a join that did nothing would be
            // found out below.
            WriteHostFile(container, PatternBytes(1000, 7));
        }

        std::vector<std::unique_ptr<RunningProgram>> runs;
        // All programs are started before the first is waited for; waiting inside this loop would
        // run them one after another.
        for (std::size_t i = 0; i < sets.size(); ++i)
            runs.push_back(std::make_unique<RunningProgram>(
                std::vector<std::string>{sets[i].split ? "split" : "join",
                                         sets[i].split ? desktop.Root() + "\\" + sets[i].name : folder + "\\" + sets[i].name},
                desktop.Root() + "\\output" + std::to_string(i)));
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const DWORD status = runs[i]->Wait();
            EXPECT_EQ(status, 0u) << sets[i].name << ": " << Slurp(desktop.Root() + "\\output" + std::to_string(i));
        }

        // The folder is looked at only after every run has ended, when no program is still writing
        // there.
        for (const Set& set : sets) {
            const std::string base = folder + "\\" + set.name;
            if (set.split) {
                EXPECT_TRUE(Concatenated(base) == set.content) << set.name;
                EXPECT_TRUE(ModKestrovane::VerifySet(WindowsPath(base)).matched) << set.name;
            } else {
                EXPECT_TRUE(ReadHostFile(base) == set.content) << set.name;
            }
        }
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind("~kv", 0), 0u) << entry.path();
    }
}

}  // namespace
