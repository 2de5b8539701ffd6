/*
 * Edits one character of a stroke font by turning presses on a cell into line segments appended to
 * that character's text entry. A press is snapped to the grid, then the held key and the pending
 * points decide whether it starts, continues or ends a segment or an arc; arcs are stored as
 * chords. The pending start is (-1, -1) when there is none, and the two arc flags tell how far an
 * arc has come. Fonts are loaded through a working copy, so the file opened is written only by an
 * explicit save. Drawing reads the same settings and entry without changing them.
 */
#include "symbols/fonteditor.h"

#include "core/canvas.h"
#include "core/installfolder.h"
#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/tempfolder.h"
#include "core/wholefile.h"

#include <QDir>

#include <cmath>

namespace {

// Halves to the even neighbour.
double roundEven(double v)
{
    // Under the default rounding mode 58.5 gives 58 and 61.5 gives 62.
    return std::nearbyint(v);
}

// Grid loops beyond the 16-bit counts the boxes were meant for are not walked.
constexpr double MaxGridIndex = 32767;

// Pending points are cut to float precision so that ArcSegments() can compare them exactly with
// its float arguments.
QPointF single(double x, double y)
{
    return QPointF(float(x), float(y));
}

const char *const ColourKeys[6] = { "Color0", "Color1", "Color2", "Color3", "Color4", "Color5" };
const char *const ColourDefaults[6] = { "0", "16777215", "65280", "16776960", "8421504", "255" };

// The stored form is 0x00BBGGRR; the canvas takes 0xRRGGBB.
quint32 swapRedBlue(quint32 c)
{
    // The swap is its own inverse, so reading and writing share it: 16776960 is 0xFFFF00 as stored
    // and 0x00FFFF on the canvas.
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}

} // namespace

namespace FontArcs {

bool ClockwiseTurn(QPointF p1, QPointF p2, QPointF p3)
{
    // With y down the screen, a positive cross product turns clockwise as seen.
    const double cross = (p2.x() - p1.x()) * (p3.y() - p2.y()) - (p2.y() - p1.y()) * (p3.x() - p2.x());
    return cross > 0;
}

std::optional<Circle> CircleFromThreePoints(QPointF p1, QPointF p2, QPointF p3)
{
    const double ax = p1.x(), ay = p1.y(), bx = p2.x(), by = p2.y(), cx = p3.x(), cy = p3.y();
    // d is zero when the points lie on one line or two coincide, and it divides both centre
    // coordinates. For (0,0), (1,0), (1,1) it is 2 and the centre comes out as (0.5, 0.5), turning
    // clockwise.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (d == 0 || !std::isfinite(d))
        return std::nullopt;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    Circle c;
    c.cx = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    c.cy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    if (!std::isfinite(c.cx) || !std::isfinite(c.cy))
        return std::nullopt;
    c.clockwise = ClockwiseTurn(p1, p2, p3);
    return c;
}

} // namespace FontArcs

namespace FontArcs {

QString RenderArc(
    float &x, float &y, float x3, float y3, float cx, float cy, bool clockwise, const QString &unitsFormat)
{
    auto chord = [&](float x1, float y1, float x2, float y2) {
        return Numbers::format(x1, unitsFormat) + QLatin1Char(',') + Numbers::format(y1, unitsFormat) + QLatin1Char(',')
            + Numbers::format(x2, unitsFormat) + QLatin1Char(',') + Numbers::format(y2, unitsFormat) + QLatin1Char(';');
    };
    float a0 = 0, a3 = 0, r = 0, unused = 0;
    // Only the angle is kept for the start point; the radius comes from the end point in the next
    // call.
    modTrig::PointAngleDistance(cx, cy, x, y, a0, unused);
    modTrig::PointAngleDistance(cx, cy, x3, y3, a3, r);
    QString out;
    // A chord whose ends are written alike is a dot on the machine, so it is left out; the
    // walk still moves on, and the next chord starts where the written one ended.
    auto add = [&](float x1, float y1, float x2, float y2) {
        const QString c = chord(x1, y1, x2, y2);
        // half is the place of the second comma, which parts "x1,y1" from "x2,y2;". Comparing the
        // formatted text rather than the floats also drops chords too short to show in
        // unitsFormat.
        const qsizetype half = c.indexOf(QLatin1Char(','), c.indexOf(QLatin1Char(',')) + 1);
        if (c.left(half) != c.mid(half + 1).chopped(1))
            out += c;
    };
    auto step = [&](float a) {
        float qx = 0, qy = 0;
        modTrig::PolarPoint(cx, cy, a, r, qx, qy);
        add(x, y, qx, qy);
        x = qx;
        y = qy;
    };
    // Clockwise angles fall, so the end must lie below the start: 10 to 350 becomes 10 to -10.
    // Equal angles mean a full circle, and without the second test the loop would stop after one
    // step.
    if (clockwise) {
        if (a0 < a3)
            a3 -= 360;
        if (a0 == a3)
            a3 -= 360;
        for (float a = a0; a >= a3; a -= 20)
            step(a);
    } else {
        // Here angles rise and the start is lowered instead: 350 to 10 becomes -10 to 10.
        if (a0 > a3)
            a0 -= 360;
        if (a0 == a3)
            a0 -= 360;
        for (float a = a0; a <= a3; a += 20)
            step(a);
    }
    // Closes the gap left when the sweep is no multiple of 20 degrees and ends on the exact end
    // point.
    add(x, y, x3, y3);
    return out;
}

} // namespace FontArcs

FontEditor::FontEditor(QString unitsFormat)
    : m_unitsFormat(std::move(unitsFormat))
{ }

void FontEditor::next()
{
    // Stops at 255, as prev() stops at 1, rather than wrapping round.
    m_current = std::min(m_current + 1, 255);
}

void FontEditor::prev()
{
    m_current = std::max(m_current - 1, 1);
}

QString FontEditor::workingCopy()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("Temp.fnt"));
}

bool FontEditor::NewFontFile(const QString &path)
{
    // The entries are replaced in the font held, then saved; entry 0 is not touched.
    for (int n = 1; n < StrokeFont::TableSize; ++n)
        m_font.setEntry(n, QString::number(n) + QLatin1Char(':'));
    return m_font.SaveFont(path);
}

bool FontEditor::OpenFontFile(const QString &path)
{
    m_start = QPointF(-1, -1);
    Temp::ensure();
    const QString copy = workingCopy();
    if (path == QStringLiteral("<NEW>")) {
        if (!NewFontFile(copy))
            return false;
    } else if (QFileInfo(path).absoluteFilePath() != QFileInfo(copy).absoluteFilePath()) {
        const Result<QByteArray> bytes = ReadWholeFile(path);
        const Status written = bytes ? WriteWholeFile(copy, *bytes) : Status::failure(bytes.error());
        if (!written) {
            // The font held stays: nothing was read over it.
            Prompts::current().message(
                QStringLiteral("Font File Error: ") + written.error(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
            return false;
        }
    }
    // Every path ends here, so a new font is read back from the working copy too. A path that
    // already is the working copy skips the copying above.
    const bool loaded = m_font.LoadFont(copy);
    m_fileShown = path;
    m_changed = false;
    return loaded;
}

bool FontEditor::SaveAs(const QString &path)
{
    if (!m_font.SaveFont(path))
        return false;
    // Reopening makes path the file shown and clears the changed flag; when the save fails, both
    // stay as they were.
    return OpenFontFile(path);
}

void FontEditor::ClearCharacter()
{
    m_changed = true;
    m_font.setEntry(m_current, QString::number(m_current) + QLatin1Char(':'));
}

FontEditor::Grid FontEditor::grid() const
{
    Grid g;
    const double w = Numbers::leadingNumber(m_settings.gridW);
    const double h = Numbers::leadingNumber(m_settings.gridH);
    g.s = Numbers::leadingNumber(m_settings.spacing);
    // The grid is centred on x = 0.5 and its rows run half as far again below y = 1. With 29, 41
    // and .025, x goes from 0.15 to 0.85 in 28 steps and y from 0 to 1.5 in 60.
    g.x0 = 0.5 - (w - 1) * g.s / 2;
    g.y0 = 1 - (h - 1) * g.s;
    const double columns = roundEven(w - 1);
    const double rows = roundEven((h - 1) * 1.5);
    // When a test fails both counts stay -1, so the loops over the grid do not run and snapping
    // gives (0, 0).
    if (std::isfinite(columns) && std::isfinite(rows) && columns <= MaxGridIndex && rows <= MaxGridIndex
        && std::isfinite(g.x0) && std::isfinite(g.y0)) {
        g.columns = int(columns);
        g.rows = int(rows);
    }
    return g;
}

QPointF FontEditor::SnapToGrid(double x, double y) const
{
    const Grid g = grid();
    QPointF best(0, 0);
    double bestDistance = 999;
    for (int i = 0; i <= g.columns; ++i) {
        for (int j = 0; j <= g.rows; ++j) {
            const double px = g.x0 + i * g.s;
            const double py = g.y0 + j * g.s;
            const double d = std::hypot(x - px, y - py);
            if (d < bestDistance) {
                bestDistance = d;
                best = QPointF(px, py);
            }
        }
    }
    return best;
}

QString FontEditor::segment(double x1, double y1, double x2, double y2) const
{
    return Numbers::format(float(x1), m_unitsFormat) + QLatin1Char(',') + Numbers::format(float(y1), m_unitsFormat)
        + QLatin1Char(',') + Numbers::format(float(x2), m_unitsFormat) + QLatin1Char(',')
        + Numbers::format(float(y2), m_unitsFormat) + QLatin1Char(';');
}

void FontEditor::append(const QString &segments)
{
    if (segments.isEmpty())
        return;
    m_changed = true;
    // A font may leave out the ";" after an entry's last segment; the new one must not be
    // glued onto that segment's last number.
    QString entry = m_font.entry(m_current);
    // "65:0,0,1,1" gets a ";" first, while the empty entry "65:" does not.
    if (!entry.isEmpty() && !entry.endsWith(QLatin1Char(';')) && !entry.endsWith(QLatin1Char(':')))
        entry += QLatin1Char(';');
    m_font.setEntry(m_current, entry + segments);
}

QString FontEditor::ArcSegments(float x3, float y3)
{
    float x = float(m_start.x());
    float y = float(m_start.y());
    double cx = 0, cy = 0;
    bool clockwise = true;
    // Three points with the end on the start would give no circle, so the centre is put halfway to
    // the middle point; equal angles then make RenderArc() go all the way round.
    if (x3 == x && y3 == y) {
        cx = (x + m_middle.x()) / 2;
        cy = (y + m_middle.y()) / 2;
    } else {
        const auto circle = FontArcs::CircleFromThreePoints(QPointF(x, y), m_middle, QPointF(x3, y3));
        // Three points on one line make no arc; the character stays as it was.
        if (!circle)
            return {};
        cx = circle->cx;
        cy = circle->cy;
        clockwise = circle->clockwise;
    }
    return FontArcs::RenderArc(x, y, x3, y3, float(cx), float(cy), clockwise, m_unitsFormat);
}

bool FontEditor::press(double x, double y, FontEditKeys keys)
{
    const QPointF g = SnapToGrid(x, y);
    const double gx = float(g.x());
    const double gy = float(g.y());
    // Called for its effect on m_remembered only, and before the switch, while the start point is
    // still the one from before this press.
    move(x, y);
    switch (keys) {
    case FontEditKeys::Alt:
        // An arc takes three presses: start, middle, end. A start left by a plain or Shift press
        // serves as the first, so the next Alt press sets the middle.
        if (!hasStart()) {
            m_start = single(gx, gy);
            m_arcStarted = true;
        } else if (m_arcMiddle) {
            append(ArcSegments(float(gx), float(gy)));
            m_arcStarted = false;
            m_arcMiddle = false;
            m_start = QPointF(-1, -1);
        } else {
            m_middle = single(gx, gy);
            m_arcStarted = true;
            m_arcMiddle = true;
        }
        return true;
    case FontEditKeys::Ctrl:
        // A dot needs one press: a level segment 0.001 long at the grid point.
        append(segment(gx, gy, gx + 0.001, gy));
        m_start = QPointF(-1, -1);
        return true;
    case FontEditKeys::Shift: {
        // The end of each segment becomes the start of the next, so Shift presses draw a connected
        // line; the first only sets the start and needs no redraw.
        const bool drew = hasStart();
        if (drew)
            append(segment(m_start.x(), m_start.y(), gx, gy));
        m_start = single(gx, gy);
        return drew;
    }
    case FontEditKeys::None:
        if (!hasStart()) {
            m_start = single(gx, gy);
            return false;
        }
        append(segment(m_start.x(), m_start.y(), gx, gy));
        m_start = QPointF(-1, -1);
        return true;
    }
    return false;
}

std::optional<QPointF> FontEditor::move(double x, double y)
{
    // The rubber band belongs to straight segments, so a pending arc gives none. Moves that stay
    // on the same grid point are also dropped to save redrawing.
    if (m_arcStarted || m_arcMiddle || !hasStart())
        return std::nullopt;
    const QPointF g = SnapToGrid(x, y);
    if (g == m_remembered)
        return std::nullopt;
    m_remembered = g;
    return g;
}

void FontEditor::escape()
{
    m_start = QPointF(-1, -1);
    m_arcStarted = false;
    m_arcMiddle = false;
}

QString FontEditor::positionText(double x, double y) const
{
    return Numbers::format(float(x), m_unitsFormat) + QStringLiteral(" , ") + Numbers::format(float(y), m_unitsFormat);
}

FontCharWalk FontEditor::draw(Canvas &canvas, const FontCellScale &scale, const std::function<void()> &underlay) const
{
    const auto &c = m_settings.colours;
    // Later steps paint over earlier ones, so the fill must come first and the segments after the
    // grid and reference lines.
    canvas.fillRect(QRectF(0, 0, scale.width, scale.height), c[1]);
    if (underlay)
        underlay();

    if (m_settings.drawGrid) {
        const Grid g = grid();
        canvas.setPen(c[3], 1);
        const double x1 = g.x0 + (g.columns) * g.s;
        const double y1 = g.y0 + g.rows * g.s;
        for (int i = 0; i <= g.columns; ++i)
            canvas.line(scale.toDevice(g.x0 + i * g.s, g.y0), scale.toDevice(g.x0 + i * g.s, y1));
        for (int j = 0; j <= g.rows; ++j)
            canvas.line(scale.toDevice(g.x0, g.y0 + j * g.s), scale.toDevice(x1, g.y0 + j * g.s));
    }

    DrawFontCellOutline(canvas, scale, c[5]);

    // With .8 and .6 the upright lines stand at x = 0.1 and 0.9 and the level one at y = 0.4.
    const double r = Numbers::leadingNumber(m_settings.refW);
    const double h = Numbers::leadingNumber(m_settings.refH);
    canvas.setPen(c[2], 1);
    canvas.line(scale.toDevice((1 - r) / 2, 0), scale.toDevice((1 - r) / 2, 1.5));
    canvas.line(scale.toDevice(1 - (1 - r) / 2, 0), scale.toDevice(1 - (1 - r) / 2, 1.5));
    canvas.line(scale.toDevice(0, 1 - h), scale.toDevice(1, 1 - h));

    const FontCharWalk walk = WalkFontChar(m_font.entry(m_current), m_current);
    // An entry whose number does not match shows only the background and guide lines, without
    // segments or markers.
    if (!walk.numberMatches)
        return walk;
    canvas.setPen(c[0], m_settings.lineWidth);
    for (const FontSegment &s : walk.segments)
        canvas.line(scale.toDevice(s.x1, s.y1), scale.toDevice(s.x2, s.y2));

    auto marker = [&](QPointF p) {
        canvas.setPen(c[5], 1);
        canvas.line(scale.toDevice(p.x() - 0.025, p.y()), scale.toDevice(p.x() + 0.025, p.y()));
        canvas.line(scale.toDevice(p.x(), p.y() - 0.025), scale.toDevice(p.x(), p.y() + 0.025));
    };
    if (m_arcStarted)
        marker(m_start);
    if (m_arcMiddle)
        marker(m_middle);
    return walk;
}

void FontEditor::drawRubberBand(Canvas &canvas, const FontCellScale &scale, QPointF to) const
{
    canvas.setPen(m_settings.colours[0], m_settings.lineWidth);
    canvas.line(scale.toDevice(m_start.x(), m_start.y()), scale.toDevice(to.x(), to.y()));
}

void FontEditor::readColours()
{
    for (int i = 0; i < 6; ++i) {
        const QString text = modMain::ReadSetting(
            QStringLiteral("FontEdit"), QLatin1String(ColourKeys[i]), QLatin1String(ColourDefaults[i]));
        const Result<qint32> value = Numbers::toInt32(text);
        // Text that is no 32-bit number gives black; the mask below drops the top byte.
        const quint32 stored = value ? quint32(*value) : 0;
        m_settings.colours[i] = swapRedBlue(stored & 0xffffff);
    }
}

Status FontEditor::writeColours() const
{
    // All six colours go into one WriteSettings() call, whose status is the result.
    QList<modMain::SettingEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.append({ QStringLiteral("FontEdit"), QLatin1String(ColourKeys[i]),
            QString::number(swapRedBlue(m_settings.colours[i])) });
    return modMain::WriteSettings(entries);
}
