// The job editor's line model: line starts kept in step with edits, against a fresh count of
// the same bytes.
#include "gcode/joblines.h"
#include "gcode/jobtext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every line start of text, found afresh by the editor's line functions.
std::vector<qsizetype> startsOf(const QByteArray &text)
{
    // Lines are numbered from 0 here. Text without a line end, even empty text, is one line
    // starting at 0.
    std::vector<qsizetype> out;
    for (qint32 k = 0; k < JobText::lineCount(text); ++k)
        out.push_back(JobText::lineStart(text, k));
    return out;
}

// Reads the starts the model holds at that moment, without looking at the bytes, so comparing with
// the other overload shows whether replace() moved them correctly.
std::vector<qsizetype> startsOf(const JobLines &lines)
{
    std::vector<qsizetype> out;
    for (qint32 k = 0; k < lines.count(); ++k)
        out.push_back(lines.start(k));
    return out;
}

// One edit: the length bytes of before from pos on give way to with, which must leave after. A
// length of 0 inserts, and an empty with deletes.
struct LinesEditCase
{
    const char *name;
    QByteArray before;
    qsizetype pos;
    qsizetype length;
    QByteArray with;
    QByteArray after;
    qint32 lines; // after the edit
};

class JobLineModelEdit : public ::testing::TestWithParam<LinesEditCase>
{
};

TEST_P(JobLineModelEdit, StartsFollowTheEdit)
{
    const LinesEditCase &c = GetParam();
    JobLines lines(c.before);
    // Fatal, because a model that is already wrong when loaded would make the checks after the
    // edit meaningless.
    ASSERT_EQ(startsOf(lines), startsOf(c.before)) << "as loaded";
    lines.replace(c.pos, c.length, c.with);
    EXPECT_EQ(lines.text(), c.after);
    EXPECT_EQ(lines.count(), c.lines);
    EXPECT_EQ(startsOf(lines), startsOf(c.after)) << "the same starts as a fresh count of the edited bytes";
    // JobLines numbers lines from 0 and JobText::lineBody from 1, hence k + 1 in the call.
    for (qint32 k = 0; k < lines.count(); ++k) {
        // The last line has no line end: its body runs to the end of the text.
        const QByteArray body = k + 1 < lines.count() ? JobText::lineBody(c.after, k + 1) : c.after.mid(lines.start(k));
        EXPECT_EQ(lines.body(k).toByteArray(), body) << "line " << k;
        // A start belongs to the line it opens, not to the one whose line end stands just before
        // it.
        EXPECT_EQ(lines.lineAt(lines.start(k)), k);
        EXPECT_EQ(lines.lineAt(lines.end(k)), k) << "the end of a line's body is on it";
    }
}

const QByteArray Twenty = [] {
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "G01X" + QByteArray::number(i) + "Y0\r\n";
    return text;
}();

// Only CR LF ends a line, so the cases also edit beside and inside a pair. SplitInTheMiddle cuts
// the fifth line after "G01X" (36 + 4 = 40) and gives 22 lines. ReplaceLinesInTheMiddle removes
// bytes 9 to 35, three whole lines, and puts in two line ends; Z joins the fifth line, so 21 - 3 +
// 2 = 20. OnlyLineEnds leaves CR LF, CR CR LF, LF CR LF: three pairs, so four lines.
INSTANTIATE_TEST_SUITE_P(Edits, JobLineModelEdit,
    ::testing::Values(LinesEditCase { "TypeIntoEmptyJob", "", 0, 0, "G00X0Y0", "G00X0Y0", 1 },
        LinesEditCase { "EnterInEmptyJob", "", 0, 0, "\r\n", "\r\n", 2 },
        LinesEditCase { "InsertAtStart", "A\r\nB\r\n", 0, 0, "X", "XA\r\nB\r\n", 3 },
        LinesEditCase { "LineEndAtStart", "A\r\nB", 0, 0, "\r\n", "\r\nA\r\nB", 3 },
        LinesEditCase { "JoinInTheMiddle", "A\r\nB\r\nC", 1, 2, "", "AB\r\nC", 2 },
        LinesEditCase { "SplitInTheMiddle", Twenty, 40, 0, "\r\n", Twenty.left(40) + "\r\n" + Twenty.mid(40), 22 },
        LinesEditCase { "ReplaceLinesInTheMiddle", Twenty, 9, 27, "X\r\nY\r\nZ",
            Twenty.left(9) + "X\r\nY\r\nZ" + Twenty.mid(36), 20 },
        LinesEditCase { "AppendToLastLineWithoutEnd", "A\r\nB", 4, 0, "C", "A\r\nBC", 2 },
        LinesEditCase { "EndTheLastLine", "A\r\nB", 4, 0, "\r\n", "A\r\nB\r\n", 3 },
        LinesEditCase { "DeleteTheFinalLineEnd", "A\r\nB\r\n", 4, 2, "", "A\r\nB", 2 },
        LinesEditCase { "DeleteAll", Twenty, 0, Twenty.size(), "", "", 1 },
        LinesEditCase { "LoneLfIsNoLineEnd", "A\nB\nC", 2, 0, "x", "A\nxB\nC", 1 },
        LinesEditCase { "CrBeforeALfMakesALineEnd", "A\nB", 1, 0, "\r", "A\r\nB", 2 },
        LinesEditCase { "LfAfterACrMakesALineEnd", "A\rB", 2, 0, "\n", "A\r\nB", 2 },
        LinesEditCase { "ByteBetweenCrAndLfBreaksTheLineEnd", "A\r\nB", 2, 0, "x", "A\rx\nB", 1 },
        LinesEditCase { "DeletingBetweenCrAndLfJoinsThem", "A\rx\nB\r\n", 2, 1, "", "A\r\nB\r\n", 3 },
        LinesEditCase { "CrOfAPairReplaced", "A\r\nB\r\nC", 4, 1, "z", "A\r\nBz\nC", 2 },
        LinesEditCase { "EightBitBytes", "\x80\x96\r\n\xff\x93", 1, 0, "\xe9\x81", "\x80\xe9\x81\x96\r\n\xff\x93", 2 },
        LinesEditCase { "OnlyLineEnds", "\r\n\r\n\r\n", 2, 2, "\r\r\n\n", "\r\n\r\r\n\n\r\n", 4 }),
    [](const ::testing::TestParamInfo<LinesEditCase> &info) { return std::string(info.param.name); });

TEST(JobLineModel, PositionsAndBodies)
{
    // The pairs stand at 2, 7 and 9, the lone CR at 5, and the size is 12. The lines therefore
    // start at 0, 4, 9 and 11.
    const JobLines lines(QByteArray("AB\r\nC\rD\r\n\r\nE"));
    ASSERT_EQ(lines.count(), 4);
    EXPECT_EQ(lines.body(0), QByteArrayView("AB"));
    EXPECT_EQ(lines.body(1), QByteArrayView("C\rD")) << "a lone CR stays in its line";
    EXPECT_EQ(lines.body(2), QByteArrayView(""));
    EXPECT_EQ(lines.body(3), QByteArrayView("E"));
    // A line number past the last gives -1, while a position past the end, as in the next check,
    // counts as on the last line.
    EXPECT_EQ(lines.start(4), -1);
    EXPECT_EQ(lines.lineAt(100), 3);
    EXPECT_EQ(lines.longestBody(), 3);
    // Between the CR and the LF of a pair is no place for the caret.
    EXPECT_EQ(lines.caretPosition(3), 2);
    EXPECT_EQ(lines.caretPosition(6), 6) << "after a lone CR";
    EXPECT_EQ(lines.caretPosition(-5), 0);
    EXPECT_EQ(lines.caretPosition(99), 12);
}

// The change is what remains between the common beginning and the common end. In the first case
// "W1" and the final CR LF are shared, so 9 - 2 - 2 = 5 bytes are replaced, including the
// unchanged line end between the two numbers. For "AAA" to "AA" the beginning is matched first,
// which puts the deletion at 2 and not at 0. Equal texts give an empty change at the end.
TEST(JobLineModel, DifferenceIsTheSmallestReplace)
{
    struct Case
    {
        QByteArray now, next;
        qsizetype pos, length;
        QByteArray with;
    } cases[] = {
        { "W10\r\nW5\r\n", "W15\r\nW8\r\n", 2, 5, "5\r\nW8" },
        { "ABC", "ABC", 3, 0, "" },
        { "", "G00", 0, 0, "G00" },
        { "AAA", "AA", 2, 1, "" },
    };
    for (const Case &c : cases) {
        const JobLines::Change change = JobLines::difference(c.now, c.next);
        EXPECT_EQ(change.pos, c.pos) << c.now.constData();
        EXPECT_EQ(change.length, c.length) << c.now.constData();
        EXPECT_EQ(change.with, c.with) << c.now.constData();
        QByteArray applied = c.now;
        applied.replace(change.pos, change.length, change.with);
        EXPECT_EQ(applied, c.next);
    }
}

// CR LF, LF, CR and the Unicode line and paragraph separators each become one CR LF. A bare CR or
// LF byte comes from its visible symbol, U+240D or U+240A. Other characters get their Windows-1252
// byte, such as 0x80 for the euro sign.
TEST(JobLineModel, TypedTextBecomesTheJobsBytes)
{
    struct Case
    {
        QString typed;
        QByteArray bytes;
    } cases[] = {
        { QStringLiteral("G01X1"), "G01X1" },
        { QStringLiteral("A\r\nB\nC\rD"), "A\r\nB\r\nC\r\nD" },
        { QStringLiteral("A\u2029B\u2028C"), "A\r\nB\r\nC" },
        { QStringLiteral("\u20AC\u2013\u00E9"), "\x80\x96\xe9" },
        { QStringLiteral("A\u240DB\u240AC"), "A\rB\nC" },
    };
    for (const Case &c : cases) {
        const auto bytes = JobLines::fromTyped(c.typed);
        // Must stop here on failure, since the next line dereferences the result.
        ASSERT_TRUE(bytes) << c.typed.toStdString();
        EXPECT_EQ(*bytes, c.bytes) << c.typed.toStdString();
    }
    // One character without a byte refuses the whole text, and the error names that character, not
    // the X before it.
    const auto refused = JobLines::fromTyped(QStringLiteral("X\u03A9"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("The job holds \"\u03A9\", which the controller cannot store"));
}

} // namespace
