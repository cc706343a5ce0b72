#pragma once
// The file layer's names are UTF-8, the system's UTF-16: every call of the system is made with
// the W form of its name, so that every name the file system holds can be reached, on every
// Windows alike, whatever its ANSI code page can show.

#include <string>
#include <string_view>

namespace FileLayer::Windows {

// The system's form of a text of ours. False, with the last error set to
// ERROR_NO_UNICODE_TRANSLATION, when it is not UTF-8: no call is made with another name than
// the one given.
bool WideFromUtf8(std::string_view text, std::wstring& wide);

// The same, throwing RunTimeError(operation, text, ...) where the text is not UTF-8.
std::wstring WideOrThrow(std::string_view operation, std::string_view text);

// The system's form of a path for a file call. False, with the last error set, when it is not
// UTF-8 (ERROR_NO_UNICODE_TRANSLATION) or when it takes MAX_PATH units or more
// (ERROR_FILENAME_EXCED_RANGE): every Windows holds a program that does not ask for longer paths
// to that limit, and the 8-bit calls hold every program to it, but Wine holds the W calls to
// none, so the layer keeps it itself.
bool SystemPathFor(std::string_view path, std::wstring& wide);

// The same, throwing RunTimeError(operation, path, the system's reason) instead.
std::wstring SystemPathOrThrow(std::string_view operation, std::string_view path);

// A text of the system's in ours; a surrogate without its partner is kept (see Utf16.h).
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace FileLayer::Windows
