// The command line from the system's UTF-16 one, and text to a console through WriteConsoleW:
// calls that every Windows from 2000 on has (kernel32, shell32).
#include "ConsoleText.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <io.h>
#include <stdexcept>

#include "Utf16.h"

namespace FileLayer {

namespace {

// The longest run given to WriteConsoleW at once: older consoles refuse a write of more than
// about 64 KiB.
constexpr std::size_t ConsoleRun = 8192;

// The console a stream writes to, or nothing when it writes to a file, a pipe or a device.
HANDLE ConsoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_CHAR || !::GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

}  // namespace

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/)
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr)
        throw std::runtime_error("the system could not split the command line (error " + std::to_string(::GetLastError())
                                 + ")");
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view argument(arguments[i]);
        result.push_back(Utf8FromUtf16(std::u16string(argument.begin(), argument.end())));
    }
    ::LocalFree(arguments);
    return result;
}

bool WriteText(std::FILE* stream, std::string_view text)
{
    const HANDLE console = ConsoleOf(stream);
    std::u16string units;
    if (console == nullptr || !Utf16FromUtf8(text, units))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    if (std::fflush(stream) != 0)
        return false;
    for (std::size_t done = 0; done < units.size();) {
        const DWORD run = static_cast<DWORD>(std::min(units.size() - done, ConsoleRun));
        DWORD written = 0;
        if (!::WriteConsoleW(console, units.data() + done, run, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace FileLayer
