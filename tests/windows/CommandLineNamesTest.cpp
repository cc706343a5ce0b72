// kestrovane-cli.exe with names the ANSI code page cannot show, as a person types them: under
// code page 1252 (as Windows 2000 to 10 1809 have it) and once more with UTF-8 as the program's
// code page (as a manifest gives it on Windows 10 1903 and later), the same results. The file
// typed is split, never its neighbour; the checksum file is the very UTF-8 text a split on Linux
// writes, so a set moves both ways; a checksum file an older build wrote in code page 1252 is
// still read; and the reasons carry the names in UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "TempDesktop.h"
#include "Utf16.h"

namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string& text)
{
    std::u16string units;
    EXPECT_TRUE(FileLayer::Utf16FromUtf8(text, units)) << text;
    return std::wstring(units.begin(), units.end());
}

fs::path Utf8Path(const std::string& path)
{
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8Name(const fs::path& path)
{
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::string Slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Spill(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(Utf8Name(entry.path()));
    return names;
}

// The set of "Ωmega.doc" as kestrovane-cli split it on Linux: its one piece, and the checksum
// file that split wrote, byte for byte.
const std::string Omega = "\xCE\xA9mega.doc";
const std::string OmegaContent = "Kestrovane across systems\n";
const std::string OmegaDigest = "1c1e3e9cde0fec8738ced34ba2d9cfff6f8440e20152c552949e8ecb336048de";
// The whole file's line is a comment, "# " before it, which sha256sum -c skips before the join.
const std::string OmegaChecksums = OmegaDigest + "  " + Omega + " Disk 1\n# " + OmegaDigest + "  " + Omega + "\n";

struct Outcome {
    DWORD status;
    std::string out;
    std::string err;
};

// The program as built, and a copy of it whose manifest asks for UTF-8 as its code page.
enum class CodePage { Ansi1252, Utf8 };

class TypedNames : public testing::Test {
protected:
    explicit TypedNames(CodePage codePage)
    {
        folder = desktop.Root() + "\\typed";
        fs::create_directory(folder);
        program = ProgramBesideThisOne("kestrovane-cli.exe");
        if (codePage == CodePage::Utf8)
            program = CopyWithUtf8CodePage(program);
    }

    // The copy's manifest: the program's own, with UTF-8 as the code page of the 8-bit calls.
    std::string CopyWithUtf8CodePage(const std::string& original)
    {
        const std::string copy = desktop.Root() + "\\kestrovane-cli-utf8.exe";
        EXPECT_TRUE(CopyFileA(original.c_str(), copy.c_str(), FALSE));
        const std::string manifest =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
            "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>\n"
            "    <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>\n"
            "  </windowsSettings></application>\n"
            "</assembly>\n";
        const HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
        EXPECT_NE(update, nullptr);
        EXPECT_TRUE(UpdateResourceA(update, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                    const_cast<char*>(manifest.data()), static_cast<DWORD>(manifest.size())));
        EXPECT_TRUE(EndUpdateResourceA(update, FALSE));
        return copy;
    }

    // Runs the program in the folder of the typed names with the arguments, as typed there (in
    // UTF-16, as the console gives them); its output goes to files.
    Outcome Run(const std::vector<std::string>& arguments)
    {
        const std::string out = desktop.Root() + "\\stdout";
        const std::string err = desktop.Root() + "\\stderr";
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const HANDLE outFile = CreateFileA(out.c_str(), GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, 0, nullptr);
        const HANDLE errFile = CreateFileA(err.c_str(), GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, 0, nullptr);
        const HANDLE nothing = CreateFileA("NUL", GENERIC_READ, 0, &inheritable, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nothing;
        startup.hStdOutput = outFile;
        startup.hStdError = errFile;
        PROCESS_INFORMATION process{};
        std::wstring line = Wide(CommandLine(program, arguments));
        const std::wstring current = Wide(folder);
        const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, current.c_str(),
                                            &startup, &process);
        EXPECT_TRUE(started);
        DWORD status = 0xFFFFFFFF;
        if (started) {
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        CloseHandle(outFile);
        CloseHandle(errFile);
        CloseHandle(nothing);
        return {status, Slurp(out), Slurp(err)};
    }

    fs::path Typed(const std::string& name) const { return Utf8Path(folder + "\\" + name); }
    fs::path Output(const std::string& name) const { return Utf8Path(desktop.Desktop() + "\\Kestrovane1\\" + name); }

    TempDesktop desktop;  // the shell's desktop while the test runs, for the child too
    std::string folder;
    std::string program;
};

class CommandLineNames : public TypedNames, public testing::WithParamInterface<CodePage> {
protected:
    CommandLineNames() : TypedNames(GetParam()) {}
};

// The program as built, under code page 1252: where an older build on Windows 2000 to 10 1809
// wrote its checksum files.
class CommandLineOfCodePage1252 : public TypedNames {
protected:
    CommandLineOfCodePage1252() : TypedNames(CodePage::Ansi1252) {}
};

TEST_P(CommandLineNames, SplitsTheFileTypedNeverItsNeighbourAndWritesTheChecksumFileLinuxWrites)
{
    ASSERT_EQ(GetACP(), 1252u);
    Spill(Typed(Omega), OmegaContent);
    Spill(Typed("Omega.doc"), "the neighbour an 8-bit call would take\n");

    const Outcome split = Run({"split", Omega});
    EXPECT_EQ(split.status, 0u) << split.err;
    EXPECT_EQ(split.err, "");
    EXPECT_EQ(NamesIn(Output("").parent_path()), (std::set<std::string>{Omega, Omega + " Disk 1", Omega + ".sha256"}));
    EXPECT_EQ(Slurp(Output(Omega + " Disk 1")), OmegaContent);
    EXPECT_EQ(Slurp(Output(Omega + ".sha256")), OmegaChecksums);

    const Outcome verify = Run({"verify", desktop.Desktop() + "\\Kestrovane1\\" + Omega});
    EXPECT_EQ(verify.status, 0u) << verify.err;
    const Outcome join = Run({"join", desktop.Desktop() + "\\Kestrovane1\\" + Omega});
    EXPECT_EQ(join.status, 0u) << join.err;
    EXPECT_EQ(Slurp(Output(Omega)), OmegaContent);
}

TEST_P(CommandLineNames, ASetSplitOnLinuxJoins)
{
    Spill(Typed(Omega), "");
    Spill(Typed(Omega + " Disk 1"), OmegaContent);
    Spill(Typed(Omega + ".sha256"), OmegaChecksums);
    Spill(Typed("Omega.doc"), "");

    const Outcome join = Run({"join", Omega});
    EXPECT_EQ(join.status, 0u) << join.err;
    EXPECT_EQ(join.out, "The Files have been successfully joined\r\n" + Omega + " filled: "
                            + std::to_string(OmegaContent.size()) + " bytes from 1 piece\r\n");
    EXPECT_EQ(Slurp(Typed(Omega)), OmegaContent);
    EXPECT_EQ(Slurp(Typed("Omega.doc")), "");
}

// A build before names were UTF-8 on Windows wrote them in the ANSI code page: "café.doc" as
// 63 61 66 E9. Its checksum file is still the checksum file of the set.
TEST_F(CommandLineOfCodePage1252, AChecksumFileInCodePage1252IsStillRead)
{
    const std::string cafe = "caf\xC3\xA9.doc";
    const std::string digest = OmegaDigest;
    Spill(Typed(cafe), "");
    Spill(Typed(cafe + " Disk 1"), OmegaContent);
    Spill(Typed(cafe + ".sha256"), digest + "  caf\xE9.doc Disk 1\n" + digest + "  caf\xE9.doc\n");

    const Outcome verify = Run({"verify", cafe});
    EXPECT_EQ(verify.status, 0u) << verify.err;
    const Outcome join = Run({"join", cafe});
    EXPECT_EQ(join.status, 0u) << join.err;
    EXPECT_EQ(Slurp(Typed(cafe)), OmegaContent);
}

// A reason names the file as typed, in UTF-8, in a file or a pipe.
TEST_P(CommandLineNames, AReasonNamesTheFileInUtf8)
{
    const std::string missing = "\xE6\x8A\xA5\xE5\x91\x8A.doc";  // 报告.doc
    const Outcome join = Run({"join", missing});
    EXPECT_EQ(join.status, 1u);
    EXPECT_NE(join.err.find("kestrovane-cli: " + missing + " Disk 1: "), std::string::npos) << join.err;
}

INSTANTIATE_TEST_SUITE_P(Windows, CommandLineNames, testing::Values(CodePage::Ansi1252, CodePage::Utf8),
                         [](const testing::TestParamInfo<CodePage>& codePage) {
                             return codePage.param == CodePage::Utf8 ? "Utf8CodePage" : "CodePage1252";
                         });

}  // namespace
