#pragma once
// A headless window: it keeps its settings, controls and visibility, raises the events a test
// asks for, and records what its painters draw.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessControls.h"
#include "Window.h"

namespace HeadlessUi {

class HeadlessBackend;

struct DrawOperation {
    enum class Kind { Box, Picture };
    Kind kind = Kind::Box;
    Toolkit::Point from;  // a box's corner; a picture's top-left corner
    Toolkit::Point to;    // the box's opposite corner
    Toolkit::Colour colour = Toolkit::Colour::Rgb(0, 0, 0);
    Toolkit::PictureId picture = Toolkit::PictureId::Tile;
    Toolkit::DrawingState state;  // as it was when the operation ran
};

class HeadlessWindow final : public Toolkit::Window {
public:
    HeadlessWindow(HeadlessBackend& backend, Toolkit::WindowSettings settings);
    ~HeadlessWindow() override;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    const std::string& Name() const { return m_settings.name; }
    const Toolkit::WindowSettings& Settings() const { return m_settings; }

    // The controls in tab order, and each by name (HeadlessScriptError if there is none).
    const std::vector<std::unique_ptr<Toolkit::Control>>& Controls() const { return m_controls; }
    HeadlessButton& FindButton(const std::string& name) const;
    HeadlessLabel& FindLabel(const std::string& name) const;
    HeadlessTextBox& FindTextBox(const std::string& name) const;
    HeadlessPictureBox& FindPictureBox(const std::string& name) const;

    // Events a test raises. A click needs the window and the control visible.
    void Click(const std::string& controlName);
    // Runs the paint handler and returns what it drew.
    const std::vector<DrawOperation>& Paint();
    void RequestClose();

    // For the backend's End.
    void HideAtEnd() { m_visible = false; }

    // Toolkit::Window
    Toolkit::Button& AddButton(const Toolkit::ButtonSettings& settings) override;
    Toolkit::Label& AddLabel(const Toolkit::LabelSettings& settings) override;
    Toolkit::TextBox& AddTextBox(const Toolkit::TextBoxSettings& settings) override;
    Toolkit::PictureBox& AddPictureBox(const Toolkit::PictureBoxSettings& settings) override;
    void Show() override;
    void Hide() override;
    void Unload() override;
    bool Visible() const override { return m_visible; }
    void SetPaintHandler(std::function<void()> handler) override { m_paint = std::move(handler); }
    void SetCloseHandler(std::function<void()> handler) override { m_close = std::move(handler); }
    Toolkit::Twips OuterWidth() const override;
    Toolkit::Twips OuterHeight() const override;
    Toolkit::Twips ScreenWidth() const override;
    void DrawBox(Toolkit::Point corner, Toolkit::Point oppositeCorner, Toolkit::Colour colour) override;
    void DrawPicture(Toolkit::PictureId picture, Toolkit::Point topLeft) override;

protected:
    Toolkit::ClientMetrics Client() const override;

private:
    template <class T>
    T& Find(const std::string& name) const;
    void RequirePainting() const;

    HeadlessBackend& m_backend;
    Toolkit::WindowSettings m_settings;
    // The places of the shown controls but the one named `except` (the picture control never shows).
    std::vector<Toolkit::Placement> ShownPlaces(const std::string& except) const;

    std::vector<std::unique_ptr<Toolkit::Control>> m_controls;
    std::function<void()> m_paint;
    std::function<void()> m_close;
    std::vector<DrawOperation> m_drawn;
    bool m_visible = false;
    bool m_loaded = true;
    bool m_painting = false;
};

}  // namespace HeadlessUi
