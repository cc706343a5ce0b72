// The main window's background on the Qt backend (offscreen platform): copies of the tile with
// the yellow background between them.
#include <gtest/gtest.h>

#include <QImage>

#include "PixelChecks.h"
#include "Forms.h"
#include "QtBackend.h"
#include "QtTestSupport.h"
#include "TempDesktop.h"

namespace {

using PixelChecks::PixelsUnlike;
const QColor Background = PixelChecks::MainWindowBackground;

TEST(QtMainWindowBackground, ShowsTilesWithTheYellowBetweenThem)
{
    TempDesktop desktop;
    QtUi::QtBackend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    QWidget* window = QtTestSupport::TopLevel("frmSplitJoin");
    ASSERT_NE(window, nullptr);
    const QImage image = window->grab().toImage();

    // The tiles drawn at the grid points of 600 x 720 twips (40 x 48 pixels) that no control
    // covers, each a 32 x 32 picture, and the 8-pixel gaps right of and below each.
    for (const QPoint tile : {QPoint(0, 48), QPoint(0, 96), QPoint(160, 144), QPoint(320, 96)}) {
        EXPECT_GT(PixelsUnlike(image, QRect(tile, QSize(32, 32)), Background), 32 * 32 / 2) << tile.x() << ", " << tile.y();
        EXPECT_EQ(PixelsUnlike(image, QRect(tile + QPoint(32, 0), QSize(8, 48)), Background), 0) << tile.x() << ", " << tile.y();
        EXPECT_EQ(PixelsUnlike(image, QRect(tile + QPoint(0, 32), QSize(40, 16)), Background), 0) << tile.x() << ", " << tile.y();
    }
}

}  // namespace
