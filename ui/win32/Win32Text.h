#pragma once
// The backend's texts are UTF-8, the system's UTF-16: every window, control, box and dialog is
// given and read through the W functions, so that a name shows and comes back as it is, on every
// Windows alike, whatever its ANSI code page can show.

#include <string>
#include <string_view>

namespace Win32Ui {

// The system's form of a text of ours. A byte that is no UTF-8 (which no text of ours holds)
// shows as U+FFFD.
std::wstring Wide(std::string_view text);

// A text of the system's (a chosen file's path among them) in ours, exactly (see Utf16.h).
std::string Utf8(std::wstring_view text);

}  // namespace Win32Ui
