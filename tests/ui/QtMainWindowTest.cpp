// The main window on the Qt backend (offscreen platform): the window and its controls in
// pixels, captions, fonts, focus and keys, and real message boxes answered by a click.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "Forms.h"
#include "ModKestrovane.h"
#include "QtBackend.h"
#include "QtTestSupport.h"
#include "QtWindow.h"
#include "TempDesktop.h"
#include "TestFiles.h"
#include "clsMessage.h"
#include "frmSplitJoinLayout.h"

namespace {

using QtTestSupport::Child;

class QtMainWindow : public testing::Test {
protected:
    QtMainWindow()
    {
        forms.ShowSplitJoin();
        window = QtTestSupport::TopLevel("frmSplitJoin");
    }

    TempDesktop desktop;
    QtUi::QtBackend backend;
    Forms forms{backend};
    QWidget* window = nullptr;
};

// Places and sizes at 96 dots per inch: 15 twips a pixel.
struct ControlPlace {
    const char* name;
    QRect pixels;
    bool shown;
};

TEST_F(QtMainWindow, HasItsCaptionFixedSizeBorderButtonsAndColour)
{
    ASSERT_NE(window, nullptr);
    ASSERT_DOUBLE_EQ(window->screen()->logicalDotsPerInchX(), 96.0) << "the pixel values below are for 96 dpi";
    EXPECT_EQ(window->windowTitle(), "ZELDORAN FILE SPLITTER");
    EXPECT_EQ(window->geometry(), QRect(139, 151, 391, 274));
    EXPECT_EQ(window->minimumSize(), QSize(391, 274));
    EXPECT_EQ(window->maximumSize(), QSize(391, 274));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(window->autoFillBackground());
    const QList<QSize> iconSizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)));
}

TEST_F(QtMainWindow, PlacesEveryControlInPixels)
{
    ASSERT_NE(window, nullptr);
    const ControlPlace places[] = {
        {"cmdSplit", QRect(40, 216, 105, 33), true},   {"cmdJoin", QRect(248, 216, 105, 33), true},
        {"Text1", QRect(72, 72, 241, 25), true},       {"Label1", QRect(186, 96, 11, 1), false},
        {"lblSelected", QRect(104, 48, 177, 25), true}, {"lblExit", QRect(0, 0, 49, 25), true},
        {"lblInstructions", QRect(48, 0, 89, 25), true}, {"Image1", QRect(296, 8, 40, 48), false},
    };
    for (const ControlPlace& place : places) {
        const QWidget* control = Child<QWidget>(window, place.name);
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.pixels) << place.name;
        EXPECT_EQ(control->isVisible(), place.shown) << place.name;
    }
}

struct LabelLook {
    const char* name;
    const char* caption;
    const char* family;
    double points;
    bool bold;
};

TEST_F(QtMainWindow, ShowsTheBlueLabelsWithTheirCaptionsAndFonts)
{
    const LabelLook looks[] = {
        {"Label1", "", "MS Sans Serif", 8.25, true},
        {"lblSelected", "Selected File", "Arial Black", 12, true},
        {"lblExit", "&Exit", "Arial Black", 8.25, true},
        {"lblInstructions", "Instructions", "Arial Black", 9, false},
    };
    const QStringList installed = QFontDatabase::families();
    for (const LabelLook& look : looks) {
        const QLabel* label = Child<QLabel>(window, look.name);
        ASSERT_NE(label, nullptr) << look.name;
        EXPECT_EQ(label->text(), look.caption) << look.name;
        EXPECT_EQ(label->font().families().value(0), look.family) << look.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), look.points) << look.name;
        EXPECT_EQ(label->font().bold(), look.bold) << look.name;
        // The named font or its fallback is a font this desktop has.
        EXPECT_TRUE(installed.contains(QFontInfo(label->font()).family())) << QFontInfo(label->font()).family().toStdString();
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255)) << look.name;
        EXPECT_TRUE(label->autoFillBackground()) << look.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  QApplication::palette().color(QPalette::Active, QPalette::HighlightedText))
            << look.name;
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter)) << look.name;
        EXPECT_EQ(label->frameShape(), QFrame::Box) << look.name;
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << look.name;
    }
}

TEST_F(QtMainWindow, HasPlainButtonsAndALockedOneLineBox)
{
    for (const auto& [name, caption] : {std::pair{"cmdSplit", "&Split"}, std::pair{"cmdJoin", "&Join"}}) {
        const QPushButton* button = Child<QPushButton>(window, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), caption);
        EXPECT_FALSE(button->isDefault()) << name;
        EXPECT_FALSE(button->autoDefault()) << name;
    }
    const QLineEdit* text1 = Child<QLineEdit>(window, "Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_TRUE(text1->isReadOnly());
    EXPECT_EQ(text1->text(), "");
}

TEST_F(QtMainWindow, TabsBetweenTheButtonsAndTheBoxOnly)
{
    ASSERT_NE(window, nullptr);
    QWidget* split = Child<QWidget>(window, "cmdSplit");
    EXPECT_EQ(window->focusWidget(), split);
    std::vector<QString> order;
    QWidget* next = split;
    do {
        if (next->focusPolicy() & Qt::TabFocus)
            order.push_back(next->objectName());
        next = next->nextInFocusChain();
    } while (next != split);
    EXPECT_EQ(order, (std::vector<QString>{"cmdSplit", "cmdJoin", "Text1"}));
}

// Long enough for a button pressed by a key to run its command (Qt's animated click takes 100 ms).
constexpr int CommandWaitMilliseconds = 500;

TEST_F(QtMainWindow, AltEMovesTheFocusToSplitWithoutPressingIt)
{
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Child<QWidget>(window, "cmdJoin")->setFocus();
    const QtTestSupport::ModalWatch watch;
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(window->focusWidget(), Child<QWidget>(window, "cmdSplit"));
    QTest::qWait(CommandWaitMilliseconds);
    EXPECT_EQ(watch.Seen(), std::vector<QString>{}) << "the access key ran a command";
    EXPECT_EQ(window->focusWidget(), Child<QWidget>(window, "cmdSplit"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(backend.Ended());
    EXPECT_TRUE(Child<QLabel>(window, "Label1")->isHidden());
}

// Whether the button shows its focus frame: its pixels while it has the focus differ from those
// it has once the focus has gone, and a focus that came by a click shows it too (Qt's styles
// draw it only after a Tab).
void ExpectFocusFrame(QPushButton* button, QPushButton* other)
{
    ASSERT_NE(button, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(button->hasFocus());
    const QImage framed = button->grab().toImage();
    other->setFocus(Qt::MouseFocusReason);
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_NE(framed, plain) << "no focus frame in the pixels";
    EXPECT_EQ(button->grab().toImage(), framed);
}

// Enter and Space press the focused button, so the window shows which one that is: from the
// start, and after Alt+E.
TEST_F(QtMainWindow, ShowsTheFocusFrameAtTheStartAndAfterAltE)
{
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* split = Child<QPushButton>(window, "cmdSplit");
    auto* join = Child<QPushButton>(window, "cmdJoin");
    ASSERT_EQ(window->focusWidget(), split);
    ExpectFocusFrame(split, join);

    join->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(window->focusWidget(), split);
    ExpectFocusFrame(split, join);
}

// Alt+J presses Join and moves the focus to it, as on Windows: after its boxes Enter or Space
// repeats the join, not the split.
TEST_F(QtMainWindow, AltJPressesJoinAndMovesTheFocusToIt)
{
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(window->focusWidget(), Child<QWidget>(window, "cmdSplit"));
    {
        const QtTestSupport::ModalWatch watch;
        QTest::keyClick(window, Qt::Key_J, Qt::AltModifier);
        QTest::qWait(CommandWaitMilliseconds);
        EXPECT_EQ(watch.Seen(), std::vector<QString>{"Instruction to Join the files"});
    }
    auto* join = Child<QPushButton>(window, "cmdJoin");
    EXPECT_EQ(window->focusWidget(), join);
    window->activateWindow();  // as the desktop does once the box has gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ExpectFocusFrame(join, Child<QPushButton>(window, "cmdSplit"));
    const QtTestSupport::ModalWatch watch;
    QTest::keyClick(join, Qt::Key_Space);
    QTest::qWait(CommandWaitMilliseconds);
    EXPECT_EQ(watch.Seen(), std::vector<QString>{"Instruction to Join the files"});
}

// A key pressed while a control has the focus, and the boxes that come up (each one closed at
// once, which cancels the command).
struct FocusedKey {
    const char* name;
    const char* focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<QString> boxes;
};

void PrintTo(const FocusedKey& row, std::ostream* out)
{
    *out << row.name;
}

class QtMainWindowKeys : public QtMainWindow, public testing::WithParamInterface<FocusedKey> {};

TEST_P(QtMainWindowKeys, PressTheFocusedButtonOnly)
{
    const FocusedKey& row = GetParam();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focused = Child<QWidget>(window, row.focused);
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focused);

    const QtTestSupport::ModalWatch watch;
    QTest::keyClick(focused, row.key, row.modifiers);
    QTest::qWait(CommandWaitMilliseconds);
    EXPECT_EQ(watch.Seen(), row.boxes);
    EXPECT_EQ(Child<QLineEdit>(window, "Text1")->text(), "");
    EXPECT_FALSE(backend.Ended());
}

INSTANTIATE_TEST_SUITE_P(
    frmSplitJoin, QtMainWindowKeys,
    testing::Values(FocusedKey{"EnterOnSplit", "cmdSplit", Qt::Key_Return, Qt::NoModifier, {"Splitter Instructions"}},
                    FocusedKey{"KeypadEnterOnSplit", "cmdSplit", Qt::Key_Enter, Qt::KeypadModifier,
                               {"Splitter Instructions"}},
                    FocusedKey{"EnterOnJoin", "cmdJoin", Qt::Key_Return, Qt::NoModifier,
                               {"Instruction to Join the files"}},
                    FocusedKey{"SpaceOnJoin", "cmdJoin", Qt::Key_Space, Qt::NoModifier,
                               {"Instruction to Join the files"}},
                    FocusedKey{"EnterInTheSelectedFileBox", "Text1", Qt::Key_Return, Qt::NoModifier, {}},
                    FocusedKey{"KeypadEnterInTheSelectedFileBox", "Text1", Qt::Key_Enter, Qt::KeypadModifier, {}}),
    [](const testing::TestParamInfo<FocusedKey>& row) { return std::string(row.param.name); });

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// A split whose dialog is cancelled shows four modal windows in turn: the explanation, the
// dialog, "You did not select a file" and the split's failure report. Each belongs to the main
// window and opens centred over it, also once no window is active any more.
TEST_F(QtMainWindow, EveryBoxAndTheDialogBelongToTheWindowAndOpenCentredOverIt)
{
    ASSERT_NE(window, nullptr);
    // Qt's own file dialog keeps its settings in the user's configuration folder.
    const ScopedEnvironment configuration("XDG_CONFIG_HOME", desktop.Root() + "/config");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    std::vector<QString> seen;
    const auto check = [&](QDialog& dialog) {
        seen.push_back(dialog.windowTitle());
        SCOPED_TRACE(dialog.windowTitle().toStdString());
        EXPECT_EQ(dialog.parentWidget(), window);
        EXPECT_TRUE(dialog.isModal());
        const QPoint offset = QtTestSupport::CentreOffset(dialog, *window);
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
    };
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& explanation) {
        check(explanation);
        QtTestSupport::WhenDialogIsUp([&](QDialog& dialog) {
            check(dialog);
            auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(fileDialog, nullptr);
            EXPECT_EQ(fileDialog->directory().absolutePath(), "/");
            QtTestSupport::WhenBoxIsUp([&](QMessageBox& noFile) {
                check(noFile);
                QtTestSupport::WhenBoxIsUp([&](QMessageBox& failed) {
                    check(failed);
                    failed.button(QMessageBox::Ok)->click();
                });
                noFile.button(QMessageBox::Ok)->click();
            });
            dialog.reject();
            // As on X11, where no window is active for a while once the dialog has gone.
            QApplication::setActiveWindow(nullptr);
        });
        explanation.button(QMessageBox::Ok)->click();
    });
    Child<QPushButton>(window, "cmdSplit")->click();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Splitter Instructions");
    EXPECT_EQ(seen[2], "Kestrovane");
    EXPECT_EQ(seen[3], "Split Failed");
}

// As the Windows dialog does: once a file is chosen, the dialog reopens in its folder with its
// name filled in, whatever initial folder it is given; a cancel changes nothing of that.
TEST_F(QtMainWindow, OpenFileDialogReopensOnTheFileChosenLast)
{
    const ScopedEnvironment configuration("XDG_CONFIG_HOME", desktop.Root() + "/config");
    const std::string chosen = desktop.Root() + "/report.doc";
    WriteHostFile(chosen, PatternBytes(3));
    const Toolkit::OpenFileRequest request{"/", {{"All Files *.*", {"*"}}}};
    std::vector<std::pair<QString, QStringList>> opened;  // the folder and the name offered
    const auto look = [&opened](QDialog& dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(fileDialog, nullptr);
        opened.emplace_back(fileDialog->directory().absolutePath(), fileDialog->selectedFiles());
    };
    QtTestSupport::WhenDialogIsUp([&](QDialog& dialog) {
        look(dialog);
        dialog.reject();
    });
    EXPECT_EQ(backend.ChooseFileToOpen(request), std::nullopt);
    QtTestSupport::WhenDialogIsUp([&](QDialog& dialog) {
        look(dialog);
        qobject_cast<QFileDialog*>(&dialog)->selectFile(QString::fromStdString(chosen));
        dialog.accept();
    });
    EXPECT_EQ(backend.ChooseFileToOpen(request), chosen);
    for (int again = 0; again < 2; ++again) {
        QtTestSupport::WhenDialogIsUp([&](QDialog& dialog) {
            look(dialog);
            dialog.reject();
        });
        EXPECT_EQ(backend.ChooseFileToOpen(request), std::nullopt);
    }
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].first, "/");
    for (std::size_t i = 2; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].first, QString::fromStdString(desktop.Root())) << i;
        EXPECT_EQ(opened[i].second, QStringList{QString::fromStdString(chosen)}) << i;
    }
}

TEST_F(QtMainWindow, ClickOnExitEndsTheEventLoop)
{
    QLabel* exit = Child<QLabel>(window, "lblExit");
    ASSERT_NE(exit, nullptr);
    QTimer::singleShot(0, [exit] { QTest::mouseClick(exit, Qt::LeftButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // only if the click did not end it
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(backend.Ended());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtMainWindow, CancelInTheSplitExplanationEndsTheCommand)
{
    const std::string expectedPrompt = clsMessage().msgSplit;
    bool answered = false;
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Splitter Instructions");
        EXPECT_EQ(box.text(), QString::fromStdString(expectedPrompt).replace("\r\n", "\n"));
        EXPECT_EQ(box.icon(), QMessageBox::Information);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->click();
        answered = true;
    });
    Child<QPushButton>(window, "cmdSplit")->click();
    EXPECT_TRUE(answered);
    // No dialog came up after the box, and the window shows what it showed before.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Child<QLineEdit>(window, "Text1")->text(), "");
    EXPECT_TRUE(Child<QLabel>(window, "Label1")->isHidden());
}

struct BoxStyle {
    const char* name;
    MsgBoxStyle style;
    const char* title;
    const char* shownTitle;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;
    MsgBoxAnswer answer;
};

void PrintTo(const BoxStyle& row, std::ostream* out)
{
    *out << row.name;
}


class QtMessageBoxes : public testing::TestWithParam<BoxStyle> {
protected:
    QtUi::QtBackend backend;
};

TEST_P(QtMessageBoxes, ShowTheButtonsAndIconOfTheirStyle)
{
    const BoxStyle& expected = GetParam();
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), expected.shownTitle);
        EXPECT_EQ(box.text(), "first line\nsecond line");
        EXPECT_EQ(box.icon(), expected.icon);
        EXPECT_EQ(box.standardButtons(), expected.buttons);
        box.button(expected.press)->click();
    });
    EXPECT_EQ(backend.MsgBox("first line\r\nsecond line", expected.style, expected.title), expected.answer);
}

INSTANTIATE_TEST_SUITE_P(
    QtBackend, QtMessageBoxes,
    testing::Values(BoxStyle{"Style0Untitled", MsgBoxStyle::OkOnly, "", "Kestrovane", QMessageBox::NoIcon,
                             QMessageBox::Ok, QMessageBox::Ok, MsgBoxAnswer::Ok},
                    BoxStyle{"Style48", MsgBoxStyle::Exclamation, "Split Failed", "Split Failed",
                             QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, MsgBoxAnswer::Ok},
                    BoxStyle{"Style65AnsweredOk", MsgBoxStyle::OkCancelInformation, "Join", "Join",
                             QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                             MsgBoxAnswer::Ok},
                    BoxStyle{"Style65AnsweredCancel", MsgBoxStyle::OkCancelInformation, "Join", "Join",
                             QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                             MsgBoxAnswer::Cancel}),
    [](const testing::TestParamInfo<BoxStyle>& row) { return std::string(row.param.name); });

// A failure naming a file of 255 bytes: the box breaks the name between letters, so that it is
// no wider than the screen and its end (".doc") shows; the explanations' lines stay as they are.
TEST(QtMessageBoxText, BreaksANameTooLongForOneLineAndKeepsTheExplanationsLines)
{
    QtUi::QtBackend backend;
    const std::string name = std::string(251, 'n') + ".doc";
    const std::string prompt = "Split Files Failed  or\r\n You did not choose a file\r\n" + name +
                               " Disk 1: the name is longer than the file system of its folder allows";
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& box) {
        const QStringList lines = box.text().split('\n');
        EXPECT_EQ(lines.value(0), "Split Files Failed  or");
        EXPECT_EQ(lines.value(1), " You did not choose a file");
        EXPECT_GT(lines.size(), 3);
        const QFontMetrics metrics(box.font());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), 80 * metrics.averageCharWidth()) << line.toStdString();
        EXPECT_EQ(QString(box.text()).remove('\n').remove(' '), QString::fromStdString(prompt).remove("\r\n").remove(' '));
        box.button(QMessageBox::Ok)->click();
    });
    backend.MsgBox(prompt, MsgBoxStyle::Exclamation, "Split Failed");
    const clsMessage texts;
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& box) {
        EXPECT_EQ(box.text(), QString::fromStdString(texts.msgSplit).replace("\r\n", "\n"));
        box.button(QMessageBox::Cancel)->click();
    });
    backend.MsgBox(texts.msgSplit, MsgBoxStyle::OkCancelInformation, "Splitter Instructions");
}

// What a screen reader reads of the labels (their accessible objects, without the AT-SPI bus):
// a caption without its access key's "&", the status line's text as the engine gave it, an "&"
// in a file's name included, without the wrap's breaks; the status line is a status bar.
TEST(QtLabelNames, AreTheirTextsAsAScreenReaderReadsThem)
{
    QtUi::QtBackend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    window->AddButton(frmSplitJoinLayout::cmdSplit());
    window->AddTextBox(frmSplitJoinLayout::Text1());
    Toolkit::Label& status = window->AddLabel(frmSplitJoinLayout::Label1());
    window->AddLabel(frmSplitJoinLayout::lblSelected());
    window->AddLabel(frmSplitJoinLayout::lblExit());
    window->Show();
    QWidget* widget = static_cast<QtUi::QtWindow&>(*window).Widget();
    const auto name = [widget](const char* control) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Child<QWidget>(widget, control));
        return accessible == nullptr ? QString("(none)") : accessible->text(QAccessible::Name);
    };
    EXPECT_EQ(name("lblExit"), "Exit");
    EXPECT_EQ(name("lblSelected"), "Selected File");
    EXPECT_EQ(name("Text1"), "Selected File");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QWidget>(widget, "lblExit"))->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QWidget>(widget, "Label1"))->role(), QAccessible::StatusBar);

    status.SetVisible(true);
    const std::string reason = "Split Files Failed  or\r\nR&D report.doc Disk 3: No space left on device";
    status.SetText(reason);
    EXPECT_EQ(name("Label1"), QString::fromStdString(reason).replace("\r\n", "\n"));
}

// A short text on one line of its own width; a report too wide for the window on more lines,
// inside the client area less its margin of 8 pixels, from the same top-left corner.
TEST(QtStatusLabel, GrowsToFitItsTextFromItsTopLeftCornerWithinTheWindow)
{
    QtUi::QtBackend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    Toolkit::Label& label = window->AddLabel(frmSplitJoinLayout::Label1());
    label.SetVisible(true);
    const auto* widget = Child<QLabel>(static_cast<QtUi::QtWindow&>(*window).Widget(), "Label1");
    ASSERT_NE(widget, nullptr);
    const QFontMetrics metrics(widget->font());

    label.SetText("Join Files Failed");
    // One line in the label's border, as wide as the text (Qt's layout may round a pixel up).
    EXPECT_EQ(widget->pos(), QPoint(186, 96));
    EXPECT_GE(widget->width(), metrics.horizontalAdvance("Join Files Failed") + 2);
    EXPECT_LE(widget->width(), metrics.horizontalAdvance("Join Files Failed") + 4);
    EXPECT_GE(widget->height(), metrics.height() + 2);
    EXPECT_LT(widget->height(), 2 * metrics.height());

    const std::string report = "The length of the selected file is 1457643 bytes\r\n This will require 1 floppy Disk";
    label.SetText(report);
    EXPECT_EQ(widget->pos(), QPoint(186, 96));
    EXPECT_LE(widget->geometry().right() + 1, 391 - 8);
    EXPECT_GE(widget->height(), 3 * metrics.height());
    EXPECT_LT(widget->geometry().bottom(), 216);  // above the buttons
    EXPECT_EQ(label.Text(), report);
    // Shown whole, with a line break in place of each space where a line was broken.
    QString shown = widget->text();
    EXPECT_GT(shown.count('\n'), 1);
    EXPECT_EQ(shown.remove('\n').remove(' '), QString::fromStdString(report).remove("\r\n").remove(' '));
}

// A size report whose notes name a file too long for the window: the label stays above Join,
// each note on one line shortened with "…", and the whole text is its tooltip and what a screen
// reader reads; a report that fits has no tooltip.
TEST(QtStatusLabel, KeepsItsNotesAboveJoinAndTheWholeTextInItsTooltip)
{
    QtUi::QtBackend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    window->AddButton(frmSplitJoinLayout::cmdSplit());
    window->AddButton(frmSplitJoinLayout::cmdJoin());
    Toolkit::Label& label = window->AddLabel(frmSplitJoinLayout::Label1());
    label.SetVisible(true);
    QWidget* form = static_cast<QtUi::QtWindow&>(*window).Widget();
    const auto* widget = Child<QLabel>(form, "Label1");
    ASSERT_NE(widget, nullptr);

    const std::string name = "quarterly report: first draft? with a name longer than the window is wide.doc";
    const std::vector<ReportNote> notes = ModKestrovane::DisketteNotes(name, 1457643);
    ASSERT_EQ(notes.size(), 3u);
    label.SetSizeReport(ModKestrovane::SizeReport(1457643), notes);
    EXPECT_LT(widget->geometry().bottom(), Child<QWidget>(form, "cmdJoin")->geometry().top());
    EXPECT_LE(widget->geometry().right() + 1, 391 - 8);
    const QStringList lines = widget->text().split('\n');
    ASSERT_GE(lines.size(), 3);
    for (qsizetype i = lines.size() - 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(QChar(0x2026))) << lines[i].toStdString();
    const QString whole = QString::fromStdString(label.Text()).replace("\r\n", "\n");
    EXPECT_EQ(widget->toolTip(), whole);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(widget))->text(QAccessible::Name), whole);

    label.SetSizeReport(ModKestrovane::SizeReport(3000000), {});
    EXPECT_TRUE(widget->toolTip().isEmpty());
}

// At another resolution the same twips give other pixels. Runs where the screen has 96 or 144
// logical dots per inch (the test list runs it once at each).
TEST(QtScreenResolution, TurnsTwipsIntoPixels)
{
    QtUi::QtBackend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    QWidget* window = QtTestSupport::TopLevel("frmSplitJoin");
    ASSERT_NE(window, nullptr);
    const double dpi = window->screen()->logicalDotsPerInchX();
    struct Expected {
        double dpi;
        QRect client;
        QRect split;
    };
    const Expected table[] = {
        {96, QRect(139, 151, 391, 274), QRect(40, 216, 105, 33)},
        {144, QRect(209, 227, 587, 411), QRect(60, 324, 158, 50)},
    };
    for (const Expected& expected : table) {
        if (expected.dpi != dpi)
            continue;
        EXPECT_EQ(window->geometry(), expected.client);
        EXPECT_EQ(Child<QWidget>(window, "cmdSplit")->geometry(), expected.split);
        return;
    }
    GTEST_SKIP() << "no expectations for " << dpi << " dpi";
}

}  // namespace
