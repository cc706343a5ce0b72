#pragma once
// The system's own text for a Win32 error code (FormatMessageW), for the run-time library's
// error messages, the guard that maps a Windows-form path before a call, and the one flush to
// the medium.

#include <cstdint>
#include <string>

namespace FileLayer::Windows {

// "The system cannot find the file specified.", or "system error 1234" when the system has no text.
std::string SystemErrorText(std::uint32_t error);

// The system path of a path the engine gives, through HostPathFromWindows, in the UTF-16 of the
// system's W calls. False, with the last error set to ERROR_INVALID_NAME, when the path cannot
// be mapped: the call then fails as the system fails a name it cannot take.
bool MapForCall(const char* windowsPath, std::wstring& systemPath);

// The one flush of a file to the medium (FlushFileBuffers), for every call that flushes. False,
// with the last error set, when the medium refuses.
bool FlushToMedium(void* file);

}  // namespace FileLayer::Windows
