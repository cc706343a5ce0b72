// kestrovane.exe: the windowed program on Windows. It opens on the main window frmSplitJoin;
// the windows do the rest (ui/forms/), on the native Win32 backend.
#include <clocale>
#include <exception>

#include "FailureReason.h"
#include "Forms.h"
#include "Win32Backend.h"
#include "Win32Text.h"

int main()
{
    // The size report uses the user's decimal separator.
    std::setlocale(LC_ALL, "");
    try {
        Win32Ui::Win32Backend backend;
        Forms forms(backend);
        forms.ShowSplitJoin();
        // The program ends by End alone: from the Exit label or the main window's close box.
        return backend.Run();
    } catch (const std::exception& failure) {
        // Why, in the words the windows give every failure: never a call of ours.
        MessageBoxW(nullptr, Win32Ui::Wide(Toolkit::FailureReason(failure)).c_str(), Win32Ui::Wide(ApplicationTitle).c_str(),
                    MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
}
