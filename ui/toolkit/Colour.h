#pragma once
// A colour as the windows give it: either RGB, or a system colour, which each backend resolves
// to its desktop's colour for that role.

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

}  // namespace Toolkit
