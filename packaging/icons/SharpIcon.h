#pragma once
// Icon images at the sizes of a desktop's icon theme, made from the pixel maps by repeating
// pixels, never by smoothing: every pixel of a map becomes an exact square of equal pixels, so
// the picture keeps its hard edges and its 16 colours at any size.

#include <vector>

#include "PixelMap.h"

namespace SharpIcon {

// The largest square map whose side divides size evenly (a 48-pixel image comes from the
// 16-pixel map, a 64-pixel one from the 32-pixel map). Throws std::invalid_argument when no
// map fits.
const IconWriter::PixelMap& SourceForSize(const std::vector<IconWriter::PixelMap>& maps, int size);

// The map with each pixel repeated into a factor x factor square. factor is at least 1.
IconWriter::PixelMap Enlarged(const IconWriter::PixelMap& map, int factor);

// SourceForSize, enlarged to size x size pixels.
IconWriter::PixelMap ImageOfSize(const std::vector<IconWriter::PixelMap>& maps, int size);

}  // namespace SharpIcon
