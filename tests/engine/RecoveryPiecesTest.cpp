// Sets with recovery pieces: what the split writes, and a table of losses, each joined, checked
// and repaired on a copy of the set, as a person with a bad diskette would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// 3,000,000 bytes: three pieces, the last of 84,712 bytes; two recovery pieces.
const std::string Name = "report.doc";
// The index, count and length in these names follow from the content's size and TwoRecoveryPieces;
// a change to either must be made here too, or the lookups by name find nothing.
const std::string R1 = "report.doc Recovery 1 of 2 for 3000000 bytes";
const std::string R2 = "report.doc Recovery 2 of 2 for 3000000 bytes";
constexpr int TwoRecoveryPieces = 2;

using Folder = std::map<std::string, Bytes>;

// Keys each file's bytes by its bare name, so two snapshots are equal only when the same names
// hold the same bytes. A stray temporary file or one changed byte makes them differ.
Folder FilesIn(const std::string& folder)
{
    Folder files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadHostFile(entry.path().string());
    return files;
}

// The exclusive or with a value other than zero always changes the byte and keeps the file's
// length, so the digest shows the damage and the size does not. An offset past the end throws from
// at().
void Spoil(const std::string& path, std::size_t at)
{
    Bytes bytes = ReadHostFile(path);
    bytes.at(at) ^= 0x5a;
    WriteHostFile(path, bytes);
}

class RecoveryPieces : public EngineTest {
protected:
    RecoveryPieces() : content(PatternBytes(3000000, 34)) {}

    // The set split with two recovery pieces, copied into a folder of its own; the copy's marker.
    std::string MakeCopiedSet()
    {
        // The table calls this once for each row, so what the previous row joined, rebuilt or
        // damaged must be gone before the next split, or it could enter the snapshots.
        fs::remove_all(desktop.Root() + "/other");
        fs::remove_all(desktop.OutputFolder());
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // method that returns a string. A failed split is recorded and the copy is still tried.
        EXPECT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(MakeSource(Name, content)), label, boxes, nullptr,
                                                   TwoRecoveryPieces));
        return CopyToOtherMachine(Name);
    }

    ModKestrovane::Outcome Repair(const std::string& hostPath)
    {
        return ModKestrovane::RepairSet(WindowsPath(hostPath), label);
    }

    Bytes content;
};

TEST_F(RecoveryPieces, TheSplitWritesThemBesideThePiecesAndListsThem)
{
    const std::string marker = MakeCopiedSet();
    const Folder files = FilesIn(fs::path(marker).parent_path().string());
    // Seven are the marker, three pieces, two recovery pieces and the checksum file. Another count
    // stops the test here, because at() below throws on a missing name.
    ASSERT_EQ(files.size(), 7u);
    // A recovery piece is as long as a full piece, although the third piece holds only 84712
    // bytes, since it must be able to help rebuild a full one.
    EXPECT_EQ(files.at(R1).size(), Capacity);
    EXPECT_EQ(files.at(R2).size(), Capacity);
    const std::string sums(files.at(Name + ".sha256").begin(), files.at(Name + ".sha256").end());
    EXPECT_EQ(sums.rfind("# 3000000 bytes, 3 pieces, 2 recovery pieces: ", 0), 0u) << sums;
    EXPECT_LT(sums.find("  report.doc Disk 3\n"), sums.find("  " + R1 + "\n"));
    EXPECT_LT(sums.find("  " + R1 + "\n"), sums.find("  " + R2 + "\n"));

    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(marker));
    EXPECT_TRUE(check.matched) << check.problems.front();
    EXPECT_EQ(check.piecesMatched, 3);
    EXPECT_EQ(check.recoveryMatched, 2);
    ASSERT_TRUE(Join(marker)) << outcome.reason;
    EXPECT_EQ(label.Text(), JoinedStatus);
    EXPECT_TRUE(ReadHostFile(marker) == content);
}

// A split again without recovery pieces leaves none of the old ones, which would not describe
// the new pieces.
TEST_F(RecoveryPieces, ASplitAgainTakesTheOldRecoveryPiecesAway)
{
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(MakeSource(Name, content)), label, boxes, nullptr, 2));
    // Shows that the old recovery pieces were there; without it, their absence after the second
    // split would prove nothing.
    ASSERT_TRUE(HostFileExists(Output(R1)));
    ASSERT_TRUE(Split(MakeSource(Name, PatternBytes(1000, 7))));
    EXPECT_FALSE(HostFileExists(Output(R1)));
    EXPECT_FALSE(HostFileExists(Output(R2)));
    EXPECT_TRUE(ModKestrovane::VerifySet(WindowsPath(Output(Name))).matched);
}

// More pieces than K recovery pieces can cover, or more recovery pieces than any set has: the
// split fails at once with what could be taken, and writes nothing.
TEST_F(RecoveryPieces, ASetTooLargeForTheCodeFailsBeforeAnythingIsWritten)
{
    // Pieces and recovery pieces together may be at most 256: 255 + 1, 254 + 2 and 253 + 3 just
    // fit, while the 3 pieces here with 254 make 257. The bytes named are that many full pieces, 2
    // * 1457644 = 2915288. A count of 256 is refused by itself, whatever the length.
    const struct {
        int recoveryPieces;
        const char* reason;
    } cases[] = {
        {255, "too large for 255 recovery pieces: they cover at most 1 piece (1457644 bytes), and it makes 3; its 3 "
              "pieces take at most 253 recovery pieces"},
        {254, "too large for 254 recovery pieces: they cover at most 2 pieces (2915288 bytes), and it makes 3; its 3 "
              "pieces take at most 253 recovery pieces"},
        {256, "a set has at most 255 recovery pieces"},
    };
    const std::string source = MakeSource(Name, content);
    for (const auto& c : cases) {
        boxes.shown.clear();
        EXPECT_FALSE(outcome = ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, c.recoveryPieces));
        ExpectSplitFailureReport(c.reason);
        EXPECT_FALSE(fs::exists(desktop.OutputFolder() + "/" + Name + " Disk 1"));
    }
}

// Each loss, on a fresh copy of the set: the join, the check and the repair of it.
TEST_F(RecoveryPieces, EveryLossIsJoinedCheckedAndRepairedAsFarAsTheRecoveryPiecesReach)
{
    using Change = std::function<void(const std::string& folder)>;
    // The names are captured by value, because the returned change runs from the table after this
    // call and its parameter are gone.
    const auto Remove = [](std::vector<std::string> names) {
        return Change([names](const std::string& folder) {
            for (const std::string& name : names)
                fs::remove(folder + "/" + name);
        });
    };
    const auto Damage = [](std::string name, std::size_t at) {
        return Change([name, at](const std::string& folder) { Spoil(folder + "/" + name, at); });
    };
    // The character at `at` in the line that ends in `lineEnd`: another hexadecimal digit ('~'),
    // or the one given.
    const auto LineChange = [](std::string lineEnd, std::size_t at, char to) {
        return Change([lineEnd, at, to](const std::string& folder) {
            const std::string path = folder + "/report.doc.sha256";
            const Bytes bytes = ReadHostFile(path);
            std::string text(bytes.begin(), bytes.end());
            // Goes back from the line's end to the newline before it, so `line` is the first
            // character of the digest and `at` counts from there. On the first line rfind finds
            // nothing, and npos + 1 wraps to 0.
            const std::size_t line = text.rfind('\n', text.find(lineEnd)) + 1;
            text[line + at] = to != '~' ? to : text[line + at] == '0' ? '1' : '0';
            WriteHostFile(path, Bytes(text.begin(), text.end()));
        });
    };
    // One flag, `rebuildable`, sets what is expected of the check, the join and the repair alike.
    // Two losses among the pieces and recovery pieces can be made good, three cannot. The last row
    // has only one damaged piece, but the checksum file with its digest is gone too.
    const struct {
        const char* what;
        Change change;
        // Need not be the marker: piece 1 or a recovery piece also leads to the set. The pointer
        // from R2.c_str() stays valid, as R2 is constant and outlives the table.
        const char* chosen;  // the file the join, the check and the repair are given
        bool rebuildable;
        std::vector<std::string> statusLines;  // after the join's own
        std::vector<std::string> problems;     // the check's
    } cases[] = {
        {"piece 1 lost", Remove({"report.doc Disk 1"}), "report.doc", true,
         {"report.doc Disk 1 was rebuilt from the recovery pieces"}, {"report.doc Disk 1 is missing"}},
        {"piece 2 lost", Remove({"report.doc Disk 2"}), "report.doc", true,
         {"report.doc Disk 2 was rebuilt from the recovery pieces"}, {"report.doc Disk 2 is missing"}},
        {"the last piece lost", Remove({"report.doc Disk 3"}), "report.doc", true,
         {"report.doc Disk 3 was rebuilt from the recovery pieces"}, {"report.doc Disk 3 is missing"}},
        {"the last diskette lost, with the marker and the checksum file",
         Remove({"report.doc Disk 3", "report.doc", "report.doc.sha256"}), "report.doc Disk 1", true,
         {"report.doc Disk 3 was rebuilt from the recovery pieces",
          "report.doc.sha256 is missing: the set was joined by its recovery pieces' names",
          "report.doc was missing: it has been made, and holds the joined file"},
         {"report.doc Disk 3 is missing", "report.doc.sha256 is missing"}},
        {"K pieces lost", Remove({"report.doc Disk 1", "report.doc Disk 3"}), "report.doc", true,
         {"report.doc Disk 1 and report.doc Disk 3 were rebuilt from the recovery pieces"},
         {"report.doc Disk 1 is missing", "report.doc Disk 3 is missing"}},
        {"a piece and a recovery piece lost", Remove({"report.doc Disk 2", R1}), R2.c_str(), true,
         {"report.doc Disk 2 was rebuilt from the recovery pieces", "report.doc holds the joined file"},
         {"report.doc Disk 2 is missing", R1 + " is missing"}},
        {"K + 1 lost", Remove({"report.doc Disk 1", "report.doc Disk 3", R2}), "report.doc", false, {},
         {"report.doc Disk 1 is missing", "report.doc Disk 3 is missing", R2 + " is missing"}},
        {"a damaged byte in a piece", Damage("report.doc Disk 2", 700000), "report.doc", true,
         {"report.doc Disk 2 was rebuilt from the recovery pieces"},
         {"report.doc Disk 2 does not match report.doc.sha256"}},
        {"a damaged byte in a recovery piece", Damage(R1, 5), "report.doc", true, {},
         {R1 + " does not match report.doc.sha256"}},
        {"a damaged recovery piece where one is needed",
         [&](const std::string& folder) { Remove({"report.doc Disk 1"})(folder); Damage(R1, 1457643)(folder); },
         "report.doc", true, {"report.doc Disk 1 was rebuilt from the recovery pieces"},
         {"report.doc Disk 1 is missing", R1 + " does not match report.doc.sha256"}},
        {"a piece of the wrong length", [](const std::string& folder) {
             // One byte fewer, 84711 in place of 84712, so the length alone gives the piece away,
             // and the expected problem names the length and not the digest.
             Bytes piece = ReadHostFile(folder + "/report.doc Disk 3");
             piece.pop_back();
             WriteHostFile(folder + "/report.doc Disk 3", piece);
         }, "report.doc", true, {"report.doc Disk 3 was rebuilt from the recovery pieces"},
         {"report.doc Disk 3 does not hold the 84712 bytes of its place in the set"}},
        {"a damaged digest in the checksum file", LineChange("  report.doc Disk 2\n", 0, '~'), "report.doc", true,
         {"report.doc.sha256 is damaged: its line for report.doc Disk 2 is wrong, and the file agrees with the rest of "
          "the set"},
         {"report.doc.sha256 is damaged: its line for report.doc Disk 2 is wrong, and the file agrees with the rest of "
          "the set"}},
        {"a checksum file that is no longer one", LineChange("  report.doc Disk 2\n", 10, 'G'), "report.doc", true,
         {"report.doc.sha256 is damaged: not a checksum file: line 3: the digest has 10 hexadecimal digits, not 64: "
          "the set was joined by its recovery pieces' names"},
         {"report.doc.sha256 is damaged: not a checksum file: line 3: the digest has 10 hexadecimal digits, not 64"}},
        {"no checksum file and a damaged piece",
         [&](const std::string& folder) { Remove({"report.doc.sha256"})(folder); Damage("report.doc Disk 1", 9)(folder); },
         "report.doc", false, {}, {"report.doc.sha256 is missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string marker = MakeCopiedSet();
        const std::string folder = fs::path(marker).parent_path().string();
        // Taken before the loss, this is what a repair must bring back; `changed`, taken after it,
        // is what the check and a failed join or repair must leave.
        const Folder whole = FilesIn(folder);
        c.change(folder);
        const Folder changed = FilesIn(folder);
        const std::string chosen = folder + "/" + c.chosen;

        // The check names what is lost and says whether it can be rebuilt; it writes nothing.
        const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(chosen));
        EXPECT_FALSE(check.matched);
        EXPECT_EQ(check.rebuildable, c.rebuildable);
        // Each listed problem must be present word for word; others may stand beside it without
        // failing the row.
        for (const std::string& problem : c.problems)
            EXPECT_NE(std::find(check.problems.begin(), check.problems.end(), problem), check.problems.end())
                << problem << "\n" << ::testing::PrintToString(check.problems);
        EXPECT_EQ(check.verdict.rfind(c.rebuildable ? "the set can be rebuilt: " : "the set cannot be rebuilt: ", 0), 0u)
            << check.verdict;
        EXPECT_TRUE(FilesIn(folder) == changed);

        // The join, on a copy of the changed folder: the file, or nothing changed at all.
        boxes.shown.clear();
        const bool joined = Join(chosen).done;
        EXPECT_EQ(joined, c.rebuildable) << outcome.reason;
        if (joined) {
            EXPECT_TRUE(ReadHostFile(marker) == content);
            std::string expected = JoinedStatus;
            for (const std::string& line : c.statusLines)
                expected += "\r\n" + line;
            // With no lines listed, the text need only begin with the joined status, so further
            // lines pass; a row that lists lines must match the whole text.
            if (c.statusLines.empty())
                EXPECT_EQ(label.Text().rfind(JoinedStatus, 0), 0u) << label.Text();
            else
                EXPECT_EQ(label.Text(), expected);
            // The join filled the marker, but `whole` was taken before that, and the repaired
            // folder is compared with `whole`.
            WriteHostFile(marker, {});  // back to the marker for the repair
        } else {
            ExpectJoinFailureReport("");
            EXPECT_TRUE(FilesIn(folder) == changed);
        }

        // The repair writes every lost file back, or changes nothing.
        const ModKestrovane::Outcome repaired = Repair(chosen);
        EXPECT_EQ(repaired.done, c.rebuildable) << repaired.reason;
        if (c.rebuildable) {
            // Covers the recovery pieces and the checksum file as well as the pieces: all must
            // equal what the split wrote, and no extra file may stay.
            EXPECT_TRUE(FilesIn(folder) == whole) << label.Text();
            EXPECT_TRUE(ModKestrovane::VerifySet(WindowsPath(marker)).matched);
        } else {
            EXPECT_EQ(repaired.reason.rfind("the set cannot be rebuilt: ", 0), 0u) << repaired.reason;
            EXPECT_TRUE(FilesIn(folder) == changed);
        }
    }
}

// A set without recovery pieces fails as before, and cannot be repaired.
TEST_F(RecoveryPieces, ASetWithoutThemIsJoinedAsBeforeAndCannotBeRepaired)
{
    ASSERT_TRUE(Split(MakeSource(Name, content)));
    const std::string marker = CopyToOtherMachine(Name);
    // Disk 3 stays, so the loss is a gap that the join can name and not just a shorter set.
    fs::remove(marker + " Disk 2");
    EXPECT_FALSE(Join(marker));
    ExpectJoinFailureReport("report.doc Disk 2: missing, while higher pieces exist");
    // In the table above Disk 1 is enough to find the set, because the recovery pieces' names give
    // its length; here there are none.
    EXPECT_FALSE(Join(marker + " Disk 1"));  // a piece is no marker of its set
    const ModKestrovane::Outcome repaired = Repair(marker);
    EXPECT_FALSE(repaired.done);
    EXPECT_NE(repaired.reason.find("the set has no recovery pieces, so nothing of it can be rebuilt"), std::string::npos)
        << repaired.reason;
}

}  // namespace
