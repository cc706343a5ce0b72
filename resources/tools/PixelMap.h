#pragma once
// A pixel map: one icon image written as text, one character per pixel.
//
//   # Lines starting with '#' are comments; blank lines are ignored.
//   legend
//   . transparent        each legend line: a character, then a palette colour name
//   K black              (see Palette16.h) or "transparent"
//   pixels
//   .KKKK.               then the rows, top row first, all of one width
//
// Reading checks everything and throws std::runtime_error naming the source and line; it never
// guesses a colour or pads a short row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace IconWriter {

struct Pixel {
    std::uint8_t colourIndex = 0;  // into StandardPalette; 0 (black) for transparent pixels
    bool transparent = false;
};

struct PixelMap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row by row, top row first

    const Pixel& At(int x, int y) const;
};

// The largest width and height an icon image can have.
inline constexpr int MaxImageSize = 256;

// sourceName only labels error messages.
PixelMap ParsePixelMap(std::string_view text, const std::string& sourceName);
PixelMap ReadPixelMapFile(const std::string& path);

}  // namespace IconWriter
