#pragma once
// The standard 16-colour palette of Windows icons and VGA displays, in its usual order, with the
// names that pixel maps use for its colours.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace IconWriter {

struct PaletteColour {
    std::string_view name;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::array<PaletteColour, 16> StandardPalette{{
    {"black", 0x00, 0x00, 0x00},
    {"darkred", 0x80, 0x00, 0x00},
    {"darkgreen", 0x00, 0x80, 0x00},
    {"darkyellow", 0x80, 0x80, 0x00},
    {"darkblue", 0x00, 0x00, 0x80},
    {"darkmagenta", 0x80, 0x00, 0x80},
    {"darkcyan", 0x00, 0x80, 0x80},
    {"lightgrey", 0xC0, 0xC0, 0xC0},
    {"darkgrey", 0x80, 0x80, 0x80},
    {"red", 0xFF, 0x00, 0x00},
    {"green", 0x00, 0xFF, 0x00},
    {"yellow", 0xFF, 0xFF, 0x00},
    {"blue", 0x00, 0x00, 0xFF},
    {"magenta", 0xFF, 0x00, 0xFF},
    {"cyan", 0x00, 0xFF, 0xFF},
    {"white", 0xFF, 0xFF, 0xFF},
}};

// The palette index of a colour name ("darkgrey" gives 8); empty for an unknown name.
constexpr std::optional<std::uint8_t> PaletteIndexByName(std::string_view name)
{
    for (std::size_t index = 0; index < StandardPalette.size(); ++index) {
        if (StandardPalette[index].name == name) {
            return static_cast<std::uint8_t>(index);
        }
    }
    return std::nullopt;
}

}  // namespace IconWriter
