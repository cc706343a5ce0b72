// kestrovane-png-icon: writes one square PNG image of the window icon for the desktop's icon
// theme, from its pixel maps, enlarged by repeating pixels (SharpIcon.h).
//
//   kestrovane-png-icon SIZE OUTPUT.png MAP.txt [MAP.txt ...]
//
// Transparent pixels stay transparent. Nothing is written when a map is wrong or none fits SIZE.

#include <QImage>
#include <QString>

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Palette16.h"
#include "PixelMap.h"
#include "SharpIcon.h"

namespace {

QImage ToQImage(const IconWriter::PixelMap& map)
{
    QImage image(map.width, map.height, QImage::Format_ARGB32);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const IconWriter::Pixel& pixel = map.At(x, y);
            const IconWriter::PaletteColour& colour = IconWriter::StandardPalette.at(pixel.colourIndex);
            image.setPixel(x, y, pixel.transparent ? qRgba(0, 0, 0, 0)
                                                   : qRgb(colour.red, colour.green, colour.blue));
        }
    }
    return image;
}

int ParseSize(const std::string& text)
{
    std::size_t used = 0;
    const int size = std::stoi(text, &used);
    if (used != text.size() || size < 1 || size > IconWriter::MaxImageSize) {
        throw std::invalid_argument("the size must be a whole number from 1 to " +
                                    std::to_string(IconWriter::MaxImageSize) + ": " + text);
    }
    return size;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: kestrovane-png-icon SIZE OUTPUT.png MAP.txt [MAP.txt ...]\n";
        return 2;
    }
    try {
        const int size = ParseSize(argv[1]);
        std::vector<IconWriter::PixelMap> maps;
        for (int index = 3; index < argc; ++index) {
            maps.push_back(IconWriter::ReadPixelMapFile(argv[index]));
        }
        const QImage image = ToQImage(SharpIcon::ImageOfSize(maps, size));
        if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& error) {
        std::cerr << "kestrovane-png-icon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
