#pragma once
// Encodes pixel maps as a Windows icon file (.ico) of 16-colour images.
//
// The layout, all numbers little-endian:
//   ICONDIR          reserved 0, type 1 (icon), the number of images
//   ICONDIRENTRY     per image: width, height, 16 colours, planes 1, 4 bits a pixel, the size
//                    of the image's data and where it starts in the file
//   per image, in the order of the entries:
//     BITMAPINFOHEADER   40 bytes; the height is doubled, as it counts the colour rows and the
//                        mask rows together
//     palette            the 16 colours of StandardPalette as blue, green, red, 0
//     colour rows        4 bits a pixel, high nibble first, each row padded to 32 bits,
//                        bottom row first
//     mask rows          1 bit a pixel, set where the pixel is transparent, high bit first,
//                        each row padded to 32 bits, bottom row first
// A transparent pixel has colour 0 so that the screen shows through unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "PixelMap.h"

namespace IconWriter {

// The images in the order given, usually the largest first. Throws std::invalid_argument for
// no images or an image outside 1..MaxImageSize pixels.
std::vector<std::uint8_t> EncodeIcon(const std::vector<PixelMap>& images);

// Writes the bytes to a file, replacing it. Throws std::runtime_error naming the path.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace IconWriter
