// kestrovane-cli.exe as a script on Windows sees it: its output streams, with the status text's
// line breaks as the console's CR LF, its exit status, and the pieces it leaves on the desktop.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace {

// The status stays 0xFFFFFFFF when the program could not be started, so no expected status of 0, 1
// or 2 is met by accident. Both texts are the raw bytes, CR LF included.
struct Outcome {
    DWORD status;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    // Binary, because text mode would turn each CR LF into LF and the comparisons with "\r\n"
    // would fail. A file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class CommandLine : public ::testing::Test {
protected:
    // Runs kestrovane-cli.exe in folder with the arguments; its output goes to files.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& folder = "")
    {
        const std::string out = desktop.Root() + "\\stdout";
        const std::string err = desktop.Root() + "\\stderr";
        // TRUE marks the handles as inheritable. The child gets them only because CreateProcessA
        // below is told to pass inheritable handles on as well.
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // CREATE_ALWAYS empties what an earlier Run of the same test left. Share mode 0 keeps
        // others from opening the file while this handle is open.
        const HANDLE outFile = CreateFileA(out.c_str(), GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, 0, nullptr);
        const HANDLE errFile = CreateFileA(err.c_str(), GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, 0, nullptr);
        // Reading from NUL meets the end of input at once, so the child cannot wait for someone to
        // type.
        const HANDLE nothing = CreateFileA("NUL", GENERIC_READ, 0, &inheritable, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(outFile, INVALID_HANDLE_VALUE);
        EXPECT_NE(errFile, INVALID_HANDLE_VALUE);

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // Without this flag the three handles set below are ignored.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nothing;
        startup.hStdOutput = outFile;
        startup.hStdError = errFile;
        PROCESS_INFORMATION process{};
        // The leading :: is needed: inside this fixture the plain name means the class itself. The
        // string is not const, as CreateProcessA takes a writable buffer.
        std::string line = ::CommandLine(ProgramBesideThisOne("kestrovane-cli.exe"), arguments);
        const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            folder.empty() ? nullptr : folder.c_str(), &startup, &process);
        // ASSERT_TRUE cannot stand in a function that returns a value, so the run goes on after a
        // failed start and still closes its files.
        EXPECT_TRUE(started) << line;
        DWORD status = 0xFFFFFFFF;
        if (started) {
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        // Closed before Slurp reads them: with share mode 0 the files could not be opened a second
        // time.
        CloseHandle(outFile);
        CloseHandle(errFile);
        CloseHandle(nothing);
        return {status, Slurp(out), Slurp(err)};
    }

    TempDesktop desktop;  // the shell's desktop while the test runs, for the child too
};

TEST_F(CommandLine, SplitLeavesTheDisketteSetOnTheDesktopAndJoinRebuildsIt)
{
    const Bytes content = PatternBytes(3000000);
    WriteHostFile(desktop.Root() + "\\report.doc", content);

    // A relative name, as typed in the folder that holds the file.
    const Outcome split = Run({"split", "report.doc"}, desktop.Root());
    EXPECT_EQ(split.status, 0u);
    EXPECT_EQ(split.out, "The length of the selcted file is 3000000 bytes\r\n This will require 2.06 Disks\r\n"
                         "3 diskettes in " + desktop.Root() + "\\Desktop\\Kestrovane1: copy report.doc Disk n onto diskette n,"
                         " report.doc and report.doc.sha256 onto the last\r\n");
    EXPECT_EQ(split.err, "");

    const std::string output = desktop.Desktop() + "\\Kestrovane1\\report.doc";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(desktop.Desktop() + "\\Kestrovane1"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"report.doc", "report.doc Disk 1", "report.doc Disk 2", "report.doc Disk 3",
                                            "report.doc.sha256"}));
    EXPECT_EQ(std::filesystem::file_size(output), 0u);
    const std::size_t cuts[] = {0, 1457644, 2915288, 3000000};
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(ReadHostFile(output + " Disk " + std::to_string(n))
                    == Bytes(content.begin() + static_cast<long>(cuts[n - 1]), content.begin() + static_cast<long>(cuts[n])))
            << "piece " << n;

    const Outcome join = Run({"join", output});
    EXPECT_EQ(join.status, 0u);
    EXPECT_EQ(join.out, "The Files have been successfully joined\r\n" + output + " filled: 3000000 bytes from 3 pieces\r\n");
    EXPECT_EQ(join.err, "");
    EXPECT_TRUE(ReadHostFile(output) == content);
}

TEST_F(CommandLine, AFailureGoesToStandardErrorWithStatusOne)
{
    const Outcome split = Run({"split", desktop.Root() + "\\missing.doc"});
    EXPECT_EQ(split.status, 1u);
    EXPECT_EQ(split.out, "");
    // One line, the source named as it was given; the window's box texts are not printed.
    EXPECT_EQ(split.err.rfind("kestrovane-cli: " + desktop.Root() + "\\missing.doc: ", 0), 0u) << split.err;
    EXPECT_EQ(split.err.find("\r\n"), split.err.size() - 2) << split.err;

    const Outcome join = Run({"join", desktop.Root() + "\\missing.doc"});
    EXPECT_EQ(join.status, 1u);
    EXPECT_EQ(join.out, "Join Files Failed\r\n");
    EXPECT_EQ(join.err, "kestrovane-cli: missing.doc Disk 1: not found beside the chosen file\r\n");

    const Outcome usage = Run({"cut", "x"});
    EXPECT_EQ(usage.status, 2u);
    EXPECT_EQ(usage.err, "kestrovane-cli: unknown command 'cut'\r\nTry 'kestrovane-cli --help' for more information.\r\n");
}

// The help of the Windows program tells of Windows: the desktop Windows names, Ctrl-C and
// Ctrl-Break, the program's own check of the checksums; nothing of Linux's desktop lookup or
// signals, and every line fits an 80-column console.
TEST_F(CommandLine, TheHelpTellsOfWindows)
{
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0u);
    for (const char* windows : {"Ctrl-Break", "the one Windows names", "kestrovane-cli verify reads it", "DIR\\Kestrovane1"})
        EXPECT_NE(help.out.find(windows), std::string::npos) << windows;
    for (const char* linux : {"XDG", "user-dirs", "~/Desktop", "SIGTERM", "SIGHUP", "sha256sum", "mounted"})
        EXPECT_EQ(help.out.find(linux), std::string::npos) << linux;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u + 1) << line;  // and the CR of the console's line break
}

}  // namespace
