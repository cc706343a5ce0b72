// The join: round trips through a split, pieces made by hand, and every way it can fail.
#include <optional>

#include "EngineFixture.h"
#include "HeldFile.h"

namespace {

// These tests run the join through the fixture's Join and then check three things it leaves
// behind: the container's bytes, the status label and the warning boxes. One group cuts a source
// with Split, moves the result to another folder and joins it there; the other writes its own
// pieces, to get sizes and gaps a split does not make. A join needs an existing container and a
// piece 1, and the failing cases check that an existing container keeps its bytes. The failure
// helper expects exactly one box, so a test that joins again after a failure clears the boxes
// first.
class RoundTrip : public EngineTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(RoundTrip, SplitThenJoinOnAnotherMachineGivesTheSourceBack)
{
    const Bytes content = PatternBytes(GetParam(), 3);
    ASSERT_TRUE(Split(MakeSource("report.doc", content)));
    const std::string container = CopyToOtherMachine("report.doc");
    if (content.empty()) {
        ASSERT_FALSE(HostFileExists(container + " Disk 1"));  // nothing to join; the join says so
    }
    // Drops what the split wrote on the label, so that the exact list checked below holds the
    // join's texts alone.
    label.texts.clear();

    const bool joined = static_cast<bool>(Join(container));

    if (content.empty()) {
        EXPECT_FALSE(joined);
        ExpectJoinFailureReport();
        return;
    }
    EXPECT_TRUE(joined);
    // The join blanks the label before it works and sets the status at the end, so two texts are
    // expected in this order.
    EXPECT_EQ(label.texts, (std::vector<std::string>{"", JoinedStatus}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(ReadHostFile(container) == content);
    EXPECT_TRUE(Concatenated(container) == content);  // the pieces are left as they were
}

// The lengths sit around the piece size of 1457644: one byte less, exactly one piece, and one byte
// more, which leaves a second piece of 1 byte. 2915288 is two full pieces with no remainder, and
// 3644110 is two and a half.
INSTANTIATE_TEST_SUITE_P(Lengths, RoundTrip,
                         ::testing::Values(0u, 1u, 1457643u, 1457644u, 1457645u, 2915288u, 3644110u));

// Only the pieces are written by the helper; each test makes the container itself, because whether
// it exists and what it holds is part of the case.
class JoinOfHandMadePieces : public EngineTest {
protected:
    std::string Folder() const { return desktop.Root(); }
    std::string Container() const { return Folder() + "/file.bin"; }
    void Pieces(const std::vector<std::pair<int, Bytes>>& pieces)
    {
        for (const auto& [number, bytes] : pieces)
            WriteHostFile(Container() + " Disk " + std::to_string(number), bytes);
    }
};

TEST_F(JoinOfHandMadePieces, RawSlicesOfAFileNamedAsPiecesJoinIntoThatFile)
{
    // Slices of uneven lengths, one longer than a diskette, as another program might cut them.
    const Bytes whole = PatternBytes(4000000, 11);
    // Neighbouring cuts bound a slice: 1000, 1, 2598999 and 1400000 bytes for pieces 1 to 4. The
    // third is above the 1457644 bytes a split would write.
    const std::size_t cuts[] = {0, 1000, 1001, 2600000, 4000000};
    for (int n = 1; n < 5; ++n)
        Pieces({{n, Bytes(whole.begin() + static_cast<long>(cuts[n - 1]), whole.begin() + static_cast<long>(cuts[n]))}});
    WriteHostFile(Container(), PatternBytes(77, 4));  // held data before: it goes

    EXPECT_TRUE(Join(Container()));
    EXPECT_EQ(label.Text(), JoinedStatus);
    EXPECT_TRUE(ReadHostFile(Container()) == whole);
}

// Without a checksum file a last piece that fills a diskette may not be the last: the join goes
// on as it always has, and says so under its status; any other last piece is no such sign.
TEST_F(JoinOfHandMadePieces, AFullLastPieceWithoutAChecksumFileJoinsWithAWarningUnderTheStatus)
{
    const std::string warning = "file.bin Disk 2 fills a whole diskette and no file.bin.sha256 tells that it is"
                                " the last: later diskettes may not have been copied";
    for (const std::size_t lastLength : {Capacity, Capacity - 1, Capacity + 1, std::size_t{1}}) {
        SCOPED_TRACE(lastLength);
        Pieces({{1, PatternBytes(Capacity, 1)}, {2, PatternBytes(lastLength, 2)}});
        WriteHostFile(Container(), {});

        EXPECT_TRUE(Join(Container()));
        EXPECT_EQ(label.Text(), lastLength == Capacity ? std::string(JoinedStatus) + "\r\n" + warning
                                                       : std::string(JoinedStatus));
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(std::filesystem::file_size(Container()), Capacity + lastLength);
    }
}

TEST_F(JoinOfHandMadePieces, AnEmptyPieceAddsNothing)
{
    // The empty piece lies in the middle, so a join that took zero bytes for the end would lose
    // piece 3 and give 10 bytes instead of 30.
    Pieces({{1, PatternBytes(10, 1)}, {2, {}}, {3, PatternBytes(20, 3)}});
    WriteHostFile(Container(), {});

    EXPECT_TRUE(Join(Container()));

    Bytes expected = PatternBytes(10, 1);
    const Bytes third = PatternBytes(20, 3);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_TRUE(ReadHostFile(Container()) == expected);
    EXPECT_EQ(label.Text(), JoinedStatus);
}

TEST_F(JoinOfHandMadePieces, WithoutPieceOneNothingIsTouched)
{
    const Bytes held = PatternBytes(50, 8);
    const struct {
        const char* what;
        std::vector<std::pair<int, Bytes>> pieces;
        bool containerExists;
    } cases[] = {
        {"no piece at all", {}, true},
        {"pieces 2 and 3 but no piece 1", {{2, PatternBytes(5)}, {3, PatternBytes(6)}}, true},
        {"no container and no piece", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that pieces or a container from the case before cannot change
        // the result.
        TempDesktop fresh;
        const std::string container = fresh.Root() + "/file.bin";
        for (const auto& [number, bytes] : c.pieces)
            WriteHostFile(container + " Disk " + std::to_string(number), bytes);
        if (c.containerExists)
            WriteHostFile(container, held);
        label.texts.clear();
        boxes.shown.clear();

        EXPECT_FALSE(Join(container));

        ExpectJoinFailureReport();
        // Where no container existed, the failed join must not leave a new one behind.
        EXPECT_EQ(HostFileExists(container), c.containerExists);
        if (c.containerExists) {
            EXPECT_TRUE(ReadHostFile(container) == held);
        }
        for (const auto& [number, bytes] : c.pieces)
            EXPECT_TRUE(ReadHostFile(container + " Disk " + std::to_string(number)) == bytes);
    }
}

TEST_F(JoinOfHandMadePieces, AnEmptyPathGivesTheFailureReport)
{
    // The fixture hands an empty path on as it is, without turning it into a Windows path.
    EXPECT_FALSE(Join(""));
    ExpectJoinFailureReport();
}

TEST_F(JoinOfHandMadePieces, AContainerThatCannotBeDeletedIsLeftAsItWas)
{
    Pieces({{1, PatternBytes(10)}});
    const Bytes held = PatternBytes(40, 2);

    // Missing, read-only, held by another program.
    EXPECT_FALSE(Join(Container()));
    ExpectJoinFailureReport();
    EXPECT_FALSE(HostFileExists(Container()));

    WriteHostFile(Container(), held);
    MakeReadOnly(Container());
    boxes.shown.clear();
    EXPECT_FALSE(Join(Container()));
    ExpectJoinFailureReport();
    EXPECT_TRUE(ReadHostFile(Container()) == held);

    // A second name is used because file.bin is still read-only here and would fail for that
    // reason, not for being held.
    const std::string other = Folder() + "/other.bin";
    WriteHostFile(other, held);
    WriteHostFile(other + " Disk 1", PatternBytes(10));
    HeldFile holder(other);
    boxes.shown.clear();
    EXPECT_FALSE(Join(other));
    ExpectJoinFailureReport();
    EXPECT_TRUE(ReadHostFile(other) == held);
}

TEST_F(JoinOfHandMadePieces, ReadOnlyPiecesJoinAndAHeldPieceLeavesTheContainerAsItWas)
{
    // Pieces copied from write-protected diskettes are only read, so they join.
    Pieces({{1, PatternBytes(1000, 1)}, {2, PatternBytes(2000, 2)}});
    MakeReadOnly(Container() + " Disk 1");
    MakeReadOnly(Container() + " Disk 2");
    WriteHostFile(Container(), {});
    EXPECT_TRUE(Join(Container()));
    Bytes expected = PatternBytes(1000, 1);
    const Bytes second = PatternBytes(2000, 2);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(ReadHostFile(Container()) == expected);

    // Joined again while another program holds piece 2: the complete earlier join stays.
    HeldFile holder(Container() + " Disk 2");
    label.texts.clear();
    EXPECT_FALSE(Join(Container()));
    ExpectJoinFailureReport();
    EXPECT_TRUE(ReadHostFile(Container()) == expected);
}

}  // namespace

#ifndef _WIN32  // POSIX only: "?" in a name
// What has a name is that name's alone: "a?.bin.sha256" is not "ab.bin.sha256", the checksum
// file of another set, though a listing's pattern matches one with the other.
TEST_F(JoinOfHandMadePieces, AWildcardInTheNameMatchesNoOtherSetsFile)
{
    const std::string container = Folder() + "/a?.bin";
    WriteHostFile(container, {});
    WriteHostFile(container + " Disk 1", PatternBytes(1000, 2));
    WriteHostFile(Folder() + "/ab.bin.sha256", PatternBytes(300, 3));

    EXPECT_TRUE(Join(container)) << outcome.reason;
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(1000, 2));
}
#endif
