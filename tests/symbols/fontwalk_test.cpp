// The walk over one character's line of a stroke font, as the viewer and the editor draw it.

#include "support/recordingcanvas.h"
#include "symbols/fontwalk.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase
{
    QString text;
    int start;
    QChar sep;
    QString field;
    int startAfter;
    int endAfter;
};

TEST(GetToken, FieldsAndPositions)
{
    const TokenCase cases[] = {
        { "65:1,2", 1, ':', "65", 4, 3 },
        { "1,2;3", 1, ',', "1", 3, 2 },
        { "1,2;3", 3, ';', "2", 5, 4 },
        // No separator: the rest, and the walk is over.
        { "1,2;3", 5, ';', "3", 0, 0 },
        // The separator is the last character: the field, and the walk is over.
        { "65:", 1, ':', "65", 0, 0 },
        { "1,2;", 3, ';', "2", 0, 0 },
        { "", 1, ':', "", 0, 0 },
        // A walk that has ended reads nothing more.
        { "1,2", 0, ',', "", 0, 0 },
    };
    for (const TokenCase &c : cases) {
        int start = c.start;
        int end = -1;
        EXPECT_EQ(c.field, FontWalk::getToken(c.text, start, end, c.sep)) << c.text.toStdString();
        EXPECT_EQ(c.startAfter, start) << c.text.toStdString();
        EXPECT_EQ(c.endAfter, end) << c.text.toStdString();
    }
}

struct WalkCase
{
    QString entry;
    int code;
    bool matches;
    QList<FontSegment> segments;
};

TEST(FontCharWalk, Lines)
{
    const WalkCase cases[] = {
        { "65:", 65, true, {} },
        { "65", 65, true, {} },
        { "65:0.1,0.2,0.3,0.4;", 65, true, { { 0.1f, 0.2f, 0.3f, 0.4f } } },
        // The closing ";" missing: the segment is drawn all the same.
        { "65:0.1,0.2,0.3,0.4", 65, true, { { 0.1f, 0.2f, 0.3f, 0.4f } } },
        { "65:0,0,1,1;1,1,0,0.5;", 65, true, { { 0, 0, 1, 1 }, { 1, 1, 0, 0.5f } } },
        // A segment cut short by the end of the line is left out; the ones before it stay.
        { "65:0,0,1,1;0.5,0.5", 65, true, { { 0, 0, 1, 1 } } },
        { "  65 :x,,.5,1;", 65, true, { { 0, 0, 0.5f, 1 } } },
        { "65:0,0,1,1;", 66, false, {} },
        { "", 66, false, {} },
    };
    for (const WalkCase &c : cases) {
        const FontCharWalk w = WalkFontChar(c.entry, c.code);
        EXPECT_EQ(c.matches, w.numberMatches) << c.entry.toStdString();
        EXPECT_EQ(c.segments, w.segments) << c.entry.toStdString();
    }
}

TEST(FontCharWalk, CaptionShowsTheCharacterAndItsCode)
{
    EXPECT_EQ(QStringLiteral("A ( 65)"), FontCharCaption(65));
    EXPECT_EQ(QString(QChar(0xe9)) + QStringLiteral(" ( 233)"), FontCharCaption(233));
}

TEST(FontViewDrawing, OutlineInRedThenSegmentsInBlackAtTheBarsWidth)
{
    StrokeFont font;
    font.setEntry(65, "65:0,0,1,1.5;");
    RecordingCanvas canvas;
    const FontCellScale scale { 110, 160 };
    const FontCharWalk w = DrawFontViewChar(canvas, scale, font, 65, 7);
    EXPECT_EQ(1, w.segments.size());
    const QStringList expected = {
        "rect 0,0 110x160 0xffffff",
        "pen 0xff0000 1",
        "line 5,5 105,5",
        "line 105,5 105,155",
        "line 105,155 5,155",
        "line 5,155 5,5",
        "line 5,105 105,105",
        "pen 0x000000 7",
        "line 5,5 105,155",
    };
    EXPECT_EQ(expected, canvas.calls);
}

TEST(FontViewDrawing, AWrongNumberDrawsTheOutlineOnly)
{
    StrokeFont font;
    font.setEntry(66, "65:0,0,1,1;");
    RecordingCanvas canvas;
    const FontCharWalk w = DrawFontViewChar(canvas, FontCellScale { 110, 160 }, font, 66, 5);
    EXPECT_FALSE(w.numberMatches);
    EXPECT_FALSE(canvas.calls.join('\n').contains("0x000000"));
}

} // namespace
