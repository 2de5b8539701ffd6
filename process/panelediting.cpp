/*
 * Edits and draws a power profile of 100 levels, positions 0 to 99, each from 0 to 100. The
 * editing functions change the caller's PanelLevels in place, and the drawing functions show such
 * levels or a fixed sample curve on a Canvas. When mirrored, the left half is the one edited and
 * position i is matched by 99 - i. The generators check their power inputs before the first write,
 * so a refusal leaves the profile unchanged.
 */
#include "process/panelediting.h"

#include "core/numbers.h"
#include "core/textutil.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A value that doesn't fit 16 bits becomes the nearest limit instead of an error, so callers need
// no failure path.
qint16 rounded(double value)
{
    const Result<qint16> r = Numbers::toInt16(value);
    return r ? *r : qint16(value < 0 ? -32768 : 32767);
}

const QString PowerRange = QStringLiteral("Power Levels must be between 0 and 100");

} // namespace

namespace PanelEditing {

int positionLimit(bool mirror)
{
    return mirror ? 50 : 99;
}

// Positions 49 and 50 are each other's mirror. Pass 49 copies level 49 into 50, so pass 50 merely
// writes the same value back, and level 49 decides the middle.
void mirrorCopy(PanelLevels &levels)
{
    for (int i = 0; i <= 50; ++i)
        levels[99 - i] = levels[i];
}

TypedLevel typedLevel(const QString &text)
{
    TypedLevel t;
    const double value = Numbers::leadingNumber(text);
    t.text = text;
    // The unrounded value is tested, so 100.4 is over the limit. For "150" the text becomes "100"
    // and the level 100, with the message set; a value in range keeps its text as typed and only
    // the level is rounded.
    if (value < 0 || value > 100) {
        t.message = QStringLiteral("Power level must be between 0 and 100");
        t.text = value < 0 ? QStringLiteral("0") : QStringLiteral("100");
        t.level = value < 0 ? 0 : 100;
        return t;
    }
    t.level = rounded(value);
    return t;
}

// Up lowers the numbers because DrawProfile puts level 0 at the top. A level at 0 stays there, so
// repeated moves flatten the profile for good.
void up(PanelLevels &levels)
{
    for (qint16 &l : levels)
        l = qint16(std::max(0, l - 1));
}

void down(PanelLevels &levels)
{
    for (qint16 &l : levels)
        l = qint16(std::min(100, l + 1));
}

void left(PanelLevels &levels)
{
    // Ascending order reads each neighbour before it is overwritten. Position 99 has no neighbour
    // and keeps its level, which then appears twice.
    for (int i = 0; i < 99; ++i)
        levels[i] = levels[i + 1];
}

void right(PanelLevels &levels)
{
    // This must run downwards: ascending, level 0 would be copied into every position.
    for (int i = 99; i > 0; --i)
        levels[i] = levels[i - 1];
}

int PositionFromMouse(double x, bool mirror)
{
    // Rounding saturates at 16 bits first, so a far-off x can't overflow the int. When mirrored,
    // 70 becomes 29, while 50 is within the limit and stays 50.
    const int p = std::clamp(int(rounded(x)), 0, 99);
    return p > positionLimit(mirror) ? 99 - p : p;
}

QStringList pasteLines(const QString &clipboard)
{
    QStringList out;
    const QString text = modMain::TrimRightControl(clipboard);
    if (text.isEmpty())
        return out;
    // CR LF comes first in the pattern so that it counts as one break. Split in two, it would
    // leave an empty piece and end the list after the first line.
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (piece.isEmpty())
            break;
        out << piece;
    }
    return out;
}

Status generateLinear(PanelLevels &levels, const QString &start, const QString &end, bool mirror)
{
    const double s = Numbers::leadingNumber(start);
    const double e = Numbers::leadingNumber(end);
    if (s < 0 || s > 100 || e < 0 || e > 100)
        return Status::failure(PowerRange, ErrorKind::Refused);
    const int n = positionLimit(mirror);
    // Start 0 and end 100 give a step of 2 when mirrored (n is 50), so positions 10 and 89 both
    // get 20.
    const float step = float(float(e - s) / float(n));
    for (int i = 0; i <= n; ++i) {
        // Both ends are set from the typed values, so float error in the step can't shift them.
        // The positions between add a rounded offset to levels[0], which therefore has to be
        // written first.
        if (i == 0)
            levels[0] = rounded(s);
        else if (i == n)
            levels[n] = rounded(e);
        else
            levels[i] = qint16(rounded(double(step) * i) + levels[0]);
        // At the last mirrored pass this also writes the end level to position 49, so 49 and 50
        // match.
        if (mirror)
            levels[99 - i] = levels[i];
    }
    return {};
}

Status generateSine(
    PanelLevels &levels, const QString &power, const QString &startAngle, const QString &endAngle, bool mirror)
{
    const double p = Numbers::leadingNumber(power);
    if (p < 0 || p > 100)
        return Status::failure(PowerRange, ErrorKind::Refused);
    const double a0 = Numbers::leadingNumber(startAngle);
    const double a1 = Numbers::leadingNumber(endAngle);
    const int n = positionLimit(mirror);
    const float step = float(float(a1 - a0) / float(n));
    for (int i = 0; i <= n; ++i) {
        // The end angles are used exactly as typed. They have no range check, since the sine
        // accepts any angle.
        const double angle = i == 0 ? a0 : i == n ? a1 : double(float(double(step) * i + a0));
        // Shifts the sine from -1..1 to 0..p, so no level exceeds the power. With a power of 80, 0
        // degrees gives 40, 90 degrees gives 80 and 270 degrees gives 0.
        levels[i] = rounded((std::sin(angle * 3.14159265358979 / 180) + 1) * p / 2);
        if (mirror)
            levels[99 - i] = levels[i];
    }
    return {};
}

} // namespace PanelEditing

#include "core/canvas.h"

#include <QPointF>
#include <QVector>

namespace PanelEditing {

void DrawProfile(Canvas &canvas, double width, double height, const PanelLevels &levels, bool mirror, int position,
    quint32 background)
{
    const auto at = [&](double x, double y) { return QPointF(x * width / 99.0, y * height / 100.0); };
    canvas.fillRect(QRectF(0, 0, width, height), background);
    // The white field marks the editable part. When mirrored it ends at 49.5, midway between the
    // matching positions 49 and 50.
    canvas.fillRect(QRectF(at(0, 0), at(mirror ? 49.5 : 99, 100)), 0xFFFFFF);
    // A position outside 0 to 99 draws no cross lines, and the check also guards the array index.
    if (position >= 0 && position <= 99) {
        canvas.setPen(0x0000FF, 1);
        canvas.line(at(0, levels[position]), at(99, levels[position]));
        // Position 99 maps exactly to the width, so the line is pulled slightly inside the right
        // edge to stay visible.
        const double x = position == 99 ? 98.95 : position;
        canvas.line(at(x, 0), at(x, 100));
    }
    const int limit = positionLimit(mirror);
    QVector<QPointF> points;
    // The mirrored half is drawn from the left levels, whatever the array holds there: position 60
    // shows levels[39].
    for (int i = 0; i < 100; ++i)
        points << at(i, i <= limit ? levels[i] : levels[99 - i]);
    canvas.setPen(0xFF0000, 2);
    canvas.polyline(points.constData(), int(points.size()));
}

} // namespace PanelEditing

namespace PanelEditing {

void DrawPowerBar(Canvas &canvas, double width, double height, int level, quint32 background)
{
    canvas.fillRect(QRectF(0, 0, width, height), background);
    // Levels above 100 fill the bar and no more; at 0 or below only the background remains. Level
    // 50 on a width of 200 fills 100.
    if (level > 0)
        canvas.fillRect(QRectF(0, 0, std::min(level, 100) * width / 100.0, height), 0xFF0000);
}

namespace {

// The white field of a generator picture with its base line; the curve stays a few pixels
// inside the edges so its ends are not cut by the frame.
constexpr double kInset = 4;

void pictureField(Canvas &canvas, double width, double height, double baseY)
{
    canvas.fillRect(QRectF(0, 0, width, height), 0xFFFFFF);
    canvas.setPen(0xA0A0A0, 1);
    canvas.line(QPointF(0, baseY), QPointF(width, baseY));
}

} // namespace

void DrawLinearPicture(Canvas &canvas, double width, double height)
{
    const double bottom = height - kInset;
    // Must come before the curve, as it fills the whole surface.
    pictureField(canvas, width, height, bottom);
    canvas.setPen(0xFF0000, 2);
    canvas.line(QPointF(0, bottom), QPointF(width, kInset));
}

void DrawSinePicture(Canvas &canvas, double width, double height)
{
    const double middle = height / 2;
    // Below a height of 8 the inset would make this negative and turn the curve upside down; 0
    // gives a flat line instead.
    const double amplitude = std::max(0.0, middle - kInset);
    pictureField(canvas, width, height, middle);
    constexpr int kSteps = 72; // every 5 degrees: smooth at any size the dialog takes
    QVector<QPointF> points;
    points.reserve(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        const double degrees = 360.0 * i / kSteps;
        // The sine is subtracted because y grows downwards, so step 18, at 90 degrees, is the
        // highest point.
        points << QPointF(width * i / kSteps, middle - amplitude * std::sin(degrees * std::numbers::pi / 180.0));
    }
    canvas.setPen(0xFF0000, 2);
    canvas.polyline(points.constData(), int(points.size()));
}

} // namespace PanelEditing
