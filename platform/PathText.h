#pragma once
// Small text helpers on paths and names that the engine and both file layers share.

#include <string_view>

namespace FileLayer {

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compared as Windows compares them: A to Z equal to a to z, every other byte exact.
inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

// The folder a path lies in, without the separator that ends it ("C:\Data" of "C:\Data\x.doc",
// "/" of "/x"); empty when the path holds no separator.
inline std::string_view FolderOf(std::string_view path, char separator)
{
    const std::size_t last = path.rfind(separator);
    if (last == std::string_view::npos)
        return {};
    return path.substr(0, last == 0 ? 1 : last);
}

}  // namespace FileLayer
