/*
 * Turns system error codes into UTF-8 text, and gives path mapping and flushing a plain true or
 * false with the cause left in the last error.
 */
#include "SystemError.h"

#include "FileLayer.h"

#include <windows.h>

#include "WideNames.h"

namespace FileLayer::Windows {

std::string SystemErrorText(std::uint32_t error)
{
    wchar_t buffer[512];
    const ::DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                            error, 0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
    // FormatMessageW returns 0 when it fails, so the view is empty and the unset buffer is not
    // read.
    std::string text = Utf8FromWide(std::wstring_view(buffer, length));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        text = "system error " + std::to_string(error);
    return text;
}

bool MapForCall(const char* windowsPath, std::wstring& systemPath)
{
    if (windowsPath == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // SystemPathFor leaves its own last error; a throw from the mapping gets ERROR_INVALID_NAME.
    try {
        return SystemPathFor(HostPathFromWindows(windowsPath), systemPath);
    } catch (const RunTimeError&) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
}

bool FlushToMedium(void* file)
{
    return ::FlushFileBuffers(file) != 0;
}

}  // namespace FileLayer::Windows
