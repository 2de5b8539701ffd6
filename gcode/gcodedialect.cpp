/*
 * Turns lines of machine job text into steps for several readers, each taking its own set of line
 * kinds. A line is first classified by its leading characters, then parse() cuts its numbers out
 * between the letters, and apply() works the result into a GcodeState and returns the step. read()
 * chains the two. The state carries position, height, speeds, tool and outputs from line to line,
 * so a job's lines must be applied in order on one state.
 */
#include "gcode/gcodedialect.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/textutil.h"

#include <QByteArray>

#include <cstring>

// True for straight moves only; arcs and turns give false.
bool GcodeStep::isMove() const
{
    switch (kind) {
    case GcodeKind::RapidY:
    case GcodeKind::FeedY:
    case GcodeKind::Rapid:
    case GcodeKind::Feed:
        return true;
    default:
        return false;
    }
}

namespace GcodeDialect {

namespace {

bool startsWith(QByteArrayView line, const char *word)
{
    // The length is checked first, as memcmp would otherwise read past the end of a short line.
    const size_t n = std::strlen(word);
    return size_t(line.size()) >= n && std::memcmp(line.data(), word, n) == 0;
}

float number(QByteArrayView text)
{
    return float(Numbers::leadingNumberLatin1(text));
}

QString quoted(QByteArrayView line)
{
    return QStringLiteral("\"%1\"").arg(QString::fromLatin1(line.data(), line.size()));
}

Result<GcodeLine> missing(QByteArrayView line, char letter)
{
    return Result<GcodeLine>::failure(
        QStringLiteral("The line %1 has no %2.").arg(quoted(line)).arg(QLatin1Char(letter)), ErrorKind::Format);
}

// The kinds each reader takes, tested in the editor's order; the first match wins.
bool takes(GcodeReader reader, GcodeKind kind)
{
    using K = GcodeKind;
    switch (reader) {
    case GcodeReader::Editor:
        // This lets None through as well, so an unknown line reaches the editor as None just as it
        // does the other readers.
        return kind != K::ToolChange;
    case GcodeReader::PreviewPane:
        return kind == K::RapidY || kind == K::FeedY || kind == K::Rapid || kind == K::Feed || kind == K::ArcCw
            || kind == K::ArcCcw || kind == K::Turns;
    case GcodeReader::ToolViewer:
        return kind == K::RapidY || kind == K::FeedY || kind == K::Rapid || kind == K::Feed || kind == K::ArcCw
            || kind == K::ArcCcw || kind == K::Turns || kind == K::ToolChange || kind == K::Wait;
    case GcodeReader::TextJobPreview:
        return kind == K::Rapid || kind == K::Feed || kind == K::ArcCw || kind == K::ArcCcw || kind == K::Turns
            || kind == K::Wait;
    case GcodeReader::FontCreation:
        return kind == K::Rapid || kind == K::Feed;
    case GcodeReader::Optimizer:
        return kind == K::Rapid || kind == K::Feed || kind == K::ArcCw || kind == K::ArcCcw || kind == K::ToolChange;
    }
    return false;
}

GcodeKind rawKind(QByteArrayView line)
{
    using K = GcodeKind;
    if (line.isEmpty())
        return K::None;
    if (startsWith(line, "END"))
        return K::End;
    // The word must stand without gaps or shortened digits: G01X5 is a Feed, while G1X5 and G01 X5
    // match nothing here or below and end as None.
    if (line.size() >= 4 && line[0] == 'G' && line[1] == '0') {
        const char k = line[2];
        const char f = line[3];
        if (k == '0' && f == 'Y')
            return K::RapidY;
        if (k == '1' && f == 'Y')
            return K::FeedY;
        if (k == '0' && f == 'X')
            return K::Rapid;
        if (k == '1' && f == 'X')
            return K::Feed;
        if (k == '2' && f == 'X')
            return K::ArcCw;
        if (k == '3' && f == 'X')
            return K::ArcCcw;
        if (k == '5' && f == 'T')
            return K::Turns;
    }
    // One letter decides here, whatever follows it. The tests below may read line[0] because an
    // empty line has already returned.
    switch (line[0]) {
    case 'S':
        return K::OutputOn;
    case 'C':
        return K::OutputOff;
    default:
        break;
    }
    if (startsWith(line, "VP"))
        return K::VP;
    if (startsWith(line, "VF"))
        return K::FeedSpeed;
    if (startsWith(line, "VM"))
        return K::MoveSpeed;
    if (startsWith(line, "G04") || line[0] == 'I')
        return K::Dwell;
    if (line[0] == 'W')
        return K::Wait;
    if (startsWith(line, "M06T"))
        return K::ToolChange;
    return K::None;
}

// Upper-casing changes only the ASCII letters a to z; a line without them is read as it is,
// without a copy.
bool hasLowerCase(QByteArrayView line)
{
    for (const char c : line)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

bool needsY(GcodeReader reader)
{
    // These readers refuse a straight move without a Y; for the others it keeps the Y of the
    // current position.
    return reader == GcodeReader::TextJobPreview || reader == GcodeReader::FontCreation
        || reader == GcodeReader::Optimizer;
}

} // namespace

GcodeKind kindOf(QByteArrayView line, GcodeReader reader)
{
    // Declared outside the if because line becomes a view into it and must stay valid through
    // rawKind(). Readers other than the editor get no folding, so g01x5 is None to them.
    QByteArray upper;
    if (reader == GcodeReader::Editor && hasLowerCase(line)) {
        upper = line.toByteArray().toUpper();
        line = upper;
    }
    const GcodeKind kind = rawKind(line);
    return takes(reader, kind) ? kind : GcodeKind::None;
}

// An empty result means there is nothing to report: either one line is of a kind the reader takes,
// which ends the search at once, or the job holds only blank and G90 lines. Blanks are cut from
// line ends only, so a line with a leading space keeps it and is classified with it.
QString foreignJobMessage(QByteArrayView job, GcodeReader reader)
{
    QByteArrayView first;
    qsizetype pos = 0;
    while (pos < job.size()) {
        qsizetype end = job.indexOf('\n', pos);
        if (end < 0)
            end = job.size();
        QByteArrayView line = job.sliced(pos, end - pos);
        pos = end + 1;
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        if (line.isEmpty() || line == "G90" || line == "g90")
            continue;
        if (kindOf(line, reader) != GcodeKind::None)
            return {};
        if (first.isEmpty())
            first = line;
    }
    if (first.isEmpty())
        return {};
    return QStringLiteral("No line of this job is in the job format of the machine (the first is \"%1\"), so "
                          "nothing is drawn.")
        .arg(QString::fromLatin1(first.first(qMin<qsizetype>(first.size(), 60))));
}

Result<GcodeLine> parse(QByteArrayView line, GcodeReader reader)
{
    using K = GcodeKind;
    QByteArray upper;
    if (reader == GcodeReader::Editor && hasLowerCase(line)) {
        upper = line.toByteArray().toUpper();
        line = upper;
    }
    GcodeLine parsed;
    const K kind = rawKind(line);
    // A line this reader doesn't take is a success with a default GcodeLine, not a failure;
    // failures are kept for lines it takes but can't read.
    if (!takes(reader, kind))
        return parsed;
    parsed.kind = kind;
    // The motion words and M06T are four characters long, so G01X12.5Y3 leaves "12.5Y3" and M06T3
    // leaves "3". Kinds with shorter words slice the line themselves.
    const QByteArrayView rest = line.size() > 4 ? line.sliced(4) : QByteArrayView();

    switch (kind) {
    case K::None:
    case K::End:
    case K::Dwell:
    case K::Wait:
        break;
    case K::RapidY:
    case K::FeedY:
        parsed.y = number(rest);
        break;
    case K::Rapid:
    case K::Feed: {
        const qsizetype y = ByteView::indexOf(rest, 'Y');
        if (y < 0) {
            if (needsY(reader))
                return missing(line, 'Y');
            parsed.x = number(rest);
            break;
        }
        // For G01X10Y20Z5 the rest "10Y20Z5" gives x 10 and y 20, and in the editor z 5. hasY and
        // hasZ tell apply() which values were really given, so that a missing one isn't taken for
        // 0.
        parsed.hasY = true;
        parsed.x = number(rest.first(y));
        const QByteArrayView afterY = rest.sliced(y + 1);
        // Only the editor keeps the height; the others stop the Y number at the Z.
        const qsizetype z = ByteView::indexOf(afterY, 'Z');
        if (z >= 0 && reader == GcodeReader::Editor) {
            parsed.hasZ = true;
            parsed.z = number(afterY.sliced(z + 1));
        }
        parsed.y = number(z >= 0 ? afterY.first(z) : afterY);
        break;
    }
    case K::ArcCw:
    case K::ArcCcw: {
        const qsizetype y = ByteView::indexOf(rest, 'Y');
        if (y < 0)
            return missing(line, 'Y');
        // Each letter is sought after the one before, which keeps the slice lengths below from
        // going negative. "10Y0I5J0" gives x 10, y 0, cx 5 and cy 0; letters in another order are
        // reported as missing.
        const qsizetype i = ByteView::indexOf(rest, 'I', y + 1);
        if (i < 0)
            return missing(line, 'I');
        const qsizetype j = ByteView::indexOf(rest, 'J', i + 1);
        if (j < 0)
            return missing(line, 'J');
        parsed.x = number(rest.first(y));
        parsed.y = number(rest.sliced(y + 1, i - y - 1));
        parsed.cx = number(rest.sliced(i + 1, j - i - 1));
        parsed.cy = number(rest.sliced(j + 1));
        break;
    }
    case K::Turns: {
        const qsizetype i = ByteView::indexOf(rest, 'I');
        if (i < 0)
            return missing(line, 'I');
        const qsizetype j = ByteView::indexOf(rest, 'J', i + 1);
        if (j < 0)
            return missing(line, 'J');
        // P closes the J number and must be there, but what follows it isn't read: G05T2I10J5P
        // gives 2 turns about 10, 5.
        const qsizetype p = ByteView::indexOf(rest, 'P', j + 1);
        if (p < 0)
            return missing(line, 'P');
        parsed.turns = number(rest.first(i));
        parsed.cx = number(rest.sliced(i + 1, j - i - 1));
        parsed.cy = number(rest.sliced(j + 1, p - j - 1));
        break;
    }
    case K::OutputOn:
    case K::OutputOff: {
        // Only the second character counts: S12 switches output 1.
        const char d = line.size() > 1 ? line[1] : '\0';
        // Any other character leaves value at its default; apply() checks the range again before
        // it shifts.
        if (d >= '1' && d <= '8')
            parsed.value = qint16(d - '0');
        break;
    }
    case K::VP: {
        // Slicing is within bounds, as rawKind() has matched both letters of VP.
        const Result<qint16> vp = Numbers::toInt16(Numbers::leadingNumberLatin1(line.sliced(2)));
        if (!vp)
            return Result<GcodeLine>::failure(
                QStringLiteral("The VP value of %1: %2").arg(quoted(line), vp.error()), ErrorKind::Format);
        parsed.value = *vp;
        break;
    }
    case K::FeedSpeed:
    case K::MoveSpeed:
        // Speeds travel in x, where apply() picks them up for feedSpeed or moveSpeed.
        parsed.x = number(line.sliced(2));
        break;
    case K::ToolChange: {
        const Result<qint16> tool = Numbers::toInt16(Numbers::leadingNumberLatin1(rest));
        if (!tool)
            return Result<GcodeLine>::failure(
                QStringLiteral("The tool number of %1: %2").arg(quoted(line), tool.error()), ErrorKind::Format);
        parsed.value = *tool;
        break;
    }
    }
    return parsed;
}

// The step starts out standing still at the current position. Cases that break have moved and
// reach the end, where the new position is stored; cases that return leave x and y of the state
// alone. A new kind of move must therefore break, or the next line would start from the old point.
GcodeStep apply(const GcodeLine &line, GcodeState &state)
{
    using K = GcodeKind;
    GcodeStep step;
    step.fromX = state.x;
    step.fromY = state.y;
    step.x = state.x;
    step.y = state.y;
    step.kind = line.kind;
    switch (line.kind) {
    case K::None:
    case K::End:
    case K::Dwell:
    case K::Wait:
        return step;
    case K::RapidY:
    case K::FeedY:
        step.y = line.y;
        break;
    case K::Rapid:
    case K::Feed:
        step.x = line.x;
        if (line.hasY)
            step.y = line.y;
        // The height goes into the state only; the step gets no copy of it here.
        if (line.hasZ)
            state.z = line.z;
        break;
    case K::ArcCw:
    case K::ArcCcw:
        step.x = line.x;
        step.y = line.y;
        step.cx = line.cx;
        step.cy = line.cy;
        step.clockwise = line.kind == K::ArcCw;
        step.arcToX = step.x;
        step.arcToY = step.y;
        break;
    case K::Turns: {
        step.turns = line.turns;
        step.cx = line.cx;
        step.cy = line.cy;
        step.clockwise = step.turns >= 0;
        float angle = 0;
        float distance = 0;
        // The radius isn't in the line: it is the distance from the centre to the current
        // position, so the state must still hold the start point here.
        modTrig::PointAngleDistance(step.cx, step.cy, state.x, state.y, angle, distance);
        // Positive turns lower the angle, which is clockwise: 0.25 takes 90 degrees off the start
        // angle, and -0.25 adds 90.
        modTrig::PolarPoint(step.cx, step.cy, angle - 360.0f * step.turns, distance, step.x, step.y);
        // Beyond one turn either way the arc's target is the start point, giving a full circle,
        // while step.x and step.y still hold the true end. With 1.25 turns the position ends 450
        // degrees on, a quarter past the start. Exactly 1 or -1 keeps the computed end.
        const bool whole = step.turns < -1 || step.turns > 1;
        step.arcToX = whole ? state.x : step.x;
        step.arcToY = whole ? state.y : step.y;
        break;
    }
    case K::OutputOn:
    case K::OutputOff:
        // Output 3 is bit 1 << 2, so switching it on turns outputs 1 into 5, and switching it off
        // gives 1 again. A value of 0 would make the shift count negative, which is undefined.
        if (line.value >= 1 && line.value <= 8) {
            const quint8 bit = quint8(1u << (line.value - 1));
            state.outputs = line.kind == K::OutputOn ? quint8(state.outputs | bit) : quint8(state.outputs & ~bit);
        }
        return step;
    case K::VP:
        state.vp = line.value;
        return step;
    case K::FeedSpeed:
        state.feedSpeed = line.x;
        return step;
    case K::MoveSpeed:
        state.moveSpeed = line.x;
        return step;
    case K::ToolChange:
        state.tool = line.value;
        return step;
    }
    state.x = step.x;
    state.y = step.y;
    return step;
}

Result<GcodeStep> read(QByteArrayView line, GcodeReader reader, GcodeState &state)
{
    const Result<GcodeLine> parsed = parse(line, reader);
    // A line that fails to parse leaves the state as it was, since apply() is not reached.
    if (!parsed)
        return Result<GcodeStep>::failure(parsed.error(), parsed.kind());
    return apply(*parsed, state);
}

} // namespace GcodeDialect
