#pragma once
// A text cut at every separator: the parts between them, empty ones included, and the one part
// "" for the empty text. Without string streams: in the static Windows program they alone would
// bring in some 800 KB of locale code.

#include <string>
#include <string_view>
#include <vector>

namespace Toolkit {

inline std::vector<std::string> TextParts(const std::string& text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

}  // namespace Toolkit
