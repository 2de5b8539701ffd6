/*
 * Checks a stroke font of 255 text entries: loading and saving them, turning one entry into line
 * segments, and building entries from the moves of a G-code drawing. StrokeFontTest gives each
 * test a temporary home, recorded prompts and an empty font, so a test writes its input file, runs
 * one operation and compares entries, segments, saved bytes or messages. FontFromGcode adds a
 * drawing on disk, whose path goes to FontCharFromGcode for a single character or to
 * CreateFontFromGcode for the whole font.
 */
#include "gcode/strokefont.h"

#include "printers.h"

#include "core/settings.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

namespace {

// Line k starts with its own number because entry k is line k of the file. fontFile(2, "0.5")
// gives "1:0,0.5,1,0.5" and "2:0,0.5,1,0.5", both ended by CR LF; the tag tells the characters of
// two fonts apart.
QByteArray fontFile(int lines, const QByteArray &tag)
{
    QByteArray out;
    for (int k = 1; k <= lines; ++k)
        out += QByteArray::number(k) + ":0," + tag + ",1," + tag + "\r\n";
    return out;
}

class StrokeFontTest : public ::testing::Test
{
protected:
    TempHome home;
    ScriptedPrompts prompts;
    StrokeFont font;

    // The text always goes into slot 65 and is read from there, even when it names another code,
    // as "32:" does. A failed read fails the test and gives an empty list, so the caller never
    // takes the value of an error.
    QList<FontSegment> segments(const QString &entry, bool forward = true, float fixedWidth = 0)
    {
        font.setEntry(65, entry);
        const auto r = font.GetCharSegments(65, forward, fixedWidth);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? *r : QList<FontSegment> {};
    }
};

TEST_F(StrokeFontTest, LoadsAndSavesTheWhole255Lines)
{
    home.write("A.fnt", fontFile(255, "0.5"));
    ASSERT_TRUE(font.LoadFont("A.fnt"));
    EXPECT_EQ("A.fnt", font.strFontName());
    EXPECT_EQ("1:0,0.5,1,0.5", font.entry(1));
    EXPECT_EQ("255:0,0.5,1,0.5", font.entry(255));
    // File lines fill the entries from 1, so index 0 stays empty even with a full font.
    EXPECT_EQ("", font.entry(0));

    ASSERT_TRUE(font.SaveFont("B.fnt"));
    EXPECT_EQ(fontFile(255, "0.5"), home.read("B.fnt"));
}

TEST_F(StrokeFontTest, ShortFontAfterALongOneLeavesTheRestEmpty)
{
    home.write("LONG.fnt", fontFile(255, "0.5"));
    home.write("SHORT.fnt", fontFile(100, "0.25"));
    ASSERT_TRUE(font.LoadFont("LONG.fnt"));
    ASSERT_TRUE(font.LoadFont("SHORT.fnt"));
    EXPECT_EQ("SHORT.fnt", font.strFontName());
    EXPECT_EQ("100:0,0.25,1,0.25", font.entry(100));
    for (int k = 101; k < 256; ++k)
        ASSERT_EQ("", font.entry(k)) << "entry " << k << " kept a character of the other font";

    ASSERT_TRUE(font.SaveFont("OUT.fnt"));
    // 100 filled lines and 155 bare line ends. Replacing each of the 310 zero bytes by CR LF makes
    // 620 bytes, and left(310) cuts these back to 155 pairs.
    EXPECT_EQ(
        fontFile(100, "0.25") + QByteArray(155 * 2, '\0').replace('\0', "\r\n").left(155 * 2), home.read("OUT.fnt"))
        << "empty entries are empty lines, 255 lines always";
}

TEST_F(StrokeFontTest, FailedLoadLeavesNoFontButKeepsItsName)
{
    home.write("LONG.fnt", fontFile(255, "0.5"));
    ASSERT_TRUE(font.LoadFont("LONG.fnt"));
    EXPECT_FALSE(font.LoadFont("MISSING.fnt"));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_TRUE(prompts.lastMessage().startsWith("Font File Error: "));
    // A job naming a missing font compares this name before loading again: kept, it is not
    // reloaded and reported on every redraw.
    EXPECT_EQ("MISSING.fnt", font.strFontName());
    // LONG.fnt had filled entry 65, so an empty one shows that the failed load cleared the old
    // characters.
    EXPECT_EQ("", font.entry(65));
}

TEST_F(StrokeFontTest, ReadsOnly255Lines)
{
    home.write("BIG.fnt", fontFile(300, "0.5"));
    // The 45 lines past the last entry are ignored; they do not make the load fail.
    ASSERT_TRUE(font.LoadFont("BIG.fnt"));
    EXPECT_EQ("255:0,0.5,1,0.5", font.entry(255));
}

TEST_F(StrokeFontTest, ForwardAndReversed)
{
    const QString entry = "65:0,0,0.5,1;0.5,1,1,0";
    EXPECT_EQ(QList<FontSegment>({ { 0, 0, 0.5f, 1 }, { 0.5f, 1, 1, 0 } }), segments(entry, true));
    // Reversed is the same path walked from its end, not a mirror image: the last segment comes
    // first and each segment has its two ends swapped.
    EXPECT_EQ(QList<FontSegment>({ { 1, 0, 0.5f, 1 }, { 0.5f, 1, 0, 0 } }), segments(entry, false));
}

TEST_F(StrokeFontTest, EntriesWithoutStrokes)
{
    EXPECT_TRUE(segments("32:").isEmpty());
    EXPECT_TRUE(segments("").isEmpty());
    EXPECT_TRUE(segments("65").isEmpty());
    EXPECT_TRUE(segments("65:0,0,1,1;").size() == 1) << "a trailing ';' ends the list";
    // Missing numbers count as 0, so a stroke with only a start point runs from there to the
    // origin.
    EXPECT_EQ(QList<FontSegment>({ { 0.1f, 0.2f, 0, 0 } }), segments("65:0.1,0.2"));
}

TEST_F(StrokeFontTest, BadCodesFail)
{
    // The slot is valid in the first two cases and the code written before the colon is what
    // fails; in the last two the index itself lies outside the font.
    font.setEntry(66, "x:0,0,1,1");
    EXPECT_FALSE(font.GetCharSegments(66, true, 0).ok());
    font.setEntry(66, "70000:0,0,1,1");
    EXPECT_FALSE(font.GetCharSegments(66, true, 0).ok());
    EXPECT_FALSE(font.GetCharSegments(256, true, 0).ok());
    EXPECT_FALSE(font.GetCharSegments(-1, true, 0).ok());
}

TEST_F(StrokeFontTest, AtMost257Segments)
{
    QStringList strokes;
    // Both %1 take the same number, so stroke i is a vertical line at x = i and a segment's x
    // tells which stroke it came from.
    for (int i = 0; i < 300; ++i)
        strokes << QString("%1,0,%1,1").arg(i);
    const QString entry = "65:" + strokes.join(';');

    const auto forward = segments(entry, true);
    ASSERT_EQ(257, forward.size());
    EXPECT_EQ(0, forward.first().x1);
    EXPECT_EQ(256, forward.last().x1);

    // The limit cuts the list in file order before it is turned round: reversed starts with stroke
    // 256, not with stroke 299.
    const auto reversed = segments(entry, false);
    ASSERT_EQ(257, reversed.size());
    EXPECT_EQ((FontSegment { 256, 1, 256, 0 }), reversed.first());
    EXPECT_EQ((FontSegment { 0, 1, 0, 0 }), reversed.last());
}

// Only x is stretched, so x may be off by rounding while y must come through unchanged. The size
// is asserted first, since the loop indexes both lists by the length of the expected one.
void expectNear(const QList<FontSegment> &expected, const QList<FontSegment> &actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x1, actual[i].x1, 1e-6) << "segment " << i;
        EXPECT_EQ(expected[i].y1, actual[i].y1) << "segment " << i;
        EXPECT_NEAR(expected[i].x2, actual[i].x2, 1e-6) << "segment " << i;
        EXPECT_EQ(expected[i].y2, actual[i].y2) << "segment " << i;
    }
}

TEST_F(StrokeFontTest, FixedWidthStretchesX)
{
    // The x range 0.2 to 0.6 is moved to 0 and stretched to width 1, so 0.4 becomes (0.4 - 0.2) /
    // 0.4 = 0.5.
    expectNear({ { 0, 0, 0.5f, 1 }, { 0.5f, 1, 1, 0.5f } }, segments("65:0.2,0,0.4,1;0.4,1,0.6,0.5", true, 1));
    // A single vertical stroke has an x range of 0 and nothing to divide by; it is put at x = 0.5.
    expectNear({ { 0.5f, 0, 0.5f, 1 } }, segments("65:0.3,0,0.3,1", true, 0.7f));
    // -1 is an ordinary x value, not a mark of "none yet".
    expectNear({ { 1, 0, 0, 0 } }, segments("65:-1,0,-2,0", true, 1));
}

TEST_F(StrokeFontTest, FailedSaveIsReported)
{
    // A plain file where the path needs a folder makes the save fail whatever rights the user has.
    home.write("plain", "not a folder");
    EXPECT_FALSE(font.SaveFont(home.file("plain/F.fnt")));
    EXPECT_EQ(1, prompts.messages().size());
}

class FontFromGcode : public StrokeFontTest
{
protected:
    // Each call overwrites the same DRAW.JOB, so a path must be used before the next drawing is
    // written.
    QString drawing(const QByteArray &gcode)
    {
        home.write("DRAW.JOB", gcode);
        return home.file("DRAW.JOB");
    }
};

TEST_F(FontFromGcode, SegmentsInsideTheBand)
{
    // Character 65 owns x from 65 up to, but not including, 66, and its code is subtracted from x:
    // 65.2 to 65.8 becomes 0.200 to 0.800.
    const QString path = drawing("G90\r\nG00X65.2Y0.1\r\nG01X65.8Y0.1\r\nG01X66.0Y0.5\r\nG01X65.5Y0.5\r\n");
    int count = -1;
    EXPECT_EQ("0.200,0.100,0.800,0.100", FontCharFromGcode(path, 65, count));
    EXPECT_EQ(1, count) << "66.0 lies on the band's edge, and then starts the next move";
}

TEST_F(FontFromGcode, FormatFontSegmentBand)
{
    FontTrace t;
    EXPECT_EQ("", FormatFontSegment(65.2, 0.1, false, 65, t, "0.000"));
    EXPECT_EQ("0.200,0.100,0.800,0.100", FormatFontSegment(65.8, 0.1, true, 65, t, "0.000"));
    // A move that gives no text still moves the trace. The next segment therefore starts at 66.0,
    // outside the band, and is dropped although it ends inside.
    EXPECT_EQ("", FormatFontSegment(66.0, 0.5, true, 65, t, "0.000"));
    EXPECT_EQ(66.0, t.x);
    EXPECT_EQ(0.5, t.y);
    EXPECT_EQ("", FormatFontSegment(65.5, 0.5, true, 65, t, "0.000"));
}

TEST_F(FontFromGcode, PenDownFirstStartsOutsideEveryBand)
{
    int count = 0;
    // With no tool-up move before it, the first G01 only places the pen. Character 1 owns x from 1
    // to 2, so 0.5 and 0.7 miss it, while 1.5 to 1.7 below gives 0.500 to 0.700.
    EXPECT_EQ("", FontCharFromGcode(drawing("G01X0.5Y0.1\r\nG01X0.7Y0.1\r\n"), 1, count));
    EXPECT_EQ(0, count);
    EXPECT_EQ("0.500,0.100,0.700,0.100", FontCharFromGcode(drawing("G01X1.5Y0.1\r\nG01X1.7Y0.1\r\n"), 1, count));
}

TEST_F(FontFromGcode, OtherLinesAreSkipped)
{
    // Skipped lines must not move the pen either: the arc, the G01 without X, the lower-case g01
    // and the one with a space all leave it at 65.2, 0.1, where the single segment starts. The Z
    // of the last line is ignored.
    const QString path = drawing("G00X65.2Y0.1\r\nG02X65.5Y0.5I65J0\r\nG01Y0.9\r\ng01X65.3Y0.2\r\n"
                                 "G01 X65.3Y0.2\r\nM06T2\r\nG01X65.2Y0.9Z-1\r\n");
    int count = 0;
    EXPECT_EQ("0.200,0.100,0.200,0.900", FontCharFromGcode(path, 65, count));
}

TEST_F(FontFromGcode, EmptyPathLeavesCountAlone)
{
    int count = 42;
    EXPECT_EQ("", FontCharFromGcode("", 65, count));
    EXPECT_EQ(42, count);
}

TEST_F(FontFromGcode, MissingYIsReportedWithWhatWasGathered)
{
    int count = 0;
    // A G01 with X but no Y ends the reading. The last line would have given a second segment, so
    // a count of 1 shows that it was not reached.
    EXPECT_EQ("0.200,0.100,0.800,0.100",
        FontCharFromGcode(drawing("G00X65.2Y0.1\r\nG01X65.8Y0.1\r\nG01X65.9\r\nG01X65.5Y0\r\n"), 65, count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(1, prompts.messages().size());
}

TEST_F(FontFromGcode, UnitsFormatSetting)
{
    ASSERT_TRUE(modMain::WriteSetting("Settings", "UnitsFormat", "0.0"));
    int count = 0;
    EXPECT_EQ("0.2,0.1,0.8,0.1", FontCharFromGcode(drawing("G00X65.2Y0.1\r\nG01X65.8Y0.1\r\n"), 65, count));
}

TEST(FontPath, ExtensionReplacedInTheFileName)
{
    EXPECT_EQ("ROMAN.fnt", FontPathForDrawing("ROMAN.JOB"));
    EXPECT_EQ("/jobs.v2/ROMAN.fnt", FontPathForDrawing("/jobs.v2/ROMAN.JOB"));
    // A backslash separates folders on every platform, and a dot in a folder name is not taken for
    // the start of an extension.
    EXPECT_EQ("C:\\JOBS.V2\\ROMAN.fnt", FontPathForDrawing("C:\\JOBS.V2\\ROMAN.JOB"));
    EXPECT_EQ("/jobs.v2/ROMAN.fnt", FontPathForDrawing("/jobs.v2/ROMAN"));
    EXPECT_EQ("/a/ROMAN.fnt.fnt", FontPathForDrawing("/a/ROMAN.fnt")) << "never over the drawing itself";
}

TEST_F(FontFromGcode, CreateFillsSavesAndLoads)
{
    const QString path = drawing("G00X65.2Y0.1\r\nG01X65.2Y0.9\r\nG01X65.6Y0.9\r\nG00X66.5Y0\r\nG01X65.9Y0\r\n");
    const QString fontPath = CreateFontFromGcode(font, path);
    EXPECT_EQ(home.file("DRAW.fnt"), fontPath);
    EXPECT_EQ(fontPath, font.strFontName());
    EXPECT_EQ("65:0.200,0.100,0.200,0.900;0.200,0.900,0.600,0.900", font.entry(65));
    EXPECT_EQ("66:", font.entry(66)) << "a move across a cell border belongs to no character";
    EXPECT_EQ("1:", font.entry(1));
    const QByteArray file = home.read("DRAW.fnt");
    EXPECT_EQ(255, file.count("\r\n"));
    // A character without strokes keeps its code and colon here, so the file has 255 lines that
    // are never bare line ends.
    EXPECT_TRUE(file.startsWith("1:\r\n2:\r\n"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(FontFromGcode, CreateWarnsAboutBusyCharacters)
{
    QByteArray gcode = "G00X65.1Y0\r\n";
    // The moves swing between 65.9 and 65.1 and never leave the band, so each of the 300 adds a
    // segment.
    for (int i = 0; i < 300; ++i)
        gcode += "G01X65." + QByteArray(i % 2 ? "1" : "9") + "Y0\r\n";
    CreateFontFromGcode(font, drawing(gcode));
    ASSERT_EQ(1, prompts.messages().size());
    EXPECT_EQ("Maximum segments per character is 255\nThis font has at least one character using 300 segments!",
        prompts.lastMessage());
    EXPECT_EQ(300, font.entry(65).count(';') + 1) << "all segments are written all the same";
}

TEST_F(FontFromGcode, CreateFromAMissingDrawingWritesNothing)
{
    EXPECT_EQ("", CreateFontFromGcode(font, home.file("NONE.JOB")));
    // One message for the whole font, not one for each character looked up.
    EXPECT_EQ(1, prompts.messages().size());
    EXPECT_FALSE(home.exists("NONE.fnt"));
}

} // namespace
