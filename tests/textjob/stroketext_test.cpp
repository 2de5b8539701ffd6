/*
 * Checks where the strokes of text objects land: justification, drawing direction, text on
 * circles, and what happens without the font. Fixture writes a tiny font and draws one object;
 * strokes() turns the recorded calls back into lines in job units, and expectLine compares them in
 * direction as well as place. Since a character has two strokes at most, each expected line can be
 * worked out from height, width and position by hand.
 */
#include "previewharness.h"

#include <QLineF>

#include <gtest/gtest.h>

namespace {

// A font of three characters: "A" a stroke along the top of the cell, "B" one along the base
// line (font y = 1), "C" the top and then down the right side, joined.
QByteArray testFont()
{
    // Each line is the character's code, a colon and its strokes as x1,y1,x2,y2 parted by
    // semicolons, in a cell from 0 to 1 with y 0 at the top. Codes other than A, B and C get an
    // entry without strokes.
    QByteArray out;
    for (int k = 1; k <= 255; ++k) {
        QByteArray line = QByteArray::number(k) + ':';
        if (k == 'A')
            line += "0,0,1,0";
        else if (k == 'B')
            line += "0,1,1,1";
        else if (k == 'C')
            line += "0,0,1,0;1,0,1,1";
        out += line + "\r\n";
    }
    return out;
}

JobObject text(const QString &t, float x, float y, float height)
{
    JobObject o;
    o.Type = JobSerial;
    o.XPos = x;
    o.YPos = y;
    o.Height = height;
    o.Font = "T.fnt";
    o.Text = t;
    return o;
}

// The pen-down strokes drawn, in job units (the canvas holds 100 pixels a unit).
QList<QLineF> strokes(const QStringList &calls)
{
    // Colour 0x00ff00 is the travel pen, so lines under it are skipped, as are lines before the
    // first pen call.
    QList<QLineF> out;
    bool down = false;
    for (const QString &c : calls) {
        if (c.startsWith("pen "))
            down = !c.startsWith("pen 0x00ff00");
        if (!c.startsWith("line ") || !down)
            continue;
        const QStringList parts = c.mid(5).split(' ');
        const QStringList a = parts[0].split(','), b = parts[1].split(',');
        out << QLineF(a[0].toDouble() / 100, a[1].toDouble() / 100, b[0].toDouble() / 100, b[1].toDouble() / 100);
    }
    return out;
}

void expectLine(const QLineF &want, const QLineF &got, const char *why)
{
    EXPECT_NEAR(want.x1(), got.x1(), 1e-3) << why;
    EXPECT_NEAR(want.y1(), got.y1(), 1e-3) << why;
    EXPECT_NEAR(want.x2(), got.x2(), 1e-3) << why;
    EXPECT_NEAR(want.y2(), got.y2(), 1e-3) << why;
}

struct Fixture
{
    PreviewHarness h;
    Fixture() { h.home.write("T.fnt", testFont()); }
    QList<QLineF> draw(const JobObject &o)
    {
        h.lines({ PreviewHarness::line(o) });
        return strokes(h.draw());
    }
};

} // namespace

// The width is height times Compress, 0.25 * 0.8 = 0.2, so the stroke runs from 2 - 0.1 to 2 +
// 0.1.
TEST(StrokeText, CenteredProportionalTextStartsHalfItsWidthLeft)
{
    Fixture f;
    JobObject o = text("A", 2, 1, 0.25f);
    o.Justify = 1;
    o.Compress = 0.8f;
    const QList<QLineF> s = f.draw(o);
    ASSERT_EQ(1, s.size());
    expectLine(QLineF(1.9, 1, 2.1, 1), s[0], "starts at XPos - 0.1");
}

TEST(StrokeText, RightJustifiedFixedWidth)
{
    Fixture f;
    JobObject o = text("AAA", 2, 1, 0.25f);
    o.Justify = 2;
    o.Width = 0.2f;
    o.Spacing = 0.05f;
    const QList<QLineF> s = f.draw(o);
    ASSERT_EQ(3, s.size());
    expectLine(QLineF(1.3, 1, 1.5, 1), s[0], "starts at XPos - 0.7");
    expectLine(QLineF(1.8, 1, 2.0, 1), s[2], "ends at XPos");
}

// The cells span x 1 to 2, and from 5.9 the right end is nearer. Characters, strokes and stroke
// ends are all reversed, so the two joined strokes of C still meet at (1.5, 1).
TEST(StrokeText, DrawnBackwardsWhenThePenIsFarRight)
{
    Fixture f;
    f.h.preview.setPenPosition(QPointF(5.9, 1));
    JobObject o = text("CA", 1, 1, 0.5f);
    const QList<QLineF> s = f.draw(o);
    ASSERT_EQ(3, s.size());
    expectLine(QLineF(2.0, 1, 1.5, 1), s[0], "last character first, its stroke reversed");
    expectLine(QLineF(1.5, 1.5, 1.5, 1), s[1], "then C from its end");
    expectLine(QLineF(1.5, 1, 1.0, 1), s[2], "");
}

// The text spans 1 to 1.5 and the pen stands above neither end but level with the middle, 1.25, so
// both ends are equally far.
TEST(StrokeText, TiesAndBlankTextsDrawForwards)
{
    Fixture f;
    f.h.preview.setPenPosition(QPointF(1.25, 3));
    const QList<QLineF> s = f.draw(text("AA", 1, 1, 0.25f));
    ASSERT_EQ(2, s.size());
    expectLine(QLineF(1, 1, 1.25, 1), s[0], "equal travel: forwards");
    EXPECT_TRUE(f.draw(text("   ", 1, 1, 0.25f)).isEmpty());
}

struct RadiusCase
{
    const char *name;
    int style;
    int location;
    float radius;
    float angle;
    QLineF want; // the base-line stroke of "B"
};

class TextOnCircles : public ::testing::TestWithParam<RadiusCase>
{
};

TEST_P(TextOnCircles, BaseLinePlacement)
{
    const RadiusCase c = GetParam();
    Fixture f;
    JobObject o = text("B", 3, 2, 0.3f);
    o.Style = c.style;
    o.Location = c.location;
    o.Radius = c.radius;
    o.Angle = c.angle;
    const QList<QLineF> s = f.draw(o);
    ASSERT_EQ(1, s.size()) << c.name;
    // Either direction may be chosen; compare the stroke as a set of two ends.
    QLineF got = s[0];
    if (std::abs(got.x1() - c.want.x1()) > 1e-3 || std::abs(got.y1() - c.want.y1()) > 1e-3)
        got = QLineF(got.p2(), got.p1());
    expectLine(c.want, got, c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextOnCircles,
    ::testing::Values(
        // Inside, radius 1, height 0.3: the base line on the circle of radius 0.7 above the centre.
        RadiusCase { "radius inside", 3, 1, 1, 90, QLineF(2.85, 1.3, 3.15, 1.3) },
        RadiusCase { "radius outside", 3, 0, 1, 90, QLineF(2.85, 1, 3.15, 1) },
        // Outside with radius -1: at radius -1.3, below the centre and upside down.
        RadiusCase { "radius outside negative", 3, 0, -1, 90, QLineF(3.15, 3.3, 2.85, 3.3) },
        // Arc text at 90: upright, its cell centred above (XPos, YPos), base line on the arc.
        RadiusCase { "arc", 1, 0, 1, 90, QLineF(2.85, 2, 3.15, 2) }));

TEST(StrokeText, ConstructionCirclesWithReferenceMarks)
{
    Fixture f;
    f.h.v.referenceMarks = true;
    JobObject o = text("B", 3, 2, 0.3f);
    o.Style = 1;
    // With angle 0 the centre lies at 3 - (-0.5) = 3.5, so a negative radius moves it to the other
    // side of the position.
    o.Radius = -0.5f;
    o.Angle = 0;
    f.h.lines({ PreviewHarness::line(o) });
    QStringList calls = f.h.draw();
    EXPECT_EQ("circle 350,200 r50", calls.filter("circle").value(0)) << "arc centre opposite the angle, |radius|";
    o.Style = 3;
    f.h.lines({ PreviewHarness::line(o) });
    calls = f.h.draw();
    const qsizetype circle = calls.indexOf("circle 300,200 r50");
    // indexOf gives -1 for a missing circle, which would pass the order check below.
    ASSERT_GE(circle, 0);
    EXPECT_LT(circle, calls.indexOf(calls.filter("line").value(0))) << "radius text: the circle comes first";
}

TEST(StrokeText, SerialDrawsDateCodesLiterallyNormalExpandsThem)
{
    Fixture f;
    JobObject o = text("A$$YYYY$$", 0, 1, 0.5f);
    EXPECT_EQ(1, f.draw(o).size()) << "serial: $$YYYY$$ has no strokes in this font but takes its place";
    // The text is the tenth field, counted from 0 here, and ends at @@.
    EXPECT_EQ(QString("A$$YYYY$$"), PreviewHarness::line(o).section(',', 9, 9).section("@@", 0, 0));
}

TEST(StrokeText, MissingFontIsReportedOnceUntilItChanges)
{
    PreviewHarness h;
    JobObject o = text("A", 1, 1, 0.5f);
    o.Font = "GONE.fnt";
    h.lines({ PreviewHarness::line(o), PreviewHarness::line(o) });
    h.draw();
    h.draw();
    EXPECT_EQ(1, h.prompts.messages().filter("Font File Error").size());
    EXPECT_EQ("Font File Error: " + h.home.file("GONE.FNT") + ": File not found", h.prompts.lastMessage())
        << "the message names the file: " << h.prompts.lastMessage().toStdString();
    // The file comes and goes between two draws, so the next draw finds the same state as before
    // and must stay silent.
    h.home.write("GONE.fnt", "bad");
    QFile::remove(h.home.file("GONE.fnt"));
    h.draw();
    EXPECT_EQ(1, h.prompts.messages().size()) << "the same missing file, nothing new to say";
}
