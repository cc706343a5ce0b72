/*
 * Points XDG_DESKTOP_DIR at a fresh folder in the constructor and puts the old value back in the
 * destructor, so whatever looks up the desktop must run while the object lives.
 */
#include "TempDesktop.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDesktop::TempDesktop()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrovane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    std::filesystem::create_directory(Desktop());
    // Copied before the setenv below, which may invalidate the pointer getenv returned.
    if (const char* previous = std::getenv("XDG_DESKTOP_DIR")) {
        m_hadPreviousDesktop = true;
        m_previousDesktop = previous;
    }
    setenv("XDG_DESKTOP_DIR", Desktop().c_str(), 1);
}

TempDesktop::~TempDesktop()
{
    if (m_hadPreviousDesktop)
        setenv("XDG_DESKTOP_DIR", m_previousDesktop.c_str(), 1);
    else
        unsetenv("XDG_DESKTOP_DIR");
    // Read-only files and folders left by a test must not stop the clean-up.
    std::error_code ignored;
    // The body runs before the iterator enters a folder, so a locked folder is opened up in time
    // to be walked.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_root, ignored);
}
