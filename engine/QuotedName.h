#pragma once
// The one way a reason shows a name it read from a file (a checksum file's line), whatever
// bytes it holds: a name of terminal escape codes never reaches the terminal, and a name of
// megabytes never makes a line of megabytes.

#include <string>
#include <string_view>

namespace ModKestrovane {

// The name in double quotes, escaped as coreutils' "c" quoting style escapes it (ls -Q,
// ls --quoting-style=c): "\"" and "\\" for the quote and the backslash, "\a", "\b", "\t", "\n",
// "\v", "\f", "\r" and otherwise three octal digits ("\033", "\177") for a control character,
// a C1 control or a byte that is not UTF-8; every other character as it is. A name longer than
// LongestShownName bytes shows its first and last ShownNameEnd bytes with "…" between.
std::string QuotedName(std::string_view name);

// The name as a line of a report shows it (a split's notes, which the window and the command
// line both show): as it is when every character of it shows as itself, else whole in
// QuotedName's quotes and escapes, however long, so that a newline never breaks the line and a
// control character never reaches a terminal ("tab\there" for a name with a tab).
std::string NameInLine(std::string_view name);

inline constexpr std::size_t LongestShownName = 200;
inline constexpr std::size_t ShownNameEnd = 100;

}  // namespace ModKestrovane
