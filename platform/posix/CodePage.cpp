// Names on POSIX were always the host's own bytes: no code page to carry them from.
#include "FileLayer.h"

namespace FileLayer {

std::string Utf8FromAnsiCodePage(std::string_view text)
{
    return std::string(text);
}

}  // namespace FileLayer
