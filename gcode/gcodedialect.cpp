#include "gcode/gcodedialect.h"

#include "core/modtrig.h"
#include "core/numbers.h"

#include <QByteArray>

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
    return line.startsWith(QByteArrayView(word));
}

float number(QByteArrayView text)
{
    return float(Numbers::leadingNumberLatin1(text));
}

QString quoted(QByteArrayView line)
{
    return QStringLiteral("\"%1\"").arg(QString::fromLatin1(line.data(), line.size()));
}

Result<GcodeStep> missing(QByteArrayView line, char letter)
{
    return Result<GcodeStep>::failure(
        QStringLiteral("The line %1 has no %2.").arg(quoted(line)).arg(QLatin1Char(letter)), ErrorKind::Format);
}

// The kinds each reader takes, tested in the editor's order; the first match wins.
bool takes(GcodeReader reader, GcodeKind kind)
{
    using K = GcodeKind;
    switch (reader) {
    case GcodeReader::Editor:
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
    return reader == GcodeReader::TextJobPreview || reader == GcodeReader::FontCreation
        || reader == GcodeReader::Optimizer;
}

} // namespace

GcodeKind kindOf(QByteArrayView line, GcodeReader reader)
{
    QByteArray upper;
    if (reader == GcodeReader::Editor && hasLowerCase(line)) {
        upper = line.toByteArray().toUpper();
        line = upper;
    }
    const GcodeKind kind = rawKind(line);
    return takes(reader, kind) ? kind : GcodeKind::None;
}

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

Result<GcodeStep> read(QByteArrayView line, GcodeReader reader, GcodeState &state)
{
    using K = GcodeKind;
    QByteArray upper;
    if (reader == GcodeReader::Editor && hasLowerCase(line)) {
        upper = line.toByteArray().toUpper();
        line = upper;
    }
    GcodeStep step;
    step.fromX = state.x;
    step.fromY = state.y;
    step.x = state.x;
    step.y = state.y;
    const K kind = rawKind(line);
    if (!takes(reader, kind))
        return step;
    step.kind = kind;
    const QByteArrayView rest = line.size() > 4 ? line.sliced(4) : QByteArrayView();

    switch (kind) {
    case K::None:
    case K::End:
    case K::Dwell:
    case K::Wait:
        return step;
    case K::RapidY:
    case K::FeedY:
        step.y = number(rest);
        break;
    case K::Rapid:
    case K::Feed: {
        const qsizetype y = rest.indexOf('Y');
        if (y < 0) {
            if (needsY(reader))
                return missing(line, 'Y');
            step.x = number(rest);
            break;
        }
        step.x = number(rest.first(y));
        const QByteArrayView afterY = rest.sliced(y + 1);
        // Only the editor keeps the height; the others stop the Y number at the Z.
        const qsizetype z = afterY.indexOf('Z');
        if (z >= 0 && reader == GcodeReader::Editor)
            state.z = number(afterY.sliced(z + 1));
        step.y = number(z >= 0 ? afterY.first(z) : afterY);
        break;
    }
    case K::ArcCw:
    case K::ArcCcw: {
        const qsizetype y = rest.indexOf('Y');
        if (y < 0)
            return missing(line, 'Y');
        const qsizetype i = rest.indexOf('I', y + 1);
        if (i < 0)
            return missing(line, 'I');
        const qsizetype j = rest.indexOf('J', i + 1);
        if (j < 0)
            return missing(line, 'J');
        step.x = number(rest.first(y));
        step.y = number(rest.sliced(y + 1, i - y - 1));
        step.cx = number(rest.sliced(i + 1, j - i - 1));
        step.cy = number(rest.sliced(j + 1));
        step.clockwise = kind == K::ArcCw;
        step.arcToX = step.x;
        step.arcToY = step.y;
        break;
    }
    case K::Turns: {
        const qsizetype i = rest.indexOf('I');
        if (i < 0)
            return missing(line, 'I');
        const qsizetype j = rest.indexOf('J', i + 1);
        if (j < 0)
            return missing(line, 'J');
        const qsizetype p = rest.indexOf('P', j + 1);
        if (p < 0)
            return missing(line, 'P');
        step.turns = number(rest.first(i));
        step.cx = number(rest.sliced(i + 1, j - i - 1));
        step.cy = number(rest.sliced(j + 1, p - j - 1));
        step.clockwise = step.turns >= 0;
        float angle = 0;
        float distance = 0;
        modTrig::PointAngleDistance(step.cx, step.cy, state.x, state.y, angle, distance);
        modTrig::PolarPoint(step.cx, step.cy, angle - 360.0f * step.turns, distance, step.x, step.y);
        const bool whole = step.turns < -1 || step.turns > 1;
        step.arcToX = whole ? state.x : step.x;
        step.arcToY = whole ? state.y : step.y;
        break;
    }
    case K::OutputOn:
    case K::OutputOff: {
        // Only the second character counts: S12 switches output 1.
        const char d = line.size() > 1 ? line[1] : '\0';
        if (d >= '1' && d <= '8') {
            const quint8 bit = quint8(1u << (d - '1'));
            state.outputs = kind == K::OutputOn ? quint8(state.outputs | bit) : quint8(state.outputs & ~bit);
        }
        return step;
    }
    case K::VP: {
        const Result<qint16> vp = Numbers::toInt16(Numbers::leadingNumberLatin1(line.sliced(2)));
        if (!vp)
            return Result<GcodeStep>::failure(
                QStringLiteral("The VP value of %1: %2").arg(quoted(line), vp.error()), ErrorKind::Format);
        state.vp = *vp;
        return step;
    }
    case K::FeedSpeed:
        state.feedSpeed = number(line.sliced(2));
        return step;
    case K::MoveSpeed:
        state.moveSpeed = number(line.sliced(2));
        return step;
    case K::ToolChange: {
        const Result<qint16> tool = Numbers::toInt16(Numbers::leadingNumberLatin1(rest));
        if (!tool)
            return Result<GcodeStep>::failure(
                QStringLiteral("The tool number of %1: %2").arg(quoted(line), tool.error()), ErrorKind::Format);
        state.tool = *tool;
        return step;
    }
    }
    state.x = step.x;
    state.y = step.y;
    return step;
}

} // namespace GcodeDialect
