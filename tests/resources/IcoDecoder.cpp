/*
 * Decodes an icon in two passes over one ByteReader: DecodeIco reads the file header and the whole
 * directory, then DecodeImage jumps to each entry's offset and fills in that image's header,
 * palette, colour indices and mask. The reader's position is shared by the read calls, so their
 * order is the file layout and even unused fields must be read to step over them. Input that ends
 * early, has an unsupported format or disagrees with its directory entry ends in
 * std::runtime_error, and no partial result is returned.
 */
#include "IcoDecoder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Holds a reference to the bytes, not a copy, so the vector must outlive the reader.
class ByteReader {
public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    void Seek(std::size_t position)
    {
        // A position equal to the size is accepted: it is the end of the data, and the next U8
        // there throws.
        if (position > m_bytes.size()) {
            throw std::runtime_error("offset " + std::to_string(position) + " lies beyond the end of the file");
        }
        m_position = position;
    }
    std::size_t Position() const { return m_position; }

    std::uint32_t U8()
    {
        if (m_position >= m_bytes.size()) {
            throw std::runtime_error("the file ends early, at byte " + std::to_string(m_position));
        }
        return m_bytes[m_position++];
    }
    std::uint32_t U16()
    {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation. Bytes 28 00 give 0x0028.
        const std::uint32_t low = U8();
        return low | (U8() << 8);
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        return low | (U16() << 16);
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_position = 0;
};

// Rounds a row's bits up to whole 32-bit words and returns bytes. A width of 9 at 4 bits is 36
// bits: (36 + 31) / 32 = 2 words, or 8 bytes. At 1 bit it is one word, or 4 bytes.
std::size_t RowBytes(int width, int bitsPerPixel)
{
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

void DecodeImage(ByteReader& in, IcoImage& image)
{
    in.Seek(image.entry.imageOffset);
    image.headerSize = in.U32();
    image.width = static_cast<int>(in.U32());
    image.doubledHeight = static_cast<int>(in.U32());
    image.planes = static_cast<int>(in.U16());
    image.bitCount = static_cast<int>(in.U16());
    image.compression = in.U32();
    in.U32();  // image size
    in.U32();  // pixels per metre
    in.U32();
    image.coloursUsed = in.U32();
    in.U32();  // important colours
    // The code below relies on this: the palette is read right after the 40 bytes, with 16
    // entries, and pixels are unpacked two to a byte.
    if (image.headerSize != 40 || image.bitCount != 4 || image.compression != 0) {
        throw std::runtime_error("not an uncompressed 4-bit image with a 40-byte header");
    }
    // An odd doubled height could not be split into equally many colour and mask rows. The check
    // comes before the sizes are used to allocate the arrays.
    if (image.width <= 0 || image.doubledHeight <= 0 || image.doubledHeight % 2 != 0) {
        throw std::runtime_error("bad image size");
    }
    for (std::uint32_t& colour : image.palette) {
        const std::uint32_t blue = in.U8();
        const std::uint32_t green = in.U8();
        const std::uint32_t red = in.U8();
        // Each palette entry takes four bytes; the fourth is skipped to reach the next colour.
        in.U8();
        colour = (red << 16) | (green << 8) | blue;
    }

    const int width = image.width;
    const int height = image.Height();
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image.indices.assign(pixelCount, 0);
    image.transparent.assign(pixelCount, false);

    // Both pixel arrays are stored bottom row first, each row padded to 32 bits.
    const std::size_t colourStart = in.Position();
    for (int row = 0; row < height; ++row) {
        // Seeking to each row's start skips the padding of the row before. At width 9 a row uses 5
        // of its 8 bytes.
        in.Seek(colourStart + static_cast<std::size_t>(row) * RowBytes(width, 4));
        const int y = height - 1 - row;
        for (int x = 0; x < width; x += 2) {
            const std::uint32_t byte = in.U8();
            image.indices[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(byte >> 4);
            // With an odd width the last low half-byte is no pixel; storing it would overwrite the
            // next row's first pixel or run past the array.
            if (x + 1 < width) {
                image.indices[static_cast<std::size_t>(y * width + x + 1)] = static_cast<std::uint8_t>(byte & 0x0Fu);
            }
        }
    }
    const std::size_t maskStart = colourStart + static_cast<std::size_t>(height) * RowBytes(width, 4);
    for (int row = 0; row < height; ++row) {
        in.Seek(maskStart + static_cast<std::size_t>(row) * RowBytes(width, 1));
        const int y = height - 1 - row;
        std::uint32_t byte = 0;
        for (int x = 0; x < width; ++x) {
            // One mask byte serves eight pixels, leftmost in the highest bit: x = 8 loads the
            // second byte and tests its bit 7.
            if (x % 8 == 0) {
                byte = in.U8();
            }
            image.transparent[static_cast<std::size_t>(y * width + x)] = ((byte >> (7 - x % 8)) & 1u) != 0;
        }
    }
    const std::size_t end = maskStart + static_cast<std::size_t>(height) * RowBytes(width, 1);
    in.Seek(end);  // the last mask row's padding must be in the file too
    // The size is counted from the image header to the end of the mask. A 32 x 32 image needs 40 +
    // 64 + 32 * 16 + 32 * 4 = 744 bytes.
    if (end - image.entry.imageOffset != image.entry.bytesInRes) {
        throw std::runtime_error("the directory entry gives " + std::to_string(image.entry.bytesInRes) +
                                 " bytes for an image of " + std::to_string(end - image.entry.imageOffset));
    }
}

}  // namespace

int IcoImage::IndexAt(int x, int y) const
{
    return indices.at(static_cast<std::size_t>(y * width + x));
}

bool IcoImage::TransparentAt(int x, int y) const
{
    return transparent.at(static_cast<std::size_t>(y * width + x));
}

IcoFile DecodeIco(const std::vector<std::uint8_t>& bytes)
{
    ByteReader in(bytes);
    IcoFile file;
    file.reserved = static_cast<int>(in.U16());
    file.type = static_cast<int>(in.U16());
    const std::uint32_t count = in.U16();
    // Sized once before the loops fill the entries in place. A count of zero gives a file without
    // images, and reserved and type are stored unchecked for the caller to compare.
    file.images.resize(count);
    for (IcoImage& image : file.images) {
        IcoDirEntry& entry = image.entry;
        entry.width = static_cast<int>(in.U8());
        entry.height = static_cast<int>(in.U8());
        entry.colourCount = static_cast<int>(in.U8());
        entry.reserved = static_cast<int>(in.U8());
        entry.planes = static_cast<int>(in.U16());
        entry.bitCount = static_cast<int>(in.U16());
        entry.bytesInRes = in.U32();
        entry.imageOffset = in.U32();
    }
    // A separate loop, because DecodeImage moves the reader away from the directory.
    for (IcoImage& image : file.images) {
        DecodeImage(in, image);
    }
    return file;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    // Stream buffer iterators copy the raw characters; formatted input would skip bytes that look
    // like white space.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
