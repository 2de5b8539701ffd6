// The stroke-font editor without its window: files, snapping, what each press appends, arcs
// and the kept colours.

#include "core/installfolder.h"
#include "core/settings.h"
#include "support/recordingcanvas.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"
#include "symbols/fonteditor.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Keys = FontEditKeys;

// A new font is opened before each test, with character 65 current and nothing drawn. TORVANE_HOME
// is set by home before the editor is built. The editor is not handed prompts, yet its messages
// arrive there, so prompts has to live as long as the editor works.
struct Editor : ::testing::Test
{
    TempHome home;
    ScriptedPrompts prompts;
    FontEditor ed { QStringLiteral("0.000") };

    void SetUp() override { ASSERT_TRUE(ed.OpenFontFile("<NEW>")); }
    QString entry() const { return ed.font().entry(ed.iCurrentChar()); }
    // Skipping three characters is right for two-digit codes only, so tests using it stay on
    // character 65.
    QString added() const { return entry().mid(3); } // behind "65:"
};

TEST_F(Editor, ANewFontSavedGives255EmptyLines)
{
    EXPECT_EQ(QStringLiteral("<NEW>"), ed.fileShown());
    EXPECT_EQ(65, ed.iCurrentChar());
    EXPECT_EQ(QStringLiteral("65:"), entry());
    const QString path = home.file("NEWFONT.fnt");
    ASSERT_TRUE(ed.SaveAs(path));
    const QByteArray bytes = home.read("NEWFONT.fnt");
    QByteArray expected;
    for (int n = 1; n <= 255; ++n)
        expected += QByteArray::number(n) + ":\r\n";
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ(path, ed.fileShown());
    // The font's own name is the working copy, while fileShown() gives the path the user chose;
    // the two must not be mixed up.
    EXPECT_EQ(FontEditor::workingCopy(), ed.font().strFontName()) << "read back through the working copy";
}

TEST_F(Editor, ClearingACharacterWritesItsCodeAlone)
{
    ed.press(0.51, 0.49, Keys::None);
    ed.press(0.74, 0.26, Keys::None);
    // Makes sure that there is a stroke to clear, or the test would pass on a character that was
    // empty from the start.
    ASSERT_NE(QStringLiteral("65:"), entry());
    ed.ClearCharacter();
    ASSERT_TRUE(ed.SaveAs(home.file("F.fnt")));
    EXPECT_TRUE(home.read("F.fnt").contains("\r\n65:\r\n66:"));
}

TEST_F(Editor, NextAndPrevStopAtTheEnds)
{
    // 300 steps are more than the 254 between the two ends, so the editor is pushed against each
    // of them many times.
    for (int i = 0; i < 300; ++i)
        ed.next();
    EXPECT_EQ(255, ed.iCurrentChar());
    for (int i = 0; i < 300; ++i)
        ed.prev();
    EXPECT_EQ(1, ed.iCurrentChar());
}

TEST_F(Editor, OpeningAMissingFileKeepsTheFont)
{
    // A dot makes the font differ from a new one, so a font replaced or emptied by the failed
    // opening would show.
    ed.press(0.5, 0.5, Keys::Ctrl);
    const QString held = entry();
    EXPECT_FALSE(ed.OpenFontFile(home.file("missing.fnt")));
    EXPECT_EQ(held, entry());
    EXPECT_EQ(QStringLiteral("<NEW>"), ed.fileShown());
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Font File Error: "));
}

TEST_F(Editor, OpeningReadsAFileThroughTheWorkingCopyAndLeavesItAlone)
{
    home.write("ROMAN.fnt", "1:\r\n2:0,0,1,1;\r\n");
    ASSERT_TRUE(ed.OpenFontFile(home.file("ROMAN.fnt")));
    EXPECT_EQ(QStringLiteral("2:0,0,1,1;"), ed.font().entry(2));
    // Changes the opened font without saving it; the file on disk must keep its old bytes.
    ed.press(0.5, 0.5, Keys::Ctrl);
    EXPECT_EQ(QByteArray("1:\r\n2:0,0,1,1;\r\n"), home.read("ROMAN.fnt"));
}

TEST_F(Editor, SnapTakesTheNearestPointAndTheFirstOfATie)
{
    // Columns at 0.25, 0.5, 0.75; rows at 0.5, 0.75, 1, 1.25: all exact in binary.
    ed.settings().gridW = "3";
    // A gridW of 3 gives three columns, but a gridH of 3 gives four rows: two above the row at 1
    // and one below it.
    ed.settings().gridH = "3";
    ed.settings().spacing = ".25";
    struct Case
    {
        double x, y, gx, gy;
    };
    // 0.375 lies exactly between the columns 0.25 and 0.5, and 0.625 between the rows 0.5 and
    // 0.75; the lower one is taken. The points at 9 and -9 end on the outermost grid points.
    for (const Case &c :
        { Case { 0.26, 0.74, 0.25, 0.75 }, Case { 0.375, 0.8, 0.25, 0.75 }, Case { 0.5, 0.625, 0.5, 0.5 },
            Case { 0.375, 0.625, 0.25, 0.5 }, Case { 9, 9, 0.75, 1.25 }, Case { -9, -9, 0.25, 0.5 } })
        EXPECT_EQ(QPointF(c.gx, c.gy), ed.SnapToGrid(c.x, c.y)) << c.x << "," << c.y;
    ed.settings().gridW = "0";
    EXPECT_EQ(QPointF(0, 0), ed.SnapToGrid(0.5, 0.5)) << "a grid without points";
    ed.settings().gridW = "3";
    // Text that is no number counts as a spacing of 0 and does not fail.
    ed.settings().spacing = "x";
    EXPECT_EQ(QPointF(0.5, 1), ed.SnapToGrid(0.1, 0.1)) << "a spacing of 0 puts every point on (0.5, 1)";
}

TEST_F(Editor, PressSequencesAppendTheirSegments)
{
    struct Press
    {
        double x, y;
        Keys keys;
    };
    struct Case
    {
        const char *name;
        QList<Press> presses;
        QString appended;
    };
    // With the starting grid of 0.025, 0.51 snaps to 0.500 and 0.74 to 0.750. A dot is a segment
    // 0.001 long. Shift ends one segment and starts the next at the same point, so the four
    // presses of the chain give three segments.
    const Case cases[] = {
        { "two plain presses", { { 0.51, 0.49, Keys::None }, { 0.74, 0.26, Keys::None } }, "0.500,0.500,0.750,0.250;" },
        { "one plain press", { { 0.51, 0.49, Keys::None } }, "" },
        { "a dot", { { 0.3, 0.4, Keys::Ctrl } }, "0.300,0.400,0.301,0.400;" },
        { "a chain",
            { { 0.2, 0.2, Keys::Shift }, { 0.4, 0.2, Keys::Shift }, { 0.4, 0.4, Keys::Shift },
                { 0.2, 0.4, Keys::None } },
            "0.200,0.200,0.400,0.200;0.400,0.200,0.400,0.400;0.400,0.400,0.200,0.400;" },
        { "a dot drops a pending start",
            { { 0.2, 0.2, Keys::None }, { 0.3, 0.3, Keys::Ctrl }, { 0.4, 0.4, Keys::None } },
            "0.300,0.300,0.301,0.300;" },
        { "a plain press in an arc ends a segment", { { 0.2, 0.2, Keys::Alt }, { 0.4, 0.2, Keys::None } },
            "0.200,0.200,0.400,0.200;" },
    };
    for (const Case &c : cases) {
        // Clearing empties the character, and escape() drops a start still pending from the case
        // before. Without it the lone press of one case would become the start of the next one's
        // first segment.
        ed.ClearCharacter();
        ed.escape();
        for (const Press &p : c.presses)
            ed.press(p.x, p.y, p.keys);
        EXPECT_EQ(c.appended, added()) << c.name;
    }
}

// No chord's ends are written alike: the controller would mark such a chord as a dot.
void expectNoDots(const QStringList &chords)
{
    // The ends are compared as text because the written digits count: two points that differ only
    // behind the third decimal are the same point in the file.
    for (const QString &c : chords) {
        const QStringList n = c.split(',');
        ASSERT_EQ(4, n.size()) << c.toStdString();
        EXPECT_FALSE(n[0] == n[2] && n[1] == n[3]) << "a chord of no length: " << c.toStdString();
    }
}

TEST_F(Editor, AltOnAThenBThenAAgainMakesAFullCircleInEighteenChords)
{
    // The third press falls on the first, so A and B become the ends of a diameter: centre (0.5,
    // 0.5), radius 0.2. 18 chords are steps of 20 degrees, and the first ends at 160 degrees,
    // which is x 0.5 - 0.188 = 0.312 and y 0.5 - 0.068 = 0.432.
    ed.press(0.3, 0.5, Keys::Alt);
    EXPECT_TRUE(ed.bArcStarted());
    ed.press(0.7, 0.5, Keys::Alt);
    EXPECT_TRUE(ed.bArcMiddle());
    ed.press(0.3, 0.5, Keys::Alt);
    EXPECT_FALSE(ed.bArcStarted());
    EXPECT_FALSE(ed.bArcMiddle());
    EXPECT_FALSE(ed.hasStart());
    const QStringList chords = added().split(';', Qt::SkipEmptyParts);
    ASSERT_EQ(18, chords.size());
    expectNoDots(chords);
    // Clockwise from A (angle 180 about the centre (0.5, 0.5)): falling angle, which on the
    // screen goes up first, through the top of the circle.
    EXPECT_EQ(QStringLiteral("0.300,0.500,0.312,0.432"), chords.first());
    EXPECT_TRUE(chords.last().endsWith(",0.300,0.500")) << "back at A";
    // The ninth chord has turned 9 times 20, or 180 degrees, and so ends at B.
    EXPECT_TRUE(chords.at(8).endsWith(",0.700,0.500")) << "B half way round: " << chords.at(8).toStdString();
}

TEST(FontArc, ACounterClockwiseQuarterHasFiveChords)
{
    float x = 0.75f, y = 0.5f;
    // Four steps of 20 degrees reach 80 of the 90, and the fifth chord covers the remaining 10. It
    // ends on the given end point instead of going a full step past it.
    const QString arc = FontArcs::RenderArc(x, y, 0.5f, 0.25f, 0.5f, 0.5f, false, "0.000");
    const QStringList chords = arc.split(';', Qt::SkipEmptyParts);
    const QStringList expected = {
        "0.750,0.500,0.735,0.414",
        "0.735,0.414,0.692,0.339",
        "0.692,0.339,0.625,0.283",
        "0.625,0.283,0.543,0.254",
        "0.543,0.254,0.500,0.250",
    };
    EXPECT_EQ(expected, chords);
}

TEST(FontArc, ThreePointsOnALineMakeNoCircle)
{
    EXPECT_FALSE(FontArcs::CircleFromThreePoints({ 0, 0 }, { 1, 1 }, { 2, 2 }));
    // These three points lie on the circle of radius 1 about (1, 0). As y grows downwards, (1, -1)
    // is the top.
    const auto c = FontArcs::CircleFromThreePoints({ 0, 0 }, { 1, -1 }, { 2, 0 });
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(1, c->cx);
    EXPECT_DOUBLE_EQ(0, c->cy);
    EXPECT_TRUE(c->clockwise) << "over the top of the screen from left to right";
}

TEST_F(Editor, ACollinearArcAppendsNothingAndLeavesTheEditorUsable)
{
    ed.press(0.2, 0.5, Keys::Alt);
    ed.press(0.4, 0.5, Keys::Alt);
    // The third press finds no circle through the points. It must still end the arc, or the plain
    // presses below would be taken as part of it.
    ed.press(0.6, 0.5, Keys::Alt);
    EXPECT_EQ(QString(), added());
    EXPECT_FALSE(ed.hasStart());
    ed.press(0.2, 0.2, Keys::None);
    ed.press(0.3, 0.2, Keys::None);
    EXPECT_EQ(QStringLiteral("0.200,0.200,0.300,0.200;"), added());
}

TEST_F(Editor, TheRubberBandFollowsOnlyAPendingSegment)
{
    EXPECT_FALSE(ed.move(0.3, 0.3)) << "nothing pending";
    ed.press(0.2, 0.2, Keys::None);
    const auto to = ed.move(0.31, 0.3);
    ASSERT_TRUE(to);
    // The pointer at 0.31 snaps to the column at 0.3. The comparison allows a small difference
    // because steps of 0.025 are not exact in binary.
    EXPECT_NEAR(0.3, to->x(), 1e-9);
    // 0.305 snaps to 0.3 as well, so the band's end has not moved and there is nothing to redraw.
    EXPECT_FALSE(ed.move(0.305, 0.3)) << "the same grid point again";
    ed.escape();
    EXPECT_FALSE(ed.move(0.5, 0.5));
    // The first column is at 0.15, so an x of 0.000 shows that the text gives the position itself
    // and not the snapped one.
    EXPECT_EQ(QStringLiteral("0.000 , 0.000"), ed.positionText(0, 0));
}

TEST_F(Editor, DrawingWithTheStartValues)
{
    // Six different colours let each recorded pen tell which setting it came from.
    ed.settings().colours = { 0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006 };
    ed.font().setEntry(65, "65:0.2,0.2,0.4,0.2;");
    // Leaves an arc started, so that its start marker is drawn at the end.
    ed.press(0.5, 0.5, Keys::Alt);
    RecordingCanvas canvas;
    bool underlaid = false;
    // At this size a font position p falls on pixel 50 + 1000p: x 0.15 gives 200 and y 1.5 gives
    // 1550.
    const FontCharWalk w = ed.draw(canvas, FontCellScale { 1100, 1600 }, [&] {
        underlaid = true;
        canvas.calls << "underlay";
    });
    EXPECT_TRUE(underlaid);
    EXPECT_EQ(1, w.segments.size());
    const QStringList &c = canvas.calls;
    // The checks below index up to call 107, so a much shorter list stops the test here.
    ASSERT_GT(c.size(), 100);
    EXPECT_EQ("rect 0,0 1100x1600 0x000002", c[0]);
    // The underlay comes after the background, which would cover it, and before the grid and the
    // strokes, which have to stay visible on it.
    EXPECT_EQ("underlay", c[1]);
    EXPECT_EQ("pen 0x000004 1", c[2]);
    // 29 columns, then 61 rows, from x 0.15 to 0.85 and y 0 to 1.5.
    EXPECT_EQ("line 200,50 200,1550", c[3]);
    EXPECT_EQ("line 200,50 900,50", c[3 + 29]);
    EXPECT_EQ("line 200,1550 900,1550", c[3 + 29 + 60]);
    EXPECT_EQ("pen 0x000006 1", c[3 + 29 + 61]);
    // Three calls, 29 columns, 61 rows, one pen and five further calls come first, which puts this
    // pen at index 99.
    const int ref = 3 + 29 + 61 + 1 + 5;
    EXPECT_EQ("pen 0x000003 1", c[ref]);
    EXPECT_EQ("line 150,50 150,1550", c[ref + 1]);
    EXPECT_EQ("line 950,50 950,1550", c[ref + 2]);
    EXPECT_EQ("line 50,450 1050,450", c[ref + 3]);
    EXPECT_EQ("pen 0x000001 5", c[ref + 4]);
    EXPECT_EQ("line 250,250 450,250", c[ref + 5]);
    // The arc's start marker.
    EXPECT_EQ("pen 0x000006 1", c[ref + 6]);
    // A cross 50 pixels wide, centred on (550, 550), the pixel of the pressed point (0.5, 0.5).
    EXPECT_EQ("line 525,550 575,550", c[ref + 7]);
    EXPECT_EQ("line 550,525 550,575", c[ref + 8]);
    // The total is checked too, so anything drawn after the marker would fail.
    EXPECT_EQ(ref + 9, c.size());
}

TEST_F(Editor, UntickedGridIsNotDrawnButStillSnaps)
{
    ed.settings().drawGrid = false;
    RecordingCanvas canvas;
    ed.draw(canvas, FontCellScale { 110, 160 }, {});
    // 0x00ffff is the fourth of the default colours, the one the grid's pen takes.
    EXPECT_FALSE(canvas.calls.join('\n').contains("0x00ffff"));
    EXPECT_EQ(QPointF(0.5, 0.5), ed.SnapToGrid(0.51, 0.49));
}

TEST_F(Editor, ColoursAreKeptInTheirOwnSection)
{
    FontEditor fresh("0.000");
    fresh.readColours();
    const std::array<quint32, 6> defaults { 0x000000, 0xffffff, 0x00ff00, 0x00ffff, 0x808080, 0xff0000 };
    EXPECT_EQ(defaults, fresh.settings().colours);

    fresh.settings().colours[0] = 0x123456;
    fresh.settings().colours[5] = 0x0000ff;
    ASSERT_TRUE(fresh.writeColours());
    // Stored with red in the lowest byte: 0x123456 becomes 0x563412, which is 5649426 in decimal.
    // In the same way 0x0000ff becomes 0xff0000, or 16711680.
    EXPECT_EQ(QStringLiteral("5649426"), modMain::ReadSetting("FontEdit", "Color0")) << "0x00BBGGRR";
    EXPECT_EQ(QStringLiteral("16711680"), modMain::ReadSetting("FontEdit", "Color5"));
    EXPECT_EQ(QString(), modMain::ReadSetting("Settings", "Color0")) << "the Settings keys are others";

    // A second editor reads what the first one wrote, so the byte order has to be turned back on
    // reading.
    FontEditor again("0.000");
    again.readColours();
    EXPECT_EQ(fresh.settings().colours, again.settings().colours);
    EXPECT_EQ(QStringLiteral("29"), again.settings().gridW) << "nothing else is kept";
}

} // namespace

// A font may leave out the ";" after a character's last segment; a new stroke is still one
// segment of its own, and the saved line reads back with every segment.
TEST_F(Editor, AStrokeAfterALastSegmentWithoutSemicolonIsASegmentOfItsOwn)
{
    // Without a separator put in first, the old 0.200 and the new 0.300 would run together as
    // 0.2000.300 and spoil both segments.
    ed.font().setEntry(65, QStringLiteral("65:0.100,0.100,0.200,0.200"));
    ed.press(0.3, 0.3, Keys::None);
    ed.press(0.4, 0.3, Keys::None);
    const FontCharWalk walk = WalkFontChar(entry(), 65);
    ASSERT_TRUE(walk.numberMatches);
    ASSERT_EQ(2, walk.segments.size()) << entry().toStdString();
    EXPECT_NEAR(0.2, walk.segments.at(0).x2, 1e-6) << "the old segment keeps its last number";
    // The stroke was drawn from 0.3 to 0.4, so its length in x should be near 0.1; 0.05 leaves
    // room for rounding.
    EXPECT_GT(walk.segments.at(1).x2 - walk.segments.at(1).x1, 0.05) << "the new stroke runs to the right";
}

// Arcs of every size and turn: not one chord of no length.
TEST(FontArc, NoArcHasAChordOfNoLength)
{
    // The first two cases join the same points by 90 degrees one way and 270 the other, and the
    // third is a full circle. The fourth has a radius of 0.001: a step of 20 degrees moves less
    // than 0.0004 there, so neighbouring points are often written alike and must not become
    // chords.
    struct Case
    {
        float x, y, x3, y3, cx, cy;
        bool clockwise;
    } cases[] = {
        { 0.75f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, false },
        { 0.75f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, true },
        { 0.3f, 0.5f, 0.3f, 0.5f, 0.5f, 0.5f, true },
        { 0.501f, 0.5f, 0.5f, 0.501f, 0.5f, 0.5f, false },
        { 0.9f, 0.1f, 0.1f, 0.9f, 0.5f, 0.5f, true },
    };
    for (const Case &c : cases) {
        // Fresh variables for each case, as in the quarter arc test, because the case itself is
        // const.
        float x = c.x, y = c.y;
        const QStringList chords
            = FontArcs::RenderArc(x, y, c.x3, c.y3, c.cx, c.cy, c.clockwise, "0.000").split(';', Qt::SkipEmptyParts);
        expectNoDots(chords);
    }
}
