#include "ModKestrovane.h"

#include <charconv>
#include <clocale>

namespace ModKestrovane {

std::string FormatDiskRatio(double ratio, const std::string& decimalSeparator)
{
    // to_chars rounds exactly and ignores the C locale, so the separator is ours to place.
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, ratio, std::chars_format::fixed, 2);
    std::string text = error == std::errc() ? std::string(digits, end) : std::string("0.00");
    text.replace(text.find('.'), 1, decimalSeparator);
    return text;
}

std::string SizeReport(std::int64_t length)
{
    const double ratio = static_cast<double>(length) / static_cast<double>(PieceCapacity);
    const std::string bytes = std::to_string(length);
    if (ratio >= 1.0) {
        const char* separator = std::localeconv()->decimal_point;
        // "selcted" is this report's own spelling (the short report spells "selected"): keep it.
        return "The length of the selcted file is " + bytes + " bytes\r\n This will require "
               + FormatDiskRatio(ratio, separator != nullptr && *separator != '\0' ? separator : ".") + " Disks";
    }
    return "The length of the selected file is " + bytes + " bytes\r\n This will require 1 floppy Disk";
}

}  // namespace ModKestrovane
