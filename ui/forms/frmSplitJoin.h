#pragma once
// The main window: the Split and Join commands, the selected-file box Text1, the status label
// Label1 in which the engine reports, and the labels that act as the Instructions and Exit
// commands. Each command shows its explanation, lets the user choose a file, and hands the
// dialog's file name with Label1 to the engine; Split shows the chosen path in Text1 as the
// dialog gave it to the user. The background is tiled on every paint. While the engine works,
// its progress shows in the toolkit's progress window and the window takes no input (LongWork.h).

#include <memory>

#include "Backend.h"
#include "OpenFileDialog.h"
#include "clsMessage.h"

class Forms;

class frmSplitJoin {
public:
    frmSplitJoin(Toolkit::Backend& backend, Forms& forms);

    void Show() { m_window->Show(); }
    void Hide() { m_window->Hide(); }

    // The file selection: opens the dialog in C:\ with one filter entry. A cancel or a failure
    // is answered with a message box; the dialog's file name then stays as it was.
    void SelectFile();

    Toolkit::Window& Window() { return *m_window; }
    const Toolkit::OpenFileDialog& FileDialog() const { return m_cd1; }

private:
    void SplitCommand();
    void JoinCommand();
    void InstructionsCommand();
    void ExitCommand();
    void Paint();

    // The window's own message object, made on first use and kept for the run.
    const clsMessage& Messages();

    Toolkit::Backend& m_backend;
    Forms& m_forms;
    std::unique_ptr<Toolkit::Window> m_window;
    Toolkit::Button& m_cmdSplit;
    Toolkit::Button& m_cmdJoin;
    Toolkit::TextBox& m_text1;
    Toolkit::Label& m_label1;
    Toolkit::Label& m_lblSelected;
    Toolkit::Label& m_lblExit;
    Toolkit::Label& m_lblInstructions;
    Toolkit::PictureBox& m_image1;
    Toolkit::OpenFileDialog m_cd1;
    std::unique_ptr<clsMessage> m_message;
};
