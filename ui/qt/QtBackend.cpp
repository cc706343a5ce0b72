#include "QtBackend.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "KestrovaneResources.h"
#include "QtWindow.h"

namespace QtBackend {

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

QtToolkit::QtToolkit()
    : m_units(QtBackendLook::UnitsOfPrimaryScreen()), m_taskReceiver(std::make_unique<QObject>())
{
}

// Windows unloaded during the last event may still wait to be destroyed.
QtToolkit::~QtToolkit()
{
    RunPendingTasks();
}

std::unique_ptr<Toolkit::Window> QtToolkit::CreateWindow(const Toolkit::WindowSettings& settings)
{
    return std::make_unique<QtWindow>(*this, settings);
}

// Not simply the active window: once a dialog has closed, no window may be active for a while,
// and a box without a parent opens in the middle of the screen.
QWidget* QtToolkit::OpenWindow()
{
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<FormWidget*>(widget) == nullptr || !widget->isVisible())
            continue;
        if (widget == QApplication::activeWindow())
            return widget;
        if (shown == nullptr)
            shown = widget;
    }
    return shown;
}

MsgBoxAnswer QtToolkit::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    const QtBackendLook::MessageBoxLook look = QtBackendLook::LookOf(style);
    QMessageBox box(OpenWindow());
    box.setWindowTitle(QtBackendLook::DisplayText(title.empty() ? ApplicationTitle : title));
    box.setTextFormat(Qt::PlainText);
    box.setText(QtBackendLook::DisplayText(prompt));
    box.setIcon(look.icon);
    box.setStandardButtons(look.buttons);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(look.escapeButton);
    return QtBackendLook::AnswerOf(box.exec());
}

std::optional<std::string> QtToolkit::ChooseFileToOpen(const Toolkit::OpenFileRequest& request)
{
    QStringList filters;
    for (const Toolkit::FileFilterEntry& entry : request.filter) {
        QStringList patterns;
        for (const std::string& pattern : entry.hostPatterns)
            patterns << QString::fromLocal8Bit(pattern.c_str());
        filters << QString::fromLocal8Bit(entry.description.c_str()) + " (" + patterns.join(' ') + ")";
    }
    // The user sees each entry's description alone, as the filter names it.
    const QString chosen = QFileDialog::getOpenFileName(OpenWindow(), QString(),
                                                        QString::fromLocal8Bit(request.hostInitialFolder.c_str()),
                                                        filters.join(";;"), nullptr, QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

void QtToolkit::End()
{
    m_ended = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

void QtToolkit::AfterEvent(std::function<void()> task)
{
    m_pendingTasks.push_back(std::move(task));
    QMetaObject::invokeMethod(m_taskReceiver.get(), [this] { RunPendingTasks(); }, Qt::QueuedConnection);
}

void QtToolkit::RunPendingTasks()
{
    while (!m_pendingTasks.empty()) {
        std::function<void()> task = std::move(m_pendingTasks.front());
        m_pendingTasks.erase(m_pendingTasks.begin());
        task();
    }
}

void QtToolkit::Dispatch(const std::function<void()>& handler)
{
    if (!m_ended && handler)
        handler();
}

const QPixmap& QtToolkit::Picture(Toolkit::PictureId picture)
{
    auto found = m_pictures.find(picture);
    if (found == m_pictures.end())
        found = m_pictures.emplace(picture, QPixmap(PicturePath(picture))).first;
    return found->second;
}

}  // namespace QtBackend
