#pragma once
// A window of the program: fixed size, its controls, show / hide / unload, the Paint and close
// events, and the drawing operations that its painters use. A backend makes it
// (Backend::CreateWindow).
//
// Drawing happens only inside the paint handler: the backend calls it whenever any part of the
// client area needs painting, and nothing drawn is kept between paints. The drawing state (pen,
// mode, scale) is kept on the window between paints.

#include <functional>
#include <optional>
#include <string>

#include "Colour.h"
#include "Controls.h"
#include "DrawingState.h"
#include "PictureId.h"
#include "Units.h"

namespace Toolkit {

struct WindowSettings {
    std::string name;  // e.g. "frmSplitJoin"
    std::string caption;
    bool controlBox = true;  // system menu and close button; never minimize or maximize buttons
    Placement clientArea;    // the client area's place on the screen and its size; not resizable
    std::optional<Colour> backColour;  // none: the toolkit's default
    std::optional<PictureId> icon;
};

class Window {
public:
    virtual ~Window() = default;

    virtual Button& AddButton(const ButtonSettings& settings) = 0;
    virtual Label& AddLabel(const LabelSettings& settings) = 0;
    virtual TextBox& AddTextBox(const TextBoxSettings& settings) = 0;
    virtual PictureBox& AddPictureBox(const PictureBoxSettings& settings) = 0;

    // Modeless. The first show gives the focus to the first control in tab order that takes it.
    virtual void Show() = 0;
    // The window and its controls keep their state.
    virtual void Hide() = 0;
    // Closes the window for good. The object may be destroyed once the current event is over.
    virtual void Unload() = 0;
    virtual bool Visible() const = 0;

    virtual void SetPaintHandler(std::function<void()> handler) = 0;
    // A close request from the title bar's close button or the desktop. Without a handler the
    // request is refused and the window stays.
    virtual void SetCloseHandler(std::function<void()> handler) = 0;

    // The whole window's size, border and title bar included, and the screen's width.
    virtual Twips OuterWidth() const = 0;
    virtual Twips OuterHeight() const = 0;
    virtual Twips ScreenWidth() const = 0;

    // Drawing state, kept between paints.
    void SetDrawStyle(DrawStyle style) { m_drawing.drawStyle = style; }
    void SetDrawMode(DrawMode mode) { m_drawing.drawMode = mode; }
    void SetDrawWidth(int pixels) { m_drawing.drawWidth = pixels; }
    void SetScaleMode(ScaleMode mode) { m_drawing.scale.SetScaleMode(mode); }
    void SetScaleHeight(double units) { m_drawing.scale.SetScaleHeight(units); }
    const DrawingState& Drawing() const { return m_drawing; }
    double ScaleHeight() const { return m_drawing.scale.ScaleHeight(Client()); }

    // Drawing operations, in the current scale, with the current pen (paint handler only).
    // The outline of the box with these two opposite corners, both included.
    virtual void DrawBox(Point corner, Point oppositeCorner, Colour colour) = 0;
    // The picture at its own size, its top-left corner at the point.
    virtual void DrawPicture(PictureId picture, Point topLeft) = 0;

protected:
    virtual ClientMetrics Client() const = 0;

private:
    DrawingState m_drawing;
};

}  // namespace Toolkit
