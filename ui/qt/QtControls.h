#pragma once
// The Qt backend's controls: QPushButton, QLabel, QLineEdit or QPlainTextEdit, and a hidden
// QLabel for the picture control. Each widget's objectName is the control's name.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "Controls.h"

class QPlainTextEdit;

namespace QtUi {

class QtBackend;

// A label that reports a click: a press and release of the left button over it. Its access key
// moves the focus to the control after it and presses nothing (QLabel would also press a button
// buddy). What assistive technology learns of it is in QtAccessibility.h.
class ClickableLabel final : public QLabel {
public:
    explicit ClickableLabel(QWidget* parent) : QLabel(parent) {}
    ~ClickableLabel() override;
    ClickableLabel(const ClickableLabel&) = delete;
    ClickableLabel& operator=(const ClickableLabel&) = delete;

    std::function<void()> clicked;
    QPointer<QWidget> accessKeyTarget;  // where the access key moves the focus
    QPointer<QWidget> namedControl;     // the control this label names, if any
    bool statusLine = false;
    QAccessible::Id announcement = 0;  // the notification that tells its texts, once there is one
    QPointer<QObject> waitingAnnouncement;  // a text to be told once the window is active (QtAccessibility.cpp)

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// What every control does alike on the widget it shows as: its name, its size in twips and its
// visibility. Interface is the toolkit control it implements (Toolkit::Button, ...).
template <class Interface>
class QtWidgetControl : public Interface {
public:
    const std::string& Name() const override { return m_name; }
    Toolkit::Twips Width() const override;
    Toolkit::Twips Height() const override;
    bool Visible() const override;
    void SetVisible(bool visible) override;

protected:
    QtWidgetControl(QtBackend& backend, std::string name) : m_backend(backend), m_name(std::move(name)) {}
    // The widget the control shows as; set once by the control's constructor.
    void Shows(QWidget* widget) { m_shown = widget; }

    QtBackend& m_backend;

private:
    std::string m_name;
    QWidget* m_shown = nullptr;  // owned by the window's widget
};

// A push button that Enter presses while it has the focus, as Space does; it is never the
// window's default button. So the one with the focus always shows its focus frame, not only
// after a Tab as Qt's styles do. Its access key moves the focus to it as it presses it, so that
// Enter or Space after the boxes it opened presses it again.
class FocusPressedButton final : public QPushButton {
public:
    explicit FocusPressedButton(QWidget* parent) : QPushButton(parent) {}

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void initStyleOption(QStyleOptionButton* option) const override;
};

// A one-line box that keeps its caret and selection when the focus comes with Tab or an access
// key, where QLineEdit selects the whole text: a screen reader then reads the box once, whole,
// instead of reading its text and then the selection, cut short.
class TabKeepsSelectionLineEdit final : public QLineEdit {
public:
    explicit TabKeepsSelectionLineEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class QtButton final : public QtWidgetControl<Toolkit::Button> {
public:
    QtButton(QtBackend& backend, QWidget* parent, const Toolkit::ButtonSettings& settings);

    void SetClickHandler(std::function<void()> handler) override { m_click = std::move(handler); }

    QPushButton* Widget() const { return m_button; }

private:
    FocusPressedButton* m_button;  // owned by the window's widget
    std::function<void()> m_click;
};

class QtLabel final : public QtWidgetControl<Toolkit::Label> {
public:
    QtLabel(QtBackend& backend, QWidget* parent, const Toolkit::LabelSettings& settings);

    void SetText(const std::string& text) override;
    const std::string& Text() const override { return m_text; }
    void SetClickHandler(std::function<void()> handler) override;

    void SetVisible(bool visible) override;

    // Whether the caption has an access key ("&Exit"), which moves the focus to `target`.
    bool HasAccessKey() const;
    void SetAccessKeyTarget(QWidget* target);
    // Makes the label the name that assistive technology reads for `control`.
    void Names(QWidget* control);
    QLabel* Widget() const { return m_label; }

protected:
    void SetReportText(const std::string& text, std::size_t wrappedLines) override;

private:
    void ShowText(const std::string& text, std::size_t wrappedLines);
    void UpdateAccessibleName();
    // Tells assistive technology of the text once the label is shown.
    void AnnounceWhenShown();

    // Fits an auto-size label to its text (LabelFit.h), its top-left corner staying in place,
    // above the controls below it; the whole text in a tooltip when not all of it shows.
    void FitToText(std::size_t wrappedLines);

    bool m_autoSize;
    std::string m_text;
    ClickableLabel* m_label;
    std::function<void()> m_click;
    bool m_unannounced = false;  // a status line's text not yet told, while the label is hidden
};

class QtTextBox final : public QtWidgetControl<Toolkit::TextBox> {
public:
    QtTextBox(QtBackend& backend, QWidget* parent, const Toolkit::TextBoxSettings& settings);

    std::string Text() const override;
    void SetText(const std::string& text) override;

    QWidget* Widget() const;

private:
    QLineEdit* m_line = nullptr;       // one line
    QPlainTextEdit* m_lines = nullptr;  // several lines
};

class QtPictureBox final : public QtWidgetControl<Toolkit::PictureBox> {
public:
    QtPictureBox(QtBackend& backend, QWidget* parent, const Toolkit::PictureBoxSettings& settings);

    Toolkit::PictureId Picture() const override { return m_picture; }

private:
    Toolkit::PictureId m_picture;
    QLabel* m_label;
};

}  // namespace QtUi
