#pragma once
// The program's windows on the headless backend, over a temporary desktop that
// C:\Windows\Desktop stands for, with a 10-byte source file on it: C:\Windows\Desktop\report.doc.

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

    Headless::HeadlessWindow& MainWindow() const { return backend.LoadedWindow("frmSplitJoin"); }
    std::string SourceHostPath() const { return desktop.Desktop() + "/report.doc"; }
    std::string EmptyFileHostPath() const { return desktop.OutputFolder() + "/report.doc"; }

    TempDesktop desktop;  // first: the forms' engine calls need it in place
    Headless::HeadlessBackend backend;
    Forms forms{backend};
};

inline constexpr const char* SourceWindowsPath = R"(C:\Windows\Desktop\report.doc)";
inline constexpr const char* EmptyFileWindowsPath = R"(C:\Windows\Desktop\Kestrovane1\report.doc)";
