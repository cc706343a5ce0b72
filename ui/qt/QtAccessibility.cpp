#include "QtAccessibility.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <QWindow>

#include "QtAccessibleControls.h"
#include "QtControls.h"
#include "QtWindow.h"

namespace QtUi {

namespace {

// A form: a frame (not Qt's "filler" of a plain widget), named by its caption.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}
};

// What a status line tells: a notification whose name is the label's last text, shown each
// time the label is given one. It is no widget, so it lives in Qt's registry of accessible
// objects, under its label.
class StatusNotification final : public QAccessibleInterface {
public:
    explicit StatusNotification(ClickableLabel* label) : m_label(label) {}

    void Tell(const QString& text)
    {
        if (m_shown) {
            m_shown = false;
            QAccessibleEvent hidden(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&hidden);
        }
        m_text = text;
        m_shown = true;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    bool isValid() const override { return !m_label.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_label ? m_label->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_label.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text which) const override { return which == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_label ? QRect(m_label->mapToGlobal(QPoint(0, 0)), m_label->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_shown || !m_label || !m_label->isVisible();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<ClickableLabel> m_label;
    QString m_text;
    bool m_shown = false;
};

StatusNotification* NotificationOf(const ClickableLabel& label);

// A status line's text is told once its window is the active one and the event under way is
// over: after the progress window or a box has gone and the window has the focus back. So the
// notification comes after the window's activation and its button's focus, which a screen
// reader in a hurry (Orca, with a queue of a dialog's hundreds of events) would otherwise let
// push it out unspoken.
class AnnouncementWhenActive final : public QObject {
public:
    AnnouncementWhenActive(ClickableLabel& label, QString text) : QObject(&label), m_label(&label), m_text(std::move(text))
    {
        if (m_label->window()->isActiveWindow())
            TellAfterThisEvent();
        else
            m_label->window()->installEventFilter(this);
    }

    void Replace(QString text) { m_text = std::move(text); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            TellAfterThisEvent();
        return false;
    }

private:
    void TellAfterThisEvent()
    {
        m_label->window()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (StatusNotification* notification = NotificationOf(*m_label))
                    notification->Tell(m_text);
                m_label->waitingAnnouncement = nullptr;
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    ClickableLabel* m_label;
    QString m_text;
};

StatusNotification* NotificationOf(const ClickableLabel& label)
{
    return label.announcement == 0 ? nullptr : static_cast<StatusNotification*>(QAccessible::accessibleInterface(label.announcement));
}

// A label of ours: text (or, as a status line, a status bar) named by its caption; the control
// it names is labelled by it, no other; a press runs its click, after the request has been
// answered, since the command may open a modal box.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(ClickableLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override { return Label()->statusLine ? QAccessible::StatusBar : QAccessible::StaticText; }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
        // Qt's own, less the label's buddy of its own (which takes its access key).
        for (const auto& relation : QAccessibleWidget::relations(match)) {
            if (relation.first == nullptr || relation.first->object() != Label())
                found.append(relation);
        }
        if ((match & QAccessible::Labelled) && Label()->namedControl) {
            if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(Label()->namedControl.data()))
                found.append({named, QAccessible::Labelled});
        }
        return found;
    }

    int childCount() const override { return NotificationOf(*Label()) != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? NotificationOf(*Label()) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child == NotificationOf(*Label()) ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return Label()->clicked ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction())
            return;
        QPointer<ClickableLabel> label = Label();
        QMetaObject::invokeMethod(
            label,
            [label] {
                if (label && label->clicked)
                    label->clicked();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ClickableLabel* Label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* AccessibleOf(const QString&, QObject* object)
{
    if (auto* line = dynamic_cast<TabKeepsSelectionLineEdit*>(object))
        return LineAccessible(line);
    if (auto* bar = dynamic_cast<QProgressBar*>(object))
        return ProgressBarAccessible(bar);
    // Without a meta-object of their own the classes come as "QLabel" and "QWidget": known by type.
    if (auto* label = dynamic_cast<ClickableLabel*>(object))
        return new LabelAccessible(label);
    if (auto* form = dynamic_cast<FormWidget*>(object))
        return new FormAccessible(form);
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleOf);
        return true;
    }();
    (void)installed;
}

QString AccessibleCaption(const QString& caption)
{
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;  // the key's letter, or the second "&" of "&&"
        name += caption[i];
    }
    return name;
}

void AnnounceStatus(ClickableLabel& label, const QString& text)
{
    if (!QAccessible::isActive())
        return;  // nobody listens
    StatusNotification* notification = NotificationOf(label);
    if (notification == nullptr) {
        notification = new StatusNotification(&label);
        label.announcement = QAccessible::registerAccessibleInterface(notification);
        QAccessibleEvent created(notification, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
    if (label.waitingAnnouncement != nullptr)
        static_cast<AnnouncementWhenActive*>(label.waitingAnnouncement.data())->Replace(text);
    else
        label.waitingAnnouncement = new AnnouncementWhenActive(label, text);
}

void ForgetAnnouncements(ClickableLabel& label)
{
    if (label.announcement != 0) {
        QAccessible::deleteAccessibleInterface(label.announcement);
        label.announcement = 0;
    }
}

}  // namespace QtUi
