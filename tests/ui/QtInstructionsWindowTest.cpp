// The instructions window on the Qt backend (offscreen platform): its settings in pixels, the
// locked text box with the whole text, OK, and the gradient it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "Forms.h"
#include "PixelChecks.h"
#include "QtBackend.h"
#include "QtTestSupport.h"
#include "TempDesktop.h"
#include "clsMessage.h"

namespace {

using QtTestSupport::Child;

// Opens the main window and clicks its Instructions label before each test body runs, so a test
// starts with the instructions window already up. A constructor cannot use the fatal ASSERT
// macros, so the tests check the window pointer themselves before they rely on it.
class QtInstructionsWindow : public testing::Test {
protected:
    QtInstructionsWindow()
    {
        forms.ShowSplitJoin();
        main = QtTestSupport::TopLevel("frmSplitJoin");
        QTest::mouseClick(Child<QLabel>(main, "lblInstructions"), Qt::LeftButton);
        window = QtTestSupport::TopLevel("frmInstructions");
    }

    // The order of these members matters: forms is built from backend, so backend has to come
    // first, and destruction runs the other way round, with forms going before backend.
    TempDesktop desktop;
    QtUi::QtBackend backend;
    Forms forms{backend};
    QWidget* main = nullptr;
    // Not owned here, and dangling once OK has destroyed the window; a test that reopens the
    // window has to look it up again.
    QWidget* window = nullptr;
};

TEST_F(QtInstructionsWindow, HasItsCaptionAndNoControlBox)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Instructions for ZELDORAN FILE SPLITER ");
    // The count takes in the space at the end of the caption; without it there would be 38
    // characters.
    EXPECT_EQ(window->windowTitle().size(), 39);
    EXPECT_EQ(window->geometry(), QRect(44, 75, 564, 320));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(QtInstructionsWindow, ShowsTheWholeTextLockedAndUnwrapped)
{
    auto* text1 = Child<QPlainTextEdit>(window, "Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1->geometry(), QRect(48, 24, 473, 233));
    // The text edit returns its line breaks as a bare LF, so the expected text is brought to the
    // same form first.
    const QString fullText = QString::fromStdString(clsMessage().msgInstructions).replace("\r\n", "\n");
    EXPECT_EQ(text1->toPlainText(), fullText);
    EXPECT_EQ(text1->blockCount(), 24);
    EXPECT_TRUE(text1->isReadOnly());
    EXPECT_EQ(text1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The longest lines are wider than the box: the horizontal scroll bar reaches their ends.
    EXPECT_GT(text1->horizontalScrollBar()->maximum(), 0);

    // Goes beyond the read-only flag: real key presses, a deletion among them, must leave the text
    // as it was.
    text1->setFocus();
    QTest::keyClicks(text1, "typed");
    QTest::keyClick(text1, Qt::Key_Backspace);
    EXPECT_EQ(text1->toPlainText(), fullText);
}

TEST_F(QtInstructionsWindow, HasItsOkButton)
{
    auto* ok = Child<QPushButton>(window, "cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(488, 272, 41, 33));
    EXPECT_EQ(ok->text(), "&OK");
    // This is the family asked for, not the one the desktop substitutes, so the check holds where
    // the font is not installed.
    EXPECT_EQ(ok->font().families().value(0), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(ok->font().pointSizeF(), 8.25);
    EXPECT_TRUE(ok->font().bold());
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
}

TEST_F(QtInstructionsWindow, OkBringsBackTheMainWindowAndDestroysThisOne)
{
    // The first pass closes the window the fixture opened, the second the one reopened at the end
    // of the first, which shows that closing and opening can be repeated.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_NE(window, nullptr);
        // A QPointer turns null when its widget is deleted, so the test can ask about the window
        // after it has gone, which a plain pointer would not allow.
        QPointer<QWidget> closing(window);
        Child<QPushButton>(window, "cmdOK")->click();
        EXPECT_TRUE(main->isVisible());
        // Reads the window straight after the click, so it has to be hidden at once but deleted
        // only later.
        EXPECT_FALSE(closing->isVisible());
        QCoreApplication::processEvents();  // the window goes once the click is over
        EXPECT_TRUE(closing.isNull());
        EXPECT_EQ(QtTestSupport::TopLevel("frmInstructions"), nullptr);

        QTest::mouseClick(Child<QLabel>(main, "lblInstructions"), Qt::LeftButton);
        window = QtTestSupport::TopLevel("frmInstructions");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Child<QPlainTextEdit>(window, "Text1")->blockCount(), 24);
    }
}

TEST_F(QtInstructionsWindow, EnterOnTheFocusedOkBringsBackTheMainWindow)
{
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    // QApplication::focusWidget() reports a widget only in the active window, so the focus check
    // below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QPointer<QWidget> closing(window);
    auto* ok = Child<QPushButton>(window, "cmdOK");
    ok->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ok);
    // OK is neither a default nor an auto-default button, the two settings by which Qt's push
    // button takes Enter as a click, so Enter needs a test of its own.
    QTest::keyClick(ok, Qt::Key_Return);
    QCoreApplication::processEvents();  // the window goes once the key's event is over
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(closing.isNull());
}

// The text is in the active title bar's colour (the palette's highlight) where that reads on
// the box's base, otherwise in black or white, whichever reads better: Qt's own light blue
// highlight is about 3.4:1 on white.
struct DesktopPalette {
    const char* name;
    QColor highlight;
    QColor base;
    QColor drawn;
};

// Does not build on QtInstructionsWindow, whose constructor would open the windows before the test
// could set the palette.
class QtInstructionsTextColour : public testing::TestWithParam<DesktopPalette> {};

TEST_P(QtInstructionsTextColour, ReadsOnTheBoxBackground)
{
    // The palette belongs to the whole application, so it is kept here to be put back for the
    // tests that follow.
    const QPalette before = QApplication::palette();
    QPalette desktop = before;
    desktop.setColor(QPalette::Highlight, GetParam().highlight);
    desktop.setColor(QPalette::Base, GetParam().base);
    QApplication::setPalette(desktop);
    {
        // The inner block ends the life of the forms and the backend before the old palette
        // returns.
        const TempDesktop folder;
        QtUi::QtBackend backend;
        Forms forms(backend);
        forms.ShowSplitJoin();
        QTest::mouseClick(Child<QLabel>(QtTestSupport::TopLevel("frmSplitJoin"), "lblInstructions"), Qt::LeftButton);
        auto* text1 = Child<QPlainTextEdit>(QtTestSupport::TopLevel("frmInstructions"), "Text1");
        ASSERT_NE(text1, nullptr);
        EXPECT_EQ(text1->palette().color(QPalette::Active, QPalette::Text), GetParam().drawn);
        // The text must keep its colour when the window is not the active one.
        EXPECT_EQ(text1->palette().color(QPalette::Inactive, QPalette::Text), GetParam().drawn);
        // Checks the table row itself, so that an expected colour that is hard to read cannot be
        // entered by mistake.
        EXPECT_GE(PixelChecks::Contrast(GetParam().drawn, GetParam().base), 4.5);
    }
    QApplication::setPalette(before);
}

// The Wine blue is the close case: its luminance is about 0.183, so on white it reaches 1.05 /
// 0.233, about 4.499, just under 4.5, and black is expected. Navy reaches about 16 and is kept. On
// the dark grey the blue gives only about 1.06 and black 1.4, against 14.7 for white.
INSTANTIATE_TEST_SUITE_P(
    Desktops, QtInstructionsTextColour,
    testing::Values(DesktopPalette{"QtsLightBlueOnWhite", QColor(48, 140, 198), Qt::white, Qt::black},
                    DesktopPalette{"WineBlueOnWhite", QColor(0, 120, 215), Qt::white, Qt::black},
                    DesktopPalette{"NavyOnWhite", QColor(0, 0, 128), Qt::white, QColor(0, 0, 128)},
                    DesktopPalette{"BlueOnDarkGrey", QColor(0, 0, 160), QColor(40, 40, 40), Qt::white}),
    [](const testing::TestParamInfo<DesktopPalette>& palette) { return std::string(palette.param.name); });

TEST_F(QtInstructionsWindow, ABoxWhileItIsOpenBelongsToItAndOpensCentredOverIt)
{
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(nullptr);  // the box must not depend on which window is active
    bool answered = false;
    // Set up before MsgBox is called, because that call returns only once the box has been
    // answered.
    QtTestSupport::WhenBoxIsUp([&](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), window);
        const QPoint offset = QtTestSupport::CentreOffset(box, *window);
        // One pixel of leeway, since halving an odd difference in size cannot come out even.
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
        box.button(QMessageBox::Ok)->click();
        answered = true;
    });
    EXPECT_EQ(backend.MsgBox("A box", MsgBoxStyle::OkOnly, ""), MsgBoxAnswer::Ok);
    // Without this the test would pass even if the checks inside the callback had never run.
    EXPECT_TRUE(answered);
}

TEST_F(QtInstructionsWindow, PaintsTheGradientFromBlue254DownToBlack)
{
    ASSERT_NE(window, nullptr);
    const QImage image = window->grab().toImage();
    // Fatal, so that column 560 and row 319 are known to lie inside the image. Column 560 also
    // clears the OK button, whose last column is 488 + 41 - 1 = 528.
    ASSERT_EQ(image.size(), QSize(564, 320));
    // Column 10 lies left of the text box, column 560 right of it.
    for (const int x : {10, 560}) {
        EXPECT_EQ(image.pixelColor(x, 0), QColor(0, 0, 254)) << x;
        EXPECT_EQ(image.pixelColor(x, 319), QColor(0, 0, 0)) << x;
        int previousBlue = 255;
        for (int y = 0; y < image.height(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            ASSERT_EQ(colour.red(), 0) << x << ", " << y;
            ASSERT_EQ(colour.green(), 0) << x << ", " << y;
            // Equal neighbours are allowed: 320 rows share at most 255 blues, 254 down to 0, so
            // some must repeat. Starting from 255 lets the first row pass.
            ASSERT_LE(colour.blue(), previousBlue) << x << ", " << y;
            previousBlue = colour.blue();
        }
        // 1.25 pixels a band: the middle row shows the middle band.
        EXPECT_NEAR(image.pixelColor(x, 160).blue(), 255 - 128, 1) << x;
    }
}

}  // namespace
