#pragma once
// A colour as the windows give it: either RGB, or a system colour, which each backend resolves
// to its desktop's colour for that role. And the rule by which every backend keeps a label's
// text readable on its background, whatever colour the desktop gives the text.

#include <cstdint>

namespace Toolkit {

// The system colours in use, with the indices the windows' descriptions name them by.
enum class SystemColour {
    ActiveTitleBar = 2,      // the active window's title bar
    ActiveTitleBarText = 9,  // the text in that title bar
};

class Colour {
public:
    static constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return Colour(false, red, green, blue, SystemColour::ActiveTitleBar);
    }
    static constexpr Colour System(SystemColour role) { return Colour(true, 0, 0, 0, role); }

    constexpr bool IsSystem() const { return m_isSystem; }
    // The role of a system colour; meaningless for an RGB colour.
    constexpr SystemColour SystemRole() const { return m_systemRole; }
    constexpr std::uint8_t Red() const { return m_red; }
    constexpr std::uint8_t Green() const { return m_green; }
    constexpr std::uint8_t Blue() const { return m_blue; }

    friend constexpr bool operator==(const Colour&, const Colour&) = default;

private:
    constexpr Colour(bool isSystem, std::uint8_t red, std::uint8_t green, std::uint8_t blue, SystemColour systemRole)
        : m_isSystem(isSystem), m_red(red), m_green(green), m_blue(blue), m_systemRole(systemRole)
    {
    }

    bool m_isSystem = false;
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    SystemColour m_systemRole = SystemColour::ActiveTitleBar;
};

// The contrast of two RGB colours, from 1 (alike) to 21 (black and white): the ratio of their
// relative luminances, each plus 0.05, as the web's accessibility guidelines measure it.
double ContrastRatio(const Colour& first, const Colour& second);

// Text that contrasts less than this with its background is hard to read.
inline constexpr double ReadableContrast = 4.5;

// The colour a label or a text box draws its text in: `text` where it contrasts enough with `back`,
// otherwise white or black, whichever contrasts more. Both are RGB: a backend resolves a
// system colour first. (The desktops' title-bar text is black on Windows 8 and later and under
// Wine, which would be about 2.4:1 on the labels' pure blue; the active title bar's colour, the
// instructions text's, is about 3:1 on a text box's white.)
Colour ReadableTextColour(const Colour& text, const Colour& back);

}  // namespace Toolkit
