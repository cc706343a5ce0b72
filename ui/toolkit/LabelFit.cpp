/*
 * Breaks a label's text into lines that fit a width in pixels and derives the label's size from
 * the result. FitLabelText splits the text at its own line breaks, passes each line through one
 * LineBreaker, then joins the parts and measures the whole once more.
 */
#include "LabelFit.h"

#include <algorithm>
#include <vector>

#include "TextParts.h"

namespace Toolkit {

namespace {

constexpr const char* LineBreak = "\r\n";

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
        // Not the same as a non-empty `current`, which is still empty after a leading space.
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
            // The last part stays open for the next words. With room for five equal letters, "ab
            // cd efghijk" becomes "ab cd", "efghi" and "jk".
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
        // Each pass removes at least one character, so the loop ends even where a single one is
        // too wide.
        while (rest.size() > 1 && !Fits(rest)) {
            std::size_t length = rest.size() - 1;
            while (length > 1 && !Fits(rest.substr(0, length)))
                --length;
            m_lines.push_back(rest.substr(0, length));
            rest.erase(0, length);
        }
        return rest;
    }

    int m_room;
    // Held by reference: the measure must outlive the breaker.
    const TextMeasure& m_measure;
    std::vector<std::string> m_lines;
};

}  // namespace

int AutoSizeMaxWidth(const ScreenUnits& units, int leftPixels, int clientWidthPixels)
{
    return std::max(0, clientWidthPixels - units.PixelsX(AutoSizeRightMargin) - leftPixels);
}

FittedText FitLabelText(const std::string& text, int maxWidth, int border, const TextMeasure& measure)
{
    if (text.empty())
        return FittedText{"", PixelSize{2 * border, 2 * border}};
    // The room is at least one pixel, even when the borders use up the whole width.
    LineBreaker breaker(std::max(1, maxWidth - 2 * border), measure);
    std::string shown;
    for (const std::string& line : TextParts(text, LineBreak)) {
        for (const std::string& part : breaker.Break(line))
            shown += part + LineBreak;
    }
    shown.erase(shown.size() - 2);  // the last line's break
    const PixelSize textSize = measure(shown);
    // The cap matters when a single character is wider than the room.
    return FittedText{shown, PixelSize{std::min(maxWidth, textSize.width + 2 * border), textSize.height + 2 * border}};
}

}  // namespace Toolkit
