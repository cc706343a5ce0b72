#include "QtControls.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "QtBackend.h"
#include "QtLook.h"

namespace QtBackend {

using namespace Toolkit;
using QtBackendLook::DisplayText;

namespace {

void Place(QWidget& widget, const QtToolkit& toolkit, const Placement& placement)
{
    const QtBackendLook::ScreenUnits& units = toolkit.Units();
    widget.setGeometry(units.PixelsX(placement.left), units.PixelsY(placement.top), units.PixelsX(placement.width),
                       units.PixelsY(placement.height));
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const Colour& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, QtBackendLook::ColourOf(colour, palette));
    widget.setPalette(palette);
}

}  // namespace

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click && clicked)
        clicked();
}

QtButton::QtButton(QtToolkit& toolkit, QWidget* parent, const ButtonSettings& settings)
    : m_toolkit(toolkit), m_name(settings.name), m_button(new QPushButton(parent))
{
    m_button->setObjectName(QString::fromStdString(settings.name));
    m_button->setText(DisplayText(settings.caption));
    Place(*m_button, toolkit, settings.placement);
    if (settings.font)
        m_button->setFont(QtBackendLook::QtFont(*settings.font));
    // Neither Enter nor Esc presses a button of its own accord.
    m_button->setAutoDefault(false);
    m_button->setDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, [this] { m_toolkit.Dispatch(m_click); });
}

Twips QtButton::Width() const
{
    return m_toolkit.Units().TwipsX(m_button->width());
}

Twips QtButton::Height() const
{
    return m_toolkit.Units().TwipsY(m_button->height());
}

bool QtButton::Visible() const
{
    return !m_button->isHidden();
}

void QtButton::SetVisible(bool visible)
{
    m_button->setVisible(visible);
}

QtLabel::QtLabel(QtToolkit& toolkit, QWidget* parent, const LabelSettings& settings)
    : m_toolkit(toolkit),
      m_name(settings.name),
      m_autoSize(settings.autoSize),
      m_text(settings.caption),
      m_label(new ClickableLabel(parent))
{
    m_label->setObjectName(QString::fromStdString(settings.name));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(DisplayText(settings.caption));
    Place(*m_label, toolkit, settings.placement);
    m_label->setFont(QtBackendLook::QtFont(settings.font));
    m_label->setAutoFillBackground(true);
    SetColour(*m_label, QPalette::Window, settings.backColour);
    SetColour(*m_label, QPalette::WindowText, settings.foreColour);
    if (settings.singleBorder) {
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setLineWidth(1);
    }
    m_label->setAlignment((settings.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setVisible(settings.visible);
    m_label->clicked = [this] { m_toolkit.Dispatch(m_click); };
}

Twips QtLabel::Width() const
{
    return m_toolkit.Units().TwipsX(m_label->width());
}

Twips QtLabel::Height() const
{
    return m_toolkit.Units().TwipsY(m_label->height());
}

bool QtLabel::Visible() const
{
    return !m_label->isHidden();
}

void QtLabel::SetVisible(bool visible)
{
    m_label->setVisible(visible);
}

void QtLabel::SetText(const std::string& text)
{
    m_text = text;
    m_label->setText(DisplayText(text));
    if (m_autoSize)
        m_label->resize(m_label->sizeHint());  // the top-left corner stays where it is
}

bool QtLabel::HasAccessKey() const
{
    for (std::size_t i = 0; i + 1 < m_text.size(); ++i) {
        if (m_text[i] == '&') {
            if (m_text[i + 1] != '&')
                return true;
            ++i;  // "&&" is a plain ampersand
        }
    }
    return false;
}

QtTextBox::QtTextBox(QtToolkit& toolkit, QWidget* parent, const TextBoxSettings& settings)
    : m_toolkit(toolkit), m_name(settings.name)
{
    QWidget* widget = nullptr;
    if (settings.multiLine) {
        m_lines = new QPlainTextEdit(parent);
        m_lines->setReadOnly(settings.locked);
        m_lines->setTextInteractionFlags(settings.locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                         : Qt::TextEditorInteraction);
        if (settings.scrollBars) {
            m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
            m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        widget = m_lines;
    } else {
        m_line = new QLineEdit(parent);
        m_line->setReadOnly(settings.locked);
        widget = m_line;
    }
    widget->setObjectName(QString::fromStdString(settings.name));
    Place(*widget, toolkit, settings.placement);
    if (settings.foreColour)
        SetColour(*widget, QPalette::Text, *settings.foreColour);
}

QWidget* QtTextBox::Widget() const
{
    return m_lines != nullptr ? static_cast<QWidget*>(m_lines) : static_cast<QWidget*>(m_line);
}

Twips QtTextBox::Width() const
{
    return m_toolkit.Units().TwipsX(Widget()->width());
}

Twips QtTextBox::Height() const
{
    return m_toolkit.Units().TwipsY(Widget()->height());
}

bool QtTextBox::Visible() const
{
    return !Widget()->isHidden();
}

void QtTextBox::SetVisible(bool visible)
{
    Widget()->setVisible(visible);
}

std::string QtTextBox::Text() const
{
    return QtBackendLook::TextFromDisplay(m_lines != nullptr ? m_lines->toPlainText() : m_line->text());
}

void QtTextBox::SetText(const std::string& text)
{
    if (m_lines != nullptr)
        m_lines->setPlainText(DisplayText(text));
    else
        m_line->setText(DisplayText(text));
}

QtPictureBox::QtPictureBox(QtToolkit& toolkit, QWidget* parent, const PictureBoxSettings& settings)
    : m_toolkit(toolkit), m_name(settings.name), m_picture(settings.picture), m_label(new QLabel(parent))
{
    m_label->setObjectName(QString::fromStdString(settings.name));
    Place(*m_label, toolkit, settings.placement);
    // Stretched: the control keeps its placed size whatever the picture's own size.
    m_label->setScaledContents(true);
    m_label->setPixmap(toolkit.Picture(settings.picture));
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setVisible(settings.visible);
}

Twips QtPictureBox::Width() const
{
    return m_toolkit.Units().TwipsX(m_label->width());
}

Twips QtPictureBox::Height() const
{
    return m_toolkit.Units().TwipsY(m_label->height());
}

bool QtPictureBox::Visible() const
{
    return !m_label->isHidden();
}

void QtPictureBox::SetVisible(bool visible)
{
    m_label->setVisible(visible);
}

}  // namespace QtBackend
