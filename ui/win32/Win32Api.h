#pragma once
// The Windows headers as this backend includes them: without their rarely used parts and the
// min and max macros, and without the CreateWindow macro, which would otherwise rename
// Toolkit::Backend::CreateWindow in every file that includes both. Include this, never
// <windows.h> itself, and never together with FileLayer.h (its names are macros here).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>

#undef CreateWindow
