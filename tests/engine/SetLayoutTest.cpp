/*
 * Checks the naming and size rules of a set as pure text and arithmetic; the paths are only
 * strings, and no test here creates a file. Names are tested in both directions: SetLayout forms
 * them from a base, Classify tells which member of that base a name is, and SetsOf goes from a
 * name to every base it could belong to. The sizes must cut a file into pieces without gap or
 * overlap. Temporary names get the same round trip, through TemporaryNameText and
 * ParseTemporaryName.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SetLayout.h"
#include "TemporaryName.h"

using namespace ModKestrovane;

TEST(SetLayout, FormsEveryNameOfTheSetFromItsBase)
{
    const SetLayout set("C:\\Windows\\Desktop\\Kestrovane1\\report.doc");
    EXPECT_EQ(set.Marker(), "C:\\Windows\\Desktop\\Kestrovane1\\report.doc");
    EXPECT_EQ(set.Name(), "report.doc");
    EXPECT_EQ(set.Folder(), "C:\\Windows\\Desktop\\Kestrovane1");
    EXPECT_EQ(set.Piece(10), "C:\\Windows\\Desktop\\Kestrovane1\\report.doc Disk 10");
    EXPECT_EQ(set.Checksum(), "C:\\Windows\\Desktop\\Kestrovane1\\report.doc.sha256");
    EXPECT_EQ(set.Recovery(2, {4, 3000000}),
              "C:\\Windows\\Desktop\\Kestrovane1\\report.doc Recovery 2 of 4 for 3000000 bytes");
    // The patterns match more than the set's own members: "report.doc Recovery 3" fits this one,
    // yet Classify below tells it as None. A name found by pattern still has to be classified.
    EXPECT_EQ(set.RecoveryPattern(), "C:\\Windows\\Desktop\\Kestrovane1\\report.doc Recovery *");
    EXPECT_EQ(set.PiecePattern(), "C:\\Windows\\Desktop\\Kestrovane1\\report.doc Disk *");
    // Moved keeps the folder and replaces only the name, so the pieces of a temporary set lie
    // beside the final ones.
    EXPECT_EQ(set.Moved("~kvdisks-7-1.tmp").Piece(3), "C:\\Windows\\Desktop\\Kestrovane1\\~kvdisks-7-1.tmp Disk 3");

    // Without a folder the names must not begin with a backslash.
    const SetLayout bare("report.doc");
    EXPECT_EQ(bare.Folder(), "");
    EXPECT_EQ(bare.Piece(1), "report.doc Disk 1");
    EXPECT_EQ(bare.Moved("other").Marker(), "other");
}

TEST(SetLayout, TellsWhichMemberANameIs)
{
    using Kind = SetMember::Kind;
    const SetLayout set("C:\\x\\report.doc");
    // Apart from letter case, a number counts only as the set would write it: no leading zero,
    // sign, extra space or trailing text. Piece numbers that are too large stay pieces, but 40000
    // and a twenty-digit number both read as MaxPieceNumber + 1, so they cannot wrap into a valid
    // number.
    const struct {
        const char* name;
        Kind kind;
        std::int64_t number;
    } cases[] = {
        {"report.doc", Kind::Marker, 0},
        {"REPORT.DOC", Kind::Marker, 0},  // a Windows folder ignores the case of A to Z
        {"report.doc.sha256", Kind::Checksum, 0},
        {"report.doc Disk 1", Kind::Piece, 1},
        {"report.doc disk 12", Kind::Piece, 12},
        {"report.doc Disk 32767", Kind::Piece, 32767},
        {"report.doc Disk 40000", Kind::Piece, MaxPieceNumber + 1},
        {"report.doc Disk 99999999999999999999", Kind::Piece, MaxPieceNumber + 1},
        {"report.doc Recovery 3 of 4 for 3000000 bytes", Kind::Recovery, 3},
        {"report.doc recovery 4 OF 4 for 1 Bytes", Kind::Recovery, 4},
        {"report.doc Recovery 3", Kind::None, 0},  // a recovery piece's name says what it covers
        {"report.doc Recovery 5 of 4 for 3000000 bytes", Kind::None, 0},
        {"report.doc Recovery 0 of 4 for 3000000 bytes", Kind::None, 0},
        {"report.doc Recovery 1 of 04 for 3000000 bytes", Kind::None, 0},
        {"report.doc Recovery 1 of 4 for 0 bytes", Kind::None, 0},
        {"report.doc Recovery 1 of 4 for 3000000", Kind::None, 0},
        {"report.doc Recovery 1 of 4 for 3000000 bytes.tmp", Kind::None, 0},
        {"report.doc Recovery 1 of 4  for 3000000 bytes", Kind::None, 0},
        {"report.doc Disk 0", Kind::None, 0},
        {"report.doc Disk 07", Kind::None, 0},
        {"report.doc Disk +7", Kind::None, 0},
        {"report.doc Disk 7a", Kind::None, 0},
        {"report.doc Disk  7", Kind::None, 0},
        {"report.doc Disk ", Kind::None, 0},
        {"report.doc.sha256 Disk 1", Kind::None, 0},  // the piece of another set, report.doc.sha256
        {"report.docx", Kind::None, 0},
        {"report.doc.sha2566", Kind::None, 0},
        {"xreport.doc Disk 1", Kind::None, 0},
    };
    for (const auto& c : cases) {
        const SetMember member = set.Classify(c.name);
        EXPECT_EQ(member.kind, c.kind) << c.name;
        EXPECT_EQ(member.number, c.number) << c.name;
    }
    const RecoveryShape shape{4, 3000000};
    EXPECT_EQ(set.Classify("report.doc Recovery 3 of 4 for 3000000 bytes").shape, shape);
    // Formed from the bare base, because Classify takes a file name without its folder. The
    // largest count and length must survive the round trip unchanged.
    EXPECT_EQ(set.Classify(SetLayout("report.doc").Recovery(1, {255, LargestLengthNamed})).shape.fileLength,
              LargestLengthNamed);
    EXPECT_EQ(set.Classify("report.doc Recovery 1 of 1 for 99999999999999999999999 bytes").shape.fileLength,
              LargestLengthNamed);  // capped, never wrapped
}

// Every set a name may belong to, and each of them tells the name as that member.
TEST(SetLayout, TellsEverySetANameMayBelongTo)
{
    using Kind = SetMember::Kind;
    const struct {
        const char* name;
        std::vector<std::pair<std::string, Kind>> sets;  // after its own, as a marker
    } cases[] = {
        {"report.doc", {}},
        {"report.doc Disk 2", {{"report.doc", Kind::Piece}}},
        {"report.doc disk 2", {{"report.doc", Kind::Piece}}},
        {"x Disk 1 Disk 3", {{"x Disk 1", Kind::Piece}}},  // the last word only: a number holds no space
        {"x Disk 1.sha256", {{"x Disk 1", Kind::Checksum}}},
        {"x.sha256 Disk 1", {{"x.sha256", Kind::Piece}}},
        {"x Recovery 4 of 4 for 9 bytes", {{"x", Kind::Recovery}}},
        {"x Recovery 1 of 1 for 9 bytes Recovery 1 of 2 for 5 bytes",
         {{"x Recovery 1 of 1 for 9 bytes", Kind::Recovery}}},
        {"x Recovery 4", {}},
        {"x.SHA256", {{"x", Kind::Checksum}}},
        {"x Disk 07", {}},
        {"x Disk 1a", {}},
        {" Disk 1", {}},  // no base before the word
        {".sha256", {}},
    };
    for (const auto& c : cases) {
        const std::vector<SetOfName> sets = SetLayout::SetsOf(c.name);
        // One more than the table lists, since any name may itself be a marker and comes first as
        // its own base. The test stops on a wrong size, as the indexes below rely on it.
        ASSERT_EQ(sets.size(), c.sets.size() + 1) << c.name;
        EXPECT_EQ(sets[0].base, c.name);
        EXPECT_EQ(sets[0].member.kind, Kind::Marker);
        for (std::size_t i = 0; i < c.sets.size(); ++i) {
            EXPECT_EQ(sets[i + 1].base, c.sets[i].first) << c.name;
            EXPECT_EQ(sets[i + 1].member.kind, c.sets[i].second) << c.name;
            // SetsOf and Classify must agree: the base that one finds, given to the other, has to
            // yield the same kind and number.
            const SetMember again = SetLayout(sets[i + 1].base).Classify(c.name);
            EXPECT_EQ(again.kind, sets[i + 1].member.kind) << c.name;
            EXPECT_EQ(again.number, sets[i + 1].member.number) << c.name;
        }
    }
}

TEST(SetLayout, PieceLengthsCoverTheFileExactly)
{
    // The edges lie around a full piece: 1457645 bytes need a second piece for 1 byte, while
    // 2915288 fill two exactly and get no empty third. An empty file has no pieces at all.
    const struct {
        std::int64_t length;
        std::int64_t pieces;
        std::int64_t last;
    } cases[] = {
        {0, 0, 0},
        {1, 1, 1},
        {1457644, 1, 1457644},
        {1457645, 2, 1},
        {2915288, 2, 1457644},
        {3000000, 3, 84712},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetLayout::PieceCount(c.length), c.pieces) << c.length;
        std::int64_t sum = 0;
        for (std::int64_t n = 1; n <= c.pieces; ++n) {
            // Pieces count from 1, and each must start where the lengths before it end: piece 3 at
            // 2 * 1457644 = 2915288.
            EXPECT_EQ(SetLayout::PieceOffset(n), sum) << c.length << " piece " << n;
            sum += SetLayout::PieceLength(c.length, n);
        }
        EXPECT_EQ(sum, c.length);
        // For the empty file this asks for piece 0, which must give 0.
        EXPECT_EQ(SetLayout::PieceLength(c.length, c.pieces), c.last) << c.length;
        // Past the last piece the length is 0, never negative.
        EXPECT_EQ(SetLayout::PieceLength(c.length, c.pieces + 1), 0) << c.length;
    }
}

TEST(SetLayout, AFileTakesWholeClusters)
{
    // Sizes round up to whole clusters: 1457644 bytes need 2847 clusters of 512, which is 1457664.
    // An exact multiple gains nothing, and an empty file takes none.
    EXPECT_EQ(SetLayout::OnDisk(0, 512), 0);
    EXPECT_EQ(SetLayout::OnDisk(1, 512), 512);
    EXPECT_EQ(SetLayout::OnDisk(1457644, 512), 1457664);
    EXPECT_EQ(SetLayout::OnDisk(4096, 4096), 4096);
    EXPECT_EQ(SetLayout::OnDisk(4097, 4096), 8192);
}

TEST(TemporaryName, ReadsBackExactlyTheNamesItForms)
{
    const TemporaryName made{"disks", 4711, 12};
    EXPECT_EQ(TemporaryNameText(made), "~kvdisks-4711-12.tmp");
    const auto parsed = ParseTemporaryName("~kvdisks-4711-12.tmp");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, "disks");
    EXPECT_EQ(parsed->processId, 4711u);
    EXPECT_EQ(parsed->serial, 12u);
    EXPECT_EQ(TemporaryNameText(*ParseTemporaryName("~kvjoin-4294967295-1.tmp")), "~kvjoin-4294967295-1.tmp");

    // Only text that TemporaryNameText could have formed is accepted, so leading zeros, a missing
    // part or a longer ending fail. 4294967296 is one more than a 32-bit process id can hold.
    // Unlike Classify, the parser heeds letter case, in the kind and in the ending.
    for (const char* other : {"~kvsplit1.tmp", "~kvsplit-1-1.tmp.bak", "~kvsplit-01-1.tmp", "~kvsplit-1-01.tmp",
                              "~kvsplit-4294967296-1.tmp", "~kvsplit-1-12345678901.tmp", "~kv-1-1.tmp",
                              "~kvSplit-1-1.tmp", "~kvsplit--1.tmp", "~kvsplit-1-.tmp", "kvsplit-1-1.tmp",
                              "~kvsplit-1-1.TMP"})
        EXPECT_FALSE(ParseTemporaryName(other)) << other;
}
