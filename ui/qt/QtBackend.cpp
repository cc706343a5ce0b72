#include "QtBackend.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "KestrovaneResources.h"
#include "QtWindow.h"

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

QtBackend::QtBackend()
    : m_units(QtLook::UnitsOfPrimaryScreen()), m_taskReceiver(std::make_unique<QObject>())
{
}

// Windows unloaded during the last event may still wait to be destroyed.
QtBackend::~QtBackend()
{
    RunPendingTasks();
}

std::unique_ptr<Toolkit::Window> QtBackend::CreateWindow(const Toolkit::WindowSettings& settings)
{
    return std::make_unique<QtWindow>(*this, settings);
}

// Not simply the active window: once a dialog has closed, no window may be active for a while,
// and a box without a parent opens in the middle of the screen.
QWidget* QtBackend::OpenWindow()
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

MsgBoxAnswer QtBackend::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    const QtLook::MessageBoxLook look = QtLook::LookOf(style);
    QMessageBox box(OpenWindow());
    box.setWindowTitle(QtLook::DisplayText(title.empty() ? ApplicationTitle : title));
    box.setTextFormat(Qt::PlainText);
    box.setText(QtLook::DisplayText(prompt));
    box.setIcon(look.icon);
    box.setStandardButtons(look.buttons);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(look.escapeButton);
    return QtLook::AnswerOf(box.exec());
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
    // The user sees each entry's description alone, as the filter names it.
    const QString chosen = QFileDialog::getOpenFileName(OpenWindow(), QString(),
                                                        QString::fromLocal8Bit(request.hostInitialFolder.c_str()),
                                                        filters.join(";;"), nullptr, QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toLocal8Bit().toStdString();
}

void QtBackend::End()
{
    m_ended = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

void QtBackend::AfterEvent(std::function<void()> task)
{
    m_pendingTasks.push_back(std::move(task));
    QMetaObject::invokeMethod(m_taskReceiver.get(), [this] { RunPendingTasks(); }, Qt::QueuedConnection);
}

void QtBackend::RunPendingTasks()
{
    while (!m_pendingTasks.empty()) {
        std::function<void()> task = std::move(m_pendingTasks.front());
        m_pendingTasks.erase(m_pendingTasks.begin());
        task();
    }
}

void QtBackend::Dispatch(const std::function<void()>& handler)
{
    if (!m_ended && handler)
        handler();
}

const QPixmap& QtBackend::Picture(Toolkit::PictureId picture)
{
    auto found = m_pictures.find(picture);
    if (found == m_pictures.end())
        found = m_pictures.emplace(picture, QPixmap(PicturePath(picture))).first;
    return found->second;
}

}  // namespace QtUi
