// The job editor's logic without a window: the line model, the drawing edits, the mouse
// protocol, the undo history, the offset and the jog-and-teach lines.
#include "core/installfolder.h"
#include "core/numbers.h"
#include "gcode/checkpointfile.h"
#include "gcode/graphicedit.h"
#include "gcode/jobdocument.h"
#include "gcode/jobtext.h"
#include "gcode/teachreceiver.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

namespace {

// Feeds the editor's logic with small texts and compares the exact bytes, line numbers and
// messages that come back. Line, geometry, mouse, offset and teach functions are called directly
// from tables of cases; the drawing edits run on a real JobDocument with a GraphicEditModel over
// it, and the history tests read the checkpoint file back from disk. Line numbers count from 1
// throughout, 0 stands for no line, and only CR LF ends a line. This helper builds such texts:
// lines({ "A", "B" }) gives "A CR LF B CR LF", and finalCrLf = false takes the last CR LF off
// again.
QByteArray lines(std::initializer_list<const char *> ls, bool finalCrLf = true)
{
    QByteArray out;
    for (const char *l : ls)
        out += QByteArray(l) + "\r\n";
    if (!finalCrLf)
        out.chop(2);
    return out;
}

QByteArray readFile(const QString &path)
{
    // Opened without QIODevice::Text, so CR LF arrives as two bytes. A file that cannot be opened
    // reads as empty, the same as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- Line model ---------------------------------------------------------------------------

TEST(JobText, LinesByNumber)
{
    const QByteArray noFinal = "G00X0Y0\r\nG01X1Y1\r\nG01X2Y2";
    const QByteArray withFinal = noFinal + "\r\n";
    const QByteArray loneBytes = "A\rB\r\nC\nD\r\n";
    struct Case
    {
        QByteArray text;
        // Counts from 1; 0 and numbers past the end give an empty result, not an error.
        qint32 n;
        QByteArray line;
    } cases[] = {
        { noFinal, 1, "G00X0Y0\r\n" },
        { noFinal, 2, "G01X1Y1\r\n" },
        { noFinal, 3, "" }, // no line end: no line
        { noFinal, 4, "" },
        { noFinal, 0, "" },
        { withFinal, 3, "G01X2Y2\r\n" },
        { withFinal, 4, "" }, // the empty last line
        { loneBytes, 1, "A\rB\r\n" }, // a lone CR is part of its line
        { loneBytes, 2, "C\nD\r\n" },
        { QByteArray(), 1, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(JobText::GetGcodeLine(c.text, c.n), c.line) << c.text.constData() << " line " << c.n;
}

TEST(JobText, SetLineReplacesWholeLineOrNothing)
{
    const QByteArray noFinal = "G00X0Y0\r\nG01X1Y1\r\nG01X2Y2";
    struct Case
    {
        qint32 n;
        QByteArray replacement;
        QByteArray after;
    } cases[] = {
        { 2, "W5\r\n", "G00X0Y0\r\nW5\r\nG01X2Y2" },
        { 2, "W5", "G00X0Y0\r\nW5G01X2Y2" }, // without its CR LF it joins line 3
        { 1, "A\r\nB\r\n", "A\r\nB\r\nG01X1Y1\r\nG01X2Y2" },
        { 3, "W5\r\n", noFinal }, // the last line without a line end cannot be replaced
        { 9, "W5\r\n", noFinal },
    };
    for (const Case &c : cases) {
        // A fresh copy for each row, because SetGcodeLine changes the text it is given.
        QByteArray text = noFinal;
        JobText::SetGcodeLine(text, c.n, c.replacement);
        EXPECT_EQ(text, c.after) << "line " << c.n;
    }
}

TEST(JobText, LastLineAndCaretLine)
{
    struct Last
    {
        QByteArray text;
        qint32 line;
        qsizetype start;
    } lastCases[] = {
        { "", 1, 0 }, { "A", 1, 0 }, { "A\r\n", 1, 0 }, // the final CR LF ends line 1
        { "A\r\nBB", 2, 3 }, { "A\r\nBB\r\n", 2, 3 }, { "A\rB\nC", 1, 0 }, // lone bytes are no line ends
    };
    for (const Last &c : lastCases) {
        const auto last = JobText::SetLastLine(c.text);
        EXPECT_EQ(last.line, c.line) << c.text.constData();
        EXPECT_EQ(last.start, c.start) << c.text.constData();
    }
    const QByteArray text = "AB\r\nCD\r\nEF";
    struct Caret
    {
        qsizetype pos;
        qint32 line;
    } caretCases[] = { { 0, 1 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 7, 2 }, { 8, 3 }, { 10, 3 } };
    for (const Caret &c : caretCases)
        EXPECT_EQ(JobText::FindCurrentLine(text, c.pos), c.line) << "caret " << c.pos;
}

TEST(JobText, CurrentLineRangeOfTwenty)
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "G01X" + QByteArray::number(i) + "Y0\r\n";
    const auto range = JobText::currentLineRange(text, 7);
    EXPECT_EQ(text.mid(range.start, range.length), QByteArray("G01X7Y0\r\n"));
    // The last line without a line end is not coloured.
    EXPECT_EQ(JobText::currentLineRange("A\r\nB", 2).length, 0);
}

TEST(JobText, DisplayKeepsEveryByte)
{
    QByteArray all;
    // Takes in zero, CR and LF too: the display text must lose no byte, or an edit in the window
    // would alter parts of the job nobody touched.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // The short texts put lone CR and LF right beside real CR LF pairs, where pairing the wrong
    // two bytes would show.
    const QByteArray texts[] = { all, "A\r\nB", "\r\r\n\n\r", "\n\r\n\r\n", "" };
    for (const QByteArray &t : texts)
        EXPECT_EQ(JobText::fromDisplay(JobText::toDisplay(t)), t);
    // Paragraphs are the CR LF lines: display position + paragraph number is the text position.
    const QString shown = JobText::toDisplay("A\rB\r\nC\nD");
    // Of CR, CR LF and LF in this text only the CR LF may become a newline, so the lone bytes need
    // some other character on display.
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1);
    // C is byte 5 of the text but character 4 on display, since the CR LF before it has shrunk to
    // one character; adding one for the paragraph passed gives 5 again.
    EXPECT_EQ(shown.indexOf(QLatin1Char('C')) + 1, 5);
}

// --- Geometry and the mouse protocol ----------------------------------------------------

TEST(EditGeometry, VectorAngleAndTurns)
{
    constexpr double pi = 3.14159265358979;
    // Angles stay from 0 up to below a full turn, so (1,-1) gives 7/4 pi and not -1/4 pi. A vector
    // of no length has an answer of its own, 3/2 pi, instead of the 0 that atan2 would return.
    struct Case
    {
        float dx, dy;
        double angle;
    } cases[] = {
        { 0, 0, 3 * pi / 2 },
        { 0, 1, pi / 2 },
        { -1, 0, pi },
        { 1, 0, 0 },
        { 1, -1, 7 * pi / 4 },
        { -1, 1, 3 * pi / 4 },
        { 1, 1, pi / 4 },
    };
    for (const Case &c : cases)
        EXPECT_NEAR(EditGeometry::VectorAngle(c.dx, c.dy), c.angle, 1e-6) << c.dx << "," << c.dy;
    // (0,0) over (1,-1) (up on the screen) to (2,0) turns clockwise as seen.
    EXPECT_TRUE(EditGeometry::ClockwiseTurn({ 0, 0 }, { 1, -1 }, { 2, 0 }));
    EXPECT_FALSE(EditGeometry::ClockwiseTurn({ 0, 0 }, { 1, 1 }, { 2, 0 }));
    // Three points in line count as clockwise, so a caller that needs to know about a straight
    // line must test for it separately.
    EXPECT_TRUE(EditGeometry::ClockwiseTurn({ 0, 0 }, { 1, 0 }, { 2, 0 })); // straight on
}

TEST(EditGeometry, OrthoSnap)
{
    struct Case
    {
        // p is the point clicked, r the one it is lined up with. The longer distance wins and the
        // other coordinate is taken from r: (5,4) against (0,3) is 5 across and 1 down, so y
        // becomes 3. At equal distances the diagonal decides, as the first two rows show.
        EditPoint p, r, snapped;
    } cases[] = {
        { { 1, 1 }, { 0, 0 }, { 0, 1 } }, // 315 as seen: vertical
        { { 1, -1 }, { 0, 0 }, { 1, 0 } }, // 45: horizontal
        { { 0.2f, -3 }, { 0, 0 }, { 0, -3 } },
        { { -3, 0.5f }, { 0, 0 }, { -3, 0 } },
        { { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { { 5, 4 }, { 0, 3 }, { 5, 3 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditGeometry::orthoSnap(c.p, c.r), c.snapped) << c.p.x << "," << c.p.y;
}

TEST(MouseProtocol, ModifierPrecedenceAndModes)
{
    constexpr int Left = 1, Right = 2, Middle = 4;
    // Single bits, so held keys are combined with |. Shift and Ctrl together make 3, which lacks
    // Alt's bit 4, so that pair has to be recognised before either key is looked at alone.
    constexpr int Shift = 1, Ctrl = 2, Alt = 4;
    using A = MouseAction;
    struct Case
    {
        bool draw;
        int button, shift;
        // pending tells whether an arc's first point is already held: in draw mode Alt+click sets
        // it when false and adds the arc when true. startPoint is true while the optimiser waits
        // for its start point.
        bool pending, startPoint;
        MouseDispatch expected;
    } cases[] = {
        { false, Left, 0, false, true, { A::OptimiseStartPoint, false, false } },
        { false, Left, Alt, false, false, { A::None, true, false } },
        { false, Right, Alt | Shift, false, false, { A::BreakArc, false, false } },
        { false, Right, Ctrl, false, false, { A::ModifyLine, false, false } },
        { false, Middle, 0, true, false, { A::None, false, false } },
        { true, Left, 0, false, true, { A::AddFeed, true, true } }, // Draw adds even while the optimiser waits
        { true, Right, Alt, true, false, { A::AddRapid, true, true } },
        { true, Left, Alt | Shift, false, false, { A::SetPending, false, false } }, // Alt wins over Shift
        { true, Left, Alt | Ctrl, true, false, { A::AddArc, true, true } },
        { true, Left, Shift, false, false, { A::CircleThroughClick, true, true } },
        // Ctrl+Shift is Alt where a window manager takes Alt+click for itself.
        { true, Left, Shift | Ctrl, false, false, { A::SetPending, false, false } },
        { true, Left, Shift | Ctrl, true, false, { A::AddArc, true, true } },
        { false, Right, Shift | Ctrl, false, false, { A::BreakArc, false, false } },
        { true, Left, Ctrl, false, false, { A::CircleAboutClick, true, true } },
        { true, Middle, 0, true, false, { A::RedrawPending, false, false } },
        { true, Middle, 0, false, false, { A::None, true, false } },
    };
    // The whole dispatch is compared, so a row also fails when the action is right and one of its
    // flags is not.
    for (const Case &c : cases)
        EXPECT_EQ(dispatchMouse(c.draw, c.button, c.shift, c.pending, c.startPoint), c.expected)
            << "draw " << c.draw << " button " << c.button << " shift " << c.shift;
}

TEST(MouseProtocol, PickTakesNearestEndPointEarlierLineOnTies)
{
    PickState pick({ 1, 0 });
    pick.CheckDistance({ 0, 0 }, { 1, 0 }, 1);
    // Both lines have an end at distance 0 from the pick. Only a strictly smaller distance may
    // replace the line held, which makes the result depend on calling in line order.
    pick.CheckDistance({ 1, 0 }, { 2, 0 }, 2); // shares the point: line 1 keeps it
    EXPECT_EQ(pick.line, 1);
    PickState far({ 20000, 0 });
    far.CheckDistance({ 0, 0 }, { 1, 0 }, 1);
    // The nearer end is 19999 away, too far to count, and line keeps the 0 that means nothing was
    // picked.
    EXPECT_EQ(far.line, 0);
}

// --- Edit operations ------------------------------------------------------------------------

struct EditCase
{
    const char *name;
    QByteArray before;
    // 0 means that no line is current.
    qint32 current;
    // Runs after the model has its current line, and may switch ortho or promptMove on the model
    // first.
    std::function<bool(GraphicEditModel &)> edit;
    QByteArray after;
    qint32 currentAfter;
    // What the operation returned, not the document's changed flag.
    bool changed;
    // Questions and errors alike, in the order they were shown; an empty list means the operation
    // has to stay silent.
    QStringList messages;
};

class EditOperations : public ::testing::Test
{
protected:
    void run(const EditCase &c)
    {
        // The prompts are shared by all rows, so messages of the row before must go first.
        prompts.clear();
        JobDocument job(prompts);
        job.setBytes(c.before);
        // Job and model are made anew for each row, so ortho or promptMove set in one row cannot
        // reach the next. The model works on the job and is declared after it, so it is destroyed
        // first.
        GraphicEditModel model(prompts, job);
        model.current = c.current;
        // Takes the place of the dialog: it notes the value the dialog would open with and answers
        // with vpAnswer. offered keeps its old value if an operation never asks.
        model.vpDialog = [this](const QString &value) {
            offered = value;
            return vpAnswer;
        };
        const bool changed = c.edit(model);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(job.bytes(), c.after) << c.name;
        // Checked apart from the text, because an inserted line has to become the current one for
        // the next click to carry on from it.
        EXPECT_EQ(model.current, c.currentAfter) << c.name;
        EXPECT_EQ(prompts.messages(), c.messages) << c.name;
    }
    ScriptedPrompts prompts;
    QString vpAnswer;
    QString offered;
};

TEST_F(EditOperations, EveryOperation)
{
    // The numbers are spelt unevenly on purpose: a line that is only moved down keeps "X5Y5",
    // while lines the model writes have three decimals.
    const QByteArray two = lines({ "G01X1.000Y2.000", "G01X5Y5" });
    const QByteArray arc = lines({ "G00X0Y0", "G02X2Y0I1J0" });
    const QString breakRefused = QStringLiteral("Please select a point on the arc to break");
    const EditCase cases[] = {
        { "AddPoint after the current line", two, 1,
            [](auto &m) {
                return m.AddPoint(true, { 3.14159f, -2 });
            },
            lines({ "G01X1.000Y2.000", "G01X3.142Y-2.000", "G01X5Y5" }), 2, true, {} },
        { "AddPoint rapid, no current line", two, 0,
            [](auto &m) {
                // With no current line the point goes before the first line. The false selects
                // G00.
                return m.AddPoint(false, { 1, 1 });
            },
            "G00X1.000Y1.000\r\n" + two, 1, true, {} },
        { "AddPoint after the last line without a line end", "G01X1Y1\r\nG01X2Y2", 2,
            [](auto &m) {
                // The last line must get its missing CR LF first, or the new one would run on as
                // "G01X2Y2G01X3.000Y3.000".
                return m.AddPoint(true, { 3, 3 });
            },
            lines({ "G01X1Y1", "G01X2Y2", "G01X3.000Y3.000" }), 3, true, {} },
        { "AddPoint on the empty last line", two, 3,
            [](auto &m) {
                return m.AddPoint(true, { 3, 3 });
            },
            two + "G01X3.000Y3.000\r\n", 3, true, {} },
        { "AddPoint into an empty job", "", 0,
            [](auto &m) {
                return m.AddPoint(true, { 1, 2 });
            },
            "G01X1.000Y2.000\r\n", 1, true, {} },
        { "AddPoint ortho against a Y-only line", lines({ "G01Y3" }), 1,
            [](auto &m) {
                // A coordinate missing from the current line counts as 0, so the reference is
                // (0,3). The click is 5 across and 1 down from it, which snaps y to 3.
                m.ortho = true;
                return m.AddPoint(true, { 5, 4 });
            },
            lines({ "G01Y3", "G01X5.000Y3.000" }), 2, true, {} },
        { "ModifyLine X, Y and Z", lines({ "G00X0Y0", "G01X1Y2Z-0.5F10" }), 2,
            [](auto &m) {
                // The line is built anew from its X, Y and Z: the height keeps its value but is
                // spelt -0.500, and the F10 is not written back.
                return m.ModifyLine(2, { 4, 5 });
            },
            lines({ "G00X0Y0", "G01X4.000Y5.000Z-0.500" }), 2, true,
            { "Do you wish to move this object to 4.000 , 5.000 ?" } },
        { "ModifyLine Y alone", lines({ "G00Y2" }), 1,
            [](auto &m) {
                // Only the words the line already has are moved. The question names both
                // coordinates, but no X is added.
                return m.ModifyLine(1, { 4, 5 });
            },
            lines({ "G00Y5.000" }), 1, true, { "Do you wish to move this object to 4.000 , 5.000 ?" } },
        { "ModifyLine asks, then leaves a tool change", lines({ "M06T2" }), 1,
            [](auto &m) {
                // The question comes before the line is examined, so it is shown even for a line
                // that has nothing to move.
                return m.ModifyLine(1, { 4, 5 });
            },
            lines({ "M06T2" }), 1, false, { "Do you wish to move this object to 4.000 , 5.000 ?" } },
        { "ModifyLine without asking", lines({ "G01X1" }), 1,
            [](auto &m) {
                m.promptMove = false;
                return m.ModifyLine(1, { 4, 5 });
            },
            lines({ "G01X4.000" }), 1, true, {} },
        { "BreakArc at 90 degrees", arc, 2,
            [](auto &m) {
                // The click need not lie on the arc. It is drawn along the ray from the centre
                // (1,0) onto the radius of 1, so (1,-3) becomes (1,-1); both halves keep the
                // centre, and the first half is current.
                return m.BreakArc(2, { 1, -3 });
            },
            lines({ "G00X0Y0", "G02X1.000Y-1.000I1.000J0.000", "G02X2.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "BreakArc below the centre", arc, 1,
            [](auto &m) {
                // The ray through (1,1) meets the circle on the half that the arc does not cover.
                // The current line still moves from 1 to the line picked.
                return m.BreakArc(2, { 1, 1 });
            },
            arc, 2, false, { breakRefused } },
        { "BreakArc exactly at the start", arc, 2,
            [](auto &m) {
                // The ray meets the circle at the start (0,0). A break there would leave a first
                // piece whose end is its start, and such a line means a full circle.
                return m.BreakArc(2, { -1, 0 });
            },
            arc, 2, false, { breakRefused } },
        { "BreakArc on a full circle", lines({ "G00X2Y0", "G03X2Y0I1J0" }), 2,
            [](auto &m) {
                // Start and end are both (2,0), so the sweep must count as a whole turn and not as
                // zero; otherwise no point would lie on it. The click lands on (1,1), and both
                // pieces stay G03.
                return m.BreakArc(2, { 1, 5 });
            },
            lines({ "G00X2Y0", "G03X1.000Y1.000I1.000J0.000", "G03X2.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "BreakArc on a move", two, 2,
            [](auto &m) {
                // The line asked for becomes current before its kind is looked at, so current goes
                // from 2 to 1 although the break is refused.
                return m.BreakArc(1, { 1, 1 });
            },
            two, 1, false, { "Please select an arc to break" } },
        { "BreakArc with no current line", two, 0,
            [](auto &m) {
                return m.BreakArc(0, { 1, 1 });
            },
            two, 0, false, { "Please select an arc to break" } },
        { "AddArc clockwise", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // The arc starts at the current line's point, passes through the first argument
                // and ends at the second. (0,0), (1,-1) and (2,0) lie on a circle about (1,0).
                return m.AddArc({ 1, -1 }, { 2, 0 }, {});
            },
            lines({ "G00X0Y0", "G02X2.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "AddArc counter-clockwise", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // The middle point mirrored gives the same centre but the other turn, hence G03.
                return m.AddArc({ 1, 1 }, { 2, 0 }, {});
            },
            lines({ "G00X0Y0", "G03X2.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "AddArc back to the start: a full circle", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // An end equal to the start leaves two distinct points, too few to fix a circle.
                // The middle point is then taken as the opposite side, which puts the centre
                // halfway, at (1,0).
                return m.AddArc({ 2, 0 }, { 0, 0 }, {});
            },
            lines({ "G00X0Y0", "G02X0.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "AddArc through three points on a line", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // Three distinct points in line have no common centre; the text must stay as it
                // was when this is reported.
                return m.AddArc({ 1, 0 }, { 2, 0 }, {});
            },
            lines({ "G00X0Y0" }), 1, false, { "AddArc() Division by zero" } },
        { "AddArc after a line that is no move", lines({ "W5" }), 1,
            [](auto &m) {
                // W5 gives no point to start from. The click is dropped without a message, unlike
                // the straight line above.
                return m.AddArc({ 1, 1 }, { 2, 0 }, {});
            },
            lines({ "W5" }), 1, false, {} },
        { "AddCircle about the click", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // true makes the click the centre, so the circle has radius 1 and ends where it
                // starts.
                return m.AddCircle(true, { 1, 0 });
            },
            lines({ "G00X0Y0", "G02X0.000Y0.000I1.000J0.000" }), 2, true, {} },
        { "AddCircle through the click", lines({ "G00X0Y0" }), 1,
            [](auto &m) {
                // false makes the click the far end of a diameter: the centre lies halfway, at
                // 0.5.
                return m.AddCircle(false, { 1, 0 });
            },
            lines({ "G00X0Y0", "G02X0.000Y0.000I0.500J0.000" }), 2, true, {} },
        { "AddCircle with no current line", lines({ "G00X0Y0" }), 0,
            [](auto &m) {
                return m.AddCircle(true, { 1, 0 });
            },
            lines({ "G00X0Y0" }), 0, false, {} },
    };
    for (const EditCase &c : cases)
        run(c);
}

TEST_F(EditOperations, VpLines)
{
    vpAnswer = QStringLiteral("60");
    // The line above the current one is a VP line, so that one is rewritten instead of a second
    // being inserted, and its 80 is what the dialog opens with.
    run({ "F3 after VP80", lines({ "VP80", "G01X1Y1" }), 2, [](auto &m) { return m.EditVPLine({}); },
        lines({ "VP60", "G01X1Y1" }), 2, true, {} });
    EXPECT_EQ(offered, QStringLiteral("80"));
    vpAnswer = QStringLiteral("100");
    // No VP line stands above, so the dialog opens with 100 and the new line goes in before the
    // current one. Current stays 2, which is now the VP line.
    run({ "F3 elsewhere inserts", lines({ "G00X0Y0", "G01X1Y1" }), 2, [](auto &m) { return m.EditVPLine({}); },
        lines({ "G00X0Y0", "VP100", "G01X1Y1" }), 2, true, {} });
    EXPECT_EQ(offered, QStringLiteral("100"));
    vpAnswer = QStringLiteral("45");
    // The selected text is passed with its spaces and line end. The number is trimmed to 70 for
    // the dialog, and the line is written back without the spaces.
    run({ "F3 on a selected VP line", lines({ "VP 70 ", "G01X1Y1" }), 1,
        [](auto &m) { return m.EditVPLine("VP 70 \r\n"); }, lines({ "VP45", "G01X1Y1" }), 1, true, {} });
    EXPECT_EQ(offered, QStringLiteral("70"));
    // An empty answer stands for a cancelled dialog: nothing is written and the edit reports no
    // change.
    vpAnswer.clear();
    run({ "F3 cancelled", lines({ "G01X1Y1" }), 1, [](auto &m) { return m.EditVPLine({}); }, lines({ "G01X1Y1" }), 1,
        false, {} });
}

TEST_F(EditOperations, WaitMultiplierAndArcDialogData)
{
    run({ "F2 x 1.5", lines({ "W10", "G01X1Y1", "W5", "W7" }, false), 0,
        [](auto &m) {
            // Its result is not looked at, so the row returns true itself.
            m.ScaleWaits(1.5f);
            return true;
        },
        // 7.5 rounds to the even 8; the last line without a line end is left alone.
        lines({ "W15", "G01X1Y1", "W8", "W7" }, false), 0, true, {} });

    JobDocument job(prompts);
    GraphicEditModel model(prompts, job);
    job.setBytes(lines({ "G01X1Y2Z3", "G02X5Y6I7J8", "G03X9Y1I2J3" }));
    model.current = 3;
    auto data = model.arcForCurrentLine({ 0, 42 });
    // An ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->start, (EditPoint { 1, 2 })); // arcs between are passed over
    EXPECT_EQ(data->end, (EditPoint { 9, 1 }));
    EXPECT_EQ(data->centre, (EditPoint { 2, 3 }));
    EXPECT_EQ(data->strCmd, QStringLiteral("G03X"));
    // The move above gives only X4, so the missing Y comes from the point passed in, whose y is
    // 42.
    job.setBytes(lines({ "G01X4", "G02X5Y6I7J8" }));
    model.current = 2;
    EXPECT_EQ(model.arcForCurrentLine({ 0, 42 })->start, (EditPoint { 4, 42 }));
    // With no move above the arc, and a zero point passed in, the start is the origin.
    job.setBytes(lines({ "G02X5Y6I7J8" }));
    model.current = 1;
    EXPECT_EQ(model.arcForCurrentLine({})->start, (EditPoint { 0, 0 }));
    // The current line is a move, not an arc, so there is nothing to fill the dialog with.
    job.setBytes(lines({ "G01X5Y6" }));
    EXPECT_FALSE(model.arcForCurrentLine({}));
}

// --- Undo history ---------------------------------------------------------------------------

class History : public ::testing::Test
{
protected:
    // A member, so the folder is still there when a test's local histories are destroyed and
    // delete their files.
    TempHome home;
};

TEST_F(History, FileAfterThreeEditsByteForByte)
{
    CheckpointFile history;
    // The folder need not exist: only the file name is used, and the checkpoint file is put in the
    // temporary folder.
    history.open(QStringLiteral("/some/folder/PART1.JOB"));
    EXPECT_EQ(history.path(), InstallFolder::tempPath() + QStringLiteral("/PART1.JOB.chk"));
    ASSERT_TRUE(history.Checkpoint("G00X0Y0\r\n", 1));
    ASSERT_TRUE(history.Checkpoint("G00X0Y0\r\nG01X1Y1\r\n", 2));
    ASSERT_TRUE(history.Checkpoint("G00X0Y0\r\nG01X1Y1\r\nW5", 3));
    // Each block has a header with its number and current line, the text, a CR LF added in every
    // case, and a closing line. The added CR LF tells whether the text had one of its own: the
    // first two blocks show an empty line before the closing line, "W5" does not.
    EXPECT_EQ(readFile(history.path()),
        QByteArray("&%&%&%&%&%&%&%&%&%&%,1,1\r\n"
                   "G00X0Y0\r\n"
                   "\r\n"
                   "&@&@&@&@&@&@&@&@&@&@\r\n"
                   "&%&%&%&%&%&%&%&%&%&%,2,2\r\n"
                   "G00X0Y0\r\nG01X1Y1\r\n"
                   "\r\n"
                   "&@&@&@&@&@&@&@&@&@&@\r\n"
                   "&%&%&%&%&%&%&%&%&%&%,3,3\r\n"
                   "G00X0Y0\r\nG01X1Y1\r\nW5\r\n"
                   "&@&@&@&@&@&@&@&@&@&@\r\n"));
}

TEST_F(History, UndoAndRedoGiveBackTheRecordedText)
{
    CheckpointFile history;
    history.open(QStringLiteral("A.JOB"));
    EXPECT_FALSE(history.canUndo());
    const QByteArray loaded = "G00X0Y0\r\nA\rB\nC"; // lone bytes, no final line end
    ASSERT_TRUE(history.Checkpoint(loaded, 1));
    // The first checkpoint is the text as loaded. A step back needs an earlier block to land on,
    // so undo becomes possible with the second.
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.Checkpoint(loaded + "\r\nW5\r\n", 70000)); // line numbers beyond 16 bits
    auto back = history.Undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, loaded);
    EXPECT_EQ(back->current, 1);
    auto forward = history.Redo();
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->text, loaded + "\r\nW5\r\n");
    EXPECT_EQ(forward->current, 70000);
    EXPECT_FALSE(history.canRedo());
}

TEST_F(History, TwelveEditsKeepTheNewestTen)
{
    CheckpointFile history;
    history.open(QStringLiteral("B.JOB"));
    // The oldest two go and the rest are numbered anew from 1.
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(history.Checkpoint("W" + QByteArray::number(i) + "\r\n", i));
    EXPECT_EQ(history.last(), 10);
    // Read from the file, not from the history, so the renumbering is checked where it is stored.
    const auto blocks = CheckpointFile::parse(readFile(history.path()));
    ASSERT_EQ(blocks.size(), 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(blocks[k].number, k + 1);
        EXPECT_EQ(blocks[k].current, k + 3); // line numbers kept through the renumbering
        EXPECT_EQ(blocks[k].text, "W" + QByteArray::number(k + 3) + "\r\n");
    }
    QByteArray text;
    int undos = 0;
    while (history.canUndo()) {
        text = history.Undo()->text;
        ++undos;
    }
    // Ten blocks give nine steps, because the first block is where the last step ends.
    EXPECT_EQ(undos, 9);
    EXPECT_EQ(text, QByteArray("W3\r\n"));
}

TEST_F(History, ANewEditAfterUndoDropsTheUndoneAndSaveStartsAfresh)
{
    CheckpointFile history;
    history.open(QStringLiteral("C.JOB"));
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(history.Checkpoint(QByteArray::number(i), i));
    history.Undo();
    history.Undo();
    // Two undos led from block 4 to block 2, so the new text becomes block 3 and the old 3 and 4
    // are gone; a step back from it gives "2".
    ASSERT_TRUE(history.Checkpoint("new", 9));
    EXPECT_EQ(history.last(), 3);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.Undo()->text, QByteArray("2"));

    history.DeleteCheckpointFile(); // as a save does
    EXPECT_FALSE(QFile::exists(history.path()));
    // With the file deleted the history is empty, so this block is the first again and no step
    // leads back to the text before the save.
    ASSERT_TRUE(history.Checkpoint("after save", 1));
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.Checkpoint("second", 1));
    EXPECT_EQ(history.Undo()->text, QByteArray("after save"));
}

// Edits, undos, edits after undos and renumberings in turn: after each the file holds exactly
// the blocks the history gives back, numbered from 1, and a file changed behind the history's
// back is written whole again.
TEST_F(History, TheFileHoldsEveryBlockKeptThroughUndosAndRenumbering)
{
    CheckpointFile history;
    history.open(QStringLiteral("D.JOB"));
    // Builds the expected file from the blocks the history gives back. A failed ASSERT in here
    // leaves only the lambda, so the test itself goes on.
    const auto expectFileMatches = [&](const char *after) {
        QByteArray expected;
        for (qint32 n = 1; n <= history.last(); ++n) {
            const auto block = history.LoadCheckpoint(n);
            ASSERT_TRUE(block) << after;
            expected += CheckpointFile::format(*block);
        }
        EXPECT_EQ(readFile(history.path()), expected) << after;
    };
    const QByteArray big(300000, 'W'); // texts of every size, empty ones too
    const QList<QByteArray> texts = { "A\r\n", big, QByteArray(), big + "B", "C" };
    // Shared by all calls of edit(), so the texts carry on round the list across them. The number
    // appended keeps each text distinct: the sixth is texts[0] with "5" behind it.
    int made = 0;
    const auto edit = [&](int times) {
        for (int k = 0; k < times; ++k, ++made)
            ASSERT_TRUE(history.Checkpoint(texts[made % texts.size()] + QByteArray::number(made), made));
    };
    edit(3);
    expectFileMatches("three edits");
    history.Undo();
    history.Undo();
    edit(1);
    expectFileMatches("an edit after two undos");
    // Two undos of three edits lead to block 1; the edit after them replaces blocks 2 and 3 with
    // one.
    EXPECT_EQ(history.last(), 2);
    EXPECT_EQ(history.LoadCheckpoint(1)->text, texts[0] + "0");
    edit(12);
    expectFileMatches("twelve edits more");
    EXPECT_EQ(history.last(), CheckpointFile::MaxBlocks);
    // Back at block 9, the next edit replaces block 10, so a full history needs no renumbering
    // here.
    history.Undo();
    edit(1);
    expectFileMatches("an edit after an undo of a full history");
    QFile changed(history.path());
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("noise");
    // Closed before the next edit so that the five added bytes are in the file by then and not in
    // a buffer.
    changed.close();
    history.Undo();
    edit(1);
    expectFileMatches("an edit after the file was changed");
}

TEST_F(History, TwoEditorsOnOneNameKeepTheirOwnFiles)
{
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto first = std::make_unique<CheckpointFile>();
    CheckpointFile second;
    first->open(QStringLiteral("/x/PART.JOB"));
    second.open(QStringLiteral("/y/PART.JOB"));
    // Both jobs would lead to PART.JOB.chk by their file name alone, so the second history must
    // take another name while the first is open.
    EXPECT_NE(first->path(), second.path());
    ASSERT_TRUE(first->Checkpoint("one", 1));
    ASSERT_TRUE(second.Checkpoint("two", 1));
    // Written after the second editor's block: with a shared file, the step back below could meet
    // "two".
    ASSERT_TRUE(first->Checkpoint("one b", 1));
    EXPECT_EQ(first->Undo()->text, QByteArray("one"));
    // Copied out first, because the object is gone after the reset.
    const QString firstPath = first->path();
    first.reset(); // closing the editor deletes its file
    EXPECT_FALSE(QFile::exists(firstPath));
    EXPECT_TRUE(QFile::exists(second.path()));
}

// --- Offset -----------------------------------------------------------------------------------

TEST(JobOffset, MovesArcsAndOtherLines)
{
    struct Case
    {
        QByteArray before, after;
    } cases[] = {
        { "G01X1.5Y2.5", "G01X2.500Y0.500" },
        { "G00X1Y1Z-0.1", "G00X2.000Y-1.000Z-0.100" },
        { "G02X2Y0I1J0", "G02X3.000Y-2.000I2.000J-2.000" },
        { "G03X0Y0I1J1", "G03X1.000Y-2.000I2.000J-1.000" },
        { "M06T2", "M06T2" },
        // Every coordinate the editor draws moves: moves along one axis, a turn's centre,
        // lower-case lines (written back in upper case).
        { "G01Y3", "G01Y1.000" },
        { "G00Y3Z1", "G00Y1.000Z1" },
        { "G00X1", "G00X2.000" },
        // The words after the number of a move along one axis stay as they were.
        { "G01X5Z0.25", "G01X6.000Z0.25" },
        { "G01Y3F10", "G01Y1.000F10" },
        { "G05T0.25I0J0P1", "G05T0.25I1.000J-2.000P1" },
        { "g01x1y1", "G01X2.000Y-1.000" },
        { "g03x0y0i1j1", "G03X1.000Y-2.000I2.000J-1.000" },
    };
    for (const Case &c : cases) {
        const auto out = JobOffset::OffsetFile(c.before + "\r\n", 1, -2, QStringLiteral("0.000"));
        ASSERT_TRUE(out) << c.before.constData();
        EXPECT_EQ(*out, c.after + "\r\n") << c.before.constData();
    }
    // A last line without its line end is handled and gets one; an empty tail adds nothing.
    EXPECT_EQ(*JobOffset::OffsetFile("G01X0Y0\r\nEND", 1, 1, "0.000"), QByteArray("G01X1.000Y1.000\r\nEND\r\n"));
    const auto bad = JobOffset::OffsetFile("G01X0Y0\r\nG05T1I0\r\n", 1, 1, "0.000");
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().startsWith(QStringLiteral("OffsetFile() #2 "))) << bad.error().toStdString();
    EXPECT_FALSE(JobOffset::OffsetFile("G02X1Y1I0\r\n", 1, 1, "0.000"));
}

// A moved line's numbers are written as the units format writes them, whatever the value: those
// the quick way cannot write (too large, too small, not a number) included.
TEST(JobOffset, MovesWriteTheirNumbersAsTheUnitsFormatDoes)
{
    // 3.4e38 lies just inside the range of float, so v * 3 below becomes infinity for it.
    const float values[] = { 0, -0.0005f, 1e-5f, 2.5f, -123456.789f, 1e9f, 3.4e38f,
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    for (const QString &format : { QStringLiteral("0.000"), QStringLiteral("#0.0000"), QStringLiteral("0.0#") }) {
        // The plain formatter is the yardstick, so a shortcut in FormatMoveLine must agree with it
        // digit for digit.
        const auto n = [&](float v) { return Numbers::format(v, format).toLatin1(); };
        for (const float v : values) {
            JobOffset::ParsedMove line;
            line.x = v;
            line.y = -v;
            line.hasZ = true;
            line.z = v / 2;
            EXPECT_EQ(JobOffset::FormatMoveLine(line, format), "G01X" + n(v) + "Y" + n(-v) + "Z" + n(v / 2))
                << format.toStdString() << " " << v;
            // Copied with its Z still set: once i and j have values the line is written as an arc,
            // and an arc carries no Z.
            JobOffset::ParsedMove arc = line;
            arc.i = v * 3;
            arc.j = 1;
            arc.clockwise = false;
            EXPECT_EQ(JobOffset::FormatMoveLine(arc, format), "G03X" + n(v) + "Y" + n(-v) + "I" + n(v * 3) + "J" + n(1))
                << format.toStdString() << " " << v;
        }
    }
}

TEST(JobOffset, ObjectOffsetOfTheCurrentLine)
{
    const QByteArray text = lines({ "G01X1.000Y2.000", "G03X1.000Y1.000I0.500J0.500", "W5" });
    using P = std::pair<QString, QString>;
    // The offset that brings the object to the origin, hence the point with its signs turned.
    EXPECT_EQ(JobOffset::objectOffset(text, 1, "0.000"), (P { "-1.000", "-2.000" }));
    // An arc is measured by its centre (0.5, 0.5), not by its end (1, 1).
    EXPECT_EQ(JobOffset::objectOffset(text, 2, "0.000"), (P { "-0.500", "-0.500" }));
    // A line with no coordinates, or no line at all, gives a plain "0" that has not been through
    // the format.
    EXPECT_EQ(JobOffset::objectOffset(text, 3, "0.000"), (P { "0", "0" }));
    EXPECT_EQ(JobOffset::objectOffset(text, 0, "0.000"), (P { "0", "0" }));
}

// --- Jog and teach lines ---------------------------------------------------------------------

TEST(TeachStream, Lines)
{
    TempHome home;
    using K = TeachStep::Kind;
    struct Case
    {
        // The line as it arrived, end included. Nothing at all and a bare CR LF differ: the first
        // is no step, the second an empty taught line.
        QByteArray received;
        K kind;
        QByteArray line;
        // Filled for a refused job as well, so that the name asked for can be shown. Names with a
        // parent step or a drive, and an empty name, are refused.
        QString name;
    } cases[] = {
        { "", K::Nothing, {}, {} },
        { "ENDFILE\r\n", K::End, {}, {} },
        { "JOB PART1\r\n", K::Job, {}, "PART1" },
        { "JOB ../evil\r\n", K::Refused, {}, "../evil" },
        { "JOB C:\\x\r\n", K::Refused, {}, "C:\\x" },
        { "JOB\r\n", K::Refused, {}, "" },
        { "G01X1Y1\r\n", K::Line, "G01X1Y1", {} },
        { "endfile\r\n", K::Line, "endfile", {} },
        { "job part2\r\n", K::Line, "job part2", {} },
        { "\r\n", K::Line, "", {} },
    };
    for (const Case &c : cases) {
        // The keywords are matched in upper case only; "endfile" and "job part2" are kept as
        // taught lines.
        const TeachStep step = TeachStream::read(c.received);
        EXPECT_EQ(step.kind, c.kind) << c.received.constData();
        EXPECT_EQ(step.line, c.line) << c.received.constData();
        EXPECT_EQ(step.name, c.name) << c.received.constData();
    }
    EXPECT_EQ(TeachStream::read("JOB PART1\r\n").path, home.file(QStringLiteral("PART1.JOB")))
        << "a name without extension is kept as a job";
    // A name that has an extension keeps it, and no .JOB is added.
    EXPECT_EQ(TeachStream::read("JOB PART1.TXT\r\n").path, home.file(QStringLiteral("PART1.TXT")));
}

} // namespace
