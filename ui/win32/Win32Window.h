#pragma once
// A window of the Win32 backend: a top-level window of the class "KestrovaneForm", whose window
// procedure turns the system's messages into the toolkit's events. WM_PAINT runs the paint
// handler between BeginPaint and EndPaint, with the drawing operations on that DC; WM_CLOSE
// runs the close handler, or is refused without one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Win32Api.h"
#include "Win32Controls.h"
#include "Window.h"

namespace Win32Ui {

class Win32Backend;

class Win32Window final : public Toolkit::Window {
public:
    Win32Window(Win32Backend& backend, const Toolkit::WindowSettings& settings);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // The forms' class, with the program's icon for the windows that set none of their own.
    static void RegisterWindowClass(HINSTANCE instance, HICON icon, HICON smallIcon);

    HWND Handle() const { return m_handle; }
    const std::string& Name() const { return m_name; }
    // The child window of a control, by the control's name; null for none or the picture control.
    HWND ControlHandle(const std::string& controlName) const;
    // For the backend's End: hidden at once, destroyed with the object.
    void HideAtEnd();

    Toolkit::Button& AddButton(const Toolkit::ButtonSettings& settings) override;
    Toolkit::Label& AddLabel(const Toolkit::LabelSettings& settings) override;
    Toolkit::TextBox& AddTextBox(const Toolkit::TextBoxSettings& settings) override;
    Toolkit::PictureBox& AddPictureBox(const Toolkit::PictureBoxSettings& settings) override;
    void Show() override;
    void Hide() override;
    void Unload() override;
    bool Visible() const override;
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
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: a control's notification, or Enter from the dialog manager.
    void Command(WPARAM wParam, LPARAM lParam);
    // A control's background brush for WM_CTLCOLORSTATIC or WM_CTLCOLOREDIT, null for the system's.
    HBRUSH ControlBrush(HWND child, HDC dc) const;
    void EraseBackground(HDC dc) const;
    // WM_ACTIVATE.
    void Activate(bool active);
    // WM_NEXTDLGCTL.
    void MoveFocus(WPARAM wParam, LPARAM lParam);
    void Paint();
    Win32ControlPart* ControlOf(HWND child) const;
    void HeavyBorderOn(HWND focused);
    // Selects a pen of the current style, width and colour, and the drawing mode; the previous
    // pen comes back and the new one goes when the object does.
    class PenOnDc;
    HDC PaintingDc() const;

    template <typename Win32Type, typename Settings>
    Win32Type& AddWindowed(const Settings& settings);

    Win32Backend& m_backend;
    std::string m_name;
    HWND m_handle = nullptr;
    HBRUSH m_background = nullptr;
    bool m_ownsBackground = false;
    // In tab order.
    std::vector<std::unique_ptr<Win32ControlPart>> m_controls;
    std::function<void()> m_paint;
    std::function<void()> m_close;
    HDC m_paintDc = nullptr;     // set while the paint handler runs
    HWND m_focus = nullptr;      // the control that has, or gets back, the focus
    bool m_shownBefore = false;
    bool m_unloaded = false;
};

}  // namespace Win32Ui
