#include "QtProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "QtBackend.h"
#include "QtLook.h"
#include "QtWindowPlace.h"

namespace QtUi {

ProgressDialog::ProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pieces(new QLabel(this)),
      bytes(new QLabel(this)),
      bar(new QProgressBar(this)),
      cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("progressWindow"));
    pieces->setObjectName(QStringLiteral("progressPieces"));
    bytes->setObjectName(QStringLiteral("progressBytes"));
    bar->setObjectName(QStringLiteral("progressBar"));
    cancel->setObjectName(QStringLiteral("progressCancel"));
    // Plain text keeps a "<" or "&" in a line from being read as markup.
    for (QLabel* line : {pieces, bytes})
        line->setTextFormat(Qt::PlainText);
    bar->setRange(0, Toolkit::ProgressBarMaximum);
    bar->setTextVisible(false);
    cancel->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pieces);
    layout->addWidget(bytes);
    layout->addWidget(bar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // Room for the longest lines ("Disk 32767 of 32767", "46,000.0 of 46,000.0 MiB"), so the
    // window keeps its size as they change.
    pieces->setMinimumWidth(260);
    // Fixes the dialog at the layout's size hint. One label's minimum width is enough, as the rows
    // share one column.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelPressed = true; });
    setWindowModality(Qt::ApplicationModal);
}

// Esc: a Cancel, which the work answers; the dialog stays until then.
void ProgressDialog::reject()
{
    cancelPressed = true;
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    cancelPressed = true;
    // An accepted event would hide the dialog while the work still runs.
    event->ignore();
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    // The base class goes first, as QDialog does its own placing there, which CentreOverOwner then
    // overrides.
    QDialog::showEvent(event);
    CentreOverOwner(*this);
}

QtProgressWindow::~QtProgressWindow()
{
    Close();
}

void QtProgressWindow::Open(const std::string& title, const Toolkit::ProgressReport& report)
{
    m_owner = m_backend.ModalOwner();
    m_dialog = std::make_unique<ProgressDialog>(m_owner);
    m_dialog->setWindowTitle(QtLook::DisplayText(title));
    Show(report);
    m_dialog->show();
    m_dialog->raise();
    MakeActive(*m_dialog);
    m_dialog->cancel->setFocus(Qt::OtherFocusReason);
}

void QtProgressWindow::Show(const Toolkit::ProgressReport& report)
{
    if (!m_dialog)
        return;
    const QString pieces = QtLook::DisplayText(report.piecesLine);
    const QString bytes = QtLook::DisplayText(report.bytesLine);
    m_dialog->pieces->setText(pieces);
    m_dialog->bytes->setText(bytes);
    m_dialog->bar->setValue(report.permille);
    // What a screen reader reads of the lines changes once a second at most: a label's name
    // that changed with every text would keep it too busy to speak the outcome.
    const auto now = std::chrono::steady_clock::now();
    if (m_namesTold && now - m_namesTold.value() < AccessibleNamesEvery)
        return;
    m_namesTold = now;
    m_dialog->pieces->setAccessibleName(pieces);
    m_dialog->bytes->setAccessibleName(bytes);
}

void QtProgressWindow::Close()
{
    if (!m_dialog)
        return;
    DismissLater(std::move(m_dialog));
    ReturnActivationTo(m_owner);
}

}  // namespace QtUi
