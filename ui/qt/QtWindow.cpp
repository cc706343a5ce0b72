/*
 * Builds a top-level widget from neutral window settings and turns its Qt events into calls of the
 * window's handlers. The Add methods put each control in one list whose order gives the tab order,
 * and the first Show reads that list to set up focus, access keys and the names of text boxes, so
 * the controls have to be added before it. FormWidget passes painting and closing on to QtWindow.
 * A paint event lends the drawing methods a painter for just as long as the paint handler runs;
 * they convert their points to pixels and draw through it.
 */
#include "QtWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cassert>

#include "QtBackend.h"
#include "QtControls.h"
#include "QtWindowPlace.h"

namespace QtUi {

using namespace Toolkit;

void FormWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    m_window.PaintEvent();
}

void FormWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // Put off until the event loop runs again, so the state isn't changed from within the
        // handler of its own change. The state is tested again then, as the window may have been
        // hidden or restored meanwhile; with the widget as context, the call is dropped if the
        // widget is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isMinimized())
                setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        });
    }
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // Accepting lets Qt hide the widget; ignoring leaves it on screen.
    if (m_window.CloseRequested())
        event->accept();
    else
        event->ignore();
}

QtWindow::QtWindow(QtBackend& backend, const WindowSettings& settings, QWidget* owner)
    : m_backend(backend), m_widget(std::make_unique<FormWidget>(*this))
{
    QWidget& widget = *m_widget;
    widget.setObjectName(QString::fromStdString(settings.name));
    widget.setWindowTitle(QString::fromStdString(settings.caption));
    // CustomizeWindowHint turns off the default title bar hints, so the window gets just those
    // named here, and the close button and system menu only with a control box.
    Qt::WindowFlags flags = (owner != nullptr ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (settings.controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget.setWindowFlags(flags);

    const QtLook::ScreenUnits& units = backend.Units();
    const Placement& client = settings.clientArea;
    const QSize size(units.PixelsX(client.width), units.PixelsY(client.height));
    // setGeometry places the client area, without the frame, which is what the settings describe.
    widget.setGeometry(QRect(QPoint(units.PixelsX(client.left), units.PixelsY(client.top)), size));
    widget.setFixedSize(size);

    if (settings.backColour) {
        QPalette palette = widget.palette();
        // A system colour is looked up in the palette the widget has so far; the other roles of
        // the copy stay as they are.
        palette.setColor(QPalette::Window, QtLook::ColourOf(*settings.backColour, palette));
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
    }
    if (settings.icon)
        widget.setWindowIcon(QIcon(PicturePath(*settings.icon)));
    // Comes after the flags and before the transient parent: on X11 it asks for winId(), which
    // creates the native window, and so the window handle tested below exists.
    ApplyMotifHints(widget, MotifHintsOf(settings));
    // Transient for the owner without being its child widget: each form's object owns its own.
    if (owner != nullptr && widget.windowHandle() != nullptr && owner->windowHandle() != nullptr)
        widget.windowHandle()->setTransientParent(owner->windowHandle());
}

QtWindow::~QtWindow()
{
    // The controls point into the widget's children: let them go first.
    m_controls.clear();
}

// Controls are kept in the order they are added, which is their tab order.
// The tile control shows no widget: it takes no part in focus or access keys.
template <typename QtControl, typename Settings>
QtControl& QtWindow::Add(const Settings& settings)
{
    auto control = std::make_unique<QtControl>(m_backend, m_widget.get(), settings);
    // Taken before the pointer is moved into the list. The control itself stays at its address
    // when the list grows, so the reference given to the caller remains valid.
    QtControl& added = *control;
    QWidget* widget = nullptr;
    // Decided at compile time: a control type without a Widget() method is listed with a null
    // widget, which the loops over the list skip.
    if constexpr (requires { added.Widget(); })
        widget = added.Widget();
    m_controls.emplace_back(std::move(control), widget);
    return added;
}

Button& QtWindow::AddButton(const ButtonSettings& settings)
{
    return Add<QtButton>(settings);
}

Label& QtWindow::AddLabel(const LabelSettings& settings)
{
    QtLabel& label = Add<QtLabel>(settings);
    // Only controls already in the list are found, so the one a label names has to be added before
    // the label.
    if (!settings.namesControl.empty()) {
        for (const auto& [control, widget] : m_controls) {
            if (widget != nullptr && control->Name() == settings.namesControl)
                label.Names(widget);
        }
    }
    return label;
}

TextBox& QtWindow::AddTextBox(const TextBoxSettings& settings)
{
    return Add<QtTextBox>(settings);
}

PictureBox& QtWindow::AddPictureBox(const PictureBoxSettings& settings)
{
    return Add<QtPictureBox>(settings);
}

void QtWindow::ConnectAccessKeys()
{
    QWidget* previous = nullptr;
    for (const auto& [control, widget] : m_controls) {
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // Linking each focusable widget to the one before it chains them all in list order.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        auto* label = dynamic_cast<QtLabel*>(m_controls[i].first.get());
        if (label == nullptr || !label->HasAccessKey())
            continue;
        // Searches onwards from the label and wraps round, never reaching the label itself: with
        // four controls and the label at index 3, it tries 0, 1 and 2. If none takes the focus, no
        // target is set.
        for (std::size_t step = 1; step < m_controls.size(); ++step) {
            QWidget* next = m_controls[(i + step) % m_controls.size()].second;
            if (next != nullptr && next->focusPolicy() != Qt::NoFocus) {
                label->SetAccessKeyTarget(next);
                break;
            }
        }
    }
}

// A text box that no label names (the instructions window's) is named by its window's caption,
// so that a screen reader says what the text is.
void QtWindow::NameUnlabelledTextBoxes()
{
    for (const auto& [control, widget] : m_controls) {
        if (widget != nullptr && dynamic_cast<QtTextBox*>(control.get()) != nullptr && widget->accessibleName().isEmpty())
            widget->setAccessibleName(m_widget->windowTitle());
    }
}

void QtWindow::Show()
{
    // Done once, so showing the window again after a Hide or Unload doesn't move the focus back to
    // the first control.
    if (!m_shownBefore) {
        ConnectAccessKeys();
        NameUnlabelledTextBoxes();
        const auto first = std::find_if(m_controls.begin(), m_controls.end(), [](const auto& entry) {
            return entry.second != nullptr && entry.second->focusPolicy() != Qt::NoFocus;
        });
        if (first != m_controls.end())
            first->second->setFocus();
        m_shownBefore = true;
    }
    m_widget->show();
    m_widget->raise();
    m_widget->activateWindow();
}

void QtWindow::Hide()
{
    m_widget->hide();
}

void QtWindow::Unload()
{
    // The widget and its controls survive, so Show can bring the window back.
    m_widget->hide();
}

bool QtWindow::Visible() const
{
    return m_widget->isVisible();
}

Twips QtWindow::OuterWidth() const
{
    // Includes the window manager's frame, unlike the sizes from Client().
    return m_backend.Units().TwipsX(m_widget->frameGeometry().width());
}

Twips QtWindow::OuterHeight() const
{
    return m_backend.Units().TwipsY(m_widget->frameGeometry().height());
}

Twips QtWindow::ScreenWidth() const
{
    const QScreen* screen = m_widget->screen();
    return screen == nullptr ? 0 : m_backend.Units().TwipsX(screen->geometry().width());
}

ClientMetrics QtWindow::Client() const
{
    const QtLook::ScreenUnits& units = m_backend.Units();
    return ClientMetrics{m_widget->width(), m_widget->height(), units.twipsPerPixelX, units.twipsPerPixelY};
}

void QtWindow::PaintEvent()
{
    // Qt allows painting on a widget only during its paint event, so this must be called from
    // paintEvent. The painter is local, hence the pointer to it is cleared before it goes.
    QPainter painter(m_widget.get());
    m_painter = &painter;
    m_backend.DispatchPaint(m_paint);
    m_painter = nullptr;
}

bool QtWindow::CloseRequested()
{
    // While long work runs the request is ignored, as every input is.
    return m_close && m_backend.Dispatch(m_close);
}

QPainter& QtWindow::Painter() const
{
    assert(m_painter != nullptr && "Drawing on a window outside its paint handler");
    return *m_painter;
}

QColor QtWindow::PenColour(const Colour& colour) const
{
    return QtLook::ColourOf(colour, m_widget->palette());
}

void QtWindow::DrawBox(Point corner, Point oppositeCorner, Colour colour)
{
    QPainter& painter = Painter();
    const ClientMetrics client = Client();
    const PixelPoint a = Drawing().scale.ToPixels(corner, client);
    const PixelPoint b = Drawing().scale.ToPixels(oppositeCorner, client);
    // Both corners' pixels are part of the box.
    const QRect box(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    const QColor penColour = PenColour(colour);
    // At least one pixel, as a strip of width 0 would draw nothing.
    const int width = std::max(1, Drawing().drawWidth);
    painter.setCompositionMode(QtLook::CompositionOf(Drawing().drawMode));

    switch (Drawing().drawStyle) {
    case DrawStyle::InsideSolid:
        // The pen lies wholly inside the box: four strips of its width, or the whole box when
        // the box is no wider or higher than two pen widths.
        if (box.width() <= 2 * width || box.height() <= 2 * width) {
            // With a pen of 3, a box 6 pixels wide is filled by its left and right strips alone,
            // so one fill does.
            painter.fillRect(box, penColour);
            return;
        }
        painter.fillRect(QRect(box.left(), box.top(), box.width(), width), penColour);
        // bottom() is the last row inside the box: for rows 0 to 9 and a pen of 2, the strip
        // starts at 9 - 2 + 1 = 8 and covers rows 8 and 9. The right strip is placed the same way.
        painter.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), penColour);
        painter.fillRect(QRect(box.left(), box.top(), width, box.height()), penColour);
        painter.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), penColour);
        return;
    case DrawStyle::Solid: {
        QPen pen(penColour, width);
        // Keeps the corners of a wide pen square; QPen's default join would bevel them.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way,
        // so a box of 9 by 6 pixels is passed as 8 by 5. A wider pen is centred on that line and
        // reaches outside the box.
        painter.drawRect(QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)));
        return;
    }
    }
}

void QtWindow::DrawPicture(PictureId picture, Point topLeft)
{
    QPainter& painter = Painter();
    const PixelPoint at = Drawing().scale.ToPixels(topLeft, Client());
    // Set for each picture, since DrawBox leaves its own mode on the painter they share.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);  // transparent pixels show the background
    const QtLook::ScreenUnits& units = m_backend.Units();
    // The pixmap is scaled to the picture's size in twips, whatever its own size in pixels.
    painter.drawPixmap(QRect(at.x, at.y, units.PixelsX(PictureSide), units.PixelsY(PictureSide)), m_backend.Picture(picture));
}

}  // namespace QtUi
