#include "QtBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QWidget>

#include "KestrovaneResources.h"
#include "LabelFit.h"
#include "QtAccessibility.h"
#include "QtProgressWindow.h"
#include "QtWindow.h"
#include "QtWindowPlace.h"

namespace QtUi {

QString PicturePath(Toolkit::PictureId picture)
{
    switch (picture) {
    case Toolkit::PictureId::WindowIcon:
        return KestrovaneResources::WindowIconPath;
    case Toolkit::PictureId::Tile:
        return KestrovaneResources::TilePath;
    }
    return {};
}

namespace {

// A message box that opens centred over the window it belongs to.
class CentredMessageBox final : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget* owner) : QMessageBox(owner) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // takes its final size
        CentreOverOwner(*this);
    }
};

// Centres the widget-based file dialog over its owner as it is shown (a desktop's own dialog is
// placed by the desktop).
class CentredOnShow final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            CentreOverOwner(*static_cast<QWidget*>(watched));
        return false;
    }
};

// A box's prompt with every line wider than 80 average characters broken between words, and a
// word wider than that (a long file name) between letters: Qt would show such a word on one
// line as wide as the screen and cut off its end (".doc"). The design's texts stay as they are.
QString WrappedPrompt(const std::string& prompt, const QFont& font)
{
    const QFontMetrics metrics(font);
    const auto measure = [&metrics](const std::string& text) {
        const QSize size = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, QtLook::DisplayText(text)).size();
        return Toolkit::PixelSize{size.width(), size.height()};
    };
    return QtLook::DisplayText(Toolkit::FitLabelText(prompt, 80 * metrics.averageCharWidth(), 0, measure).shown);
}

}  // namespace

QtBackend::QtBackend()
    : m_units(QtLook::UnitsOfPrimaryScreen()),
      m_taskReceiver(std::make_unique<QObject>()),
      m_centring(std::make_unique<CentredOnShow>())
{
    InstallAccessibleFactory();
}

// Windows unloaded during the last event may still wait to be destroyed.
QtBackend::~QtBackend()
{
    m_events.RunPendingTasks();
}

std::unique_ptr<Toolkit::Window> QtBackend::CreateWindow(const Toolkit::WindowSettings& settings)
{
    auto window = std::make_unique<QtWindow>(*this, settings, m_firstWindow.data());
    if (m_firstWindow.isNull())
        m_firstWindow = window->Widget();
    return window;
}

// A box without a parent would open in the middle of the screen.
QWidget* QtBackend::ModalOwner()
{
    std::vector<QWidget*> windows;
    std::vector<Toolkit::OwnerCandidate> candidates;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<FormWidget*>(widget) == nullptr)
            continue;
        windows.push_back(widget);
        candidates.push_back({widget->isVisible(), widget == QApplication::activeWindow()});
    }
    const std::size_t owner = Toolkit::ChooseModalOwner(candidates);
    return owner == Toolkit::NoOwner ? nullptr : windows[owner];
}

MsgBoxAnswer QtBackend::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    const QtLook::MessageBoxLook look = QtLook::LookOf(style);
    CentredMessageBox box(ModalOwner());
    box.setWindowTitle(QtLook::DisplayText(title.empty() ? ApplicationTitle : title));
    box.setTextFormat(Qt::PlainText);
    box.setText(WrappedPrompt(prompt, box.font()));
    box.setIcon(look.icon);
    box.setStandardButtons(look.buttons);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(look.escapeButton);
    const int answer = box.exec();
    box.hide();
    ReturnActivationTo(box.parentWidget());
    return QtLook::AnswerOf(answer);
}

std::optional<std::string> QtBackend::ChooseFileToOpen(const Toolkit::OpenFileRequest& request)
{
    QStringList filters;
    for (const Toolkit::FileFilterEntry& entry : request.filter) {
        QStringList patterns;
        for (const std::string& pattern : entry.hostPatterns)
            patterns << QString::fromLocal8Bit(pattern.c_str());
        filters << QString::fromLocal8Bit(entry.description.c_str()) + " (" + patterns.join(' ') + ")";
    }
    // The dialog keeps the file chosen last: it reopens in that file's folder with its name
    // filled in, as the Windows dialog does with the name it is handed back.
    const std::string& start = m_lastChosenFile.empty() ? request.hostInitialFolder : m_lastChosenFile;
    // The user sees each entry's description alone, as the filter names it.
    // One dialog for each use; once closed it is hidden, and destroyed a little later.
    auto made = std::make_unique<QFileDialog>(ModalOwner(), QString(), QString::fromLocal8Bit(start.c_str()),
                                              filters.join(";;"));
    QFileDialog& dialog = *made;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.installEventFilter(m_centring.get());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList selected = dialog.selectedFiles();
    QWidget* owner = dialog.parentWidget();
    // Its combo boxes follow its folders' model, and as that model goes with the dialog each
    // would tell a screen reader of dozens of changes, enough for it to drop an outcome unspoken:
    // they are given an empty model of their own first.
    for (QComboBox* combo : dialog.findChildren<QComboBox*>())
        combo->setModel(new QStandardItemModel(combo));
    // The completer of its name box may still be up as a popup, which would take the main
    // window's next click to close itself.
    for (int closed = 0; closed < 8 && QApplication::activePopupWidget() != nullptr; ++closed)
        QApplication::activePopupWidget()->close();
    DismissLater(std::move(made));
    ReturnActivationTo(owner);
    if (!accepted || selected.isEmpty())
        return std::nullopt;
    const QString chosen = selected.constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    m_lastChosenFile = chosen.toLocal8Bit().toStdString();
    return m_lastChosenFile;
}

void QtBackend::End()
{
    m_events.MarkEnded();
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

std::unique_ptr<Toolkit::ProgressWindow> QtBackend::CreateProgressWindow()
{
    return std::make_unique<QtProgressWindow>(*this);
}

bool QtBackend::Dispatch(const std::function<void()>& handler)
{
    return m_events.Dispatch(Toolkit::EventPolicy::EventKind::Input, handler);
}

bool QtBackend::DispatchPaint(const std::function<void()>& handler)
{
    return m_events.Dispatch(Toolkit::EventPolicy::EventKind::Paint, handler);
}

void QtBackend::WakeForTasks()
{
    QMetaObject::invokeMethod(m_taskReceiver.get(), [this] { m_events.RunPendingTasks(); }, Qt::QueuedConnection);
}

void QtBackend::ShowFailure(const std::string& what)
{
    CentredMessageBox box(ModalOwner());
    box.setWindowTitle(QtLook::DisplayText(ApplicationTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(WrappedPrompt(what, box.font()));
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    box.hide();
    ReturnActivationTo(box.parentWidget());
}

void QtBackend::DeliverWaitingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtBackend::DeliverEventsFor(std::chrono::milliseconds most)
{
    QEventLoop loop;
    QTimer::singleShot(most, &loop, &QEventLoop::quit);
    loop.exec();
}

const QPixmap& QtBackend::Picture(Toolkit::PictureId picture)
{
    auto found = m_pictures.find(picture);
    if (found == m_pictures.end())
        found = m_pictures.emplace(picture, QPixmap(PicturePath(picture))).first;
    return found->second;
}

}  // namespace QtUi
