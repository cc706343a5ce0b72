// kestrovane-icon-writer: writes a Windows icon file from pixel maps, one image per map.
//
//   kestrovane-icon-writer OUTPUT.ico MAP.txt [MAP.txt ...]
//
// The images appear in the file in the order of the maps. Nothing is written when a map is wrong.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "IconFile.h"
#include "PixelMap.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: kestrovane-icon-writer OUTPUT.ico MAP.txt [MAP.txt ...]\n";
        return 2;
    }
    try {
        std::vector<IconWriter::PixelMap> images;
        for (int index = 2; index < argc; ++index) {
            images.push_back(IconWriter::ReadPixelMapFile(argv[index]));
        }
        IconWriter::WriteFileBytes(argv[1], IconWriter::EncodeIcon(images));
    } catch (const std::exception& error) {
        std::cerr << "kestrovane-icon-writer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
