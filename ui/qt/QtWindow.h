#pragma once
// A window of the Qt backend: a top-level QWidget whose objectName is the window's name.
// Its paint event runs the window's paint handler with a QPainter that the drawing operations
// use; its close event runs the close handler, or is refused without one. A window made while
// the program's first window exists (the instructions window) is a dialog of that one, for the
// window manager: it offers no minimize or maximize, and goes with it. A window that a window
// manager minimizes all the same is shown again at once, since the forms have no minimize
// button, and a minimized instructions window would leave the program with no window to see.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "Window.h"

class QPainter;

namespace QtUi {

class QtBackend;
class QtWindow;

class FormWidget final : public QWidget {
public:
    explicit FormWidget(QtWindow& window) : m_window(window) {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QtWindow& m_window;
};

class QtWindow final : public Toolkit::Window {
public:
    // `owner`: the program's first window, of which this one is a dialog; null for that one.
    QtWindow(QtBackend& backend, const Toolkit::WindowSettings& settings, QWidget* owner);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    QWidget* Widget() const { return m_widget.get(); }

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

    // From the widget.
    void PaintEvent();
    bool CloseRequested();

protected:
    Toolkit::ClientMetrics Client() const override;

private:
    // A label's access key moves the focus to the next control in tab order that takes it.
    void ConnectAccessKeys();
    void NameUnlabelledTextBoxes();
    QPainter& Painter() const;
    QColor PenColour(const Toolkit::Colour& colour) const;

    QtBackend& m_backend;
    template <typename QtControl, typename Settings>
    QtControl& Add(const Settings& settings);

    std::unique_ptr<FormWidget> m_widget;
    // In tab order, with the widget each one shows as.
    std::vector<std::pair<std::unique_ptr<Toolkit::Control>, QWidget*>> m_controls;
    std::function<void()> m_paint;
    std::function<void()> m_close;
    QPainter* m_painter = nullptr;  // set while the paint handler runs
    bool m_shownBefore = false;
};

}  // namespace QtUi
