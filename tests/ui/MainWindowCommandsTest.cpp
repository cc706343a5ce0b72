// The main window's commands on the headless backend: Split, Join and the file selection with
// every answer a user can give, against what the window shows and hands to the engine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessFormsFixture.h"
#include "clsMessage.h"
#include "frmSplitJoin.h"

namespace {

using HeadlessUi::HeadlessScriptError;
using enum MsgBoxAnswer;

enum class Command { Split, Join };

// The host paths a scripted dialog can choose; Unmappable has no Windows form.
enum class Choice { Source, EmptyFile, Unmappable, Cancel };

struct CommandFlow {
    const char* name;
    std::vector<Command> commands;
    std::vector<MsgBoxAnswer> boxAnswers;  // for every message box, in order
    std::vector<Choice> fileChoices;       // for every open-file dialog, in order
    std::vector<std::string> log;  // {F}, {E}, {U}: the host paths of the source, the empty file and one that cannot be mapped
    std::string text1;             // the selected-file box afterwards, {F} as in the log
    bool label1Visible;
    std::string label1Text;
    std::string dialogFileName;  // what the engine was given last: the Windows form, {FW} or {EW}
};

void PrintTo(const CommandFlow& row, std::ostream* out)
{
    *out << row.name;
}


// Lines of the log that recur.
const std::string SplitBox = R"(MsgBox 65 "Splitter Instructions" -> )";
const std::string JoinBox = R"(MsgBox 65 "Instruction to Join the files" -> )";
const std::string OpenFileChosen = std::string("OpenFile \"") + HostRoot + R"(" [All Files *.*: *] -> ")";
const std::string OpenFileCancelled = std::string("OpenFile \"") + HostRoot + R"(" [All Files *.*: *] -> cancel)";
const std::string NoFileBox = R"(MsgBox 0 "Kestrovane" -> 1)";
// The box shows the path as the dialog gave it; the engine gets its Windows form.
const std::string SourceInText1 = R"(frmSplitJoin.Text1.Text "{F}")";
const std::string EmptyInText1 = R"(frmSplitJoin.Text1.Text "")";
const std::string Label1Cleared = R"(frmSplitJoin.Label1.Text "")";
const std::string SizeReport =
    R"(frmSplitJoin.Label1.Text "The length of the selected file is 10 bytes\r\n This will require 1 floppy Disk")";
const std::string SplitFailedBox = R"(MsgBox 48 "Split Failed" -> 1)";
const std::string JoinFailedBox = R"(MsgBox 48 "Join Failed" -> 1)";
const std::string JoinFailedText = R"(frmSplitJoin.Label1.Text "Join Files Failed")";
const std::string JoinedText = R"(frmSplitJoin.Label1.Text "The Files have been successfully joined")";
const std::string Label1Shown = "frmSplitJoin.Label1.Visible true";
const std::string SizeReportText = "The length of the selected file is 10 bytes\r\n This will require 1 floppy Disk";

const std::vector<std::string> SplitOfSource = {
    SplitBox + "1", OpenFileChosen + "{F}\"", SourceInText1, Label1Cleared, SizeReport, Label1Shown};

std::vector<std::string> Concat(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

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
     .text1 = "", .label1Visible = true, .label1Text = "", .dialogFileName = ""},
    {.name = "FirstJoinWithTheDialogCancelledJoinsTheEmptyText",
     .commands = {Command::Join}, .boxAnswers = {Ok, Ok, Ok}, .fileChoices = {Choice::Cancel},
     .log = {JoinBox + "1", OpenFileCancelled, NoFileBox, JoinFailedBox, JoinFailedText, Label1Shown},
     .text1 = "", .label1Visible = true, .label1Text = "Join Files Failed", .dialogFileName = ""},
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
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}"},
    {.name = "JoinWithTheDialogCancelledAfterASplitJoinsTheSplitFile",
     .commands = {Command::Split, Command::Join}, .boxAnswers = {Ok, Ok, Ok, Ok},
     .fileChoices = {Choice::Source, Choice::Cancel},
     .log = Concat(SplitOfSource, {JoinBox + "1", OpenFileCancelled, NoFileBox, JoinFailedBox, JoinFailedText, Label1Shown}),
     .text1 = "{F}", .label1Visible = true, .label1Text = "Join Files Failed", .dialogFileName = "{FW}"},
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
     .text1 = "{F}", .label1Visible = true, .label1Text = SizeReportText, .dialogFileName = "{FW}"},
};

class MainWindowCommands : public testing::TestWithParam<CommandFlow> {
protected:
    std::string WithPaths(std::string line) const
    {
        for (const auto& [placeholder, path] : {std::pair{std::string("{F}"), forms.SourceHostPath()},
                                                std::pair{std::string("{E}"), forms.EmptyFileHostPath()},
                                                std::pair{std::string("{U}"), forms.UnmappableHostPath()},
                                                std::pair{std::string("{FW}"), forms.SourceWindowsPath()},
                                                std::pair{std::string("{EW}"), forms.EmptyFileWindowsPath()}}) {
            if (const auto at = line.find(placeholder); at != std::string::npos)
                line.replace(at, placeholder.size(), path);
        }
        return line;
    }

    HeadlessForms forms;
};

TEST_P(MainWindowCommands, ShowAndHandOnWhatTheUserChose)
{
    const CommandFlow& flow = GetParam();
    HeadlessUi::HeadlessBackend& backend = forms.backend;
    for (const MsgBoxAnswer answer : flow.boxAnswers)
        backend.AnswerMessageBox(answer);
    for (const Choice choice : flow.fileChoices) {
        if (choice == Choice::Cancel)
            backend.CancelFileDialog();
        else if (choice == Choice::Unmappable)
            backend.ChooseFile(forms.UnmappableHostPath());
        else
            backend.ChooseFile(choice == Choice::Source ? forms.SourceHostPath() : forms.EmptyFileHostPath());
    }
    backend.ClearLog();

    HeadlessUi::HeadlessWindow& main = forms.MainWindow();
    for (const Command command : flow.commands)
        main.Click(command == Command::Split ? "cmdSplit" : "cmdJoin");

    std::vector<std::string> expectedLog;
    for (const std::string& line : flow.log)
        expectedLog.push_back(WithPaths(line));
    EXPECT_EQ(backend.Log(), expectedLog);
    EXPECT_TRUE(backend.ScriptUsedUp());
    EXPECT_EQ(main.FindTextBox("Text1").Text(), WithPaths(flow.text1));
    EXPECT_EQ(main.FindLabel("Label1").Visible(), flow.label1Visible);
    EXPECT_EQ(main.FindLabel("Label1").Text(), flow.label1Text);
    EXPECT_EQ(forms.forms.SplitJoin().FileDialog().FileName(), WithPaths(flow.dialogFileName));
    EXPECT_TRUE(main.Visible());
}

INSTANTIATE_TEST_SUITE_P(frmSplitJoin, MainWindowCommands, testing::ValuesIn(Flows),
                         [](const testing::TestParamInfo<CommandFlow>& row) { return std::string(row.param.name); });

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
        EXPECT_EQ(dialog.request.hostInitialFolder, HostRoot);
        ASSERT_EQ(dialog.request.filter.size(), 1u);
        EXPECT_EQ(dialog.request.filter[0].description, "All Files *.*");
        EXPECT_EQ(dialog.request.filter[0].hostPatterns, std::vector<std::string>{"*"});
    }
}

TEST(MainWindow, ExitEndsTheProgramAtOnce)
{
    HeadlessForms forms;
    forms.backend.ClearLog();
    forms.MainWindow().Click("lblExit");
    EXPECT_EQ(forms.backend.Log(), std::vector<std::string>{"End"});
    EXPECT_TRUE(forms.backend.Ended());
    EXPECT_FALSE(forms.MainWindow().Visible());
    EXPECT_THROW(forms.MainWindow().Click("cmdSplit"), HeadlessScriptError);
}

TEST(MainWindow, ClosingItEndsTheProgram)
{
    HeadlessForms forms;
    forms.MainWindow().RequestClose();
    EXPECT_TRUE(forms.backend.Ended());
    EXPECT_FALSE(forms.MainWindow().Visible());
}

}  // namespace
