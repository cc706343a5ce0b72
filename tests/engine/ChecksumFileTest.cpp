// The checksum file's text: what is written for ordinary and escaped names, what is read back,
// what is refused and why, and the check that its lines are those of one set.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ChecksumFile.h"
#include "QuotedName.h"

using namespace ModKestrovane;
using FileLayer::Sha256Digest;

namespace {

// A digest whose bytes all hold one value, so that a line out of place shows.
Sha256Digest Filled(unsigned char value)
{
    Sha256Digest digest;
    digest.fill(value);
    return digest;
}

// The digest as a line shows it, 64 lower-case digits: Hex(0x01) is "01" 32 times over.
std::string Hex(unsigned char value) { return FileLayer::HexDigits(Filled(value)); }

TEST(ChecksumFileText, IsOneLineOfDigestTwoSpacesAndNamePerEntry)
{
    const std::vector<ChecksumEntry> entries = {
        {"report.doc Disk 1", Filled(0x01)},
        {"report.doc Disk 2", Filled(0xab)},
        {"report.doc", Filled(0xf0)},
    };
    EXPECT_EQ(ChecksumFileText(entries), Hex(0x01) + "  report.doc Disk 1\n" + Hex(0xab) + "  report.doc Disk 2\n" +
                                             Hex(0xf0) + "  report.doc\n");
    // No entries give an empty text, which ParseChecksumFile refuses as an empty file: the two are
    // not inverses here.
    EXPECT_EQ(ChecksumFileText({}), "");
}

TEST(ChecksumFileText, EscapesBackslashLineFeedAndCarriageReturnAsSha256sumDoes)
{
    // The "@" holds the place of the digest. A backslash before it marks the whole line as
    // escaped, and it is there only when the name holds a backslash, a line feed or a carriage
    // return; a reader that missed the mark would take "\n" in the name for two characters.
    const struct {
        const char* name;
        const char* line;  // after the digest's leading part
    } cases[] = {
        {"a\\b", "\\@  a\\\\b\n"},
        {"new\nline", "\\@  new\\nline\n"},
        {"cr\rx", "\\@  cr\\rx\n"},
        {"both\\\nx", "\\@  both\\\\\\nx\n"},
        {"a\\nb", "\\@  a\\\\nb\n"},  // a backslash and an "n": two characters, not a line feed
        {"*star", "@  *star\n"},      // no escaping: a "*" after two spaces is part of the name
        {" lead and trail ", "@   lead and trail \n"},
    };
    for (const auto& c : cases) {
        std::string expected = c.line;
        // No name in the table holds an "@", so the first one found is the digest's place.
        expected.replace(expected.find('@'), 1, Hex(0x5a));
        EXPECT_EQ(ChecksumFileText({{c.name, Filled(0x5a)}}), expected) << "name: " << c.name;
    }
}

TEST(ChecksumFileText, RefusesANameItCouldNotReadBack)
{
    // The empty name leaves nothing after the two spaces, a "/" makes a path, and a NUL is refused
    // by the parser. The third string is given its length, 3, because a plain literal would end at
    // the NUL and pass as "a".
    for (const std::string& name : {std::string(), std::string("dir/report.doc"), std::string("a\0b", 3)})
        EXPECT_THROW(ChecksumFileText({{name, Filled(1)}}), std::invalid_argument) << "name: " << name;
}

TEST(ParseChecksumFile, ReadsBackWhatWasWritten)
{
    // The last name is two backslashes, two line feeds and a carriage return: five characters that
    // are written as ten. Each entry has its own digest, so a digest read back for the wrong name
    // would fail the comparison.
    const std::vector<ChecksumEntry> entries = {
        {"report.doc Disk 1", Filled(0x00)}, {"a\\b", Filled(0x11)},     {"new\nline", Filled(0x22)},
        {"cr\rx", Filled(0x33)},             {"a\\nb", Filled(0x44)},    {"\\", Filled(0x55)},
        {"*star", Filled(0x66)},             {" spaced ", Filled(0x77)}, {"\\\\\n\n\r", Filled(0xff)},
    };
    const ParsedChecksumFile parsed = ParseChecksumFile(ChecksumFileText(entries));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.entries, entries);
}

// What sha256sum itself writes or reads besides this program's own lines, and means the same.
TEST(ParseChecksumFile, TakesLineEndsOfAWindowsCopyTheBinaryMarkAndNeedlessEscaping)
{
    const std::vector<ChecksumEntry> expected = {{"report.doc Disk 1", Filled(0x12)}, {"report.doc", Filled(0x34)}};
    // In order: CR LF line ends, the " *" of binary mode in place of two spaces, and a leading
    // backslash on lines whose names have nothing to unescape. All three must give the same two
    // entries.
    const std::string cases[] = {
        Hex(0x12) + "  report.doc Disk 1\r\n" + Hex(0x34) + "  report.doc\r\n",
        Hex(0x12) + " *report.doc Disk 1\n" + Hex(0x34) + " *report.doc\n",
        "\\" + Hex(0x12) + "  report.doc Disk 1\n\\" + Hex(0x34) + "  report.doc\n",
    };
    for (const std::string& text : cases) {
        const ParsedChecksumFile parsed = ParseChecksumFile(text);
        EXPECT_EQ(parsed.problem, "") << text;
        EXPECT_EQ(parsed.entries, expected) << text;
    }
    // An escaped carriage return survives a CR LF line end.
    const ParsedChecksumFile escapedAtTheEnd = ParseChecksumFile("\\" + Hex(1) + "  name\\r\r\n");
    // Stops the test here if nothing was read, since the next line takes element 0.
    ASSERT_EQ(escapedAtTheEnd.entries.size(), 1u);
    EXPECT_EQ(escapedAtTheEnd.entries[0].name, "name\r");
}

TEST(ParseChecksumFile, RefusesWhatIsNotInTheFormatNamingTheLine)
{
    const std::string good = Hex(0xaa) + "  report.doc\n";
    const std::string digest = Hex(0xaa);
    std::string upper = digest;
    // Still 64 hexadecimal digits, so the count is right and only the check for lower case can
    // refuse it.
    upper[10] = 'A';
    // The digest's digits are counted up to the first character that is not one: a "g" at index 10
    // gives 10, and the "S" of "SHA256" gives 0. One carriage return before the line feed belongs
    // to the line end, so in "\r\r\n" the other stays in the name and is refused. The last case
    // passes its length, 14, to keep the NUL and what follows it.
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "the file is empty"},
        {digest + "  report.doc", "line 1: no line feed at its end: the file may be cut short"},
        {good + digest + "  report.doc Disk", "line 2: no line feed at its end: the file may be cut short"},
        {good + "\n" + good, "line 2: an empty line"},
        {good + "\r\n", "line 2: an empty line"},
        {good + good + "\n", "line 3: an empty line"},
        {digest.substr(1) + "  report.doc\n", "line 1: the digest has 63 hexadecimal digits, not 64"},
        {digest + "a  report.doc\n", "line 1: the digest has 65 hexadecimal digits, not 64"},
        {digest.substr(0, 10) + "g" + digest.substr(11) + "  report.doc\n",
         "line 1: the digest has 10 hexadecimal digits, not 64"},
        {upper + "  report.doc\n", "line 1: the digest is not in lower case"},
        {"SHA256 (report.doc) = " + digest + "\n", "line 1: the digest has 0 hexadecimal digits, not 64"},
        {digest + " report.doc\n", "line 1: the digest is not followed by two spaces (or by a space and \"*\")"},
        {digest + "\treport.doc\n", "line 1: the digest is not followed by two spaces (or by a space and \"*\")"},
        {digest + "\n", "line 1: the digest is not followed by two spaces (or by a space and \"*\")"},
        {digest + "  \n", "line 1: no file name after the digest"},
        {digest + "  Kestrovane1/report.doc\n",
         "line 1: the name holds \"/\": a name here is a file's name alone, never a path"},
        {digest + "  Kestrovane1\\report.doc\n",
         "line 1: the name holds a backslash, but the line does not start with \"\\\""},
        {digest + "  report\r.doc\n", "line 1: the name holds a carriage return that is not escaped"},
        {digest + "  report.doc\r\r\n", "line 1: the name holds a carriage return that is not escaped"},
        {"\\" + digest + "  report\\t.doc\n",
         "line 1: the name holds \"\\t\", which is not an escape of sha256sum (\"\\\\\", \"\\n\" or \"\\r\")"},
        {"\\" + digest + "  report.doc\\\n", "line 1: the name ends in a lone backslash"},
        {digest + std::string("  report\0.doc\n", 14), "line 1: the line holds a NUL byte"},
    };
    for (const auto& c : cases) {
        const ParsedChecksumFile parsed = ParseChecksumFile(c.text);
        EXPECT_EQ(parsed.problem, c.problem) << "text: " << c.text;
        // A problem on any line drops the entries of the good lines before it too: a caller gets
        // the whole list or none of it.
        EXPECT_TRUE(parsed.entries.empty()) << "text: " << c.text;
    }
}

TEST(SetFromChecksumEntries, GivesTheDigestsOfPiecesOneToNAndTheWholeFile)
{
    const std::vector<Sha256Digest> pieces = {Filled(1), Filled(2), Filled(3)};
    // The entries go straight from one function to the other, with no text between. The base name
    // is passed again because the names are compared with those it makes.
    const ListedSet set = SetFromChecksumEntries(SetChecksumEntries("report.doc", pieces, Filled(9)), "report.doc");
    EXPECT_EQ(set.problem, "");
    EXPECT_EQ(set.pieceDigests, pieces);
    EXPECT_EQ(set.wholeFileDigest, Filled(9));

    // One piece, and the largest set there can be.
    EXPECT_EQ(SetFromChecksumEntries(SetChecksumEntries("x", {Filled(1)}, Filled(2)), "x").pieceDigests.size(), 1u);
    // The digests are all alike here, since only the count is at stake: the limit itself must
    // still be accepted.
    const std::vector<Sha256Digest> most(MaxPieceNumber, Filled(7));
    const ListedSet largest = SetFromChecksumEntries(SetChecksumEntries("x", most, Filled(8)), "x");
    EXPECT_EQ(largest.problem, "");
    EXPECT_EQ(largest.pieceDigests.size(), static_cast<std::size_t>(MaxPieceNumber));
}

TEST(SetFromChecksumEntries, RefusesEntriesThatAreNotExactlyThoseOfTheSet)
{
    // One digest for every entry: names and their order alone decide these cases.
    const auto E = [](const std::string& name) { return ChecksumEntry{name, Filled(0x42)}; };
    const struct {
        const char* what;
        std::vector<ChecksumEntry> entries;
        const char* problem;
    } cases[] = {
        {"nothing", {}, "it lists nothing"},
        {"only the whole file", {E("report.doc")}, "it lists no piece, only \"report.doc\""},
        {"the whole file's line missing", {E("report.doc Disk 1"), E("report.doc Disk 2")},
         "the last line, 2, names \"report.doc Disk 2\" where the whole file \"report.doc\" belongs"},
        {"a piece after the whole file", {E("report.doc Disk 1"), E("report.doc"), E("report.doc Disk 2")},
         "line 2 names \"report.doc\" where \"report.doc Disk 2\" belongs"},
        {"pieces in the wrong order", {E("report.doc Disk 2"), E("report.doc Disk 1"), E("report.doc")},
         "line 1 names \"report.doc Disk 2\" where \"report.doc Disk 1\" belongs"},
        {"a piece missing between two", {E("report.doc Disk 1"), E("report.doc Disk 3"), E("report.doc")},
         "line 2 names \"report.doc Disk 3\" where \"report.doc Disk 2\" belongs"},
        {"a piece twice", {E("report.doc Disk 1"), E("report.doc Disk 1"), E("report.doc")},
         "line 2 names \"report.doc Disk 1\" where \"report.doc Disk 2\" belongs"},
        {"another file's set", {E("other.doc Disk 1"), E("other.doc")},
         "line 1 names \"other.doc Disk 1\" where \"report.doc Disk 1\" belongs"},
        {"another file's whole-file line", {E("report.doc Disk 1"), E("other.doc")},
         "the last line, 2, names \"other.doc\" where the whole file \"report.doc\" belongs"},
        {"a name in another case", {E("Report.doc Disk 1"), E("report.doc")},
         "line 1 names \"Report.doc Disk 1\" where \"report.doc Disk 1\" belongs"},
        {"a leading zero", {E("report.doc Disk 01"), E("report.doc")},
         "line 1 names \"report.doc Disk 01\" where \"report.doc Disk 1\" belongs"},
    };
    for (const auto& c : cases) {
        const ListedSet set = SetFromChecksumEntries(c.entries, "report.doc");
        EXPECT_EQ(set.problem, c.problem) << c.what;
        // No digest may come with a problem, even when the first lines were right.
        EXPECT_TRUE(set.pieceDigests.empty()) << c.what;
    }

    // One piece past the limit. The message holds the numbers themselves, 32768 and 32767, so a
    // change of MaxPieceNumber has to be made there too.
    const std::vector<Sha256Digest> tooMany(MaxPieceNumber + 1, Filled(7));
    EXPECT_EQ(SetFromChecksumEntries(SetChecksumEntries("x", tooMany, Filled(8)), "x").problem,
              "it lists 32768 pieces; a set has at most 32767");
}

// The count alone cannot show a missing last piece: the caller compares it with the folder.
TEST(SetFromChecksumEntries, GivesTheCountListedWhichTheFolderMustMatch)
{
    // Pieces 1 and 2 and then the whole file make a list that is consistent in itself, so it is
    // accepted whatever the real count was. The whole file's line is a plain entry here, not a
    // commented one: both are read.
    const std::vector<ChecksumEntry> withoutTheLastPiece = {
        {"report.doc Disk 1", Filled(1)}, {"report.doc Disk 2", Filled(2)}, {"report.doc", Filled(9)}};
    EXPECT_EQ(SetFromChecksumEntries(withoutTheLastPiece, "report.doc").pieceDigests.size(), 2u);
}

// A line that starts with "#" is one sha256sum -c skips: an entry in a comment, or a note.
TEST(ParseChecksumFile, ReadsCommentsAsSha256sumSkipsThem)
{
    // What follows the "#", and one space if there is one, is tried as an entry: a digest and a
    // name give a Commented entry, and anything else is a Note. So "#" and Hex(3) without a space
    // is still an entry, the line with Hex(4) is unescaped to a name with a line feed, and "#x"
    // loses the carriage return of its line end.
    const ParsedChecksumFile parsed = ParseChecksumFile("# a note\n" + Hex(1) + "  a\n# " + Hex(2) + "  b\n#\n#" + Hex(3)
                                                        + "  c\n# \\" + Hex(4) + "  d\\ne\n#x\r\n");
    ASSERT_EQ(parsed.problem, "");
    using Line = ChecksumEntry::Line;
    // A note keeps its text as the name and an all-zero digest; the bare "#" gives a note with an
    // empty name. Notes stay in the list at their place, so the entries match the lines one to
    // one.
    const std::vector<ChecksumEntry> expected = {
        {"a note", {}, Line::Note},         {"a", Filled(1)},   {"b", Filled(2), Line::Commented},
        {"", {}, Line::Note},               {"c", Filled(3), Line::Commented},
        {"d\ne", Filled(4), Line::Commented}, {"x", {}, Line::Note},
    };
    EXPECT_EQ(parsed.entries, expected);
    // Writing puts "# " before both kinds, so an entry read from "#" without the space would be
    // written back with it.
    EXPECT_EQ(ChecksumFileText({{"b", Filled(2), Line::Commented}, {"a note", {}, Line::Note}}),
              "# " + Hex(2) + "  b\n# a note\n");
    // A note is refused rather than escaped: its second line would have no "#" and would be read
    // as an entry.
    EXPECT_THROW(ChecksumFileText({{"two\nlines", {}, Line::Note}}), std::invalid_argument);
}

TEST(ChecksumFile, ASetWithRecoveryPiecesListsThemAfterThePiecesAndSaysWhatTheyCover)
{
    // The shape is the count of recovery pieces and the file's length. With 1457644 bytes to a
    // piece, 3000000 bytes fill two pieces and leave 84712 for a third, which agrees with the
    // three digests below.
    const RecoveryDigests recovery{{2, 3000000}, {Filled(0xa1), Filled(0xa2)}};
    const std::vector<Sha256Digest> pieces = {Filled(1), Filled(2), Filled(3)};
    const std::string text = ChecksumFileText(SetChecksumEntries("report.doc", pieces, Filled(9), recovery));
    // Only the start of the note is compared; the words after it may change without failing this
    // test.
    const std::string note = "# 3000000 bytes, 3 pieces, 2 recovery pieces: a Reed-Solomon code over GF(2^8)";
    EXPECT_EQ(text.substr(0, note.size()), note);
    // All that follows the note's line. The whole file's line comes last and in a comment, so
    // sha256sum -c checks the pieces and the recovery pieces but does not look for the joined
    // file.
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              Hex(1) + "  report.doc Disk 1\n" + Hex(2) + "  report.doc Disk 2\n" + Hex(3) + "  report.doc Disk 3\n"
                  + Hex(0xa1) + "  report.doc Recovery 1 of 2 for 3000000 bytes\n" + Hex(0xa2)
                  + "  report.doc Recovery 2 of 2 for 3000000 bytes\n# " + Hex(9) + "  report.doc\n");

    const ParsedChecksumFile parsed = ParseChecksumFile(text);
    ASSERT_EQ(parsed.problem, "");
    const ListedSet set = SetFromChecksumEntries(parsed.entries, "report.doc");
    EXPECT_EQ(set.problem, "");
    EXPECT_EQ(set.pieceDigests, pieces);
    EXPECT_EQ(set.wholeFileDigest, Filled(9));
    // The shape has to survive the text as well as the digests: a list whose shape disagrees with
    // its pieces is refused.
    EXPECT_EQ(set.recovery.shape, recovery.shape);
    EXPECT_EQ(set.recovery.digests, recovery.digests);

    // Without recovery pieces: no note, and the whole file's digest in a comment all the same.
    EXPECT_EQ(ChecksumFileText(SetChecksumEntries("x", {Filled(1)}, Filled(2))),
              Hex(1) + "  x Disk 1\n# " + Hex(2) + "  x\n");
}

TEST(ChecksumFile, TheNoteOnTheRecoveryPiecesReadsBackAsTheirShape)
{
    // The smallest shape, an ordinary one, and one at the edge: 252 pieces and 4 recovery pieces
    // make 256 together, while the 257 of 255 and 2 are refused further down.
    for (const RecoveryShape shape : {RecoveryShape{1, 1}, RecoveryShape{2, 3000000}, RecoveryShape{4, 252 * 1457644}}) {
        EXPECT_EQ(ShapeOfNote(RecoveryNote(shape)), shape) << RecoveryNote(shape);
        // The counts before the colon are enough; the words after it on the kind of code may be
        // absent.
        EXPECT_EQ(ShapeOfNote(RecoveryNote(shape).substr(0, RecoveryNote(shape).find(':'))), shape);
    }
    // "piece" is singular for a count of one, but "bytes" stays plural even then. A reader has to
    // expect exactly this.
    EXPECT_EQ(RecoveryNote({1, 1}).substr(0, 34), "1 bytes, 1 piece, 1 recovery piece");
    // Only the exact wording RecoveryNote gives is taken for a shape: a wrong plural, a leading
    // zero or one letter too many makes it an ordinary note, answered with the default shape and
    // not with an error. The piece count must also agree with the length, where 3000000 bytes make
    // 3.
    for (const char* other : {"", "a note", "3000000 bytes, 2 pieces, 2 recovery pieces",  // 3 pieces, not 2
                              "3000000 bytes, 3 pieces, 0 recovery pieces", "3000000 bytes, 3 piece, 2 recovery pieces",
                              "03000000 bytes, 3 pieces, 2 recovery pieces", "3000000 bytes, 3 pieces, 2 recovery piecesx"})
        EXPECT_EQ(ShapeOfNote(other), RecoveryShape{}) << other;
}

TEST(SetFromChecksumEntries, RefusesRecoveryLinesThatAreNotThoseOfTheSet)
{
    using Line = ChecksumEntry::Line;
    const auto E = [](const std::string& name) { return ChecksumEntry{name, Filled(0x42)}; };
    const ChecksumEntry whole{"report.doc", Filled(9), Line::Commented};
    // Each name carries the count and the file's length, so one recovery line is enough to tell
    // the shape the others must have.
    const std::string r1 = "report.doc Recovery 1 of 2 for 3000000 bytes", r2 = "report.doc Recovery 2 of 2 for 3000000 bytes";
    const std::vector<ChecksumEntry> pieces = {E("report.doc Disk 1"), E("report.doc Disk 2"), E("report.doc Disk 3")};
    const auto With = [&](std::vector<ChecksumEntry> tail) {
        std::vector<ChecksumEntry> entries = pieces;
        entries.insert(entries.end(), tail.begin(), tail.end());
        return entries;
    };
    // The first recovery line sets the shape, and each later one must continue it: after "of 2 for
    // 3000000 bytes" a line for 3000001 is out of place. The shape must then fit the pieces
    // listed: 9000000 / 1457644 is a little over 6, so 7 pieces, not 3. A line after the whole
    // file's is reported as such, although one recovery piece is missing before it as well.
    const struct {
        const char* what;
        std::vector<ChecksumEntry> entries;
        const char* problem;
    } cases[] = {
        {"out of order", With({E(r2), E(r1), whole}), "line 4 names \"report.doc Recovery 2 of 2 for 3000000 bytes\" where "
                                                        "\"report.doc Recovery 1 of 2 for 3000000 bytes\" belongs"},
        {"one of two", With({E(r1), whole}), "it lists 1 of the 2 recovery pieces their names count"},
        {"one too many", With({E(r1), E(r2), E("report.doc Recovery 3 of 2 for 3000000 bytes"), whole}),
         "line 6 names \"report.doc Recovery 3 of 2 for 3000000 bytes\" after the last recovery piece"},
        {"of another length", With({E("report.doc Recovery 1 of 1 for 9000000 bytes"), whole}),
         "its recovery pieces are for a file of 9000000 bytes, which makes 7 pieces, and it lists 3"},
        {"two shapes", With({E(r1), E("report.doc Recovery 2 of 2 for 3000001 bytes"), whole}),
         "line 5 names \"report.doc Recovery 2 of 2 for 3000001 bytes\" where "
         "\"report.doc Recovery 2 of 2 for 3000000 bytes\" belongs"},
        {"a note of another shape", With({{RecoveryNote({1, 3000000}), {}, Line::Note}, E(r1), E(r2), whole}),
         "its note on the recovery pieces says 3000000 bytes, 3 pieces, 1 recovery piece, which its lines do not"},
        {"a line after the whole file's", With({E(r1), whole, E(r2)}), "line 6 comes after the whole file's"},
        {"another file after the pieces", With({E("letter.txt"), whole}),
         "line 4 names \"letter.txt\" where \"report.doc Disk 4\" belongs"},
        {"only the whole file", {whole}, "it lists no piece, only the whole file \"report.doc\""},
        {"no piece first", {E(r1), whole},
         "line 1 names \"report.doc Recovery 1 of 2 for 3000000 bytes\" where \"report.doc Disk 1\" belongs"},
    };
    for (const auto& c : cases) {
        const ListedSet set = SetFromChecksumEntries(c.entries, "report.doc");
        EXPECT_EQ(set.problem, c.problem) << c.what;
        EXPECT_TRUE(set.pieceDigests.empty()) << c.what;
        // Recovery digests already read are dropped along with the pieces when a later line is
        // refused.
        EXPECT_TRUE(set.recovery.digests.empty()) << c.what;
    }

    // 255 pieces leave room for one recovery piece alone.
    std::vector<ChecksumEntry> full;
    for (int n = 1; n <= 255; ++n)
        full.push_back(E("x Disk " + std::to_string(n)));
    // An exact multiple of the piece length, 371699220 bytes, so the length makes 255 pieces and
    // agrees with the list.
    const std::string length = std::to_string(255 * 1457644);
    full.push_back(E("x Recovery 1 of 2 for " + length + " bytes"));
    full.push_back(E("x Recovery 2 of 2 for " + length + " bytes"));
    full.push_back({"x", Filled(9), Line::Commented});
    // Names, order, counts and length all agree, so only the limit is left to refuse the set: 255
    // + 2 is 257, one more than 256.
    EXPECT_EQ(SetFromChecksumEntries(full, "x").problem, "no code covers 255 pieces with 2 recovery pieces");
}

TEST(ChecksumFile, ASetWithAnEscapedNameComesBackThroughItsText)
{
    // A backslash and a line feed in the base name pass into the name of every piece, so the first
    // line already starts with the escape mark.
    const std::string baseName = "a\\b\nc.doc";
    const std::vector<Sha256Digest> pieces = {Filled(1), Filled(2)};
    const std::string text = ChecksumFileText(SetChecksumEntries(baseName, pieces, Filled(3)));
    EXPECT_EQ(text.substr(0, 1), "\\");
    const ParsedChecksumFile parsed = ParseChecksumFile(text);
    ASSERT_EQ(parsed.problem, "");
    const ListedSet set = SetFromChecksumEntries(parsed.entries, baseName);
    EXPECT_EQ(set.problem, "");
    EXPECT_EQ(set.pieceDigests, pieces);
    EXPECT_EQ(set.wholeFileDigest, Filled(3));
}

TEST(ChecksumFile, AFullSetOfTheLongestNamesFitsTheLargestFile)
{
    // The longest piece name holds " Disk 32767": on Linux 255 bytes, all of the rest
    // backslashes; on Windows 255 characters, all of the rest three UTF-8 bytes long.
    const std::size_t rest = 255 - std::string(" Disk 32767").size();
    // The euro sign is one character on Windows but three bytes in the file, and it is not
    // escaped: 244 of them take 732 bytes, more than the 488 of as many backslashes written
    // double.
    std::string threeByteCharacters;
    for (std::size_t i = 0; i < rest; ++i)
        threeByteCharacters += "\xe2\x82\xac";  // the euro sign
    for (const std::string& baseName : {std::string(rest, '\\'), threeByteCharacters}) {
        // A line of the longer kind takes up to 64 + 2 + 732 + 11 + 1 = 810 bytes, so 32767 pieces
        // come to about 26.5 million. Longer names, more pieces or a longer line all call for
        // another look at LargestChecksumFile.
        const std::vector<Sha256Digest> pieces(MaxPieceNumber, Filled(1));
        const std::string text = ChecksumFileText(SetChecksumEntries(baseName, pieces, Filled(2)));
        EXPECT_LE(static_cast<std::int64_t>(text.size()), LargestChecksumFile) << baseName.size() << "-byte name";
    }
}

}  // namespace

// A name read from a file, as a reason shows it: coreutils' "c" quoting style, shortened when
// absurdly long.
TEST(QuotedName, EscapesWhatATerminalWouldActOnAndShortensWhatIsTooLong)
{
    // Bytes with no short escape are shown as three octal digits: 0x1b is \033 and 0x7f is \177. A
    // sequence that is not valid UTF-8 is escaped byte by byte, and so is U+009B, which is valid
    // but which a terminal may act on as a control character.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"report.doc Disk 1", "\"report.doc Disk 1\""},
        {"a\nb", "\"a\\nb\""},
        {"\x1b[31mred", "\"\\033[31mred\""},
        {"t\tr\rb\bv\vf\fa\a", "\"t\\tr\\rb\\bv\\vf\\fa\\a\""},
        {"q\"b\\s", "\"q\\\"b\\\\s\""},
        {std::string("nul\0x", 5), "\"nul\\000x\""},
        {"del\x7f", "\"del\\177\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},  // UTF-8 as it is
        {"c1\xc2\x9b", "\"c1\\302\\233\""},                            // U+009B, a C1 control
        {"bad\xff\xc3", "\"bad\\377\\303\""},                          // no UTF-8
        {"long\xe0\x80\xaf", "\"long\\340\\200\\257\""},               // an overlong form
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedName(c.name), c.shown) << c.name;

    EXPECT_EQ(QuotedName(std::string(200, 'n')), "\"" + std::string(200, 'n') + "\"");
    // One byte over the limit of 200: the first and last 100 are kept and the ellipsis takes the
    // place of the one between.
    EXPECT_EQ(QuotedName(std::string(201, 'n')), "\"" + std::string(100, 'n') + "\xe2\x80\xa6" + std::string(100, 'n') + "\"");
    // The control characters stand near the end, in the part that is kept, so shortening must not
    // let them through unescaped.
    const std::string huge = "start" + std::string(20000000, 'x') + "\x1b]0;owned\a" + "end";
    const std::string shown = QuotedName(huge);
    EXPECT_EQ(shown.substr(0, 6), "\"start");
    EXPECT_NE(shown.find("\xe2\x80\xa6"), std::string::npos);
    const std::string ending = "\\033]0;owned\\aend\"";
    EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
    // 200 bytes kept, 4 added by the two escapes, 3 for the ellipsis and 2 quotes make 209,
    // whatever the length of the name.
    EXPECT_LT(shown.size(), 300u);
    // Cut between characters: a name of two-byte characters keeps whole ones.
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xc3\xa9";
    // The leading "x" makes byte 100 fall inside a two-byte character. A cut there would leave a
    // lone 0xc3, shown as "\303", so a result without a backslash proves that no character was
    // split.
    EXPECT_EQ(QuotedName("x" + accents).find('\\'), std::string::npos);
}

// A line of a report shows a name as it is unless a character of it would not show as itself;
// then the whole name, however long, in QuotedName's quoting.
TEST(NameInLine, QuotesANameOnlyWhenACharacterOfItIsEscapedAndNeverShortensIt)
{
    // Quotes and backslashes alone do not bring on the quoting, so a name shown without escapes
    // may itself hold them. A line feed, a tab, a control character or a byte that is not UTF-8
    // does, and then they are escaped too.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"report.doc", "report.doc"},
        {"say \"hi\" \\ here", "say \"hi\" \\ here"},  // shown as they are: nothing to escape
        {"caf\xc3\xa9.doc", "caf\xc3\xa9.doc"},
        {"two\nlines.doc", "\"two\\nlines.doc\""},
        {"a\"b\tc", "\"a\\\"b\\tc\""},  // once quoted, the quote is escaped too
        {"bad\xff.doc", "\"bad\\377.doc\""},
        {"\x1b[31mred", "\"\\033[31mred\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameInLine(c.name), c.shown) << c.name;
    // 305 bytes, well past the 200 at which QuotedName shortens: here all 300 letters must stay,
    // so that the line still identifies the file.
    const std::string longName = std::string(300, 'n') + "\n.doc";
    EXPECT_EQ(NameInLine(longName), "\"" + std::string(300, 'n') + "\\n.doc\"");
}
