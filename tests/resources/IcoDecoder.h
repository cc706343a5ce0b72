#pragma once
// A reader of Windows icon files for the tests, written from the file format and independent of
// the icon writer: it decodes every header field the writer should have set and refuses a file
// whose sizes and offsets do not add up.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IcoDirEntry {
    int width = 0;  // 0 in the file stands for 256
    int height = 0;
    int colourCount = 0;
    int reserved = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t bytesInRes = 0;
    std::uint32_t imageOffset = 0;
};

struct IcoImage {
    IcoDirEntry entry;
    // BITMAPINFOHEADER
    std::uint32_t headerSize = 0;
    int width = 0;
    int doubledHeight = 0;  // colour rows and mask rows together
    int planes = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 16> palette{};  // 0xRRGGBB

    int Height() const { return doubledHeight / 2; }
    // Top row is y = 0, as on the screen.
    int IndexAt(int x, int y) const;
    bool TransparentAt(int x, int y) const;

    std::vector<std::uint8_t> indices;  // row by row, top row first
    std::vector<bool> transparent;
};

struct IcoFile {
    int reserved = -1;
    int type = -1;
    std::vector<IcoImage> images;
};

// Throws std::runtime_error when the bytes are not a 4-bit uncompressed icon file or are cut short.
IcoFile DecodeIco(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
