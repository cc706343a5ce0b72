// The checksum file against GNU sha256sum itself, in a folder of real files: this program
// writes byte for byte what sha256sum prints, reads what it prints, and "sha256sum -c" checks
// what this program wrote. POSIX only.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ChecksumFile.h"
#include "RunCommand.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace ModKestrovane;

namespace {

class ChecksumFileAndSha256sum : public ::testing::Test {
protected:
    // Files of ordinary names and of every name that sha256sum escapes, each with its digest.
    void SetUp() override
    {
        const char* names[] = {"report.doc Disk 1", "report.doc Disk 2", "report.doc",
                               "back\\slash",        "line\nfeed",        "carriage\rreturn",
                               "all\\\n\r three",    "a\\nb",             "*star"};
        std::uint32_t seed = 1;
        for (const std::string name : names) {
            const Bytes content = PatternBytes(1000 + seed * 37, seed);
            WriteHostFile(folder.Root() + "/" + name, content);
            FileLayer::Sha256 digest;
            digest.Update(content.data(), content.size());
            entries.push_back({name, digest.Finish()});
            ++seed;
        }
    }

    CommandResult InFolder(const std::string& commandLine) const
    {
        return RunCommand("cd " + ShellQuoted(folder.Root()) + " && LC_ALL=C " + commandLine);
    }

    void WriteChecksumFile(const std::string& text) const
    {
        std::ofstream file(folder.Root() + "/sums.sha256", std::ios::binary);
        file << text;
        ASSERT_TRUE(file.flush());
    }

    TempDesktop folder;
    std::vector<ChecksumEntry> entries;
};

TEST_F(ChecksumFileAndSha256sum, TheTextIsWhatSha256sumPrintsAndReadsBack)
{
    std::string commandLine = "sha256sum --";
    for (const ChecksumEntry& entry : entries)
        commandLine += " " + ShellQuoted(entry.name);
    const CommandResult printed = InFolder(commandLine);
    ASSERT_EQ(printed.exitStatus, 0);

    EXPECT_EQ(ChecksumFileText(entries), printed.output);
    const ParsedChecksumFile parsed = ParseChecksumFile(printed.output);
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.entries, entries);
}

TEST_F(ChecksumFileAndSha256sum, Sha256sumChecksWhatWasWrittenAndSeesADamagedFile)
{
    WriteChecksumFile(ChecksumFileText(entries));
    const CommandResult checked = InFolder("sha256sum --strict -c sums.sha256");
    EXPECT_EQ(checked.exitStatus, 0) << checked.output;
    const auto okLines = std::count(checked.output.begin(), checked.output.end(), '\n');
    EXPECT_EQ(static_cast<std::size_t>(okLines), entries.size()) << checked.output;
    EXPECT_EQ(checked.output.find("FAILED"), std::string::npos) << checked.output;

    // One byte changed, the length kept.
    const std::string damaged = folder.Root() + "/line\nfeed";
    Bytes content = ReadHostFile(damaged);
    content[500] ^= 0x01;
    WriteHostFile(damaged, content);
    const CommandResult failed = InFolder("sha256sum --strict -c sums.sha256");
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_NE(failed.output.find("\\line\\nfeed: FAILED"), std::string::npos) << failed.output;
}

}  // namespace
