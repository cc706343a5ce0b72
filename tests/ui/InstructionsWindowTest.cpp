// The instructions window on the headless backend: each opening makes it anew with the whole
// text, OK brings back the main window as it was and unloads this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFormsFixture.h"
#include "clsMessage.h"
#include "frmSplitJoin.h"

namespace {

using HeadlessUi::HeadlessScriptError;

// Two rounds show that nothing left over from the first opening or closing changes the second.
TEST(InstructionsWindow, OpensAndClosesAfreshEveryTime)
{
    HeadlessForms forms;
    const std::string fullText = clsMessage().msgInstructions;
    const std::string textLine = "frmInstructions.Text1.Text " + HeadlessUi::Quoted(fullText);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // Cleared so that the comparison covers this click's entries alone, with their order: the
        // text is set before the window shows, and the main window hides last.
        forms.backend.ClearLog();
        forms.MainWindow().Click("lblInstructions");
        EXPECT_EQ(forms.backend.Log(), (std::vector<std::string>{textLine, "frmInstructions Show", "frmSplitJoin Hide"}));
        HeadlessUi::HeadlessWindow& instructions = forms.backend.LoadedWindow("frmInstructions");
        EXPECT_TRUE(instructions.Visible());
        EXPECT_EQ(instructions.FindTextBox("Text1").Text(), fullText);
        EXPECT_FALSE(forms.MainWindow().Visible());
        // While it is open the main window takes no clicks.
        EXPECT_THROW(forms.MainWindow().Click("cmdSplit"), HeadlessScriptError);

        forms.backend.ClearLog();
        instructions.Click("cmdOK");
        // The main window shows before this one unloads, so one of the two is visible throughout.
        EXPECT_EQ(forms.backend.Log(), (std::vector<std::string>{"frmSplitJoin Show", "frmInstructions Unload"}));
        // Looked up by name, as the reference taken above must not be used after the unload.
        EXPECT_EQ(forms.backend.FindWindow("frmInstructions"), nullptr);
        EXPECT_EQ(forms.forms.Instructions(), nullptr);
        EXPECT_TRUE(forms.MainWindow().Visible());
    }
}

TEST(InstructionsWindow, LeavesTheMainWindowAsItWas)
{
    HeadlessForms forms;
    // The answer and the file are set first because the click runs the whole split before it
    // returns.
    forms.backend.AnswerMessageBox(MsgBoxAnswer::Ok);
    forms.backend.ChooseFile(forms.SourceHostPath());
    forms.MainWindow().Click("cmdSplit");
    const std::string statusText = forms.MainWindow().FindLabel("Label1").Text();
    // An empty status would make the comparison after the round trip prove nothing.
    ASSERT_FALSE(statusText.empty());

    forms.MainWindow().Click("lblInstructions");
    forms.backend.LoadedWindow("frmInstructions").Click("cmdOK");

    HeadlessUi::HeadlessWindow& main = forms.MainWindow();
    EXPECT_EQ(main.FindTextBox("Text1").Text(), forms.SourceHostPath());
    EXPECT_EQ(main.FindLabel("Label1").Text(), statusText);
    EXPECT_TRUE(main.FindLabel("Label1").Visible());
    // The dialog keeps the Windows form of the path, while the text box shows the host form.
    EXPECT_EQ(forms.forms.SplitJoin().FileDialog().FileName(), forms.SourceWindowsPath());
}

TEST(InstructionsWindow, RefusesToBeClosedOtherThanByOk)
{
    HeadlessForms forms;
    forms.MainWindow().Click("lblInstructions");
    HeadlessUi::HeadlessWindow& instructions = forms.backend.LoadedWindow("frmInstructions");
    EXPECT_FALSE(instructions.Settings().controlBox);
    instructions.RequestClose();
    // Comparing addresses shows that the very same window is still loaded, not one opened anew.
    EXPECT_EQ(forms.backend.FindWindow("frmInstructions"), &instructions);
    EXPECT_TRUE(instructions.Visible());
    EXPECT_FALSE(forms.backend.Ended());
}

}  // namespace
