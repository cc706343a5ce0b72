#pragma once
// The Qt backend's progress window: a QDialog, application-modal and a child of the program's
// window that is shown (so it opens centred over it), with two QLabels, a QProgressBar and a
// Cancel QPushButton. Cancel has the focus and is the default button: Enter presses it, and so
// does Esc (the dialog's reject) and the dialog's close button; none of these closes the dialog,
// which stays until the work has stopped. Object names: progressPieces, progressBytes,
// progressBar, progressCancel. What a screen reader learns of the bar is in QtAccessibility.h.

#include <QDialog>
#include <chrono>
#include <memory>
#include <optional>

#include "ProgressWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace QtUi {

class QtBackend;

class ProgressDialog final : public QDialog {
public:
    explicit ProgressDialog(QWidget* owner);

    QLabel* pieces;
    QLabel* bytes;
    QProgressBar* bar;
    QPushButton* cancel;
    bool cancelPressed = false;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

class QtProgressWindow final : public Toolkit::ProgressWindow {
public:
    explicit QtProgressWindow(QtBackend& backend) : m_backend(backend) {}
    ~QtProgressWindow() override;
    QtProgressWindow(const QtProgressWindow&) = delete;
    QtProgressWindow& operator=(const QtProgressWindow&) = delete;

    void Open(const std::string& title, const Toolkit::ProgressReport& report) override;
    void Show(const Toolkit::ProgressReport& report) override;
    bool CancelPressed() const override { return m_dialog && m_dialog->cancelPressed; }
    void Close() override;

private:
    static constexpr std::chrono::seconds AccessibleNamesEvery{1};

    QtBackend& m_backend;
    std::unique_ptr<ProgressDialog> m_dialog;
    QWidget* m_owner = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_namesTold;  // when the lines' names last changed
};

}  // namespace QtUi
