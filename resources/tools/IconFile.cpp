/*
 * Encodes pixel maps as a Windows icon of 16-colour images in memory, and writes bytes to a file.
 * EncodeIcon goes over the checked images twice in the same order: first for the directory
 * entries, whose sizes and offsets are computed ahead, then for the image data. The computed sizes
 * must equal what WriteImage appends, or the offsets point to the wrong bytes.
 */
#include "IconFile.h"

#include <fstream>
#include <stdexcept>

#include "Palette16.h"

namespace IconWriter {

namespace {

constexpr std::uint32_t IconDirSize = 6;
constexpr std::uint32_t IconDirEntrySize = 16;
constexpr std::uint32_t BitmapInfoHeaderSize = 40;
constexpr std::uint32_t PaletteSize = 16 * 4;
constexpr std::uint16_t BitsPerPixel = 4;

// Bytes in one row of `bitsPerPixel` pixels, padded to a multiple of 32 bits.
std::uint32_t PaddedRowBytes(int width, std::uint32_t bitsPerPixel)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(width) * bitsPerPixel;
    // 17 pixels of 4 bits are 68 bits: (68 + 31) / 32 gives 3 units, so 12 bytes.
    return (bits + 31) / 32 * 4;
}

std::uint32_t ColourBytes(const PixelMap& image)
{
    return PaddedRowBytes(image.width, BitsPerPixel) * static_cast<std::uint32_t>(image.height);
}

std::uint32_t MaskBytes(const PixelMap& image)
{
    return PaddedRowBytes(image.width, 1) * static_cast<std::uint32_t>(image.height);
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    void U8(std::uint32_t value) { m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFFu)); }
    // Low byte first, as the icon format wants it: U32(0x00010004) appends 04 00 01 00.
    void U16(std::uint32_t value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value)
    {
        U16(value);
        U16(value >> 16);
    }

private:
    // Held by reference, so the vector must outlive the writer.
    std::vector<std::uint8_t>& m_bytes;
};

// ICONDIRENTRY stores the sizes in one byte each, 0 standing for 256.
std::uint32_t EntrySizeByte(int size)
{
    return size == MaxImageSize ? 0u : static_cast<std::uint32_t>(size);
}

void WriteImage(ByteWriter& out, const PixelMap& image)
{
    out.U32(BitmapInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(image.width));
    // The height here counts the colour rows and the mask rows together: 64 for an image 32 pixels
    // high, whose directory entry still says 32.
    out.U32(static_cast<std::uint32_t>(image.height) * 2);
    out.U16(1);  // planes
    out.U16(BitsPerPixel);
    out.U32(0);  // no compression
    out.U32(ColourBytes(image) + MaskBytes(image));
    out.U32(0);  // pixels per metre, horizontally and vertically: unused by icons
    out.U32(0);
    out.U32(0);  // colours used: 0 means all 16
    out.U32(0);  // important colours: all

    for (const PaletteColour& colour : StandardPalette) {
        out.U8(colour.blue);
        out.U8(colour.green);
        out.U8(colour.red);
        out.U8(0);
    }

    const std::uint32_t colourRowBytes = PaddedRowBytes(image.width, BitsPerPixel);
    // Bitmap rows are stored from the bottom up, so the last row of the image goes first.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const Pixel& pixel = image.At(x, y);
            const std::uint32_t index = pixel.transparent ? 0u : pixel.colourIndex;
            // Two pixels share a byte, the left one in the high four bits: x = 5 lands in the low
            // half of byte 2. The index must stay below 16 to fit its half.
            const auto shift = (x % 2 == 0) ? 4u : 0u;
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(index << shift);
        }
        for (const std::uint8_t byte : row) {
            out.U8(byte);
        }
    }

    const std::uint32_t maskRowBytes = PaddedRowBytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y).transparent) {
                // A set bit means transparent, and the leftmost pixel has the highest bit: x = 10
                // sets 0x20 in byte 1.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
        for (const std::uint8_t byte : row) {
            out.U8(byte);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeIcon(const std::vector<PixelMap>& images)
{
    if (images.empty()) {
        throw std::invalid_argument("an icon needs at least one image");
    }
    for (const PixelMap& image : images) {
        if (image.width < 1 || image.height < 1 || image.width > MaxImageSize || image.height > MaxImageSize) {
            throw std::invalid_argument("an icon image is 1 to 256 pixels wide and high");
        }
    }

    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    const auto imageCount = static_cast<std::uint32_t>(images.size());
    out.U16(0);  // reserved
    out.U16(1);  // an icon, not a cursor
    out.U16(imageCount);

    // For a 32 x 32 and a 16 x 16 image the first offset is 6 + 2 * 16 = 38. The first image takes
    // 40 + 64 + 512 + 128 = 744 bytes, so the second starts at 782.
    std::uint32_t imageOffset = IconDirSize + IconDirEntrySize * imageCount;
    for (const PixelMap& image : images) {
        const std::uint32_t imageBytes = BitmapInfoHeaderSize + PaletteSize + ColourBytes(image) + MaskBytes(image);
        out.U8(EntrySizeByte(image.width));
        out.U8(EntrySizeByte(image.height));
        out.U8(16);  // colours in the palette
        out.U8(0);   // reserved
        out.U16(1);  // planes
        out.U16(BitsPerPixel);
        out.U32(imageBytes);
        out.U32(imageOffset);
        imageOffset += imageBytes;
    }
    for (const PixelMap& image : images) {
        WriteImage(out, image);
    }
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot create " + path);
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only here; the check
    // has to come after it.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace IconWriter
