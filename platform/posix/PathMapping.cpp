// Windows-form paths <-> host paths. Drive C: is the host's root folder, except that
// C:\Windows\Desktop is the user's desktop folder, wherever the desktop conventions put it.
// A backslash in a host name is U+F05C in the Windows form (HostNames.h).
#include "FileLayer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "HostNames.h"
#include "PathText.h"

namespace FileLayer {

namespace {

using Components = std::vector<std::string>;

Components SplitOn(std::string_view text, char separator)
{
    Components parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "/" and the parts from the given one on, each after a "/" of its own. Built by appending
// alone: a text put in front of a string ("/" + ...) is an insert, which g++ 12 at -O3 takes
// for an overlapping copy (-Wrestrict).
std::string AbsoluteHostPath(const Components& parts, std::size_t from = 0)
{
    if (from >= parts.size())
        return "/";
    std::string path;
    for (std::size_t i = from; i < parts.size(); ++i) {
        path += '/';
        path += parts[i];
    }
    return path;
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t start = 0;;) {
        const std::size_t found = text.find(from, start);
        result += text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start);
        if (found == std::string_view::npos)
            return result;
        result += to;
        start = found + from.size();
    }
}

// Resolves "." and ".." and drops empty components. A ".." at the top is an error when
// climbingAboveTopFails, and stays at the top otherwise (as POSIX treats "/..").
Components Normalize(const Components& raw, bool climbingAboveTopFails, std::string_view operation,
                     std::string_view path)
{
    Components result;
    for (const std::string& part : raw) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!result.empty())
                result.pop_back();
            else if (climbingAboveTopFails)
                throw RunTimeError(operation, path, "\"..\" climbs above the drive");
            continue;
        }
        result.push_back(part);
    }
    return result;
}

Components HostComponents(std::string_view hostPath)
{
    return Normalize(SplitOn(hostPath, '/'), false, "WindowsPathFromHost", hostPath);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    throw RunTimeError("DesktopFolder", "", "the home folder is unknown");
}

// The value of one XDG_DESKTOP_DIR line, as the shell that xdg-user-dir sources the file with
// reads it: blanks before the name, the value in double quotes or bare, "$HOME" at its start
// standing for the home folder. Empty when the line sets something else.
std::string DesktopEntryOf(std::string_view line, const std::string& home)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return "";
    line.remove_prefix(start);
    constexpr std::string_view key = "XDG_DESKTOP_DIR=";
    if (line.substr(0, key.size()) != key)
        return "";
    line.remove_prefix(key.size());
    std::string value;
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return "";
        value = line.substr(1, close - 1);
    } else {
        value = line.substr(0, line.find_first_of(" \t#"));
    }
    for (const std::string_view homeWord : {"${HOME}", "$HOME"}) {
        if (value.rfind(homeWord, 0) == 0) {
            value.replace(0, homeWord.size(), home);
            break;
        }
    }
    return !value.empty() && value[0] == '/' ? value : "";
}

// The DESKTOP entry of a user-dirs.dirs file: of several, the last one counts.
std::string ParseUserDirs(const std::string& filePath, const std::string& home)
{
    std::ifstream file(filePath);
    std::string desktop;
    for (std::string line; std::getline(file, line);) {
        if (std::string value = DesktopEntryOf(line, home); !value.empty())
            desktop = std::move(value);
    }
    return desktop;
}

// Every path the engine maps asks for the desktop, so the file is read again only when it or
// the home folder has changed.
std::string DesktopFromUserDirs(const std::string& home)
{
    std::string config;
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); configHome != nullptr && configHome[0] == '/')
        config = configHome;
    else
        config = home + "/.config";
    const std::string filePath = config + "/user-dirs.dirs";

    struct stat status {};
    if (stat(filePath.c_str(), &status) != 0)
        return "";
    struct Cached {
        std::string filePath, home, desktop;
        timespec modified{};
        off_t size = -1;
    };
    static std::mutex mutex;
    static Cached cached;
    const std::lock_guard lock(mutex);
    const bool unchanged = cached.filePath == filePath && cached.home == home && cached.size == status.st_size
                           && cached.modified.tv_sec == status.st_mtim.tv_sec
                           && cached.modified.tv_nsec == status.st_mtim.tv_nsec;
    if (!unchanged)
        cached = {filePath, home, ParseUserDirs(filePath, home), status.st_mtim, status.st_size};
    return cached.desktop;
}

std::mutex chosenDesktopMutex;
std::string chosenDesktop;  // set by UseDesktopFolder

std::string ChosenDesktop()
{
    const std::lock_guard lock(chosenDesktopMutex);
    return chosenDesktop;
}

}  // namespace

void UseDesktopFolder(const std::string& hostFolder)
{
    if (!hostFolder.empty() && hostFolder[0] != '/')
        throw RunTimeError("UseDesktopFolder", hostFolder, "not an absolute path");
    const std::lock_guard lock(chosenDesktopMutex);
    chosenDesktop = hostFolder;
}

std::string DesktopFolder()
{
    std::string folder = ChosenDesktop();
    if (!folder.empty()) {
        // chosen by the command line
    } else if (const char* desktop = std::getenv("XDG_DESKTOP_DIR"); desktop != nullptr && desktop[0] == '/') {
        folder = desktop;
    } else {
        const std::string home = HomeFolder();
        folder = DesktopFromUserDirs(home);
        if (folder.empty())
            folder = home + "/Desktop";
    }
    return AbsoluteHostPath(HostComponents(folder));
}

std::string HostPathFromWindows(std::string_view windowsPath)
{
    constexpr std::string_view operation = "HostPathFromWindows";
    if (windowsPath.find('\0') != std::string_view::npos)
        throw RunTimeError(operation, windowsPath, "the path holds a NUL character");
    if (windowsPath.size() < 3 || (windowsPath[0] != 'C' && windowsPath[0] != 'c') || windowsPath[1] != ':'
        || windowsPath[2] != '\\')
        throw RunTimeError(operation, windowsPath, "not an absolute path on drive C:");

    Components parts = Normalize(SplitOn(windowsPath.substr(3), '\\'), true, operation, windowsPath);
    for (std::string& part : parts) {
        if (part.find('/') != std::string::npos)
            throw RunTimeError(operation, windowsPath, "a name holds \"/\"");
        part = Posix::HostNameOf(part);
    }

    if (parts.size() >= 2 && EqualsIgnoringAsciiCase(parts[0], "Windows") && EqualsIgnoringAsciiCase(parts[1], "Desktop")) {
        std::string host = DesktopFolder();
        if (parts.size() > 2) {
            if (host == "/")
                host.clear();
            host += AbsoluteHostPath(parts, 2);
        }
        return host;
    }
    return AbsoluteHostPath(parts);
}

std::string WindowsPathFromHost(std::string_view hostPath)
{
    constexpr std::string_view operation = "WindowsPathFromHost";
    if (hostPath.find('\0') != std::string_view::npos)
        throw RunTimeError(operation, hostPath, "the path holds a NUL character");
    if (hostPath.empty() || hostPath[0] != '/')
        throw RunTimeError(operation, hostPath, "not an absolute path");

    const Components parts = HostComponents(hostPath);
    const Components desktop = HostComponents(DesktopFolder());
    const bool underDesktop = parts.size() >= desktop.size()
                              && std::equal(desktop.begin(), desktop.end(), parts.begin());
    // The names in their Windows form, the desktop's own (which C:\Windows\Desktop stands for) left out.
    Components names;
    for (std::size_t i = underDesktop ? desktop.size() : 0; i < parts.size(); ++i) {
        std::optional<std::string> name = Posix::WindowsNameOf(parts[i]);
        if (!name)
            throw RunTimeError(operation, hostPath,
                               "a name holds the character U+F05C, which stands for a backslash in the program's paths");
        names.push_back(std::move(*name));
    }

    std::string windows;
    if (underDesktop) {
        windows = "C:\\Windows\\Desktop";
        for (const std::string& name : names) {
            windows += '\\';
            windows += name;
        }
        return windows;
    }
    // C:\Windows\Desktop already stands for the desktop; a real host folder of that name
    // would come back as the desktop, so it cannot be expressed.
    if (names.size() >= 2 && EqualsIgnoringAsciiCase(names[0], "Windows") && EqualsIgnoringAsciiCase(names[1], "Desktop"))
        throw RunTimeError(operation, hostPath, "this folder is hidden behind the desktop's Windows name");
    windows = "C:\\";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            windows += '\\';
        windows += names[i];
    }
    return windows;
}

std::string WindowsPathFromCommandLine(std::string_view argument)
{
    constexpr std::string_view operation = "WindowsPathFromCommandLine";
    if (argument.empty())
        throw RunTimeError(operation, argument, "the path is empty");
    if (argument.find('\0') != std::string_view::npos)
        throw RunTimeError(operation, argument, "the path holds a NUL character");

    // The folder is resolved by the kernel, links and ".." as it follows them; the last name is
    // kept as given, so a link to a file still names the pieces. A last name of "." or "..", or
    // none ("dir/"), is itself a folder and is resolved with the rest.
    const std::size_t slash = argument.rfind('/');
    std::string folder;
    std::string name;
    if (slash == std::string_view::npos) {
        folder = ".";
        name = argument;
    } else {
        folder = argument.substr(0, slash == 0 ? 1 : slash);
        name = argument.substr(slash + 1);
    }
    if (name.empty() || name == "." || name == "..") {
        folder = argument;
        name.clear();
    }

    // The slash makes realpath(3) refuse a folder part that is a file, as the kernel would.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath((folder + "/").c_str(), nullptr), &std::free);
    if (!resolved)
        throw RunTimeError(operation, argument, std::strerror(errno));
    std::string hostPath = resolved.get();
    if (!name.empty()) {
        if (hostPath != "/")
            hostPath += '/';
        hostPath += name;
    }
    try {
        return WindowsPathFromHost(hostPath);
    } catch (const RunTimeError& error) {
        throw RunTimeError(operation, argument, error.Reason());
    }
}

std::string HostSpelling(std::string_view windowsText)
{
    return Replaced(windowsText, Posix::BackslashInWindowsForm, "\\");
}

namespace Posix {

std::optional<std::string> WindowsNameOf(std::string_view hostName)
{
    if (hostName.find(BackslashInWindowsForm) != std::string_view::npos)
        return std::nullopt;
    return Replaced(hostName, "\\", BackslashInWindowsForm);
}

std::string HostNameOf(std::string_view windowsName)
{
    return Replaced(windowsName, BackslashInWindowsForm, "\\");
}

}  // namespace Posix

}  // namespace FileLayer
