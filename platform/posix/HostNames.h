#pragma once
// One name as the host spells it and as the engine's Windows-form paths hold it. A host name
// may hold any byte but "/" and NUL; the one the Windows form cannot hold, the backslash (its
// separator), is held there as the private-use character U+F05C, as POSIX layers of Windows
// names commonly do, and becomes the backslash again on the way back.

#include <optional>
#include <string>
#include <string_view>

namespace FileLayer::Posix {

// U+F05C in UTF-8: a backslash of a host name, in the Windows form.
inline constexpr std::string_view BackslashInWindowsForm = "\xEF\x81\x9C";

// The Windows form of one host name; nothing when the name cannot be expressed (it holds
// U+F05C itself, which would come back as a backslash).
std::optional<std::string> WindowsNameOf(std::string_view hostName);

// The host's name for one name of a Windows-form path.
std::string HostNameOf(std::string_view windowsName);

}  // namespace FileLayer::Posix
