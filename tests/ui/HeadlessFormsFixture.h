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

    Headless::HeadlessWindow& MainWindow() const { return backend.LoadedWindow("frmSplitJoin"); }
    std::string SourceHostPath() const { return desktop.Desktop() + "/report.doc"; }
    std::string EmptyFileHostPath() const { return desktop.OutputFolder() + "/report.doc"; }
#ifdef _WIN32
    // On Windows the dialog's paths are the system's own: the Windows form of a chosen path is
    // the path itself, with "/" made "\"; only a relative path has none.
    std::string SourceWindowsPath() const { return WithBackslashes(SourceHostPath()); }
    std::string EmptyFileWindowsPath() const { return WithBackslashes(EmptyFileHostPath()); }
    std::string UnmappableHostPath() const { return "Desktop\\report.doc"; }
    static std::string WithBackslashes(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }
#else
    // Elsewhere C:\Windows\Desktop stands for the test's desktop, and a name holding a
    // backslash has no Windows form.
    std::string SourceWindowsPath() const { return R"(C:\Windows\Desktop\report.doc)"; }
    std::string EmptyFileWindowsPath() const { return R"(C:\Windows\Desktop\Kestrovane1\report.doc)"; }
    std::string UnmappableHostPath() const { return desktop.Root() + "/back\\slash"; }
#endif

    TempDesktop desktop;  // first: the forms' engine calls need it in place
    Headless::HeadlessBackend backend;
    Forms forms{backend};
};

// The host folder that the dialog's initial folder C:\ stands for.
#ifdef _WIN32
inline constexpr const char* HostRoot = "C:\\";
#else
inline constexpr const char* HostRoot = "/";
#endif
