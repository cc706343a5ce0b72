#include "QtAccessibleControls.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

namespace QtUi {

namespace {

// The progress window's bar: a progress bar named by the window's title, read-only, with its
// percentage as its description. It offers no value to set, and so none of the Increase and
// Decrease actions that Qt gives any object with a value, and tells nothing of each step it
// moves: the window's lines say how far the work is, and a stream of value events would keep a
// screen reader too busy to speak the outcome.
class ProgressBar final : public QAccessibleWidget {
public:
    explicit ProgressBar(QProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text which) const override
    {
        const auto* bar = static_cast<const QProgressBar*>(widget());
        if (which == QAccessible::Name)
            return bar->window()->windowTitle();
        if (which == QAccessible::Description) {
            const int span = std::max(1, bar->maximum() - bar->minimum());
            return QStringLiteral("%1%").arg((bar->value() - bar->minimum()) * 100 / span);
        }
        return QAccessibleWidget::text(which);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    QStringList actionNames() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? nullptr : QAccessibleWidget::interface_cast(type);
    }
};

// A one-line box: Qt's own, but for the runs of text attributes it gives, which are empty; a
// screen reader that splits the line by them (Orca, by language) then leaves its last letter
// out (".do" for ".doc"). Here the whole text is one run.
class OneLineBox final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OneLineBox(QLineEdit* line) : QAccessibleWidget(line, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text which) const override
    {
        return which == QAccessible::Value ? Line()->text() : QAccessibleWidget::text(which);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Line()->isReadOnly();
        state.editable = !Line()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Line()->hasSelectedText()) {
            *start = Line()->selectionStart();
            *end = *start + static_cast<int>(Line()->selectedText().size());
        }
    }
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Line()->deselect(); }
    void setSelection(int, int start, int end) override { Line()->setSelection(start, end - start); }
    int cursorPosition() const override { return Line()->cursorPosition(); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Line()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Line()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return {};
    }

private:
    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
};

}  // namespace

QAccessibleInterface* ProgressBarAccessible(QProgressBar* bar)
{
    return new ProgressBar(bar);
}

QAccessibleInterface* LineAccessible(QLineEdit* line)
{
    return new OneLineBox(line);
}

}  // namespace QtUi
