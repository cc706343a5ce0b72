/*
 * Picks the pixel map that divides the wanted size evenly, then repeats its pixels by the
 * whole-number quotient.
 */
#include "SharpIcon.h"

#include <stdexcept>
#include <string>

namespace SharpIcon {

const IconWriter::PixelMap& SourceForSize(const std::vector<IconWriter::PixelMap>& maps, int size)
{
    const IconWriter::PixelMap* best = nullptr;
    for (const IconWriter::PixelMap& map : maps) {
        // The width test also keeps a zero out of the remainder below.
        const bool square = map.width == map.height && map.width > 0;
        // The strict comparison keeps the earlier of two maps equally wide.
        if (square && size % map.width == 0 && (best == nullptr || map.width > best->width)) {
            best = &map;
        }
    }
    if (best == nullptr) {
        throw std::invalid_argument("no pixel map scales evenly to " + std::to_string(size) +
                                    " pixels");
    }
    // Refers into the caller's vector, so it holds only while that vector is unchanged.
    return *best;
}

IconWriter::PixelMap Enlarged(const IconWriter::PixelMap& map, int factor)
{
    if (factor < 1) {
        throw std::invalid_argument("an image can only be enlarged by a factor of 1 or more");
    }
    IconWriter::PixelMap enlarged;
    enlarged.width = map.width * factor;
    enlarged.height = map.height * factor;
    enlarged.pixels.reserve(static_cast<std::size_t>(enlarged.width * enlarged.height));
    for (int y = 0; y < enlarged.height; ++y) {
        for (int x = 0; x < enlarged.width; ++x) {
            // Integer division repeats pixels: at factor 3, x = 3 to 5 all read column 1.
            enlarged.pixels.push_back(map.At(x / factor, y / factor));
        }
    }
    return enlarged;
}

IconWriter::PixelMap ImageOfSize(const std::vector<IconWriter::PixelMap>& maps, int size)
{
    const IconWriter::PixelMap& source = SourceForSize(maps, size);
    // Divides without remainder; a size of 0 gives factor 0, which Enlarged refuses.
    return Enlarged(source, size / source.width);
}

}  // namespace SharpIcon
