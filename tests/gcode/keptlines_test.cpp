// A walk that keeps the lines it read reads again only what an edit changed, and draws, counts
// and fails exactly as a fresh walk of the edited text.
#include "gcode/toolpathplot.h"

#include <gtest/gtest.h>

namespace {

// Checks that a ToolpathPlot which keeps its read lines gives the same result as one that starts
// from nothing. keptJob() builds the text, the keptEdits table changes it, and expectSameWalk()
// draws it with both plots and compares them. The kept plot carries its state from one call to the
// next, so the order of the walks within the test is part of what is tested.
QByteArray keptJob(int lines)
{
    QByteArray job;
    // Every fifth line is a rapid. For fewer than 90 lines X and Y have one digit each, so a line
    // takes nine bytes with its ending; the search from byte 40 in the table below thus finds the
    // break of the fifth line, at 43.
    for (int i = 0; i < lines; ++i)
        job += (i % 5 == 0 ? "G00X" : "G01X") + QByteArray::number(i % 9) + "Y" + QByteArray::number(i / 9) + "\r\n";
    return job;
}

struct KeptEdit
{
    const char *name;
    // A plain function pointer, so the table's lambdas cannot capture. The text comes by value,
    // which leaves the caller's copy as it was for the undo step.
    QByteArray (*edit)(QByteArray);
};

// Lines count from 0 and the line must exist with its CR LF, as a failed search is not handled.
// The ending stays, so a replacement holding a CR LF of its own turns one line into two.
QByteArray replaceLine(QByteArray text, int line, const QByteArray &by)
{
    qsizetype at = 0;
    for (int k = 0; k < line; ++k)
        at = text.indexOf("\r\n", at) + 2;
    const qsizetype end = text.indexOf("\r\n", at);
    return text.replace(at, end - at, by);
}

const KeptEdit keptEdits[] = {
    { "line typed first", [](QByteArray t) { return t.prepend("G01X4Y4\r\n"); } },
    { "line typed in the middle", [](QByteArray t) { return replaceLine(t, 20, "G01X7Y1\r\nG01X2Y2"); } },
    { "line typed last", [](QByteArray t) { return t.append("G01X3Y3\r\n"); } },
    { "unended piece after the last line", [](QByteArray t) { return t.append("G01X3Y3"); } },
    { "line deleted", [](QByteArray t) { return replaceLine(t, 7, "").remove(t.indexOf("\r\n", 0), 0); } },
    { "a digit changed", [](QByteArray t) { return replaceLine(t, 30, "G01X8Y1"); } },
    { "an unreadable line", [](QByteArray t) { return replaceLine(t, 12, "G02X1"); } },
    { "CR LF joined", [](QByteArray t) { return t.remove(t.indexOf("\r\n", 40), 1); } },
    { "emptied", [](QByteArray) { return QByteArray(); } },
};

// The style must equal the one the kept plot was made with, or the two would differ for reasons
// unrelated to the edit. Failed walks are compared too: same error, same line count and same items
// drawn.
void expectSameWalk(ToolpathPlot &kept, const QByteArray &text, const std::string &what)
{
    PlotStyle style;
    style.reader = GcodeReader::Editor;
    style.currentLine = 21;
    ToolpathPlot fresh(style);
    RecordingPlotSink expected;
    const Status want = fresh.draw(text, expected);
    RecordingPlotSink got;
    const Status have = kept.draw(text, got);
    EXPECT_EQ(bool(have), bool(want)) << what;
    EXPECT_EQ(have.error(), want.error()) << what;
    EXPECT_EQ(kept.lineCount(), fresh.lineCount()) << what;
    EXPECT_TRUE(got.items == expected.items) << what;
}

TEST(KeptLines, EachEditDrawsAsAFreshWalk)
{
    PlotStyle style;
    style.reader = GcodeReader::Editor;
    style.currentLine = 21;
    for (const KeptEdit &e : keptEdits) {
        ToolpathPlot kept(style);
        // Set before the first walk, so that its lines are there for the second to start from.
        kept.keepReadLines(true);
        QByteArray text = keptJob(60);
        expectSameWalk(kept, text, std::string("before ") + e.name);
        const QByteArray edited = e.edit(text);
        expectSameWalk(kept, edited, e.name);
        // And back, and the same edit twice over: each walk starts from the lines of the last.
        expectSameWalk(kept, text, std::string("undoing ") + e.name);
        expectSameWalk(kept, e.edit(e.edit(text)), std::string("twice ") + e.name);
    }
}

} // namespace
