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

TEST(SymbolDrawing, UnevenScalesRoundEdgesSoNeighboursMeet)
{
    const QSize grid(10, 10);
    const QSize pixels(33, 33);
    for (int c = 1; c < 10; ++c) {
        const QRect a = SymbolDrawing::moduleRect(1, c, grid, pixels);
        const QRect b = SymbolDrawing::moduleRect(1, c + 1, grid, pixels);
        EXPECT_EQ(a.x() + a.width(), b.x());
        EXPECT_GE(a.width(), 2);
    }
}
