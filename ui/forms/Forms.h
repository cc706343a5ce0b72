#pragma once
// The program's windows and how one reaches the other. The main window frmSplitJoin exists for
// the whole run; frmInstructions exists only while it is open, and each opening makes it anew.
//
// Map of the layer: the forms (this folder) are written once on the toolkit interfaces of
// ui/toolkit/; a backend (ui/qt/, ui/win32/, ui/headless/) implements those. The forms call the
// engine (ModKestrovane) with the status label Label1 and the backend's message box.

#include <memory>

#include "Backend.h"

class frmSplitJoin;
class frmInstructions;

class Forms {
public:
    explicit Forms(Toolkit::Backend& backend);
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    frmSplitJoin& SplitJoin() { return *m_splitJoin; }
    // Null while the instructions window is closed.
    frmInstructions* Instructions() { return m_instructions.get(); }

    void ShowSplitJoin();
    // Makes the instructions window if it is closed (it then fills its text), and shows it.
    void ShowInstructions();
    // Closes the instructions window at once; the object goes when the current event is over.
    void UnloadInstructions();

private:
    Toolkit::Backend& m_backend;
    std::unique_ptr<frmSplitJoin> m_splitJoin;
    std::unique_ptr<frmInstructions> m_instructions;
};
