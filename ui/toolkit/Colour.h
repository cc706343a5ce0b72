#pragma once
// A colour as the windows give it: either RGB, or a system colour by its index, which each
// backend resolves to its desktop's colour for that role.

#include <cstdint>

namespace Toolkit {

// The system colour indices in use.
inline constexpr int SystemColourActiveTitleBar = 2;      // the active window's title bar
inline constexpr int SystemColourActiveTitleBarText = 9;  // the text in that title bar

class Colour {
public:
    static constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return Colour(false, red, green, blue, 0);
    }
    static constexpr Colour System(int index) { return Colour(true, 0, 0, 0, index); }

    constexpr bool IsSystem() const { return m_isSystem; }
    constexpr int SystemIndex() const { return m_systemIndex; }
    constexpr std::uint8_t Red() const { return m_red; }
    constexpr std::uint8_t Green() const { return m_green; }
    constexpr std::uint8_t Blue() const { return m_blue; }

    friend constexpr bool operator==(const Colour&, const Colour&) = default;

private:
    constexpr Colour(bool isSystem, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int systemIndex)
        : m_isSystem(isSystem), m_red(red), m_green(green), m_blue(blue), m_systemIndex(systemIndex)
    {
    }

    bool m_isSystem = false;
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    int m_systemIndex = 0;
};

}  // namespace Toolkit
