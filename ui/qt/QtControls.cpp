/*
 * Builds Qt widgets from the toolkit's control settings and passes their user actions on.
 * Placements in twips become pixels and captions go through DisplayText; clicks on buttons and
 * labels reach the program's handlers through QtBackend::Dispatch, so EventPolicy decides whether
 * they run. A label keeps its given text apart from what it shows: each change of text fits or
 * sets it, renews the accessible name and then announces it if it is a status line. The widget
 * subclasses adjust Qt's focus, shortcut and Enter handling, and the template at the end answers
 * size and visibility for all four kinds of control.
 */
#include "QtControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleOptionButton>

#include <limits>
#include <vector>

#include "LabelFit.h"
#include "QtAccessibility.h"
#include "QtBackend.h"
#include "QtLook.h"

namespace QtUi {

using namespace Toolkit;
using QtLook::DisplayText;

namespace {

void Place(QWidget& widget, const QtBackend& backend, const Placement& placement)
{
    const QtLook::ScreenUnits& units = backend.Units();
    widget.setGeometry(units.PixelsX(placement.left), units.PixelsY(placement.top), units.PixelsX(placement.width),
                       units.PixelsY(placement.height));
}

// The widget's own palette is copied, changed in one role and set back, so its other colours stay.
// ColourOf gets that palette too.
void SetColour(QWidget& widget, QPalette::ColorRole role, const Colour& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, QtLook::ColourOf(colour, palette));
    widget.setPalette(palette);
}

}  // namespace

ClickableLabel::~ClickableLabel()
{
    // This must happen in the destructor's body, while the object is still a ClickableLabel and
    // can be passed as one.
    ForgetAnnouncements(*this);
}

bool ClickableLabel::event(QEvent* event)
{
    // The only shortcut a label takes is its access key (QLabel grabs it once it has a buddy).
    if (event->type() == QEvent::Shortcut) {
        // QLabel would give the focus to its buddy, which may be the label itself, so its handling
        // is never reached. Without a target the key is consumed and the focus stays where it is.
        if (accessKeyTarget) {
            accessKeyTarget->setFocus(Qt::ShortcutFocusReason);
            window()->setAttribute(Qt::WA_KeyboardFocusChange);  // the focus frame of any control
        }
        return true;
    }
    return QLabel::event(event);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    // A press of another button clears the flag, so a click needs the left button both times.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the label cancels the click, as with a button. The test comes before the
    // flag is cleared, and the handler runs last, once the label is ready for the next press.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click && clicked)
        clicked();
}

// QLineEdit selects its whole text when the focus comes by Tab, Backtab or an access key and
// nothing is selected. For these three reasons it is given a copy of the event with a neutral
// reason, so the caret and selection stay as they were.
void TabKeepsSelectionLineEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent without(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&without);
}

bool FocusPressedButton::event(QEvent* event)
{
    // Qt presses a button on its access key without moving the focus to it, so the focus is moved
    // first and the base class then does the press. A disabled button does not take the focus.
    if (event->type() == QEvent::Shortcut && isEnabled())
        setFocus(Qt::ShortcutFocusReason);
    return QPushButton::event(event);
}

void FocusPressedButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    // Styles such as Fusion draw the focus frame only after keyboard use; with this flag the frame
    // also shows when a mouse click gave the focus.
    if (option->state & QStyle::State_HasFocus)
        option->state |= QStyle::State_KeyboardFocusChange;
}

void FocusPressedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier; with it masked out, both Enter keys count as
    // plain. Ctrl+Enter and the repeats of a held key go on to QPushButton, so holding Enter
    // presses once.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QtButton::QtButton(QtBackend& backend, QWidget* parent, const ButtonSettings& settings)
    : QtWidgetControl(backend, settings.name), m_button(new FocusPressedButton(parent))
{
    Shows(m_button);
    m_button->setObjectName(QString::fromStdString(settings.name));
    m_button->setText(DisplayText(settings.caption));
    Place(*m_button, backend, settings.placement);
    if (settings.font)
        m_button->setFont(QtLook::QtFont(*settings.font));
    // Neither Enter nor Esc presses a button that does not have the focus.
    m_button->setAutoDefault(false);
    m_button->setDefault(false);
    // The lambda reads m_click at each click, so a handler set later is the one that runs. It
    // holds this and has no context object, so the connection lasts as long as the widget: the
    // QtButton must be there whenever the widget can be clicked.
    QObject::connect(m_button, &QPushButton::clicked, [this] { m_backend.Dispatch(m_click); });
}

QtLabel::QtLabel(QtBackend& backend, QWidget* parent, const LabelSettings& settings)
    : QtWidgetControl(backend, settings.name),
      m_autoSize(settings.autoSize),
      m_text(settings.caption),
      m_label(new ClickableLabel(parent))
{
    Shows(m_label);
    m_label->setObjectName(QString::fromStdString(settings.name));
    m_label->setTextFormat(Qt::PlainText);
    // The caption is set directly and not through ShowText, so a status line's first text is not
    // announced.
    m_label->setText(DisplayText(settings.caption));
    Place(*m_label, backend, settings.placement);
    m_label->setFont(QtLook::QtFont(settings.font));
    // Without this a child label leaves its parent's background showing, and the Window colour set
    // next would not be seen.
    m_label->setAutoFillBackground(true);
    SetColour(*m_label, QPalette::Window, settings.backColour);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QtLook::LabelTextColour(settings.foreColour, settings.backColour, palette));
    m_label->setPalette(palette);
    if (settings.singleBorder) {
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setLineWidth(1);
    }
    m_label->setAlignment((settings.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    // An auto-size label's text lies right inside its border, where FitToText measured it.
    if (m_autoSize)
        m_label->setIndent(0);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setVisible(settings.visible);
    m_label->statusLine = settings.statusLine;
    UpdateAccessibleName();
}

// Only a label that runs a command reports clicks, and only it can be pressed.
void QtLabel::SetClickHandler(std::function<void()> handler)
{
    m_click = std::move(handler);
    m_label->clicked = nullptr;
    if (m_click)
        m_label->clicked = [this] { m_backend.Dispatch(m_click); };
}

void QtLabel::SetText(const std::string& text)
{
    ShowText(text, std::numeric_limits<std::size_t>::max());
}

void QtLabel::SetReportText(const std::string& text, std::size_t wrappedLines)
{
    ShowText(text, wrappedLines);
}

// The order matters: FitToText and UpdateAccessibleName read m_text, and AnnounceWhenShown reads
// the accessible name.
void QtLabel::ShowText(const std::string& text, std::size_t wrappedLines)
{
    m_text = text;
    if (m_autoSize)
        FitToText(wrappedLines);
    else
        m_label->setText(DisplayText(text));
    UpdateAccessibleName();
    // One flag stands for the latest text only: if "A" and then "B" are set while the label is
    // hidden, only "B" is announced when it is shown. An empty text drops an announcement still
    // waiting.
    m_unannounced = m_label->statusLine && !text.empty();
    AnnounceWhenShown();
}

void QtLabel::SetVisible(bool visible)
{
    QtWidgetControl::SetVisible(visible);
    AnnounceWhenShown();
}

// The text as it was given, without the wrap's breaks; a "&" that marks an access key (once the
// label has a buddy) is no part of it, one in a status text is.
void QtLabel::UpdateAccessibleName()
{
    const QString text = DisplayText(m_text);
    m_label->setAccessibleName(m_label->buddy() != nullptr ? AccessibleCaption(text) : text);
}

void QtLabel::AnnounceWhenShown()
{
    // isVisible also asks that the window be shown, unlike Visible(), which looks at the label
    // alone.
    if (!m_unannounced || !m_label->isVisible())
        return;
    m_unannounced = false;
    AnnounceStatus(*m_label, m_label->accessibleName());
}

void QtLabel::SetAccessKeyTarget(QWidget* target)
{
    m_label->accessKeyTarget = target;
    // A buddy of its own, unless it names a control: QLabel then underlines the key and takes
    // the shortcut, which the label turns into the move of the focus, and no control is "labelled
    // by" it, so a screen reader does not read "Exit" as part of the next button's name.
    if (m_label->buddy() == nullptr)
        m_label->setBuddy(m_label);
    UpdateAccessibleName();
}

void QtLabel::Names(QWidget* control)
{
    m_label->namedControl = control;
    // Qt's own relation: the control is labelled by this label.
    m_label->setBuddy(control);
    UpdateAccessibleName();
    // Copied after the update above, so that the control's name is already free of the access
    // key's "&".
    control->setAccessibleName(m_label->accessibleName());
}

// Measures the text in the label's font, finds the room to the right and below, and lets
// FitLabelText choose the text and size that go there.
void QtLabel::FitToText(std::size_t wrappedLines)
{
    const QFontMetrics metrics(m_label->font());
    const Qt::Alignment alignment = m_label->alignment();
    const auto measure = [&metrics, alignment](const std::string& text) {
        // The measure QLabel draws its plain text with, lines broken at line breaks only.
        const QSize size = metrics.boundingRect(QRect(0, 0, 4000, 4000), static_cast<int>(alignment), DisplayText(text)).size();
        return PixelSize{size.width(), size.height()};
    };
    const QWidget& parent = *m_label->parentWidget();
    const int maxWidth = AutoSizeMaxWidth(m_backend.Units(), m_label->x(), parent.width());
    std::vector<PixelRect> shown;
    for (const QWidget* sibling : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden, not !isVisible, so that siblings count as obstacles even before their window
        // is shown. Child windows, such as dialogs, take no room in the form.
        if (sibling != m_label && !sibling->isHidden() && !sibling->isWindow())
            shown.push_back({sibling->x(), sibling->y(), sibling->width(), sibling->height()});
    }
    // The height is given as 0 because it is what is sought; only the label's corner and greatest
    // width matter here.
    const int maxHeight =
        AutoSizeMaxHeight(m_backend.Units(), {m_label->x(), m_label->y(), maxWidth, 0}, shown, parent.height());
    const FittedText fitted =
        FitLabelText(m_text, LabelRoom{maxWidth, maxHeight, m_label->frameWidth()}, wrappedLines, measure);
    m_label->setText(DisplayText(fitted.shown));
    // The tooltip gives the full text when the label can't; an empty string removes one left from
    // an earlier text.
    m_label->setToolTip(fitted.shortened ? DisplayText(m_text) : QString());
    m_label->resize(fitted.size.width, fitted.size.height);  // the top-left corner stays where it is
}

bool QtLabel::HasAccessKey() const
{
    // Comparing i + 1 with the size keeps an empty text from underflowing and leaves out a lone
    // "&" at the end. "&Exit" gives true at i = 0; in "A && B" the pair at 2 and 3 is skipped
    // whole, giving false.
    for (std::size_t i = 0; i + 1 < m_text.size(); ++i) {
        if (m_text[i] == '&') {
            if (m_text[i + 1] != '&')
                return true;
            ++i;  // "&&" is a plain ampersand
        }
    }
    return false;
}

// Either m_lines or m_line is made here, and the other methods tell the kind of box by whether
// m_lines is null.
QtTextBox::QtTextBox(QtBackend& backend, QWidget* parent, const TextBoxSettings& settings)
    : QtWidgetControl(backend, settings.name)
{
    QWidget* widget = nullptr;
    if (settings.multiLine) {
        m_lines = new QPlainTextEdit(parent);
        m_lines->setReadOnly(settings.locked);
        // Must follow setReadOnly, which sets interaction flags of its own. The keyboard flag lets
        // a locked text be selected with the keys as well as the mouse.
        m_lines->setTextInteractionFlags(settings.locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                         : Qt::TextEditorInteraction);
        if (settings.scrollBars) {
            m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
            m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        widget = m_lines;
    } else {
        m_line = new TabKeepsSelectionLineEdit(parent);
        m_line->setReadOnly(settings.locked);
        widget = m_line;
    }
    Shows(widget);
    widget->setObjectName(QString::fromStdString(settings.name));
    Place(*widget, backend, settings.placement);
    if (settings.foreColour) {
        QPalette palette = widget->palette();
        // Base is the colour a text box is filled with, so the text colour is chosen against it
        // and not against Window.
        const QColor back = palette.color(QPalette::Active, QPalette::Base);
        palette.setColor(QPalette::Text, QtLook::ReadableTextColour(QtLook::ColourOf(*settings.foreColour, palette), back));
        widget->setPalette(palette);
    }
}

QWidget* QtTextBox::Widget() const
{
    // The casts are needed because the two pointer types have no common type for the conditional.
    return m_lines != nullptr ? static_cast<QWidget*>(m_lines) : static_cast<QWidget*>(m_line);
}

std::string QtTextBox::Text() const
{
    return QtLook::TextFromDisplay(m_lines != nullptr ? m_lines->toPlainText() : m_line->text());
}

void QtTextBox::SetText(const std::string& text)
{
    if (m_lines != nullptr)
        m_lines->setPlainText(DisplayText(text));
    else
        m_line->setText(DisplayText(text));  // the caret at the end: a long path shows its file's name
}

QtPictureBox::QtPictureBox(QtBackend& backend, QWidget* parent, const PictureBoxSettings& settings)
    : QtWidgetControl(backend, settings.name), m_picture(settings.picture), m_label(new QLabel(parent))
{
    Shows(m_label);
    m_label->setObjectName(QString::fromStdString(settings.name));
    Place(*m_label, backend, settings.placement);
    // Stretched: the control keeps its placed size whatever the picture's own size.
    m_label->setScaledContents(true);
    m_label->setPixmap(backend.Picture(settings.picture));
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setVisible(settings.visible);
}

template <class Interface>
Twips QtWidgetControl<Interface>::Width() const
{
    // The widget's present size, so an auto-size label reports its fitted width and not the one it
    // was placed with.
    return m_backend.Units().TwipsX(m_shown->width());
}

template <class Interface>
Twips QtWidgetControl<Interface>::Height() const
{
    return m_backend.Units().TwipsY(m_shown->height());
}

template <class Interface>
bool QtWidgetControl<Interface>::Visible() const
{
    // True for a control in a window not yet shown, as long as the control itself is not hidden.
    return !m_shown->isHidden();
}

template <class Interface>
void QtWidgetControl<Interface>::SetVisible(bool visible)
{
    m_shown->setVisible(visible);
}

// The template's members above are defined here and not in the header, so other files can link to
// them only through these instantiations. An interface added later needs a line of its own.
template class QtWidgetControl<Button>;
template class QtWidgetControl<Label>;
template class QtWidgetControl<TextBox>;
template class QtWidgetControl<PictureBox>;

}  // namespace QtUi
