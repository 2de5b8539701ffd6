// The editor's picture of a module map.

#include "core/ui/imagecanvas.h"
#include "support/recordingcanvas.h"
#include "symbols/symboldrawing.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A 10x10 map: solid left column and bottom row, the rest a checkerboard.
QStringList tenByTen()
{
    QStringList rows;
    for (int r = 0; r < 10; ++r) {
        QString row;
        for (int c = 0; c < 10; ++c)
            row += (c == 0 || r == 9 || (r + c) % 2 == 0) ? '*' : ' ';
        rows << row;
    }
    return rows;
}

} // namespace

TEST(SymbolDrawing, PictureIsFiftyTwipsAModuleFromTheLastLine)
{
    EXPECT_EQ(SymbolDrawing::pictureTwips(tenByTen()), QSize(500, 500));
    EXPECT_EQ(SymbolDrawing::pictureTwips({ "* ", "*", "****************" }), QSize(800, 150));
    EXPECT_EQ(SymbolDrawing::pictureTwips({}), QSize(0, 0));
}

TEST(SymbolDrawing, ModulesTileTheInnerGridWithoutGapsAndTheMarginStaysWhite)
{
    const QSize pixels(36, 36); // 12 units of 3 pixels
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        ImageCanvas canvas(image);
        SymbolDrawing::draw(canvas, tenByTen(), false, pixels);
    }
    const QStringList rows = tenByTen();
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 36; ++x) {
            const int r = y / 3;
            const int c = x / 3;
            const bool margin = r == 0 || c == 0 || r == 11 || c == 11;
            const bool dark = !margin && rows.at(r - 1).at(c - 1) == '*';
            ASSERT_EQ(image.pixelColor(x, y), dark ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
        }
    }
}

TEST(SymbolDrawing, ReverseSwapsInsideTheSymbolOnlyAndShortRowsLeaveTheirEndWhite)
{
    RecordingCanvas canvas;
    SymbolDrawing::draw(canvas, { "* ", "*", "**" }, true, QSize(40, 50));
    // Units 10 by 10: the margin is never painted black; row 2 has one module only.
    const QStringList expected = {
        "rect 0,0 40x50 0xffffff",
        "rect 10,10 10x10 0xffffff",
        "rect 20,10 10x10 0x000000",
        "rect 10,20 10x10 0xffffff",
        "rect 10,30 10x10 0xffffff",
        "rect 20,30 10x10 0xffffff",
    };
    EXPECT_EQ(canvas.calls, expected);
}

// Whatever the picture's size in pixels, every module is the same whole number of pixels, so
// that no module is drawn narrower than its neighbours (a reader then sees the grid it expects).
TEST(SymbolDrawing, EveryModuleIsTheSameWholeNumberOfPixels)
{
    const QSize grids[] = { { 10, 10 }, { 14, 14 }, { 18, 8 }, { 48, 16 }, { 144, 144 } };
    for (const QSize grid : grids) {
        for (const double pixelsPerModule : { 50 / 15.0, 50 / 7.5, 50 / 10.0, 1.2 }) {
            // The picture the editor asks for: 50 twips a module at this resolution.
            const QSize asked(qRound(grid.width() * pixelsPerModule), qRound(grid.height() * pixelsPerModule));
            const int m = SymbolDrawing::modulePixels(grid, asked);
            const QSize picture = SymbolDrawing::picturePixels(grid, m);
            EXPECT_GE(m, 1);
            EXPECT_EQ(m, SymbolDrawing::modulePixels(grid, picture)) << "the picture keeps its module size";
            for (int c = 1; c <= grid.width(); ++c) {
                const QRect a = SymbolDrawing::moduleRect(1, c, grid, picture);
                ASSERT_EQ(QRect(c * m, m, m, m), a)
                    << grid.width() << "x" << grid.height() << " at " << pixelsPerModule;
            }
            const QRect last = SymbolDrawing::moduleRect(grid.height(), grid.width(), grid, picture);
            EXPECT_EQ(picture.width() - m, last.x() + last.width()) << "a one-module margin stays";
            EXPECT_EQ(picture.height() - m, last.y() + last.height());
        }
    }
}
