#pragma once
// A temporary folder for one test, with a desktop folder inside it that C:\Windows\Desktop
// stands for while the object lives (through XDG_DESKTOP_DIR; on Windows through the shell's
// desktop folder setting). Removed with everything in it.

#include <string>

class TempDesktop {
public:
    TempDesktop();
    ~TempDesktop();
    TempDesktop(const TempDesktop&) = delete;
    TempDesktop& operator=(const TempDesktop&) = delete;

    // The temporary folder itself (host path), for sources and copies.
    const std::string& Root() const { return m_root; }
    // The host folder that C:\Windows\Desktop maps to: Root()/Desktop.
    std::string Desktop() const { return m_root + "/Desktop"; }
    // The host folder of the output: Root()/Desktop/Kestrovane1 (not created).
    std::string OutputFolder() const { return Desktop() + "/Kestrovane1"; }

private:
    std::string m_root;
    std::string m_previousDesktop;
    bool m_hadPreviousDesktop = false;
    bool m_previousDesktopIsExpandable = false;  // on Windows: it names %USERPROFILE% and the like
};
