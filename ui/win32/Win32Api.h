#pragma once
// The Windows headers as this backend includes them: without the CreateWindow macro, which would
// otherwise rename Toolkit::Backend::CreateWindow in every file that includes both (the target
// kestrovane_windows_headers leaves out their rarely used parts and the min and max macros).
// Include this, never <windows.h> itself, and never together with FileLayer.h (its names are
// macros here).

#include <windows.h>
#include <commdlg.h>

#undef CreateWindow
