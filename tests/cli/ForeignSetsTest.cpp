// Sets cut by another tool: coreutils' split makes the pieces, of any length, and sha256sum the
// checksum file, in the program's format (the pieces in number order, then the whole file).
// verify and join agree on each: both take a whole set, and both name the same damaged piece.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixture.h"
#include "RunCommand.h"

namespace {

struct ForeignSet {
    const char* name;
    std::size_t fileLength;
    std::size_t pieceLength;  // split -b
    int pieces;
};

// A piece of a split of this program holds at most 1,457,644 bytes; these are longer, shorter
// and several buffers long. At most 9 pieces: split names them with one digit.
const ForeignSet ForeignSets[] = {
    {"OneByteLongerThanADiskette", 3000000, 1457645, 3},
    {"TwoMillionBytes", 5000000, 2000000, 3},
    {"SeveralBuffersEach", 9000000, 4194304, 3},
    {"ShorterThanADiskette", 2500000, 1000000, 3},
    {"ADisketteEachAndAFullLastOne", 2915288, 1457644, 2},
    {"OnePieceOfEverything", 3000000, 3000000, 1},
};

class ForeignSetsTest : public Cli, public testing::WithParamInterface<ForeignSet> {
protected:
    // Cuts report.doc into "report.doc Disk n" with split, writes report.doc.sha256 with
    // sha256sum, and leaves report.doc empty, as a split of the program leaves its marker.
    std::string MakeSet(const Bytes& content)
    {
        const std::string folder = desktop.Root() + "/set";
        std::filesystem::create_directory(folder);
        const std::string source = desktop.Root() + "/report.doc";
        WriteHostFile(source, content);
        const std::string make =
            "cd " + ShellQuoted(folder) + " && split -b " + std::to_string(GetParam().pieceLength)
            + " -a 1 --numeric-suffixes=1 ../report.doc 'report.doc Disk ' && { for n in $(seq 1 "
            + std::to_string(GetParam().pieces) + "); do sha256sum \"report.doc Disk $n\"; done;"
            + " sha256sum < ../report.doc | sed 's/ -$/ report.doc/'; } > report.doc.sha256"
            + " && : > report.doc && ls | wc -l";
        const CommandResult made = RunCommand(make);
        EXPECT_EQ(made.exitStatus, 0) << make;
        EXPECT_EQ(made.output, std::to_string(GetParam().pieces + 2) + "\n") << make;  // no piece more or less
        return folder + "/report.doc";
    }
};

TEST_P(ForeignSetsTest, VerifyAndJoinTakeTheSetAndNameTheSameDamagedPiece)
{
    const Bytes content = PatternBytes(GetParam().fileLength, 5);
    const std::string marker = MakeSet(content);
    const std::string pieces = std::to_string(GetParam().pieces);
    EXPECT_EQ(RunCommand("cd " + ShellQuoted(desktop.Root() + "/set") + " && sha256sum --quiet -c report.doc.sha256 "
                         "2>/dev/null | grep -v '^report.doc: FAILED$'").output, "");  // the pieces as sha256sum sees them

    // The last piece damaged in its last byte: both name it, and the marker stays empty.
    const std::string last = marker + " Disk " + pieces;
    Bytes lastBytes = ReadHostFile(last);
    const Bytes intact = lastBytes;
    lastBytes.back() ^= 0x01;
    WriteHostFile(last, lastBytes);
    const std::string named = "kestrovane-cli: report.doc Disk " + pieces + " does not match report.doc.sha256\n";
    const Outcome damagedCheck = Run({"verify", marker});
    EXPECT_EQ(damagedCheck.status, 1);
    EXPECT_EQ(damagedCheck.err, named);
    const Outcome damagedJoin = Run({"join", marker});
    EXPECT_EQ(damagedJoin.status, 1);
    EXPECT_EQ(damagedJoin.err, named);
    EXPECT_EQ(std::filesystem::file_size(marker), 0u);

    WriteHostFile(last, intact);
    const Outcome check = Run({"verify", marker});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out.rfind(pieces + (GetParam().pieces == 1 ? " piece matches" : " pieces match"), 0), 0u) << check.out;
    const Outcome join = Run({"join", marker});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_EQ(join.err, "");
    EXPECT_TRUE(ReadHostFile(marker) == content);
}

INSTANTIATE_TEST_SUITE_P(SplitBySplit, ForeignSetsTest, testing::ValuesIn(ForeignSets),
                         [](const testing::TestParamInfo<ForeignSet>& row) { return std::string(row.param.name); });

}  // namespace
