// A job file read and split on other threads while the walk draws: every call the sink gets, the
// state, the extents, the line count and the outcome are those of reading the file line by line.
#include "gcode/plotrecording.h"
#include "gcode/toolpathplot.h"
#include "support/temphome.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Every call, with its coordinates bit for bit.
class BitSink : public PlotSink
{
public:
    void line(QPointF from, QPointF to, const PlotPen &pen) override { add('L', { from, to }, pen); }
    // A lone length travels as the x of a point whose y is 0, so one packing routine serves here
    // as well; circle does the same with its radius.
    void cross(QPointF at, double half, const PlotPen &pen) override { add('X', { at, QPointF(half, 0) }, pen); }
    void circle(QPointF centre, double radius, const PlotPen &pen) override
    {
        add('O', { centre, QPointF(radius, 0) }, pen);
    }
    void arc(QPointF from, const ArcSteps &steps, const PlotPen &pen) override
    {
        // The step count goes into the 'A' record and each angle gets a 'v' record of its own, so
        // a changed angle or a missing step shows up. An arc of three steps gives 7 words for 'A'
        // and 3 x 3 for the angles, 16 in all.
        add('A', { from, QPointF(steps.cx, steps.cy), QPointF(steps.r, steps.count) }, pen);
        for (int k = 0; k < steps.count; ++k)
            add('v', { QPointF(steps.angles[k], 0) }, pen);
    }

    std::vector<quint64> calls;

private:
    void add(char kind, std::initializer_list<QPointF> points, const PlotPen &pen)
    {
        // The kind sits in the top byte, the colour from bit 16 up and the width in the low 16
        // bits. A line in colour 0x102030 with width 1 gives 0x4C00001020300001. The cast to
        // quint16 keeps the sign bits of a negative width from running over the colour.
        calls.push_back(quint64(quint8(kind)) << 56 | quint64(pen.rgb) << 16 | quint64(quint16(pen.width)));
        for (const QPointF p : points) {
            // The raw bits tell -0 from 0 and let a NaN match itself, which comparing doubles
            // would not do.
            calls.push_back(std::bit_cast<quint64>(p.x()));
            calls.push_back(std::bit_cast<quint64>(p.y()));
        }
    }
};

// What one walk leaves behind, for expectSame to compare field by field. WalkSharedOut fills it by
// position, so the order of the fields matters.
struct Walked
{
    std::vector<quint64> calls;
    bool ok = true;
    QString error;
    ErrorKind kind = ErrorKind::Failed;
    int lines = 0;
    GcodeState state;
    Extents extents;
    std::vector<int> seen; // the line numbers afterLine was called with
};

// The file at path walked as the reader walks files, or its text as the windows walk the text
// they hold.
Walked walkFile(
    const QString &path, GcodeReader reader, bool ahead, int stopAt = 0, int batchLines = 4096, bool asText = false)
{
    // The pens are part of what is compared, so WalkSharedOut has to set up the same style as this
    // one.
    PlotStyle style;
    style.reader = reader;
    style.vpLineWidth = reader == GcodeReader::Editor;
    style.currentLine = 77;
    style.drawColour = 0x102030;
    style.moveColour = 0x405060;
    ToolpathPlot plot(style);
    // A limit of 0 asks for reading ahead; the largest qint64 asks for the serial walk that serves
    // as the reference.
    plot.setReadAhead(ahead ? 0 : std::numeric_limits<qint64>::max(), batchLines);
    Walked w;
    // Returning false ends the walk. Lines count from 1, so a stopAt of 0 matches none of them;
    // the line stopped at is noted before the test and is therefore in seen.
    plot.afterLine = [&](int line, const GcodeState &) {
        w.seen.push_back(line);
        return line != stopAt;
    };
    BitSink sink;
    QFile file(path);
    const Status s
        = asText && file.open(QIODevice::ReadOnly) ? plot.draw(file.readAll(), sink) : plot.drawFile(path, sink);
    w.calls = std::move(sink.calls);
    w.ok = s.ok();
    w.error = s.error();
    w.kind = s.kind();
    w.lines = plot.lineCount();
    w.state = plot.state();
    w.extents = plot.extents();
    return w;
}

// Bit for bit, so that a NaN equals itself.
bool sameBits(std::initializer_list<float> a, std::initializer_list<float> b)
{
    // The form with both ends of both lists also fails lists of unequal length. As bits are
    // compared, -0 and 0 count as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](float x, float y) { return std::bit_cast<quint32>(x) == std::bit_cast<quint32>(y); });
}

bool sameState(const GcodeState &a, const GcodeState &b)
{
    // The floats go through their bits because the jobs hold numbers such as 1e39 and -0. A field
    // added to GcodeState is not compared until it is listed here.
    return sameBits({ a.x, a.y, a.z, a.feedSpeed, a.moveSpeed }, { b.x, b.y, b.z, b.feedSpeed, b.moveSpeed })
        && a.outputs == b.outputs && a.vp == b.vp && a.tool == b.tool;
}

void expectSame(const Walked &serial, const Walked &ahead)
{
    EXPECT_EQ(serial.ok, ahead.ok);
    EXPECT_EQ(serial.error, ahead.error);
    EXPECT_EQ(serial.kind, ahead.kind);
    EXPECT_EQ(serial.lines, ahead.lines);
    EXPECT_TRUE(sameState(serial.state, ahead.state));
    EXPECT_TRUE(sameBits({ serial.extents.minX, serial.extents.minY, serial.extents.maxX, serial.extents.maxY },
        { ahead.extents.minX, ahead.extents.minY, ahead.extents.maxX, ahead.extents.maxY }));
    EXPECT_EQ(serial.seen, ahead.seen);
    // A different number of calls returns from this function only; the calling test goes on. The
    // contents are then compared as one bool, so that a failure does not print long lists of
    // packed numbers.
    ASSERT_EQ(serial.calls.size(), ahead.calls.size());
    EXPECT_TRUE(serial.calls == ahead.calls);
}

// A job of every line form the readers know, and some they do not, with odd numbers among them.
QByteArray mixedJob(int lines, quint32 seed, bool movesWithoutY)
{
    // The seed fixes the job, so a failing case fails again with the same text.
    QRandomGenerator rng(seed);
    const auto num = [&rng]() -> QByteArray {
        // Five of the twelve draws give odd values: minus zero, an overflow, nothing at all,
        // letters, or a whole number from -1000000 to 999999. The other seven give three decimals
        // from -100 to 99.999; a draw of 123456 becomes 23.456.
        switch (rng.bounded(12)) {
        case 0:
            return "-0";
        case 1:
            return "1e39"; // beyond a float
        case 2:
            return "";
        case 3:
            return "abc";
        case 4:
            return QByteArray::number(rng.bounded(2000000) - 1000000);
        default:
            return QByteArray::number(rng.bounded(200000) / 1000.0 - 100, 'f', 3);
        }
    };
    QByteArray job;
    for (int i = 0; i < lines; ++i) {
        // Draws 16 to 23 fall to the default, so about a third of the lines are plain G01 moves,
        // and one in eight of those also gets a Z.
        switch (rng.bounded(24)) {
        case 0:
            job += "G00Y" + num();
            break;
        case 1:
            job += "G01Y" + num();
            break;
        case 2:
            job += "G00X" + num() + "Y" + num();
            break;
        case 3:
            // When such moves are not allowed the draw leaves an empty line. No number is drawn
            // for it either, so the two settings give different jobs from there on, even with the
            // same seed.
            if (movesWithoutY)
                job += "G01X" + num();
            break;
        case 4:
            job += "G02X" + num() + "Y" + num() + "I" + num() + "J" + num();
            break;
        case 5:
            job += "G03X" + num() + "Y" + num() + "I" + num() + "J" + num();
            break;
        case 6:
            job += "G05T" + num() + "I" + num() + "J" + num() + "P1";
            break;
        case 7:
            job += "M06T" + QByteArray::number(rng.bounded(20));
            break;
        case 8:
            job += "S" + QByteArray::number(rng.bounded(10));
            break;
        case 9:
            job += "C" + QByteArray::number(rng.bounded(10));
            break;
        case 10:
            // Adding 1 keeps the width from 1 to 200. VP0 must not turn up by chance, since it is
            // the line the editor is expected to refuse in EditorTextBadVp.
            job += "VP" + QByteArray::number(rng.bounded(200) + 1);
            break;
        case 11:
            job += "VF" + num();
            break;
        case 12:
            job += "W1";
            break;
        case 13:
            job += "G04P1";
            break;
        case 14:
            job += "g01x1y2"; // lower case: read by the editor only
            break;
        case 15:
            job += "G90";
            break;
        case 16:
            job += "";
            break;
        default:
            job += "G01X" + num() + "Y" + num() + (rng.bounded(8) == 0 ? "Z" + num() : QByteArray());
            break;
        }
        // One line in six ends in a lone "\r", one in six in a lone "\n" and the rest in "\r\n".
        const int end = rng.bounded(6);
        job += end == 0 ? "\r" : end == 1 ? "\n" : "\r\n";
    }
    return job;
}

struct ReadAheadCase
{
    const char *name;
    GcodeReader reader;
    // The number of lines asked of mixedJob. A case with a bad line needs well more than badAt,
    // because only about five in six of them end in a '\r', where the test cuts: 12000 leave about
    // 10000, enough for a bad line at 9500.
    int lines;
    // Where a line that cannot be read goes (0: none), and the line the walk stops after.
    int badAt = 0;
    QByteArray bad {};
    int stopAt = 0;
    int batchLines = 4096;
    bool asText = false;
};

// Keeps GoogleTest from dumping the bytes of the struct when it shows the parameter of a test.
void PrintTo(const ReadAheadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadAhead : public ::testing::TestWithParam<ReadAheadCase>
{
};

// Both walks read the same file with the same settings. The serial result is checked first, to
// prove that the case reaches its bad line or its stop; otherwise two equal walks could pass
// without testing the border they are meant for.
TEST_P(ReadAhead, DrawsWhatReadingLineByLineDraws)
{
    const ReadAheadCase &c = GetParam();
    TempHome home;
    // The readers that need a Y would stop at the first move without one.
    QByteArray job = mixedJob(c.lines, quint32(c.lines) * 31 + quint32(c.badAt), c.reader == GcodeReader::ToolViewer);
    if (c.badAt > 0) {
        // Replace line badAt (from 1) by one the reader refuses.
        QByteArray rebuilt;
        int number = 0;
        qsizetype at = 0;
        // Only '\r' cuts a line, together with one '\n' right after it. A lone '\n' stays inside
        // its line, so "A\nB\rC" is two lines, and the line count checked below rests on that way
        // of counting.
        while (at < job.size()) {
            qsizetype end = job.indexOf('\r', at);
            // What follows the last '\r' is a line too, and ending at the size of the job also
            // ends the loop.
            if (end < 0)
                end = job.size();
            ++number;
            rebuilt += number == c.badAt ? c.bad : job.mid(at, end - at);
            // Each line gets a full "\r\n", so a case with a bad line no longer holds a lone '\r'.
            rebuilt += "\r\n";
            at = end + 1;
            if (at < job.size() && job[at] == '\n')
                ++at;
        }
        job = rebuilt;
    }
    home.write("MIXED.JOB", job);
    const QString path = home.file("MIXED.JOB");
    const Walked serial = walkFile(path, c.reader, false, c.stopAt, c.batchLines, c.asText);
    const Walked ahead = walkFile(path, c.reader, true, c.stopAt, c.batchLines, c.asText);
    // The refused line is itself counted, so the count equals badAt and not the line before it.
    if (c.badAt > 0) {
        EXPECT_FALSE(serial.ok) << "the case must reach its bad line";
        EXPECT_EQ(c.badAt, serial.lines);
    }
    if (c.stopAt > 0) {
        EXPECT_EQ(c.stopAt, serial.lines);
    }
    // For a stopped walk the outcome is not fixed here; expectSame still demands that both walks
    // report the same one.
    if (c.badAt == 0 && c.stopAt == 0) {
        EXPECT_TRUE(serial.ok) << serial.error.toStdString();
    }
    expectSame(serial, ahead);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ReadAhead,
    ::testing::Values(ReadAheadCase { "ToolViewerSmall", GcodeReader::ToolViewer, 50 },
        ReadAheadCase { "ToolViewerManyBatches", GcodeReader::ToolViewer, 30000 },
        ReadAheadCase { "TextJobPreview", GcodeReader::TextJobPreview, 12000 },
        ReadAheadCase { "FontCreation", GcodeReader::FontCreation, 12000 },
        ReadAheadCase { "Optimizer", GcodeReader::Optimizer, 12000 },
        ReadAheadCase { "BadArcFirstLine", GcodeReader::ToolViewer, 9000, 1, "G02X1Y1I1" },
        ReadAheadCase { "BadToolLastOfABatch", GcodeReader::ToolViewer, 9000, 4096, "M06T40000" },
        ReadAheadCase { "BadTurnFirstOfABatch", GcodeReader::ToolViewer, 9000, 4097, "G05T1I1" },
        ReadAheadCase { "BadMoveLate", GcodeReader::Optimizer, 12000, 9500, "G01X5" },
        ReadAheadCase { "StopInTheSecondBatch", GcodeReader::ToolViewer, 12000, 0, {}, 5000 },
        ReadAheadCase { "StopAtTheFirstLine", GcodeReader::ToolViewer, 12000, 0, {}, 1 },
        ReadAheadCase { "BatchesOfOneLine", GcodeReader::ToolViewer, 3000, 0, {}, 0, 1 },
        ReadAheadCase { "BatchesOfSevenLines", GcodeReader::ToolViewer, 3000, 0, {}, 0, 7 },
        ReadAheadCase { "BadLineInSmallBatches", GcodeReader::ToolViewer, 3000, 1500, "G03X1", 0, 7 },
        ReadAheadCase { "StopInSmallBatches", GcodeReader::Optimizer, 3000, 0, {}, 1001, 10 },
        ReadAheadCase { "EditorText", GcodeReader::Editor, 12000, 0, {}, 0, 4096, true },
        ReadAheadCase { "EditorTextSmallBatches", GcodeReader::Editor, 3000, 0, {}, 0, 5, true },
        ReadAheadCase { "EditorTextBadVp", GcodeReader::Editor, 3000, 2000, "VP0", 0, 5, true },
        ReadAheadCase { "EditorTextStop", GcodeReader::Editor, 3000, 0, {}, 1234, 5, true },
        ReadAheadCase { "PreviewPaneText", GcodeReader::PreviewPane, 12000, 0, {}, 0, 4096, true },
        ReadAheadCase { "ToolViewerText", GcodeReader::ToolViewer, 3000, 0, {}, 0, 3, true }),
    [](const auto &info) { return std::string(info.param.name); });

// The measuring walk into a recording, shared out among threads a batch each: the recording
// hands on what walking the file line by line hands its sink, with the same state, extents, line
// count and outcome, across batch borders, tool changes, moves that keep X, turns that start from
// the pen, and a line that cannot be read.
struct SharedCase
{
    const char *name;
    GcodeReader reader;
    int lines;
    int batchLines;
    // Counted from 1, after each lone '\r' or '\n' has been made a line end of its own; 0 leaves
    // the job as it is.
    int badAt = 0;
    QByteArray bad {};
};

void PrintTo(const SharedCase &c, std::ostream *os)
{
    *os << c.name;
}

class WalkSharedOut : public ::testing::TestWithParam<SharedCase>
{
};

TEST_P(WalkSharedOut, RecordsWhatReadingLineByLineDraws)
{
    const SharedCase &c = GetParam();
    TempHome home;
    QByteArray job
        = mixedJob(c.lines, quint32(c.lines) * 7 + quint32(c.batchLines), c.reader == GcodeReader::ToolViewer);
    if (c.badAt > 0) {
        // The pairs must go first: "A\r\nB\nC" then becomes three lines. Replacing '\n' first
        // would turn the pair into two ends and put an empty line after A, shifting the lines that
        // follow.
        QList<QByteArray> lines = job.replace("\r\n", "\r").replace('\n', '\r').split('\r');
        lines[c.badAt - 1] = c.bad;
        job = lines.join("\r\n");
    }
    home.write("MIXED.JOB", job);
    const QString path = home.file("MIXED.JOB");
    const Walked serial = walkFile(path, c.reader, false);

    PlotStyle style;
    style.reader = c.reader;
    style.vpLineWidth = c.reader == GcodeReader::Editor;
    style.currentLine = 77;
    style.drawColour = 0x102030;
    style.moveColour = 0x405060;
    ToolpathPlot plot(style);
    plot.setReadAhead(0, c.batchLines);
    PlotRecording recording(200);
    // The recording is filled here and replayed afterwards into the same kind of sink as the
    // serial walk used, so both lists of calls are packed alike.
    const Status s = plot.recordFile(path, recording);
    BitSink sink;
    recording.replayInto(sink);
    // No afterLine is set on this plot, so there are no line numbers to compare; the serial ones
    // are copied in to let that check of expectSame pass.
    const Walked shared { std::move(sink.calls), s.ok(), s.error(), s.kind(), plot.lineCount(), plot.state(),
        plot.extents(), serial.seen };
    if (c.badAt > 0) {
        EXPECT_EQ(c.badAt, serial.lines) << "the case must reach its bad line";
    }
    expectSame(serial, shared);
}

INSTANTIATE_TEST_SUITE_P(Jobs, WalkSharedOut,
    ::testing::Values(SharedCase { "ToolViewer", GcodeReader::ToolViewer, 30000, 4096 },
        SharedCase { "ToolViewerBatchesOfOne", GcodeReader::ToolViewer, 2000, 1 },
        SharedCase { "ToolViewerBatchesOfSeven", GcodeReader::ToolViewer, 5000, 7 },
        SharedCase { "Optimizer", GcodeReader::Optimizer, 12000, 100 },
        SharedCase { "TextJobPreview", GcodeReader::TextJobPreview, 12000, 33 },
        SharedCase { "BadArcMidBatch", GcodeReader::ToolViewer, 9000, 64, 3000, "G02X1Y1I1" },
        SharedCase { "BadLineFirst", GcodeReader::ToolViewer, 900, 5, 1, "G03X1" },
        SharedCase { "BadLineLastOfABatch", GcodeReader::ToolViewer, 900, 10, 500, "M06T40000" },
        SharedCase { "EditorStaysOnOneThread", GcodeReader::Editor, 3000, 5 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadAheadFiles, EmptyAndUnendedFilesAndNoFile)
{
    TempHome home;
    for (const QByteArray &job :
        { QByteArray(), QByteArray("\r\n"), QByteArray("G01X1Y2\r\nG01X3Y4"), QByteArray("G01X1Y2\n\rG00X7Y8\r") }) {
        home.write("ONE.JOB", job);
        const QString path = home.file("ONE.JOB");
        SCOPED_TRACE(job.toStdString());
        // For the jobs of two lines, a batch of 1 puts a border between them, 2 fills one batch
        // exactly and 4096 leaves it mostly empty.
        for (const int batch : { 1, 2, 4096 })
            expectSame(walkFile(path, GcodeReader::ToolViewer, false),
                walkFile(path, GcodeReader::ToolViewer, true, 0, batch));
    }
    // This name was not written, so opening it must fail, with the same error and kind from both
    // walks.
    const QString none = home.file("NONE.JOB");
    const Walked serial = walkFile(none, GcodeReader::ToolViewer, false);
    EXPECT_FALSE(serial.ok);
    expectSame(serial, walkFile(none, GcodeReader::ToolViewer, true));
}

} // namespace
