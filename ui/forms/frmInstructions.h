#pragma once
// The instructions window: the whole instructions text in a locked, scrollable box over the
// blue gradient, and OK, which brings the main window back and closes this one for good.
// Each opening makes a new window (Forms::ShowInstructions), which fills its text at once.

#include <memory>

#include "Backend.h"
#include "clsMessage.h"

class Forms;

class frmInstructions {
public:
    // Makes the window and its controls, then runs Initialize.
    frmInstructions(Toolkit::Backend& backend, Forms& forms);

    void Show() { m_window->Show(); }
    void Unload() { m_window->Unload(); }

    Toolkit::Window& Window() { return *m_window; }

private:
    void Initialize();
    void OkCommand();
    void Paint();

    Forms& m_forms;
    std::unique_ptr<Toolkit::Window> m_window;
    Toolkit::TextBox& m_text1;
    Toolkit::Button& m_cmdOK;
    std::unique_ptr<clsMessage> m_message;
};
