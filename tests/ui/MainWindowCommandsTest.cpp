// The main window's commands on the headless backend: Split, Join and the file selection with
// every answer a user can give, against what the window shows and hands to the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessFormsFixture.h"
#include "clsMessage.h"
#include "frmSplitJoin.h"

namespace {

using HeadlessUi::HeadlessScriptError;
using enum MsgBoxAnswer;

// Each step of a flow: the test body turns Split into a click on cmdSplit and Join into a click on
// cmdJoin.
enum class Command { Split, Join };

// The host paths a scripted dialog can choose; Unmappable has no Windows form, Backslashed and
// the empty file of its split (Linux only) hold a backslash in their name.
enum class Choice { Source, EmptyFile, Unmappable, Backslashed, BackslashedEmptyFile, Cancel };

// One row of the table: a script (commands, box answers, file choices) and what the window, the
// log and the file dialog must hold once it has run. The commands of a row run in one window, so a
// later command sees what an earlier one left, such as the file name the dialog still holds.
struct CommandFlow {
    const char* name;
    std::vector<Command> commands;
    std::vector<MsgBoxAnswer> boxAnswers;  // for every message box, in order
    std::vector<Choice> fileChoices;       // for every open-file dialog, in order
    // {F}, {E}, {U}, {B}: the host paths of the source, the empty file, one that cannot be mapped
    // and one with a backslash in its name
    std::vector<std::string> log;
    // Splits write this box and joins leave it alone, so after a split and a join of the empty
    // file it still shows the source.
    std::string text1;  // the selected-file box afterwards, {F} as in the log
    bool label1Visible;
    std::string label1Text;
    std::string dialogFileName;  // what the engine was given last: the Windows form, {FW}, {EW} or {BW}
    // The prompt of every box but the two explanations, in order: a box of the windows' own and,
    // on a line of its own under it, why, as a person names the file ({F} as in the log)
    std::vector<std::string> prompts = {};
    // Left false, the backend keeps its default delay, and the rows expect no Progress lines from
    // the split or join of a 10-byte file.
    bool progressAtOnce = false;  // the progress window opens at once, and its lines are logged
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in its
// messages; without it the row would appear as raw bytes.
void PrintTo(const CommandFlow& row, std::ostream* out)
{
    *out << row.name;
}


// Lines of the log that recur.
const std::string SplitBox = R"(MsgBox 65 "Splitter Instructions" -> )";
// Stops before the answer, as SplitBox does: a row appends 1 where it queued Ok and 2 where it
// queued Cancel.
const std::string JoinBox = R"(MsgBox 65 "Instruction to Join the files" -> )";
// Ends with the opening quote, so a row appends a path placeholder and the closing quote, as in
// OpenFileChosen + "{F}\"". The first literal is made a std::string because two plain literals and
// a pointer cannot be added.
const std::string OpenFileChosen = std::string("OpenFile \"") + HostRoot + R"(" [All Files *.*: *] -> ")";
const std::string OpenFileCancelled = std::string("OpenFile \"") + HostRoot + R"(" [All Files *.*: *] -> cancel)";
// A box's log line holds its style, title and answer but not its prompt, which is why the rows
// list the prompts separately.
const std::string NoFileBox = R"(MsgBox 0 "Kestrovane" -> 1)";
const std::string NoFilePrompt = "You did not select a file";
#ifdef _WIN32
// The reason depends on what UnmappableHostPath gives on this system, a relative path here, so the
// two must change together.
const std::string UnmappableReason = "{U}: not an absolute path";
#else
const std::string UnmappableReason = "{U}: a name holds the character U+F05C, which stands for a backslash in the program's paths";
#endif
// The text ends in a line break, so a row appends the reason directly; NoFilePrompt has none, so a
// row that adds a reason to it puts "\r\n" between. The odd spaces count, as prompts are compared
// exactly.
const std::string SplitFailedPrompt = "Split Files Failed  or \r\n You did not choose a file\r\n";
const std::string JoinFailedPrompt = "The file could not be located or \r\n You did not choose a file\r\n";
// The box shows the path as the dialog gave it; the engine gets its Windows form.
const std::string SourceInText1 = R"(frmSplitJoin.Text1.Text "{F}")";
const std::string EmptyInText1 = R"(frmSplitJoin.Text1.Text "")";
// The log records each assignment, even one that changes nothing: the first split with no file
// logs this line twice, before and after its failure box, though the label was empty from the
// start. A failed join does not log it; a successful one does, before its result.
const std::string Label1Cleared = R"(frmSplitJoin.Label1.Text "")";
// In this raw string \r\n is four characters, the way the log writes a line break. A backslash in
// a file name is not doubled there, as BackslashedSizeReport shows.
const std::string SizeReport =
    R"(frmSplitJoin.Label1.Text "The length of the selected file is 10 bytes\r\n This will require 1 floppy Disk")";
const std::string SplitFailedBox = R"(MsgBox 48 "Split Failed" -> 1)";
const std::string JoinFailedBox = R"(MsgBox 48 "Join Failed" -> 1)";
const std::string JoinFailedText = R"(frmSplitJoin.Label1.Text "Join Files Failed")";
const std::string JoinedText = R"(frmSplitJoin.Label1.Text "The Files have been successfully joined")";
// The size report of a 10-byte back\slash.doc, with the warning a FAT diskette gives its name.
const std::string BackslashedSizeReport = R"(frmSplitJoin.Label1.Text "The length of the selected file is 10 bytes\r\n)"
                                          R"( This will require 1 floppy Disk\r\nback\slash.doc Disk 1: a FAT diskette cannot hold '\' in a name")";
// Every command in the table that gets past its explanation ends with this line, whether it
// succeeds or fails, and even when the label is already visible. A command cancelled at the
// explanation does not log it.
const std::string Label1Shown = "frmSplitJoin.Label1.Visible true";
// The same report as the label itself holds it, with a real line break where SizeReport has the
// log's escaped one.
const std::string SizeReportText = "The length of the selected file is 10 bytes\r\n This will require 1 floppy Disk";

// The whole log of one successful split of the source, which the two-command rows use as their
// beginning. It is built from the constants above when the program starts, in the order of the
// file, so it must stay below them and above Flows.
const std::vector<std::string> SplitOfSource = {
    SplitBox + "1", OpenFileChosen + "{F}\"", SourceInText1, Label1Cleared, SizeReport, Label1Shown};

// Takes the first list by value, so appending to it leaves SplitOfSource unchanged for the other
// rows.
std::vector<std::string> Concat(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Names must be unique and made of letters and digits, since they become test names, and the
// initializers must follow the order of the struct's fields. In
// JoinWithTheDialogCancelledAfterASplit the dialog still holds the source on the desktop, while
// the split put its pieces in Kestrovane1, so the join finds no "report.doc Disk 1" beside it and
// fails. JoinOfTheEmptyFileAfterASplit chooses the file in Kestrovane1 and succeeds. A join that
// fails on a missing first piece logs no Progress lines even with progressAtOnce.
const CommandFlow Flows[] = {
    {.name = "CancelInTheSplitExplanationChangesNothing",
     .commands = {Command::Split}, .boxAnswers = {Cancel}, .fileChoices = {},
     .log = {SplitBox + "2"},
     .text1 = "", .label1Visible = false, .label1Text = "", .dialogFileName = ""},
    {.name = "CancelInTheJoinExplanationChangesNothing",
     .commands = {Command::Join}, .boxAnswers = {Cancel}, .fileChoices = {},
     .log = {JoinBox + "2"},
     .text1 = "", .label1Visible = false, .label1Text = "", .dialogFileName = ""},
    {.name = "FirstSplitWithTheDialogCancelledSplitsTheEmptyText",
     .commands = {Command::Split}, .boxAnswers = {Ok, Ok, Ok}, .fileChoices = {Choice::Cancel},
     .log = {SplitBox + "1", OpenFileCancelled, NoFileBox, EmptyInText1, Label1Cleared, SplitFailedBox, Label1Cleared,
             Label1Shown},
     .text1 = "", .label1Visible = true, .label1Text = "", .dialogFileName = "",
     .prompts = {NoFilePrompt, SplitFailedPrompt + "no file was chosen"}},
    {.name = "FirstJoinWithTheDialogCancelledJoinsTheEmptyText",
     .commands = {Command::Join}, .boxAnswers = {Ok, Ok, Ok}, .fileChoices = {Choice::Cancel},
     .log = {JoinBox + "1", OpenFileCancelled, NoFileBox, JoinFailedBox, JoinFailedText, Label1Shown},
     .text1 = "", .label1Visible = true, .label1Text = "Join Files Failed", .dialogFileName = "",
     .prompts = {NoFilePrompt, JoinFailedPrompt + "no file was chosen"}},
    {.name = "SplitOfAChosenFile",
     .commands = {Command::Split}, .boxAnswers = {Ok}, .fileChoices = {Choice::Source},
     .log = SplitOfSource,
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}"},
    {.name = "CancelInTheExplanationAfterASplitKeepsItsResult",
     .commands = {Command::Split, Command::Split}, .boxAnswers = {Ok, Cancel}, .fileChoices = {Choice::Source},
     .log = Concat(SplitOfSource, {SplitBox + "2"}),
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}"},
    {.name = "SecondSplitWithTheDialogCancelledSplitsTheSameFileAgain",
     .commands = {Command::Split, Command::Split}, .boxAnswers = {Ok, Ok, Ok},
     .fileChoices = {Choice::Source, Choice::Cancel},
     .log = Concat(SplitOfSource,
                   {SplitBox + "1", OpenFileCancelled, NoFileBox, SourceInText1, Label1Cleared, SizeReport, Label1Shown}),
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}",
     .prompts = {NoFilePrompt}},
    {.name = "JoinWithTheDialogCancelledAfterASplitJoinsTheSplitFile",
     .commands = {Command::Split, Command::Join}, .boxAnswers = {Ok, Ok, Ok, Ok},
     .fileChoices = {Choice::Source, Choice::Cancel},
     .log = Concat(SplitOfSource, {JoinBox + "1", OpenFileCancelled, NoFileBox, JoinFailedBox, JoinFailedText, Label1Shown}),
     .text1 = "{F}", .label1Visible = true, .label1Text = "Join Files Failed", .dialogFileName = "{FW}",
     .prompts = {NoFilePrompt, JoinFailedPrompt + "report.doc Disk 1: not found beside the chosen file"}},
    {.name = "JoinOfTheEmptyFileAfterASplit",
     .commands = {Command::Split, Command::Join}, .boxAnswers = {Ok, Ok},
     .fileChoices = {Choice::Source, Choice::EmptyFile},
     .log = Concat(SplitOfSource, {JoinBox + "1", OpenFileChosen + "{E}\"", Label1Cleared, JoinedText, Label1Shown}),
     .text1 = "{F}", .label1Visible = true, .label1Text = "The Files have been successfully joined",
     .dialogFileName = "{EW}"},
    {.name = "SecondSplitOfAnUnmappableFileSplitsTheSameFileAgain",
     .commands = {Command::Split, Command::Split}, .boxAnswers = {Ok, Ok, Ok},
     .fileChoices = {Choice::Source, Choice::Unmappable},
     .log = Concat(SplitOfSource, {SplitBox + "1", OpenFileChosen + "{U}\"", NoFileBox, SourceInText1, Label1Cleared,
                                   SizeReport, Label1Shown}),
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}",
     .prompts = {NoFilePrompt + "\r\n" + UnmappableReason}},
#ifndef _WIN32
    // A backslash is a character of a Linux name: every text of the windows shows it as one.
    {.name = "SplitOfANameWithABackslash",
     .commands = {Command::Split}, .boxAnswers = {Ok}, .fileChoices = {Choice::Backslashed},
     .log = {SplitBox + "1", OpenFileChosen + "{B}\"", R"(frmSplitJoin.Text1.Text "{B}")", Label1Cleared,
             BackslashedSizeReport,
             R"(Progress Open "Splitting back\slash.doc" "Disk 1 of 1" "0.0 of 0.0 MiB" 0)",
             R"(Progress "Disk 1 of 1" "0.0 of 0.0 MiB" 1000)", "Progress Close", Label1Shown},
     .text1 = "{B}", .label1Visible = true,
     .label1Text = SizeReportText + "\r\nback\\slash.doc Disk 1: a FAT diskette cannot hold '\\' in a name",
     .dialogFileName = "{BW}", .progressAtOnce = true},
    {.name = "JoinOfANameWithABackslashNamesItsMissingPiece",
     .commands = {Command::Join}, .boxAnswers = {Ok, Ok}, .fileChoices = {Choice::Backslashed},
     .log = {JoinBox + "1", OpenFileChosen + "{B}\"", JoinFailedBox, JoinFailedText, Label1Shown},
     .text1 = "", .label1Visible = true, .label1Text = "Join Files Failed", .dialogFileName = "{BW}",
     .prompts = {JoinFailedPrompt + "back\\slash.doc Disk 1: not found beside the chosen file"}, .progressAtOnce = true},
    {.name = "JoinOfANameWithABackslashAfterItsSplit",
     .commands = {Command::Split, Command::Join}, .boxAnswers = {Ok, Ok}, .fileChoices = {Choice::Backslashed, Choice::BackslashedEmptyFile},
     .log = {SplitBox + "1", OpenFileChosen + "{B}\"", R"(frmSplitJoin.Text1.Text "{B}")", Label1Cleared, BackslashedSizeReport,
             R"(Progress Open "Splitting back\slash.doc" "Disk 1 of 1" "0.0 of 0.0 MiB" 0)",
             R"(Progress "Disk 1 of 1" "0.0 of 0.0 MiB" 1000)", "Progress Close", Label1Shown,
             JoinBox + "1", OpenFileChosen + "{BE}\"", Label1Cleared,
             R"(Progress Open "Joining back\slash.doc" "Disk 1 of 1" "0.0 of 0.0 MiB" 0)",
             R"(Progress "Disk 1 of 1" "0.0 of 0.0 MiB" 1000)", JoinedText, "Progress Close", Label1Shown},
     .text1 = "{B}", .label1Visible = true, .label1Text = "The Files have been successfully joined",
     .dialogFileName = "{BEW}", .progressAtOnce = true},
#endif
};

// GoogleTest builds a new fixture for each row, so every flow starts from its own temporary
// desktop, a source of 10 bytes and a main window that has just been shown.
class MainWindowCommands : public testing::TestWithParam<CommandFlow> {
protected:
    // Puts this run's paths in place of the placeholders, which the table needs because the
    // temporary desktop is not known when the table is built. On Linux "{E}" becomes the output
    // folder followed by /report.doc.
    std::string WithPaths(std::string line) const
    {
        // The closing brace is part of each placeholder, so "{B}" does not match inside "{BW}" or
        // "{BEW}" and the order of the pairs does not matter. The constants are wrapped in
        // std::string because the elements of such a list must all have one type.
        for (const auto& [placeholder, path] : {std::pair{std::string("{F}"), forms.SourceHostPath()},
                                                std::pair{std::string("{E}"), forms.EmptyFileHostPath()},
                                                std::pair{std::string("{U}"), forms.UnmappableHostPath()},
                                                std::pair{std::string("{B}"), BackslashedHostPath()},
                                                std::pair{std::string("{BW}"), std::string(BackslashedWindowsPath)},
                                                std::pair{std::string("{BE}"), forms.desktop.OutputFolder() + "/back\\slash.doc"},
                                                std::pair{std::string("{BEW}"), std::string(BackslashedEmptyFileWindowsPath)},
                                                std::pair{std::string("{FW}"), forms.SourceWindowsPath()},
                                                std::pair{std::string("{EW}"), forms.EmptyFileWindowsPath()}}) {
            // Replaces the first occurrence alone: a line that held the same placeholder twice
            // would keep the second.
            if (const auto at = line.find(placeholder); at != std::string::npos)
                line.replace(at, placeholder.size(), path);
        }
        return line;
    }

    // On Linux this is one file name directly on the desktop. On Windows the backslash would
    // separate a folder from a file, so the file is written and chosen on the other systems alone.
    std::string BackslashedHostPath() const { return forms.desktop.Desktop() + "/back\\slash.doc"; }
    // The backslash of the name is U+F05C in the Windows form.
    static constexpr const char* BackslashedWindowsPath = "C:\\Windows\\Desktop\\back\xEF\x81\x9Cslash.doc";
    // The container that the split of the backslashed file leaves in Kestrovane1. The escape \x9C
    // ends at the "s" because that is no hexadecimal digit; a name going on with a letter from a
    // to f would need the literal split there.
    static constexpr const char* BackslashedEmptyFileWindowsPath
        = "C:\\Windows\\Desktop\\Kestrovane1\\back\xEF\x81\x9Cslash.doc";

    HeadlessForms forms;
};

// Queues the row's answers, clicks through its commands and compares everything the user or the
// engine would see. The whole script has to be queued first, because a click returns once its
// command, with all its boxes and dialogs, is over.
TEST_P(MainWindowCommands, ShowAndHandOnWhatTheUserChose)
{
    const CommandFlow& flow = GetParam();
    HeadlessUi::HeadlessBackend& backend = forms.backend;
#ifndef _WIN32
    // Written for every row, though just the backslash rows choose it.
    WriteHostFile(BackslashedHostPath(), PatternBytes(10));
#endif
    // Has to come before the clicks: with no delay the progress window opens at the first report,
    // so even a file of 10 bytes logs its Progress lines.
    if (flow.progressAtOnce)
        backend.SetWorkTiming(Toolkit::WorkTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    // Boxes and file dialogs draw on separate queues, so this loop and the next need not follow
    // the order in which the two kinds alternate; the log comparison checks that order.
    for (const MsgBoxAnswer answer : flow.boxAnswers)
        backend.AnswerMessageBox(answer);
    for (const Choice choice : flow.fileChoices) {
        // The last branch takes Source and treats whatever is left as the empty file, so a new
        // Choice needs a branch of its own above it.
        if (choice == Choice::Cancel)
            backend.CancelFileDialog();
        else if (choice == Choice::Unmappable)
            backend.ChooseFile(forms.UnmappableHostPath());
        else if (choice == Choice::Backslashed)
            backend.ChooseFile(BackslashedHostPath());
        else if (choice == Choice::BackslashedEmptyFile)
            backend.ChooseFile(forms.desktop.OutputFolder() + "/back\\slash.doc");
        else
            backend.ChooseFile(choice == Choice::Source ? forms.SourceHostPath() : forms.EmptyFileHostPath());
    }
    // Drops what showing the window logged, so that the log begins with the first click. The
    // records of message boxes are kept apart from the log.
    backend.ClearLog();

    HeadlessUi::HeadlessWindow& main = forms.MainWindow();
    for (const Command command : flow.commands)
        main.Click(command == Command::Split ? "cmdSplit" : "cmdJoin");

    std::vector<std::string> expectedLog;
    for (const std::string& line : flow.log)
        expectedLog.push_back(WithPaths(line));
    // Compares the whole log, so an extra line or a changed order fails as much as a missing line.
    EXPECT_EQ(backend.Log(), expectedLog);
    // Fails if an answer or a file choice was queued that no box or dialog asked for.
    EXPECT_TRUE(backend.ScriptUsedUp());
    EXPECT_EQ(main.FindTextBox("Text1").Text(), WithPaths(flow.text1));
    EXPECT_EQ(main.FindLabel("Label1").Visible(), flow.label1Visible);
    EXPECT_EQ(main.FindLabel("Label1").Text(), flow.label1Text);
    // A cancelled dialog, or a file with no Windows form, leaves the name of the previous
    // selection here; that is why a second split then works on the same file again.
    EXPECT_EQ(forms.forms.SplitJoin().FileDialog().FileName(), WithPaths(flow.dialogFileName));
    std::vector<std::string> prompts;
    for (const HeadlessUi::MessageBoxRecord& box : backend.MessageBoxes()) {
        // The explanations are told apart by their style, and
        // ExplainsEachCommandAndACancelledSelectionInItsBoxes checks their texts. For a split
        // followed by a join with the dialog cancelled, four boxes are recorded and two prompts
        // remain: no file selected, and the failed join.
        if (box.style != MsgBoxStyle::OkCancelInformation)
            prompts.push_back(box.prompt);
    }
    std::vector<std::string> expectedPrompts;
    for (const std::string& prompt : flow.prompts)
        expectedPrompts.push_back(WithPaths(prompt));
    EXPECT_EQ(prompts, expectedPrompts);
    EXPECT_TRUE(main.Visible());
}

// The row's name becomes the end of the test's name, as in
// frmSplitJoin/MainWindowCommands.ShowAndHandOnWhatTheUserChose/SplitOfAChosenFile, so one flow
// can be run by a filter.
INSTANTIATE_TEST_SUITE_P(frmSplitJoin, MainWindowCommands, testing::ValuesIn(Flows),
                         [](const testing::TestParamInfo<CommandFlow>& row) { return std::string(row.param.name); });

// The starting state that the flows count on: a row cancelled at its explanation expects exactly
// this empty box and hidden, empty label.
TEST(MainWindow, OpensWithAnEmptyBoxAndAHiddenStatusLabel)
{
    HeadlessForms forms;
    HeadlessUi::HeadlessWindow& main = forms.MainWindow();
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(main.FindTextBox("Text1").Text(), "");
    EXPECT_FALSE(main.FindLabel("Label1").Visible());
    EXPECT_EQ(main.FindLabel("Label1").Text(), "");
    EXPECT_FALSE(main.FindPictureBox("Image1").Visible());
    EXPECT_EQ(forms.backend.FindWindow("frmInstructions"), nullptr);
}

TEST(MainWindow, ExplainsEachCommandAndACancelledSelectionInItsBoxes)
{
    HeadlessForms forms;
    // Three boxes for each command: the explanation, the notice that no file was selected and the
    // failure report. The split's are boxes 0 to 2 and the join's 3 to 5.
    for (int i = 0; i < 6; ++i)
        forms.backend.AnswerMessageBox(Ok);
    forms.backend.CancelFileDialog();
    forms.backend.CancelFileDialog();
    forms.MainWindow().Click("cmdSplit");
    forms.MainWindow().Click("cmdJoin");

    const clsMessage texts;
    const auto& boxes = forms.backend.MessageBoxes();
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[0].prompt, texts.msgSplit);
    EXPECT_EQ(boxes[1].prompt, "You did not select a file");
    EXPECT_EQ(boxes[1].style, MsgBoxStyle::OkOnly);
    EXPECT_EQ(boxes[1].title, "Kestrovane");
    EXPECT_EQ(boxes[3].prompt, texts.msgJoin);
    EXPECT_EQ(boxes[4].prompt, "You did not select a file");
}

TEST(MainWindow, OffersOneFilterEntryFromTheRootFolderEachTime)
{
    HeadlessForms forms;
    // Three answers are needed in all: one explanation for each split, and the notice after the
    // cancelled dialog. The second split brings no failure report, because it splits the first
    // file again.
    forms.backend.AnswerMessageBox(Ok);
    forms.backend.AnswerMessageBox(Ok);
    forms.backend.ChooseFile(forms.SourceHostPath());
    forms.backend.CancelFileDialog();
    forms.MainWindow().Click("cmdSplit");
    forms.backend.AnswerMessageBox(Ok);  // "You did not select a file"
    forms.MainWindow().Click("cmdSplit");

    const auto& dialogs = forms.backend.FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const HeadlessUi::FileDialogRecord& dialog : dialogs) {
        // The second dialog starts at the root as well, although the first one chose a file on the
        // desktop: the folder of the last choice is not remembered.
        EXPECT_EQ(dialog.request.hostInitialFolder, HostRoot);
        ASSERT_EQ(dialog.request.filter.size(), 1u);
        EXPECT_EQ(dialog.request.filter[0].description, "All Files *.*");
        // The "*.*" belongs to the description alone. The pattern used on the host is "*", which
        // also takes names without a dot.
        EXPECT_EQ(dialog.request.filter[0].hostPatterns, std::vector<std::string>{"*"});
    }
}

TEST(MainWindow, ExitEndsTheProgramAtOnce)
{
    HeadlessForms forms;
    forms.backend.ClearLog();
    forms.MainWindow().Click("lblExit");
    // "End" as the sole line shows that no box asks for confirmation first.
    EXPECT_EQ(forms.backend.Log(), std::vector<std::string>{"End"});
    EXPECT_TRUE(forms.backend.Ended());
    EXPECT_FALSE(forms.MainWindow().Visible());
    // Once the program has ended, a click is a fault of the test's script and throws; it is not
    // silently ignored like a click during long work.
    EXPECT_THROW(forms.MainWindow().Click("cmdSplit"), HeadlessScriptError);
}

// Closing the window by its frame has the same effect as lblExit.
TEST(MainWindow, ClosingItEndsTheProgram)
{
    HeadlessForms forms;
    forms.MainWindow().RequestClose();
    EXPECT_TRUE(forms.backend.Ended());
    EXPECT_FALSE(forms.MainWindow().Visible());
}

}  // namespace

#ifndef _WIN32
// Where the desktop folder is not there, the split's failure report says so and how to name
// another, as the command line does, not that the folder Kestrovane1 is missing; nothing is made.
TEST(MainWindow, ASplitWithoutADesktopFolderSaysThereIsNoneAndHowToNameAnother)
{
    HeadlessForms forms;
    // The source lies beside the desktop folder, not in it, so that it outlasts the removal below
    // and the missing folder is the one thing that can fail the split.
    const std::string source = forms.desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(10));
    // Comes after the fixture is built, since its constructor writes report.doc into this folder.
    std::filesystem::remove_all(forms.desktop.Desktop());
    forms.backend.AnswerMessageBox(Ok);
    forms.backend.ChooseFile(source);
    forms.backend.AnswerMessageBox(Ok);  // the failure report
    forms.MainWindow().Click("cmdSplit");

    const auto& boxes = forms.backend.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "Split Failed");
    // The reason names the folder by its host path, the one a person can create, not by
    // C:\Windows\Desktop.
    const std::string reason = "there is no desktop folder " + forms.desktop.Desktop() +
                               " for the pieces: make it, or name another in XDG_DESKTOP_DIR";
    // Searches within the prompt because the reason follows the general text of a failed split.
    EXPECT_NE(boxes[1].prompt.find(reason), std::string::npos) << boxes[1].prompt;
    // A failed split must not create the desktop folder itself.
    EXPECT_FALSE(std::filesystem::exists(forms.desktop.Desktop()));
}
#endif
