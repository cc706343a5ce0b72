/*
 * Builds the controls of a window that has no screen, and sizes labels by arithmetic. Text and
 * visibility changes go through Record, which puts the window's and the control's name in front
 * and hands the line to the backend. Label text takes a longer path: both setters meet in
 * ShowText, which for an auto-size label asks for the places of the other shown controls, has the
 * toolkit fit the text in pixels, and stores the size in twips. A label's size therefore depends
 * on what is visible when its text is set.
 */
#include "HeadlessControls.h"

#include <algorithm>
#include <limits>

#include "HeadlessBackend.h"

namespace HeadlessUi {

namespace {

// Counts characters as bytes of equal width and breaks lines only at "\r\n". "ab\r\ncde" gives 2
// lines with a longest of 3, so 3 pitch widths by 2 pitch heights. Empty text still counts as one
// line of zero width, and a trailing "\r\n" adds an empty line.
Toolkit::PixelSize FixedPitchSize(const std::string& text)
{
    int lines = 0;
    std::size_t longest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        ++lines;
        longest = std::max(longest, (end == std::string::npos ? text.size() : end) - start);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return Toolkit::PixelSize{static_cast<int>(longest) * HeadlessFontPitch.width, lines * HeadlessFontPitch.height};
}

}  // namespace

template <class Interface>
HeadlessControl<Interface>::HeadlessControl(HeadlessBackend& backend, std::string windowName, std::string name,
                                            Toolkit::Placement placement, bool visible)
    : m_backend(backend),
      m_windowName(std::move(windowName)),
      m_name(std::move(name)),
      m_placement(placement),
      m_visible(visible)
{
}

template <class Interface>
void HeadlessControl<Interface>::SetVisible(bool visible)
{
    m_visible = visible;
    // Logged on every call, even when the visibility stays the same.
    Record(std::string("Visible ") + (visible ? "true" : "false"));
}

template <class Interface>
void HeadlessControl<Interface>::Record(const std::string& what)
{
    m_backend.Record(m_windowName + "." + m_name + "." + what);
}

// The template's members are defined in this .cpp, so a control over another interface needs its
// own instantiation here to link.
template class HeadlessControl<Toolkit::Button>;
template class HeadlessControl<Toolkit::Label>;
template class HeadlessControl<Toolkit::TextBox>;
template class HeadlessControl<Toolkit::PictureBox>;

HeadlessButton::HeadlessButton(HeadlessBackend& backend, const std::string& windowName,
                               const Toolkit::ButtonSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, true), m_settings(settings)
{
}

// The caption is taken as it is: no fitting runs here, so the label keeps the size from its
// settings until its first text is set.
HeadlessLabel::HeadlessLabel(HeadlessBackend& backend, const std::string& windowName, Toolkit::Placement client,
                             const Toolkit::LabelSettings& settings, ShownControls shownControls)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, settings.visible),
      m_backend(backend),
      m_client(client),
      m_settings(settings),
      m_shownControls(std::move(shownControls)),
      m_text(settings.caption),
      m_shownText(settings.caption)
{
}

void HeadlessLabel::SetText(const std::string& text)
{
    ShowText(text, std::numeric_limits<std::size_t>::max());
}

void HeadlessLabel::SetReportText(const std::string& text, std::size_t wrappedLines)
{
    ShowText(text, wrappedLines);
}

void HeadlessLabel::ShowText(const std::string& text, std::size_t wrappedLines)
{
    m_text = text;
    m_shownText = text;
    // Reset first, because a label without auto-size returns early and then shows its text whole.
    m_shortened = false;
    Record("Text " + Quoted(text));
    if (!m_settings.autoSize)
        return;
    const Toolkit::ScreenUnits& units = m_backend.Units();
    const auto pixels = [&units](const Toolkit::Placement& place) {
        return Toolkit::PixelRect{units.PixelsX(place.left), units.PixelsY(place.top), units.PixelsX(place.width),
                                  units.PixelsY(place.height)};
    };
    const int maxWidth = Toolkit::AutoSizeMaxWidth(units, units.PixelsX(Place().left), units.PixelsX(m_client.width));
    std::vector<Toolkit::PixelRect> shown;
    // Asked afresh on each call, so controls shown, hidden or resized since the last text count as
    // they are now.
    for (const Toolkit::Placement& place : m_shownControls())
        shown.push_back(pixels(place));
    // The label goes in with its full allowed width and height 0, since its real height is what is
    // being worked out.
    const int maxHeight = Toolkit::AutoSizeMaxHeight(
        units, {units.PixelsX(Place().left), units.PixelsY(Place().top), maxWidth, 0}, shown, units.PixelsY(m_client.height));
    const Toolkit::FittedText fitted =
        Toolkit::FitLabelText(text, Toolkit::LabelRoom{maxWidth, maxHeight, 1}, wrappedLines, FixedPitchSize);
    m_shownText = fitted.shown;
    m_shortened = fitted.shortened;
    // Left and top stay put; only the size follows the text.
    Resize(units.TwipsX(fitted.size.width), units.TwipsY(fitted.size.height));
}

Toolkit::Colour HeadlessLabel::TextColour() const
{
    return Toolkit::ReadableTextColour(m_backend.Resolve(m_settings.foreColour),
                                       m_backend.Resolve(m_settings.backColour));
}

HeadlessTextBox::HeadlessTextBox(HeadlessBackend& backend, const std::string& windowName,
                                 const Toolkit::TextBoxSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, true), m_settings(settings)
{
}

void HeadlessTextBox::SetText(const std::string& text)
{
    m_text = text;
    Record("Text " + Quoted(text));
}

HeadlessPictureBox::HeadlessPictureBox(HeadlessBackend& backend, const std::string& windowName,
                                       const Toolkit::PictureBoxSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, settings.visible), m_settings(settings)
{
}

}  // namespace HeadlessUi
