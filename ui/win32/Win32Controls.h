#pragma once
// The Win32 backend's controls: BUTTON, STATIC and EDIT child windows, and the picture control,
// which has no window of its own. Each child window's control ID is its place in the tab order
// plus FirstControlId.

#include <functional>
#include <string>

#include "Controls.h"
#include "Win32Api.h"

namespace Win32Ui {

class Win32Backend;

inline constexpr int FirstControlId = 100;  // above IDOK and IDCANCEL, which no control may have

// What the window asks of each of its controls, whatever their kind.
class Win32ControlPart {
public:
    virtual ~Win32ControlPart() = default;
    // The child window; null for the picture control.
    virtual HWND Handle() const = 0;
    // A WM_COMMAND notification from the child window.
    virtual void Command(WORD /*notification*/) {}
    // WM_CTLCOLORSTATIC or WM_CTLCOLOREDIT: sets the colours on the DC and returns the
    // background brush, or null for the system's defaults.
    virtual HBRUSH Colours(HDC /*dc*/) { return nullptr; }
};

// What every control shares: a name, a child window (or none), a size and a visibility.
template <class Interface>
class Win32Control : public Interface, public Win32ControlPart {
public:
    Win32Control(Win32Backend& backend, std::string name, HWND handle) : m_backend(backend), m_name(std::move(name)), m_handle(handle) {}

    const std::string& Name() const override { return m_name; }
    Toolkit::Twips Width() const override;
    Toolkit::Twips Height() const override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    HWND Handle() const override { return m_handle; }

protected:
    Win32Backend& m_backend;

private:
    std::string m_name;
    HWND m_handle;
};

// The settings a child window is made from.
struct ChildWindow {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
    const std::string& text;
    const Toolkit::Placement& placement;
};

// Makes a visible child window of the form with the next control ID; throws when it cannot.
HWND CreateChildWindow(Win32Backend& backend, HWND parent, int controlId, const ChildWindow& child);

class Win32Button final : public Win32Control<Toolkit::Button> {
public:
    Win32Button(Win32Backend& backend, HWND parent, int controlId, const Toolkit::ButtonSettings& settings);

    void SetClickHandler(std::function<void()> handler) override { m_click = std::move(handler); }
    void Command(WORD notification) override;

private:
    std::function<void()> m_click;
};

class Win32Label final : public Win32Control<Toolkit::Label> {
public:
    Win32Label(Win32Backend& backend, HWND parent, int controlId, const Toolkit::LabelSettings& settings);
    ~Win32Label() override;
    Win32Label(const Win32Label&) = delete;
    Win32Label& operator=(const Win32Label&) = delete;

    void SetText(const std::string& text) override;
    const std::string& Text() const override { return m_text; }
    void SetClickHandler(std::function<void()> handler) override { m_click = std::move(handler); }
    void Command(WORD notification) override;
    HBRUSH Colours(HDC dc) override;

protected:
    void SetReportText(const std::string& text, std::size_t wrappedLines) override;

private:
    void ShowText(const std::string& text, std::size_t wrappedLines);
    // Fits an auto-size label to its text (LabelFit.h), its top-left corner staying where it is,
    // above the controls below it; the whole text in a tooltip when not all of it shows.
    void FitToText(std::size_t wrappedLines);
    // The tooltip that shows `whole` over the label, or none for the empty text.
    void SetTooltip(const std::string& whole);

    std::string m_text;
    bool m_autoSize;
    COLORREF m_backColour;
    COLORREF m_foreColour;
    HBRUSH m_background;
    std::function<void()> m_click;
    HWND m_tooltip = nullptr;  // made the first time the label's text is shortened
    bool m_hasTip = false;     // the tooltip holds the label's whole text
};

class Win32TextBox final : public Win32Control<Toolkit::TextBox> {
public:
    Win32TextBox(Win32Backend& backend, HWND parent, int controlId, const Toolkit::TextBoxSettings& settings);

    std::string Text() const override;
    void SetText(const std::string& text) override;
    HBRUSH Colours(HDC dc) override;

private:
    bool m_hasForeColour;
    COLORREF m_foreColour;
};

// The tile control: the forms never show it, so it has no window of its own. Stretched, it
// keeps its placed size whatever its picture's, and holds the picture for the painters.
class Win32PictureBox final : public Win32Control<Toolkit::PictureBox> {
public:
    Win32PictureBox(Win32Backend& backend, const Toolkit::PictureBoxSettings& settings);

    Toolkit::Twips Width() const override;
    Toolkit::Twips Height() const override;
    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    Toolkit::PictureId Picture() const override { return m_picture; }

private:
    Toolkit::Placement m_placement;
    Toolkit::PictureId m_picture;
    bool m_visible;
};

}  // namespace Win32Ui
