/*
 * Turns mouse clicks and dialog answers into edits of a job's G-code text. dispatchMouse sorts a
 * click into an action, and applyMouse hands it to the method that reads the lines concerned,
 * works out the geometry and writes new lines through the JobDocument. The text is the only store
 * of the geometry: positions are parsed from it whenever they are needed. The model's current is
 * the 1-based line that edits refer to, 0 standing for the place before the first line.
 * readSettings loads the format numbers are written in, so it belongs before the first edit.
 * JobOffset works on plain text without the model and builds a whole new text, which Offset stores
 * only when no line failed.
 */
#include "gcode/graphicedit.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/plainnumbers.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/typednumber.h"
#include "gcode/jobdocument.h"
#include "gcode/jobtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using ByteView::left;
using ByteView::mid;

const QByteArray CrLf = QByteArrayLiteral("\r\n");

// Whether the text is the four-character word: the offset asks this several times a line, and a
// view's own comparison goes through a call.
bool headIs(QByteArrayView text, const char (&word)[5])
{
    // The size is tested first so that memcmp never reads past a line shorter than four
    // characters. The word's type, an array of five, makes the compiler refuse a literal of any
    // other length.
    return text.size() == 4 && std::memcmp(text.data(), word, 4) == 0;
}

// Reads only the number the text begins with, so callers may pass the rest of a line: "10Z5" gives
// 10.
float number(QByteArrayView text)
{
    return float(Numbers::leadingNumberLatin1(text));
}

// Characters of code 32 or less dropped at the start.
QByteArrayView trimLeft(QByteArrayView line)
{
    qsizetype i = 0;
    // The cast matters where char is signed: a Latin-1 letter above 127 would be negative there
    // and be dropped as if it were a blank.
    while (i < line.size() && uchar(line[i]) <= 32)
        ++i;
    return mid(line, i);
}

bool startsWithAny(QByteArrayView line, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (line.startsWith(p))
            return true;
    return false;
}

// The text between the first `from` letter and the next `to` letter after it; missing when
// either is not there.
struct Fields
{
    // Both views point into the text that was split, so that text has to outlive them.
    QByteArrayView before; // up to the first letter
    QByteArrayView after; // from just after it
};
std::optional<Fields> splitAt(QByteArrayView text, char letter)
{
    const qsizetype at = ByteView::indexOf(text, letter);
    if (at < 0)
        return std::nullopt;
    return Fields { left(text, at), mid(text, at + 1) };
}

// An arc line's end point and centre, read from its fifth character.
struct ArcFields
{
    EditPoint end;
    EditPoint centre;
};
// The letters have to come in the order Y, I, J, because each search starts after the letter found
// before it. For "G02X10Y0I5J0" the text from the fifth character is "10Y0I5J0", which gives the
// end (10, 0) and the centre (5, 0).
Result<ArcFields> readArc(QByteArrayView line)
{
    const QByteArrayView rest = mid(line, 4);
    const auto y = splitAt(rest, 'Y');
    if (!y)
        return Result<ArcFields>::failure(QStringLiteral("The arc has no Y"), ErrorKind::Format);
    const auto i = splitAt(y->after, 'I');
    if (!i)
        return Result<ArcFields>::failure(QStringLiteral("The arc has no I"), ErrorKind::Format);
    const auto j = splitAt(i->after, 'J');
    if (!j)
        return Result<ArcFields>::failure(QStringLiteral("The arc has no J"), ErrorKind::Format);
    return ArcFields { { number(y->before), number(i->before) }, { number(j->before), number(j->after) } };
}

} // namespace

namespace EditGeometry {

// The direction of (dx, dy) in radians, from 0 up to but not including a whole turn. A zero vector
// has no direction and comes out as 3 pi / 2, through the dx == 0 case.
float VectorAngle(float dx, float dy)
{
    constexpr double pi = 3.14159265358979;
    double a;
    if (dx == 0)
        a = dy > 0 ? pi / 2 : 3 * pi / 2;
    else if (dy == 0)
        a = dx > 0 ? 0 : pi;
    else {
        // atan only covers the half plane where dx is positive, so the other quadrants are
        // shifted: (-1, -1) gives pi / 4, and adding pi makes it 5 pi / 4. Below the axis with dx
        // positive the result is negative, and a whole turn brings it back into range.
        a = std::atan(double(dy) / double(dx));
        if (dx < 0)
            a += pi;
        else if (dy < 0)
            a += 2 * pi;
    }
    return float(a);
}

// Compares the direction from p1 to p2 with that from p2 to p3. The Y differences are taken the
// other way round, so the turn is judged with Y growing downwards: (0, 0), (1, 1), (2, 0) gives
// 315 and 45 degrees, a difference of -270, which is not clockwise.
bool ClockwiseTurn(EditPoint p1, EditPoint p2, EditPoint p3)
{
    const float a1 = VectorAngle(p2.x - p1.x, p1.y - p2.y);
    const float a2 = VectorAngle(p3.x - p2.x, p2.y - p3.y);
    const float d = a2 - a1;
    constexpr float pi = 3.1415927f;
    // The difference of two angles can be a whole turn off the real turn. From 10 to 350 degrees
    // it is 340, which stands for -20 and so counts as clockwise; below -180 it stands for a
    // positive turn and does not.
    return d >= -pi && (d <= 0 || d >= pi);
}

// The circle through three points, and the sense in which p1, p2, p3 run round it. It comes from
// two linear equations, one for the points equally far from p1 and p2 and one for those equally
// far from p2 and p3.
Result<Circle> CircleFromThreePoints(EditPoint p1, EditPoint p2, EditPoint p3)
{
    // With the same start and end, infinitely many circles pass through the points. The one taken
    // has p1 and p2 at opposite ends of a diameter, and it is always clockwise; AddCircle relies
    // on this case.
    if (p1 == p3)
        return Circle { { p1.x + (p2.x - p1.x) / 2, p1.y + (p2.y - p1.y) / 2 }, true };
    const float g = p2.x * p2.x + p2.y * p2.y - p1.x * p1.x - p1.y * p1.y;
    const float l = p3.x * p3.x + p3.y * p3.y - p2.x * p2.x - p2.y * p2.y;
    const float w = 2 * (p2.x - p1.x);
    const float t = 2 * (p2.y - p1.y);
    const float u = 2 * (p3.x - p2.x);
    const float o = 2 * (p3.y - p2.y);
    // The determinant of the two equations is zero when the points lie on one line, where no
    // circle exists. For (0, 0), (1, 1), (2, 0): g = 2, l = 2, w = t = u = 2, o = -2, so d = -8
    // and the centre is (1, 0).
    const float d = o * w - t * u;
    if (d == 0)
        return Result<Circle>::failure(QStringLiteral("Division by zero"), ErrorKind::Format);
    const float cx = (g * o - t * l) / d;
    const float cy = (l * w - u * g) / d;
    return Circle { { cx, cy }, ClockwiseTurn(p1, p2, p3) };
}

// Puts p straight above, below or beside the reference r, whichever its direction from r is nearer
// to. The coordinate that is kept is p's own: from r = (0, 0), the point (10, 3) becomes (10, 0).
EditPoint orthoSnap(EditPoint p, EditPoint r)
{
    float a = 0;
    float dist = 0;
    modTrig::PointAngleDistance(r.x, r.y, p.x, p.y, a, dist);
    // The upper bounds belong to the vertical case and the lower ones to the horizontal, so a
    // direction on a diagonal always has just one answer.
    if ((a > 45 && a <= 135) || (a > 225 && a <= 315))
        p.x = r.x;
    else
        p.y = r.y;
    return p;
}

} // namespace EditGeometry

// Takes the codes that mouseButtonCode and mouseShiftBits produce: 1 left, 2 right, 4 other for
// the button; 1 Shift, 2 Ctrl, 4 Alt, added together, for the keys. It changes nothing itself.
MouseDispatch dispatchMouse(bool drawMode, int button, int shift, bool pending, bool selectStartPoint)
{
    // Ctrl+Shift stands for Alt, which many window managers keep for moving windows, so that
    // the arc and Break Arc are reached under any of them.
    const bool alt = (shift & 4) || (shift & 3) == 3;
    const bool shiftKey = shift & 1;
    const bool ctrl = shift & 2;
    if (!drawMode) {
        if (button == 1)
            return selectStartPoint ? MouseDispatch { MouseAction::OptimiseStartPoint, false, false }
                                    : MouseDispatch { MouseAction::None, true, false };
        if (button == 2)
            return { alt ? MouseAction::BreakArc : MouseAction::ModifyLine, false, false };
        return {};
    }
    if (button == 2)
        return { MouseAction::AddRapid, true, true };
    if (button == 1) {
        // Alt has to be tested before Shift and Ctrl: Ctrl+Shift sets all three flags and would
        // otherwise draw a circle. The first such click sets the pending point and the next one
        // adds the arc.
        if (alt)
            return pending ? MouseDispatch { MouseAction::AddArc, true, true }
                           : MouseDispatch { MouseAction::SetPending, false, false };
        if (shiftKey)
            return { MouseAction::CircleThroughClick, true, true };
        if (ctrl)
            return { MouseAction::CircleAboutClick, true, true };
        return { MouseAction::AddFeed, true, true };
    }
    if (button == 4)
        return pending ? MouseDispatch { MouseAction::RedrawPending, false, false }
                       : MouseDispatch { MouseAction::None, true, false };
    return {};
}

// Called for each line as it is drawn, keeping the line whose start or end is closest to the point
// picked. nearest and line carry over from call to call, so a new pick has to start from fresh
// values.
void PickState::CheckDistance(EditPoint start, EditPoint end, qint32 lineBeingDrawn)
{
    for (const EditPoint p : { start, end }) {
        float a = 0;
        float d = 0;
        modTrig::PointAngleDistance(at.x, at.y, p.x, p.y, a, d);
        // Being strict, the test lets the line drawn first win when two share an end point.
        if (d < nearest) {
            nearest = d;
            line = lineBeingDrawn;
        }
    }
}

int mouseButtonCode(Qt::MouseButton button)
{
    // Every button but left and right gets 4, so the middle and the side buttons act alike.
    return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4;
}

int mouseShiftBits(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

GraphicEditModel::GraphicEditModel(Prompts &prompts, JobDocument &job)
    : m_prompts(prompts)
    , m_job(job)
{ }

const QByteArray &GraphicEditModel::text() const
{
    return m_job.bytes();
}

void GraphicEditModel::readSettings()
{
    unitsFormat = modMain::GetUnitsFormat();
    // Only a setting whose number is exactly 1 has ModifyLine ask before it moves a point; 0 or 2
    // turns the question off.
    promptMove = Numbers::leadingNumber(modMain::ReadSetting(
                     QLatin1String(SettingKeys::Settings), QLatin1String(SettingKeys::PromptMove), QStringLiteral("1")))
        == 1;
}

// True means that the job's text was edited. Storing the pending point returns false for that
// reason, although it changes the model.
bool GraphicEditModel::applyMouse(MouseAction action, EditPoint at, EditPoint drawingPoint)
{
    switch (action) {
    case MouseAction::BreakArc:
        return BreakArc(current, at);
    case MouseAction::ModifyLine:
        return ModifyLine(current, at);
    case MouseAction::AddRapid:
    case MouseAction::AddFeed:
        return AddPoint(action == MouseAction::AddFeed, at);
    case MouseAction::SetPending:
        pending = true;
        pendingPoint = at;
        return false;
    case MouseAction::AddArc:
        return AddArc(pendingPoint, at, drawingPoint);
    case MouseAction::CircleThroughClick:
    case MouseAction::CircleAboutClick:
        return AddCircle(action == MouseAction::CircleAboutClick, at);
    case MouseAction::None:
    case MouseAction::OptimiseStartPoint:
    case MouseAction::RedrawPending:
        break;
    }
    return false;
}

// Edits a copy, so the job stays as it was when the line cannot be set. The replacement brings its
// own line end and may hold more than one line, as BreakArc's does.
bool GraphicEditModel::setLine(qint32 n, QByteArrayView replacement)
{
    QByteArray edited = text();
    if (!JobText::SetGcodeLine(edited, n, replacement))
        return false;
    m_job.setBytes(edited);
    return true;
}

QByteArray GraphicEditModel::F(float v) const
{
    return Numbers::format(v, unitsFormat).toLatin1();
}

void GraphicEditModel::report(const QString &operation, const QString &description) const
{
    m_prompts.show(operation + QStringLiteral("() ") + description);
}

// Reads the end point from line n alone, without looking further back. Whatever the line does not
// state is left as the caller set it, so x and y must hold the fallback values before the call.
void GraphicEditModel::GetPosition(qint32 n, float &x, float &y) const
{
    if (!JobText::hasSuccessor(text(), n))
        return;
    // Held in a variable because the views below point into it.
    const QByteArray body = JobText::lineBody(text(), n);
    const QByteArrayView line = trimLeft(body);
    if (!line.startsWith("G0"))
        return;
    // "G00X10Y5" gives both numbers, "G00Y5" only Y and "G00X10" only X. An arc such as
    // "G02X10Y5I5J0" passes too and gives its end (10, 5), since the "I" ends the number.
    const QByteArrayView rest = mid(line, 4);
    if (const auto yAt = splitAt(rest, 'Y')) {
        x = number(yAt->before);
        y = number(yAt->after); // a "Z" ends the number
    } else if (startsWithAny(line, { "G00Y", "G01Y" })) {
        y = number(rest);
    } else {
        x = number(rest);
    }
}

// missing supplies a coordinate the current line does not state, such as Y after "G00X10".
EditPoint GraphicEditModel::currentEndPoint(EditPoint missing) const
{
    EditPoint s = missing;
    GetPosition(current, s.x, s.y);
    return s;
}

bool GraphicEditModel::AddPoint(bool feed, EditPoint p)
{
    qsizetype at = JobText::lineStart(text(), current);
    if (current == 0) {
        at = 0;
    } else if (at < 0) {
        // The current line is the last one: the point goes after it, closing it first.
        if (!text().isEmpty() && !text().endsWith(CrLf))
            m_job.replace(text().size(), 0, CrLf);
        at = text().size();
    }
    if (ortho) {
        EditPoint r;
        GetPosition(current, r.x, r.y);
        p = EditGeometry::orthoSnap(p, r);
    }
    const QByteArray line = (feed ? "G01X" : "G00X") + F(p.x) + 'Y' + F(p.y) + CrLf;
    m_job.replace(at, 0, line);
    // The insertion leaves at pointing to the new line, whose 1-based number becomes current. The
    // next point therefore goes after this one, and a run of clicks builds a path in order.
    current = m_job.lines().lineAt(at) + 1;
    return true;
}

bool GraphicEditModel::ModifyLine(qint32 n, EditPoint p)
{
    if (!JobText::hasSuccessor(text(), n))
        return false;
    if (ortho) {
        EditPoint r;
        // The point being moved is the end of line n, so it is squared against the end of the line
        // before, where the stroke starts.
        GetPosition(n - 1, r.x, r.y);
        p = EditGeometry::orthoSnap(p, r);
    }
    if (promptMove) {
        const QString question = QStringLiteral("Do you wish to move this object to ") + QString::fromLatin1(F(p.x))
            + QStringLiteral(" , ") + QString::fromLatin1(F(p.y)) + QStringLiteral(" ?");
        if (m_prompts.message(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, {}, Prompts::Answer::No,
                Prompts::Answer::No)
            != Prompts::Answer::Yes)
            return false;
    }
    const QByteArray line = JobText::lineBody(text(), n);
    const QByteArray prefix = line.left(4);
    QByteArray out;
    // The line keeps the axes it was written with: a Y-only move takes only p.y, and an X move
    // without Y takes only p.x. A Z is kept but written again in the units format.
    if (headIs(prefix, "G00Y") || headIs(prefix, "G01Y")) {
        out = prefix + F(p.y);
    } else if (headIs(prefix, "G00X") || headIs(prefix, "G01X")) {
        out = prefix + F(p.x);
        if (const auto yAt = splitAt(mid(line, 4), 'Y')) {
            out += 'Y' + F(p.y);
            if (const auto zAt = splitAt(yAt->after, 'Z'))
                out += 'Z' + F(number(zAt->after));
        }
    } else {
        // Arcs, turns and other commands have no end point that can be moved this way.
        return false;
    }
    setLine(n, out + CrLf);
    current = n;
    return true;
}

// Splits the arc on line n at the point of the circle nearest in direction to the click p. The two
// arcs written share the centre and sense of the first, one ending at the break and the other at
// the old end.
bool GraphicEditModel::BreakArc(qint32 n, EditPoint p)
{
    if (n != 0 && !JobText::hasSuccessor(text(), n))
        return false;
    const QByteArray line = JobText::lineBody(text(), n);
    if (!startsWithAny(line, { "G02", "G03" })) {
        m_prompts.show(QStringLiteral("Please select an arc to break"));
        if (n != 0)
            current = n;
        return false;
    }
    const auto arc = readArc(line);
    if (!arc) {
        report(QStringLiteral("BreakArc"), arc.error());
        return false;
    }
    const EditPoint e = arc->end;
    const EditPoint c = arc->centre;
    EditPoint s;
    // An arc line does not state its start, which is where the line before it ends.
    GetPosition(n - 1, s.x, s.y);
    float aP = 0, aS = 0, aE = 0, r = 0, ignored = 0;
    modTrig::PointAngleDistance(c.x, c.y, p.x, p.y, aP, ignored);
    modTrig::PointAngleDistance(c.x, c.y, s.x, s.y, aS, ignored);
    modTrig::PointAngleDistance(c.x, c.y, e.x, e.y, aE, r);
    EditPoint b;
    // The click need not lie on the arc: only its direction from the centre counts, at the radius
    // of the end point. With centre (5, 0) and radius 5, a click at (5, 9) breaks at (5, 5).
    modTrig::PolarPoint(c.x, c.y, aP, r, b.x, b.y);
    // Equal start and end angles mean a whole circle, on which every direction is part of the arc.
    if (aS != aE) {
        bool inside;
        // G02 runs from aS down to aE, so aE is lowered by a turn when it is the larger. With aS =
        // 30 and aE = 300 the arc spans 30 down to -60; a click at 350 is then found as -10, while
        // 180 fits neither way and is refused.
        if (line.startsWith("G02")) {
            if (aS < aE)
                aE -= 360;
            inside = (aE < aP && aP < aS) || (aE < aP - 360 && aP - 360 < aS);
        } else {
            // G03 runs upwards, so here it is the start that is lowered: 300 to 30 becomes -60 to
            // 30. The strict comparisons refuse a click exactly at either end, which would leave
            // an arc of no length.
            if (aS > aE)
                aS -= 360;
            inside = (aS < aP && aP < aE) || (aS < aP - 360 && aP - 360 < aE);
        }
        if (!inside) {
            m_prompts.show(QStringLiteral("Please select a point on the arc to break"));
            current = n;
            return false;
        }
    }
    const QByteArray k = line.left(3);
    const QByteArray centre = 'I' + F(c.x) + 'J' + F(c.y) + CrLf;
    setLine(n, k + 'X' + F(b.x) + 'Y' + F(b.y) + centre + k + 'X' + F(e.x) + 'Y' + F(e.y) + centre);
    current = n;
    return true;
}

// Inserts after the current line the arc that starts at its end, passes through a and ends at p.
// The G0 test also accepts G02 and G03, so arcs can be chained.
bool GraphicEditModel::AddArc(EditPoint a, EditPoint p, EditPoint drawingPoint)
{
    if (!JobText::hasSuccessor(text(), current) || !trimLeft(JobText::lineBody(text(), current)).startsWith("G0"))
        return false;
    const EditPoint s = currentEndPoint(drawingPoint);
    // p is squared before the circle is worked out, so that the centre fits the end point that is
    // written.
    if (ortho)
        p = EditGeometry::orthoSnap(p, s);
    const auto circle = EditGeometry::CircleFromThreePoints(s, a, p);
    if (!circle) {
        report(QStringLiteral("AddArc"), circle.error());
        return false;
    }
    const QByteArray line = (circle->clockwise ? "G02X" : "G03X") + F(p.x) + 'Y' + F(p.y) + 'I' + F(circle->centre.x)
        + 'J' + F(circle->centre.y) + CrLf;
    // hasSuccessor was checked above, so there is a following line to insert before. The new arc
    // then becomes current, and the next item starts from its end.
    m_job.replace(JobText::lineStart(text(), current), 0, line);
    ++current;
    return true;
}

// Adds a whole circle that starts and ends at the current end point, leaving the pen where it was.
// From (0, 0) a click at (10, 0) gives the centre (10, 0) when the click is the centre, and (5, 0)
// when it is the far side.
bool GraphicEditModel::AddCircle(bool clickIsCentre, EditPoint p)
{
    if (!JobText::hasSuccessor(text(), current) || !trimLeft(JobText::lineBody(text(), current)).startsWith("G0"))
        return false;
    const EditPoint s = currentEndPoint({});
    if (ortho)
        p = EditGeometry::orthoSnap(p, s);
    EditPoint c = p;
    if (!clickIsCentre)
        c = EditGeometry::CircleFromThreePoints(s, p, s)->centre; // the midpoint: never fails
    const QByteArray line = "G02X" + F(s.x) + 'Y' + F(s.y) + 'I' + F(c.x) + 'J' + F(c.y) + CrLf;
    m_job.replace(JobText::lineStart(text(), current), 0, line);
    ++current;
    return true;
}

// Changes a VP line if the selected text or the line before it is one, and otherwise inserts a new
// one. selected has to be the text of line current, because that is the line replaced when it
// starts with "VP".
bool GraphicEditModel::EditVPLine(const QByteArray &selected)
{
    const qint32 l = current;
    if (l == 0)
        return false;
    const auto valueOf = [](QByteArrayView vpText) {
        QByteArray v = mid(vpText, 2).toByteArray();
        v.replace('\r', QByteArray()).replace('\n', QByteArray());
        return Text8::decode(v).trimmed();
    };
    QString value = QStringLiteral("100");
    qint32 edited = 0; // 0: a new line goes in before line l
    const QByteArray before = JobText::GetGcodeLine(text(), l - 1);
    if (selected.startsWith("VP")) {
        value = valueOf(selected);
        edited = l;
    } else if (before.startsWith("VP")) {
        value = valueOf(before);
        edited = l - 1;
    }
    if (!vpDialog)
        return false;
    const QString answer = vpDialog(value);
    // An empty answer leaves the job untouched, as does one that Text8 cannot encode.
    if (answer.isEmpty())
        return false;
    const Result<QByteArray> typed = Text8::encode(answer);
    if (!typed)
        return false;
    const QByteArray line = "VP" + *typed + CrLf;
    if (edited != 0) {
        if (!setLine(edited, line))
            return false;
    } else {
        qsizetype at = JobText::lineStart(text(), l - 1);
        if (at < 0)
            at = text().size();
        m_job.replace(at, 0, line);
    }
    // After an insertion this is the new VP line; after a change to line l - 1 it is still the
    // line that was selected.
    current = l;
    return true;
}

// Multiplies the number of each line that starts with an upper-case "W" and writes it back whole:
// "W500" times 1.5 becomes "W750".
void GraphicEditModel::ScaleWaits(float factor)
{
    // One pass over the text: the lines are those a CR LF ends, as the editor counts them.
    const QByteArray &text = this->text();
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype cr = from;
        // Steps over a carriage return without a line feed after it, which is part of its line and
        // does not end it.
        while ((cr = text.indexOf('\r', cr)) >= 0 && !(cr + 1 < text.size() && text[cr + 1] == '\n'))
            ++cr;
        if (cr < 0)
            break;
        const QByteArrayView line(text.constData() + from, cr - from);
        // The failure with no text only marks a line to be copied as it stands. A product that
        // does not convert to 32 bits takes the same way, so that wait keeps its old value.
        const auto scaled = line.startsWith('W')
            ? Numbers::toInt32(Numbers::leadingNumberLatin1(line.sliced(1)) * factor)
            : Result<qint32>::failure(QString());
        if (scaled)
            out += 'W' + QByteArray::number(*scaled) + CrLf;
        else
            out += QByteArrayView(text.constData() + from, cr + 2 - from);
        from = cr + 2;
    }
    // What follows the last line end is copied unchanged, even if it starts with "W". text refers
    // to the job's own bytes, so setBytes may only come after this last read.
    out += QByteArrayView(text.constData() + from, text.size() - from);
    m_job.setBytes(out);
}

bool GraphicEditModel::askScaleWaits()
{
    const auto answer = m_prompts.input(
        QStringLiteral("Enter wait multiplier"), QStringLiteral("Wait Multiplier"), QStringLiteral("1"));
    if (!answer || answer->isEmpty())
        return false;
    const Result<float> multiplier = TypedNumber::value(QStringLiteral("Wait Multiplier"), *answer);
    if (!multiplier) {
        m_prompts.message(multiplier.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    ScaleWaits(*multiplier);
    return true;
}

bool GraphicEditModel::Offset(const QString &typedX, const QString &typedY)
{
    const Result<float> dx = TypedNumber::value(QStringLiteral("X Offset"), typedX);
    const Result<float> dy = TypedNumber::value(QStringLiteral("Y Offset"), typedY);
    // Both fields are read first, but only the first one in error is reported.
    for (const Result<float> *typed : { &dx, &dy }) {
        if (!*typed) {
            m_prompts.message(typed->error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return false;
        }
    }
    if (*dx == 0 && *dy == 0)
        return false;
    const auto moved = JobOffset::OffsetFile(text(), *dx, *dy, unitsFormat);
    if (!moved) {
        m_prompts.show(moved.error());
        return false;
    }
    // Reached only with a complete new text, so a failure on a late line does not leave the job
    // half moved.
    m_job.setBytes(*moved);
    return true;
}

std::optional<ArcDialogData> GraphicEditModel::arcForCurrentLine(EditPoint drawingPoint) const
{
    const QByteArray line = JobText::lineBody(text(), current);
    if (!startsWithAny(line, { "G02X", "G03X" }))
        return std::nullopt;
    const auto arc = readArc(line);
    if (!arc)
        return std::nullopt;
    ArcDialogData data { {}, arc->end, arc->centre, Text8::decode(line.left(4)) };
    // Walks back to the nearest line that starts with "G00X" or "G01X" and passes over everything
    // else. If that line has no Y, drawingPoint supplies it; with no such line, start keeps its
    // initial value.
    for (qint32 k = current - 1; k >= 1; --k) {
        const QByteArray before = JobText::lineBody(text(), k);
        if (!startsWithAny(before, { "G00X", "G01X" }))
            continue;
        const QByteArrayView rest = mid(before, 4);
        if (const auto yAt = splitAt(rest, 'Y'))
            data.start = { number(yAt->before), number(yAt->after) };
        else
            data.start = { number(rest), drawingPoint.y };
        break;
    }
    return data;
}

namespace JobOffset {

// There are three outcomes: true for a move that was read, false for a line that is not an X move
// or arc, and a failure for one that is but lacks a letter it needs.
Result<bool> ParseMoveLine(QByteArrayView line, ParsedMove &move)
{
    // -9999 marks a straight move. The writer, the offset and objectOffset take a move for an arc
    // only when both i and j differ from it.
    move.i = move.j = -9999;
    const QByteArrayView prefix = left(line, 4);
    const bool straight = headIs(prefix, "G00X") || headIs(prefix, "G01X");
    const bool arc = headIs(prefix, "G02X") || headIs(prefix, "G03X");
    if (!straight && !arc)
        return false;
    const auto yAt = splitAt(mid(line, 4), 'Y');
    if (!yAt)
        return Result<bool>::failure(QStringLiteral("The move has no Y"), ErrorKind::Format);
    move.x = number(yAt->before);
    if (straight) {
        move.feed = headIs(prefix, "G01X");
        move.y = number(yAt->after);
        const auto zAt = splitAt(yAt->after, 'Z');
        move.hasZ = bool(zAt);
        move.z = zAt ? number(zAt->after) : 0;
        return true;
    }
    const auto arcFields = readArc(line);
    if (!arcFields)
        return Result<bool>::failure(arcFields.error(), ErrorKind::Format);
    move.feed = true;
    move.clockwise = headIs(prefix, "G02X");
    move.y = arcFields->end.y;
    move.i = arcFields->centre.x;
    move.j = arcFields->centre.y;
    return true;
}

namespace {

// The text the offset puts together, appended in place: room is made by doubling, and nothing
// is copied again once written.
class TextOut
{
public:
    explicit TextOut(qsizetype expected) { m_bytes.resize(std::max<qsizetype>(expected, 64)); }
    // Returns a place for n bytes that the caller must fill. The pointer holds only until the next
    // call, which may move the buffer. With 64 bytes held and 60 used, asking for 10 doubles it to
    // 128.
    char *room(qsizetype n)
    {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_size + n));
        char *at = m_bytes.data() + m_size;
        m_size += n;
        return at;
    }
    void put(QByteArrayView bytes)
    {
        // An empty view may have a null pointer, which memcpy must not be given even for no bytes.
        if (!bytes.isEmpty())
            std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
    }
    void put(char c) { *room(1) = c; }
    QByteArray take()
    {
        // Until here the array's size is the room held and m_size the part written. The bytes are
        // moved out, so the object is finished afterwards.
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// The numbers of the lines the offset writes, in the units format: read once for all of them.
class MoveWriter
{
public:
    explicit MoveWriter(const QString &format)
        : m_format(format)
        , m_plain(Numbers::plainPattern(format))
    { }
    void number(TextOut &out, float value) const
    {
        char text[Numbers::PlainRoom];
        // A negative count means the short way cannot write this value, as for infinity or NaN,
        // and the general formatter takes over.
        const int n = std::isfinite(value) ? Numbers::writePlain(value, m_plain, text) : -1;
        if (n >= 0)
            out.put(QByteArrayView(text, n));
        else
            out.put(Numbers::format(value, m_format).toLatin1());
    }
    void move(TextOut &out, const ParsedMove &move) const
    {
        const bool arc = move.i != -9999 && move.j != -9999;
        const char *prefix = arc ? (move.clockwise ? "G02X" : "G03X") : (move.feed ? "G01X" : "G00X");
        // The line put together here and appended at once, where every number takes the plain
        // pattern's way (as number() would write it).
        char line[4 + 4 * (Numbers::PlainRoom + 1)];
        std::memcpy(line, prefix, 4);
        int n = 4;
        const auto put = [&](char letter, float value) {
            if (letter)
                line[n++] = letter;
            const int written = std::isfinite(value) ? Numbers::writePlain(value, m_plain, line + n) : -1;
            // A failed write spoils n, but then the chain below stops and the buffer is dropped.
            // Nothing has reached out by that time, so the slower way can start the line afresh.
            n += written;
            return written >= 0;
        };
        // The X has no letter here because the prefix already ends in one. A Z is written only for
        // a straight move that had one.
        if (put(0, move.x) && put('Y', move.y)
            && (arc ? put('I', move.i) && put('J', move.j) : !move.hasZ || put('Z', move.z))) {
            out.put(QByteArrayView(line, n));
            return;
        }
        out.put(prefix);
        number(out, move.x);
        out.put('Y');
        number(out, move.y);
        if (arc) {
            out.put('I');
            number(out, move.i);
            out.put('J');
            number(out, move.j);
        } else if (move.hasZ) {
            out.put('Z');
            number(out, move.z);
        }
    }

private:
    QString m_format;
    Numbers::Pattern::Plain m_plain;
};

// One line moved by (dx, dy), in the upper case the editor writes, appended to out; false for
// a line that moves nothing (nothing appended).
Result<bool> offsetLine(TextOut &out, QByteArrayView line, float dx, float dy, const MoveWriter &writer)
{
    // Most lines are upper case already: only the others are copied to be raised.
    QByteArray raised;
    // raised is declared outside the test because upper points into it until the function ends. A
    // line that moves nothing keeps its own case, since OffsetFile then copies the original.
    const bool lower = std::any_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (lower)
        raised = line.toByteArray().toUpper();
    const QByteArrayView upper = lower ? QByteArrayView(raised) : line;
    const QByteArrayView prefix = left(upper, 4);
    // A move along one axis keeps the words after its number (a Z, a feed) as they stand.
    const auto alongOneAxis = [&](float moved) {
        const QByteArrayView rest = mid(upper, 4);
        qsizetype k = 0;
        while (k < rest.size()
            && ((rest[k] >= '0' && rest[k] <= '9') || rest[k] == '.' || rest[k] == '-' || rest[k] == '+'
                || rest[k] == ' '))
            ++k;
        out.put(prefix);
        writer.number(out, number(rest) + moved);
        out.put(rest.sliced(k));
        return Result<bool>(true);
    };
    if (headIs(prefix, "G00Y") || headIs(prefix, "G01Y"))
        return alongOneAxis(dy);
    // Only the centre of a turn moves, while the number of turns and the P text are copied as
    // written: "G05T1.5I10J20P3" by (5, -2) has its centre at (15, 18) afterwards. Without a P,
    // the J number runs to the end of the line.
    if (headIs(prefix, "G05T")) {
        const auto iAt = splitAt(mid(upper, 4), 'I');
        const auto jAt = iAt ? splitAt(iAt->after, 'J') : std::nullopt;
        if (!jAt)
            return Result<bool>::failure(QStringLiteral("The turn has no I or J"), ErrorKind::Format);
        const auto pAt = splitAt(jAt->after, 'P');
        out.put("G05T");
        out.put(iAt->before);
        out.put('I');
        writer.number(out, number(jAt->before) + dx);
        out.put('J');
        writer.number(out, number(pAt ? pAt->before : jAt->after) + dy);
        if (pAt) {
            out.put('P');
            out.put(pAt->after);
        }
        return true;
    }
    // This has to come before ParseMoveLine, which treats an X move without Y as a failure and
    // would stop the whole offset.
    if ((headIs(prefix, "G00X") || headIs(prefix, "G01X")) && !splitAt(mid(upper, 4), 'Y'))
        return alongOneAxis(dx);
    ParsedMove move;
    const auto parsed = ParseMoveLine(upper, move);
    if (!parsed)
        return Result<bool>::failure(parsed.error(), ErrorKind::Format);
    if (!*parsed)
        return false;
    move.x += dx;
    move.y += dy;
    if (move.i != -9999 && move.j != -9999) {
        move.i += dx;
        move.j += dy;
    }
    writer.move(out, move);
    return true;
}

} // namespace

// The line comes back without its line end.
QByteArray FormatMoveLine(const ParsedMove &move, const QString &format)
{
    TextOut out(64);
    MoveWriter(format).move(out, move);
    return out.take();
}

// Moves every line by (dx, dy), or fails at the first that cannot be read and names it by its
// 1-based number. An empty text stays empty.
Result<QByteArray> OffsetFile(QByteArrayView text, float dx, float dy, const QString &format)
{
    const MoveWriter writer(format);
    TextOut out(text.size() + text.size() / 4);
    qsizetype from = 0;
    qint32 lineNo = 0;
    while (from < text.size()) {
        qsizetype end = TextFile::indexOfCrLf(text, from);
        const qsizetype next = end < 0 ? text.size() : end + 2;
        if (end < 0)
            end = text.size();
        const QByteArrayView line = mid(text, from, end - from);
        ++lineNo;
        const auto moved = offsetLine(out, line, dx, dy, writer);
        if (!moved)
            return Result<QByteArray>::failure(
                QStringLiteral("OffsetFile() #") + QString::number(lineNo) + QLatin1Char(' ') + moved.error(),
                ErrorKind::Format);
        if (!*moved)
            out.put(line);
        // Written after the last line as well, so a text that lacked a final line end gains one.
        out.put(CrLf);
        from = next;
    }
    return out.take();
}

// The offset that would bring the current object to the origin: a move counts by its end point and
// an arc by its centre, so a centre at (30, 40) gives -30 and -40. Lines ParseMoveLine does not
// read, such as turns and moves along one axis, give 0 and 0.
std::pair<QString, QString> objectOffset(QByteArrayView text, qint32 current, const QString &format)
{
    ParsedMove move;
    if (current > 0) {
        const QByteArray line = JobText::lineBody(text, current);
        const auto parsed = ParseMoveLine(line, move);
        if (parsed && *parsed) {
            const bool arc = move.i != -9999 && move.j != -9999;
            return { Numbers::format(-(arc ? move.i : move.x), format),
                Numbers::format(-(arc ? move.j : move.y), format) };
        }
    }
    return { QStringLiteral("0"), QStringLiteral("0") };
}

} // namespace JobOffset
