#pragma once
// The program's windows on the headless backend, over a temporary desktop that
// C:\Windows\Desktop stands for, with a 10-byte source file on it, report.doc.

#include <string>

#include "Forms.h"
#include "HeadlessBackend.h"
#include "HeadlessWindow.h"
#include "TempDesktop.h"
#include "TestFiles.h"

struct HeadlessForms {
    HeadlessForms()
    {
        WriteHostFile(SourceHostPath(), PatternBytes(10));
        forms.ShowSplitJoin();
    }

    HeadlessUi::HeadlessWindow& MainWindow() const { return backend.LoadedWindow("frmSplitJoin"); }
    std::string SourceHostPath() const { return desktop.Desktop() + "/report.doc"; }
    std::string EmptyFileHostPath() const { return desktop.OutputFolder() + "/report.doc"; }
    // What the engine is given: on both systems the desktop's paths are C:\Windows\Desktop's.
    std::string SourceWindowsPath() const { return R"(C:\Windows\Desktop\report.doc)"; }
    std::string EmptyFileWindowsPath() const { return R"(C:\Windows\Desktop\Kestrovane1\report.doc)"; }
#ifdef _WIN32
    // A relative path has no Windows form (the dialog never gives one).
    std::string UnmappableHostPath() const { return "Desktop\\report.doc"; }
#else
    // A name holding U+F05C, which holds a backslash in the Windows form, has none of its own.
    std::string UnmappableHostPath() const { return desktop.Root() + "/stand\xEF\x81\x9Cin"; }
#endif

    TempDesktop desktop;  // first: the forms' engine calls need it in place
    HeadlessUi::HeadlessBackend backend;
    Forms forms{backend};
};

// The host folder that the dialog's initial folder C:\ stands for.
#ifdef _WIN32
inline constexpr const char* HostRoot = "C:\\";
#else
inline constexpr const char* HostRoot = "/";
#endif
