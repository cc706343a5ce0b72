/*
 * Turns the text of a pixel map into a PixelMap, or throws at the first problem. ReadPixelMapFile
 * loads a file and hands its text to ParsePixelMap, which walks it once, line by line, through
 * three sections that only move forward: start, legend, pixels. Legend lines fill a table indexed
 * by character, and each pixel row is looked up in it, so the legend has to be complete before the
 * first row. The views passed between the helpers point into the caller's text; the finished map
 * holds copies.
 */
#include "PixelMap.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Palette16.h"

namespace IconWriter {

namespace {

// What a legend character stands for; empty for a character not in the legend.
using Legend = std::array<std::optional<Pixel>, 256>;

// Goes through unsigned char because plain char may be signed: byte 0xE9 would be -23 there, but
// becomes 233, inside the 256 slots.
std::size_t LegendSlot(char character)
{
    return static_cast<unsigned char>(character);
}

[[noreturn]] void Fail(const std::string& sourceName, int lineNumber, const std::string& reason)
{
    throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + reason);
}

// '\r' goes too, so a file with CRLF line ends parses the same, and blanks after a row do not
// count towards its width.
std::string_view TrimRight(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view TrimLeft(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// Expects a non-empty line already trimmed on the right. With at least three characters such a
// line ends in a non-blank, so a colour name is left after the trimming: "K   black" gives 'K' and
// "black".
void AddLegendLine(Legend& legend, std::string_view line, const std::string& sourceName, int lineNumber)
{
    // '#' starts a comment and blanks are trimmed from rows, so neither can stand for a pixel.
    const char character = line.front();
    const bool usableCharacter = character != '#' && character != ' ' && character != '\t';
    if (!usableCharacter || line.size() < 3 || (line[1] != ' ' && line[1] != '\t')) {
        Fail(sourceName, lineNumber, "a legend line is one character, a space and a colour name");
    }
    if (legend[LegendSlot(character)]) {
        Fail(sourceName, lineNumber, std::string("the character '") + character + "' is in the legend twice");
    }
    const std::string_view colourName = TrimLeft(line.substr(2));
    // Starts as opaque colour 0; a transparent entry leaves the index at 0, as the icon format
    // needs.
    Pixel pixel;
    if (colourName == "transparent") {
        pixel.transparent = true;
    } else if (const auto index = PaletteIndexByName(colourName)) {
        pixel.colourIndex = *index;
    } else {
        Fail(sourceName, lineNumber, "unknown colour \"" + std::string(colourName) + "\"");
    }
    legend[LegendSlot(character)] = pixel;
}

}  // namespace

// Row y starts at y * width: in a map 5 pixels wide, (2, 3) is element 17. Only the combined index
// is checked, so x has to be below width.
const Pixel& PixelMap::At(int x, int y) const
{
    return pixels.at(static_cast<std::size_t>(y * width + x));
}

PixelMap ParsePixelMap(std::string_view text, const std::string& sourceName)
{
    enum class Section { Start, Legend, Pixels };
    Section section = Section::Start;
    Legend legend;
    PixelMap map;
    int lineNumber = 0;

    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        // The last line may lack its newline; lineStart then becomes size + 1, which ends the
        // loop.
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        const std::string_view line = TrimRight(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        ++lineNumber;

        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (section == Section::Start) {
            if (line != "legend") {
                Fail(sourceName, lineNumber, "a pixel map starts with a \"legend\" line");
            }
            section = Section::Legend;
        } else if (section == Section::Legend) {
            if (line == "pixels") {
                section = Section::Pixels;
            } else {
                AddLegendLine(legend, line, sourceName, lineNumber);
            }
        } else {
            if (map.height == 0) {
                map.width = static_cast<int>(line.size());
            } else if (static_cast<int>(line.size()) != map.width) {
                Fail(sourceName, lineNumber,
                     "this row is " + std::to_string(line.size()) + " pixels wide, the first row " +
                         std::to_string(map.width));
            }
            for (const char character : line) {
                const std::optional<Pixel>& pixel = legend[LegendSlot(character)];
                if (!pixel) {
                    Fail(sourceName, lineNumber, std::string("the character '") + character + "' is not in the legend");
                }
                map.pixels.push_back(*pixel);
            }
            ++map.height;
        }
    }

    if (section != Section::Pixels || map.height == 0) {
        Fail(sourceName, lineNumber, "no pixel rows (they follow a \"pixels\" line)");
    }
    if (map.width > MaxImageSize || map.height > MaxImageSize) {
        Fail(sourceName, lineNumber, "an icon image is at most 256 x 256 pixels");
    }
    return map;
}

PixelMap ReadPixelMapFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open the pixel map " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw std::runtime_error("cannot read the pixel map " + path);
    }
    return ParsePixelMap(text.str(), path);
}

}  // namespace IconWriter
