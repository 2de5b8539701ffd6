// The readers of G-code jobs, line kind by line kind, and the walk that draws what they read.
#include "gcode/gcodedialect.h"
#include "gcode/toolpathplot.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<GcodeReader, 6> Readers = { GcodeReader::Editor, GcodeReader::PreviewPane, GcodeReader::ToolViewer,
    GcodeReader::TextJobPreview, GcodeReader::FontCreation, GcodeReader::Optimizer };
const char *const ReaderNames[]
    = { "editor", "preview", "tool viewer", "text-job preview", "font creation", "optimiser" };

// Four decimals, so that a float's last bits of a turned point read as the point.
QString num(double v)
{
    return QString::number(double(qRound64(v * 1e4)) / 1e4, 'g', 8);
}

// What one line does after "G00X1Y0": the pen and the state that moved away from the start
// values, then the primitives the line drew (L lines, X crosses, C circles), or "fail".
QString outcome(GcodeReader reader, const QByteArray &line)
{
    PlotStyle style;
    style.reader = reader;
    ToolpathPlot plot(style);
    RecordingPlotSink sink;
    const QByteArray text = "G00X1Y0\r\n" + line + "\r\n";
    size_t before = 0;
    plot.afterLine = [&](int n, const GcodeState &) {
        if (n == 1)
            before = sink.items.size();
        return true;
    };
    if (!plot.draw(text, sink))
        return QStringLiteral("fail");
    const GcodeState &s = plot.state();
    QString out = num(s.x) + "," + num(s.y);
    if (s.z != 0)
        out += " z" + num(s.z);
    if (s.outputs)
        out += " o" + QString::number(s.outputs);
    if (s.vp != 100)
        out += " vp" + QString::number(s.vp);
    if (s.tool != 1)
        out += " t" + QString::number(s.tool);
    if (s.feedSpeed != 0)
        out += " f" + num(s.feedSpeed);
    if (s.moveSpeed != 0)
        out += " m" + num(s.moveSpeed);
    int lines = 0, crosses = 0, circles = 0;
    for (size_t i = before; i < sink.items.size(); ++i) {
        switch (sink.items[i].shape) {
        case RecordingPlotSink::Shape::Line:
            ++lines;
            break;
        case RecordingPlotSink::Shape::Cross:
            ++crosses;
            break;
        case RecordingPlotSink::Shape::Circle:
            ++circles;
            break;
        }
    }
    QString drawn;
    if (lines)
        drawn += " L" + QString::number(lines);
    if (crosses)
        drawn += " X" + QString::number(crosses);
    if (circles)
        drawn += " C" + QString::number(circles);
    return out + " |" + (drawn.isEmpty() ? QStringLiteral(" -") : drawn);
}

struct KindCase
{
    const char *line;
    // Editor, preview pane, tool viewer, text-job preview, font creation, optimiser.
    std::array<const char *, 6> expected;
};

constexpr const char *Same = "1,0 | -";

const KindCase KindCases[] = {
    { "END", { Same, Same, Same, Same, Same, Same } },
    { "G00Y2", { "1,2 | L1", "1,2 | L1", "1,2 | L1", Same, Same, Same } },
    { "G01Y2", { "1,2 | L1", "1,2 | L1", "1,2 | L1", Same, Same, Same } },
    { "G00X2Y3", { "2,3 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1" } },
    { "G01X2Y3Z0.5", { "2,3 z0.5 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1", "2,3 | L1" } },
    // Without Y the Y stays for the windows; the others need it.
    { "G01X2", { "2,0 | L1", "2,0 | L1", "2,0 | L1", "fail", "fail", "fail" } },
    // A Z before the Y is part of the X text and ends its number.
    { "G01X2Z5", { "2,0 | L1", "2,0 | L1", "2,0 | L1", "fail", "fail", "fail" } },
    { "G01XY", { "0,0 | L1", "0,0 | L1", "0,0 | L1", "0,0 | L1", "0,0 | L1", "0,0 | L1" } },
    // The whole circle: 361 one-degree vertices and the last chord.
    { "G02X1Y0I0J0", { "1,0 | L362", "1,0 | L362", "1,0 | L362", "1,0 | L362", Same, "1,0 | L362" } },
    { "G03X0Y1I0J0", { "0,1 | L272", "0,1 | L272", "0,1 | L272", "0,1 | L272", Same, "0,1 | L272" } },
    { "G05T0.25I0J0P1", { "0,1 | L92", "0,1 | L92", "0,1 | L92", "0,1 | L92", Same, Same } },
    { "G05T1.5I0J0P1", { "-1,0 | L362", "-1,0 | L362", "-1,0 | L362", "-1,0 | L362", Same, Same } },
    { "S3", { "1,0 o4 | -", Same, Same, Same, Same, Same } },
    { "S12", { "1,0 o1 | -", Same, Same, Same, Same, Same } },
    { "S9", { Same, Same, Same, Same, Same, Same } },
    { "C1", { Same, Same, Same, Same, Same, Same } },
    { "VP50", { "1,0 vp50 | -", Same, Same, Same, Same, Same } },
    { "VF2.5", { "1,0 f2.5 | -", Same, Same, Same, Same, Same } },
    { "VM7", { "1,0 m7 | -", Same, Same, Same, Same, Same } },
    { "G04P1", { "1,0 | X1", Same, Same, Same, Same, Same } },
    { "I5", { "1,0 | X1", Same, Same, Same, Same, Same } },
    { "W5", { "1,0 | C1", Same, "1,0 | C1", "1,0 | C1", Same, Same } },
    { "M06T3", { Same, Same, "1,0 t3 | -", Same, Same, "1,0 t3 | -" } },
    { "M06T2.5", { Same, Same, "1,0 t2 | -", Same, Same, "1,0 t2 | -" } },
    { "G90", { Same, Same, Same, Same, Same, Same } },
    { "g01x2y3", { "2,3 | L1", Same, Same, Same, Same, Same } },
    { " G01X2Y3", { Same, Same, Same, Same, Same, Same } },
    { "G02X1Y1I0", { "fail", "fail", "fail", "fail", Same, "fail" } },
    { "G02X1I0J0", { "fail", "fail", "fail", "fail", Same, "fail" } },
    { "G05T1I0J0", { "fail", "fail", "fail", "fail", Same, Same } },
    { "VP40000", { "fail", Same, Same, Same, Same, Same } },
    { "M06T40000", { Same, Same, "fail", Same, Same, "fail" } },
};

TEST(GcodeReaders, EveryLineKindForEveryReader)
{
    for (const KindCase &c : KindCases) {
        for (size_t r = 0; r < Readers.size(); ++r) {
            EXPECT_EQ(QString::fromLatin1(c.expected[r]), outcome(Readers[r], c.line))
                << c.line << " read by the " << ReaderNames[r];
        }
    }
}

TEST(GcodeReaders, FieldsAreFoundInOrderAndReadLeniently)
{
    GcodeState state;
    state.x = 1;
    auto arc = GcodeDialect::read("G02X1.5E1Y-2I 3J4.25junk", GcodeReader::ToolViewer, state);
    ASSERT_TRUE(arc.ok());
    EXPECT_EQ(15.f, arc->x);
    EXPECT_EQ(-2.f, arc->y);
    EXPECT_EQ(3.f, arc->cx);
    EXPECT_EQ(4.25f, arc->cy);
    EXPECT_TRUE(arc->clockwise);
    // A second Y belongs to the text before the I: the number stops at it.
    auto twice = GcodeDialect::read("G03XY7Y8I1J2", GcodeReader::ToolViewer, state);
    ASSERT_TRUE(twice.ok());
    EXPECT_EQ(0.f, twice->x);
    EXPECT_EQ(7.f, twice->y);
    EXPECT_FALSE(twice->clockwise);
    // The editor keeps the Z after the Y only.
    GcodeState editor;
    ASSERT_TRUE(GcodeDialect::read("G00X1Y2Z0.5", GcodeReader::Editor, editor).ok());
    EXPECT_EQ(0.5f, editor.z);
    ASSERT_TRUE(GcodeDialect::read("G01X1Z5", GcodeReader::Editor, editor).ok());
    EXPECT_EQ(0.5f, editor.z) << "a Z before the Y is no height";
}

TEST(GcodeReaders, AFailedLineLeavesTheStateAlone)
{
    GcodeState state;
    state.x = 3;
    state.tool = 4;
    const GcodeState before = state;
    EXPECT_FALSE(GcodeDialect::read("G02X1Y1I0", GcodeReader::ToolViewer, state).ok());
    EXPECT_FALSE(GcodeDialect::read("M06T99999", GcodeReader::ToolViewer, state).ok());
    EXPECT_FALSE(GcodeDialect::read("G01X5", GcodeReader::Optimizer, state).ok());
    EXPECT_EQ(before, state);
}

TEST(GcodeReaders, TurnsEndAboutTheCentre)
{
    struct Case
    {
        const char *line;
        float x, y;
        bool clockwise;
        float arcToX, arcToY;
    };
    const Case cases[] = {
        { "G05T0.25I0J0P1", 0, 1, true, 0, 1 }, // a quarter clockwise as drawn, Y down
        { "G05T-0.25I0J0P1", 0, -1, false, 0, -1 },
        { "G05T1.5I0J0P1", -1, 0, true, 1, 0 }, // the whole circle drawn, the pen opposite
        { "G05T-2I0J0P1", 1, 0, false, 1, 0 },
    };
    for (const Case &c : cases) {
        GcodeState state;
        state.x = 1;
        const auto s = GcodeDialect::read(c.line, GcodeReader::Editor, state);
        ASSERT_TRUE(s.ok()) << c.line;
        EXPECT_NEAR(c.x, s->x, 1e-5) << c.line;
        EXPECT_NEAR(c.y, s->y, 1e-5) << c.line;
        EXPECT_EQ(c.clockwise, s->clockwise) << c.line;
        EXPECT_NEAR(c.arcToX, s->arcToX, 1e-5) << c.line;
        EXPECT_NEAR(c.arcToY, s->arcToY, 1e-5) << c.line;
        EXPECT_EQ(s->x, state.x) << c.line;
    }
}

} // namespace
