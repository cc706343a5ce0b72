/*
 * Fits a label's text into the pixels it may take up, and works out how many those are for an
 * auto-size label. FitLabelText first tries breaking every line between words with no limit on
 * height. If that is too tall, it wraps only the leading lines and takes the middle out of later
 * ones that are too wide. Should the text still be too tall, it drops lines from the end and marks
 * the last one kept with Ellipsis. Widths and heights of text come from the caller's measure.
 */
#include "LabelFit.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "TextParts.h"

namespace Toolkit {

namespace {

constexpr const char* LineBreak = "\r\n";

// Keeps a reference to the measure, which must outlive it. Break clears the lines of the call
// before, so one breaker serves many lines.
class LineBreaker {
public:
    LineBreaker(int room, const TextMeasure& measure) : m_room(room), m_measure(measure) {}

    // The lines one line of text becomes in the room.
    std::vector<std::string> Break(const std::string& line)
    {
        m_lines.clear();
        if (Fits(line))
            return {line};
        // Words split at single spaces: a leading space stays with the first word.
        std::string current;
        // Tells "no word yet" from an empty first word: " ab" gives "" and then "ab", and the
        // space between them must come back.
        bool started = false;
        for (const std::string& word : TextParts(line, " ")) {
            const std::string joined = started ? current + " " + word : word;
            started = true;
            if (Fits(joined)) {
                current = joined;
                continue;
            }
            if (!current.empty())
                m_lines.push_back(current);
            // The word's last part starts the next line, so later words can join it. In room for
            // four equally wide characters, "ab cdefg h" becomes "ab", "cdef" and "g h".
            current = BreakWord(word);
        }
        m_lines.push_back(current);
        return m_lines;
    }

private:
    bool Fits(const std::string& text) const { return m_measure(text).width <= m_room; }

    // Puts out the parts of a word too wide on its own and returns its last part.
    std::string BreakWord(const std::string& word)
    {
        std::string rest = word;
        while (rest.size() > 1 && !Fits(rest)) {
            std::size_t length = rest.size() - 1;
            // Stops at 1, so each round takes something off the word and the loop ends even where
            // nothing fits.
            while (length > 1 && !Fits(rest.substr(0, length)))
                --length;
            m_lines.push_back(rest.substr(0, length));
            rest.erase(0, length);
        }
        return rest;
    }

    int m_room;
    const TextMeasure& m_measure;
    std::vector<std::string> m_lines;
};

// Where each character of a UTF-8 text starts, and its end.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a character and are skipped: "éa", three bytes long,
        // gives 0, 2 and the end, 3.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            starts.push_back(at);
    }
    starts.push_back(text.size());
    return starts;
}

// The line with its middle left out for Ellipsis, keeping as many characters of its two ends as
// fit in the room; the line itself when it fits.
std::string ShortenedInTheMiddle(const std::string& line, int room, const TextMeasure& measure)
{
    if (measure(line).width <= room)
        return line;
    const std::vector<std::size_t> starts = CharacterStarts(line);
    const std::size_t characters = starts.size() - 1;
    const auto keeping = [&](std::size_t kept) {
        // The head gets the odd character: keeping 5 of 9 leaves the first 3 and the last 2.
        const std::size_t head = (kept + 1) / 2;
        return line.substr(0, starts[head]) + Ellipsis + line.substr(starts[characters - (kept - head)]);
    };
    std::size_t fits = 0;  // as many as fit, found by halving: more kept is never narrower
    for (std::size_t low = 1, high = characters; low <= high;) {
        const std::size_t middle = low + (high - low) / 2;
        if (measure(keeping(middle)).width <= room) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // When not even one character fits beside it, Ellipsis stands alone, even if it is wider than
    // the room.
    return keeping(fits);
}

// The line's start and Ellipsis, as much of it as fits.
std::string ShortenedAtTheEnd(const std::string& line, int room, const TextMeasure& measure)
{
    const std::vector<std::size_t> starts = CharacterStarts(line);
    std::size_t kept = starts.size() - 1;
    // Ellipsis is added even to a line that fits whole, because here it stands for the lines
    // dropped after it.
    while (kept > 0 && measure(line.substr(0, starts[kept]) + Ellipsis).width > room)
        --kept;
    return line.substr(0, starts[kept]) + Ellipsis;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : LineBreak) + lines[i];
    return text;
}

}  // namespace

FittedText FitLabelText(const std::string& text, const LabelRoom& room, std::size_t wrappedLines,
                        const TextMeasure& measure)
{
    if (text.empty())
        return FittedText{"", PixelSize{2 * room.border, 2 * room.border}};
    // Every line broken between words, while that leaves the label inside its room.
    if (wrappedLines < std::numeric_limits<std::size_t>::max()) {
        // The largest wrappedLines keeps this call from trying again, so it goes one level deep.
        // The unlimited height means no line is dropped, and the result can be judged by its size.
        FittedText broken = FitLabelText(text, LabelRoom{room.maxWidth, std::numeric_limits<int>::max(), room.border},
                                         std::numeric_limits<std::size_t>::max(), measure);
        if (broken.size.height <= room.maxHeight)
            return broken;
    }
    // At least one pixel, even where the borders take up the whole width.
    const int width = std::max(1, room.maxWidth - 2 * room.border);
    LineBreaker breaker(width, measure);
    std::vector<std::string> lines;
    bool shortened = false;
    const std::vector<std::string> given = TextParts(text, LineBreak);
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (i < wrappedLines) {
            for (const std::string& part : breaker.Break(given[i]))
                lines.push_back(part);
            continue;
        }
        lines.push_back(ShortenedInTheMiddle(given[i], width, measure));
        shortened = shortened || lines.back() != given[i];
    }
    const int height = room.maxHeight - 2 * room.border;
    // One line always stays, even if it alone is taller than the room.
    if (lines.size() > 1 && measure(Joined(lines)).height > height) {
        while (lines.size() > 1 && measure(Joined(lines)).height > height)
            lines.pop_back();
        lines.back() = ShortenedAtTheEnd(lines.back(), width, measure);
        shortened = true;
    }
    const std::string shown = Joined(lines);
    const PixelSize textSize = measure(shown);
    // The width is capped because a single character or Ellipsis can be wider than the room. With
    // a border of 1 and a maxWidth of 200, text measuring 150 by 30 gives a label of 152 by 32.
    return FittedText{shown,
                      PixelSize{std::min(room.maxWidth, textSize.width + 2 * room.border), textSize.height + 2 * room.border},
                      shortened};
}

int AutoSizeMaxWidth(const ScreenUnits& units, int leftPixels, int clientWidthPixels)
{
    return std::max(0, clientWidthPixels - units.PixelsX(AutoSizeRightMargin) - leftPixels);
}

int AutoSizeMaxHeight(const ScreenUnits& units, const PixelRect& label, const std::vector<PixelRect>& shownControls,
                      int clientHeightPixels)
{
    int bottom = clientHeightPixels;
    for (const PixelRect& control : shownControls) {
        // Edges that only touch do not count: a label from 10 to 110 is not limited by a control
        // starting at 110.
        const bool across = control.left < label.left + label.width && label.left < control.left + control.width;
        // Only controls that start lower limit the height, so the label's own rectangle in the
        // list changes nothing.
        if (across && control.top > label.top)
            bottom = std::min(bottom, control.top);
    }
    return std::max(0, bottom - units.PixelsY(AutoSizeBottomMargin) - label.top);
}

FittedText FitLabelText(const std::string& text, int maxWidth, int border, const TextMeasure& measure)
{
    // With no limit on height and every line open to wrapping, the text is only broken, never
    // shortened.
    return FitLabelText(text, LabelRoom{maxWidth, std::numeric_limits<int>::max(), border},
                        std::numeric_limits<std::size_t>::max(), measure);
}

}  // namespace Toolkit
