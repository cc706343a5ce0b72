#pragma once
// The headless backend's controls: they keep their settings, text and visibility, and log each
// change to the backend ("frmSplitJoin.Label1.Visible true").

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"

namespace HeadlessUi {

class HeadlessBackend;

// What every control shares: a name, a place and a visibility.
template <class Interface>
class HeadlessControl : public Interface {
public:
    HeadlessControl(HeadlessBackend& backend, std::string windowName, std::string name, Toolkit::Placement placement,
                    bool visible);

    const std::string& Name() const override { return m_name; }
    Toolkit::Twips Width() const override { return m_placement.width; }
    Toolkit::Twips Height() const override { return m_placement.height; }
    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override;

    const Toolkit::Placement& Place() const { return m_placement; }

protected:
    void Record(const std::string& what);
    void Resize(Toolkit::Twips width, Toolkit::Twips height)
    {
        m_placement.width = width;
        m_placement.height = height;
    }

private:
    HeadlessBackend& m_backend;
    std::string m_windowName;
    std::string m_name;
    Toolkit::Placement m_placement;
    bool m_visible;
};

class HeadlessButton final : public HeadlessControl<Toolkit::Button> {
public:
    HeadlessButton(HeadlessBackend& backend, const std::string& windowName, const Toolkit::ButtonSettings& settings);

    void SetClickHandler(std::function<void()> handler) override { m_click = std::move(handler); }
    const std::function<void()>& ClickHandler() const { return m_click; }
    const Toolkit::ButtonSettings& Settings() const { return m_settings; }

private:
    Toolkit::ButtonSettings m_settings;
    std::function<void()> m_click;
};

// An auto-size label fits its text as every backend's does (LabelFit.h), in HeadlessFontPitch
// and a border of one pixel.
class HeadlessLabel final : public HeadlessControl<Toolkit::Label> {
public:
    // The places of the window's shown controls but this one, which an auto-size label stays above.
    using ShownControls = std::function<std::vector<Toolkit::Placement>()>;

    HeadlessLabel(HeadlessBackend& backend, const std::string& windowName, Toolkit::Placement client,
                  const Toolkit::LabelSettings& settings, ShownControls shownControls);

    void SetText(const std::string& text) override;
    // Whether the label shows less than its whole text (which a tooltip would then show).
    bool Shortened() const { return m_shortened; }
    const std::string& Text() const override { return m_text; }
    void SetClickHandler(std::function<void()> handler) override { m_click = std::move(handler); }
    const std::function<void()>& ClickHandler() const { return m_click; }
    const Toolkit::LabelSettings& Settings() const { return m_settings; }
    // The text as it is shown, with the line breaks the fitting added.
    const std::string& ShownText() const { return m_shownText; }
    // The colour the text is drawn in (Toolkit::ReadableTextColour).
    Toolkit::Colour TextColour() const;

protected:
    void SetReportText(const std::string& text, std::size_t wrappedLines) override;

private:
    void ShowText(const std::string& text, std::size_t wrappedLines);

    HeadlessBackend& m_backend;
    Toolkit::Placement m_client;
    Toolkit::LabelSettings m_settings;
    ShownControls m_shownControls;
    std::string m_text;
    std::string m_shownText;
    bool m_shortened = false;
    std::function<void()> m_click;
};

class HeadlessTextBox final : public HeadlessControl<Toolkit::TextBox> {
public:
    HeadlessTextBox(HeadlessBackend& backend, const std::string& windowName, const Toolkit::TextBoxSettings& settings);

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override;
    const Toolkit::TextBoxSettings& Settings() const { return m_settings; }

private:
    Toolkit::TextBoxSettings m_settings;
    std::string m_text;
};

class HeadlessPictureBox final : public HeadlessControl<Toolkit::PictureBox> {
public:
    HeadlessPictureBox(HeadlessBackend& backend, const std::string& windowName,
                       const Toolkit::PictureBoxSettings& settings);

    Toolkit::PictureId Picture() const override { return m_settings.picture; }

private:
    Toolkit::PictureBoxSettings m_settings;
};

}  // namespace HeadlessUi
