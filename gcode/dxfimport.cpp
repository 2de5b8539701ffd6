#include "gcode/dxfimport.h"

#include "core/installfolder.h"
#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"
#include "gcode/strokefont.h"

#include <QFile>

#include <cmath>
#include <map>

namespace DxfImport {

namespace {

QByteArray trimmed(QByteArrayView v)
{
    return v.toByteArray().trimmed();
}

// Splits the text into lines ending at LF, with CR dropped anywhere.
QList<QByteArray> dxfLines(QByteArrayView text)
{
    QList<QByteArray> out;
    out.reserve(text.count('\n') + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf('\n', start);
        if (lf < 0)
            lf = text.size();
        QByteArray line = text.sliced(start, lf - start).toByteArray();
        line.replace('\r', QByteArray());
        out << line;
        start = lf + 1;
    }
    return out;
}

class Reader
{
public:
    Reader(const ImportSettings &s, bool points, const StrokeFont *font, QStringList *dropped)
        : m_s(s)
        , m_points(points)
        , m_font(font)
        , m_dropped(dropped)
    { }

    Result<QByteArray> run(QByteArrayView source)
    {
        const QList<QByteArray> lines = dxfLines(source);
        qsizetype k = 0;
        bool inEntities = false;
        while (k + 1 < lines.size()) {
            const QByteArray codeText = lines[k].trimmed();
            const QByteArray &value = lines[k + 1];
            k += 2;
            int code = 0;
            if (!codeText.isEmpty()) {
                if (!Numbers::isNumeric(QString::fromLatin1(codeText)))
                    return fail(QStringLiteral("The group code \"%1\" is no number; only ASCII DXF files can be "
                                               "imported.")
                                    .arg(QString::fromLatin1(codeText.left(40))));
                const Result<qint16> c = Numbers::toInt16(Numbers::leadingNumberLatin1(codeText));
                if (!c)
                    return fail(
                        QStringLiteral("The group code \"%1\": %2").arg(QString::fromLatin1(codeText), c.error()));
                code = *c;
            }
            if (!inEntities) {
                inEntities = code == 2 && value == "ENTITIES";
                continue;
            }
            if (code == 0 && value.trimmed() == "ENDSEC") {
                process();
                break;
            }
            if (const Status s = pair(code, value); !s)
                return fail(s.error());
        }
        if (m_dropped) {
            for (const auto &[type, count] : m_unknown)
                *m_dropped << QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(type));
            for (const auto &[layer, count] : m_skippedLayers)
                *m_dropped << QStringLiteral("%1 entities of layer %2").arg(count).arg(QString::fromLatin1(layer));
        }
        return m_out;
    }

private:
    Result<QByteArray> fail(const QString &why) const
    {
        return Result<QByteArray>::failure(QStringLiteral("ImportDXF-") + why, ErrorKind::Format);
    }

    static double num(QByteArrayView v) { return Numbers::leadingNumberLatin1(v); }

    Status pair(int code, const QByteArray &value)
    {
        switch (code) {
        case 0:
            process();
            m_type = trimmed(value);
            m_has41 = m_has42 = false;
            break;
        case 1:
            m_text = value;
            break;
        case 8:
            m_layerName = trimmed(value);
            m_layer = layerTool(value);
            break;
        case 10:
            m_10 = num(value);
            break;
        case 11:
            m_11 = num(value);
            break;
        case 20:
            m_20 = num(value);
            if (m_type == "SPLINE")
                splinePoint();
            break;
        case 21:
            m_21 = num(value);
            break;
        case 40:
            m_40 = num(value);
            break;
        case 41:
            m_41 = num(value);
            m_has41 = true;
            break;
        case 42:
            m_42 = num(value);
            m_has42 = true;
            break;
        case 50:
            m_50 = num(value);
            break;
        case 51:
            m_51 = num(value);
            break;
        case 70: {
            const Result<qint16> v = Numbers::toInt16(num(value));
            if (!v)
                return Status::failure(QStringLiteral("Group 70: ") + v.error());
            m_70 = *v;
            break;
        }
        case 73: {
            const Result<qint16> v = Numbers::toInt16(num(value));
            if (!v)
                return Status::failure(QStringLiteral("Group 73: ") + v.error());
            if (*v > 0)
                m_firstPoint = true;
            break;
        }
        default:
            break;
        }
        return {};
    }

    void rapid(double x, double y)
    {
        if (!m_points)
            m_out += ImportPasses::move(false, x, y, m_s.unitsFormat);
        m_lastDown = false;
        m_x = x;
        m_y = y;
    }
    void moveTo(double x, double y)
    {
        if (x != m_x || y != m_y)
            rapid(x, y);
    }
    void feed(double x, double y)
    {
        if (!m_points)
            m_out += ImportPasses::move(true, x, y, m_s.unitsFormat);
        m_lastDown = true;
        m_x = x;
        m_y = y;
    }
    void circleOrArc(double ex, double ey, double cx, double cy)
    {
        if (!m_points)
            m_out += ImportPasses::arc(true, ex, ey, cx, cy, m_s.unitsFormat);
        m_lastDown = true;
        m_x = ex;
        m_y = ey;
    }
    void pointLine(double x, double y)
    {
        if (m_points)
            m_out += Numbers::format(float(x), m_s.unitsFormat).toLatin1() + ','
                + Numbers::format(float(y), m_s.unitsFormat).toLatin1() + ',' + QByteArray::number(m_tool) + "\r\n";
    }

    void splinePoint()
    {
        if (m_firstPoint) {
            if (!m_points)
                m_out += ImportPasses::move(false, m_10, m_20, m_s.unitsFormat);
            m_firstX = m_10;
            m_firstY = m_20;
        } else if (!m_points) {
            m_out += ImportPasses::move(true, m_10, m_20, m_s.unitsFormat);
        }
        m_x = m_10;
        m_y = m_20;
        m_firstPoint = false;
    }

    void process()
    {
        if (m_type.isEmpty())
            return;
        const QByteArray type = m_type.toUpper();
        static const QList<QByteArray> taken
            = { "ARC", "CIRCLE", "POLYLINE", "VERTEX", "SEQEND", "LINE", "POINT", "TEXT", "ELLIPSE" };
        const bool known = taken.contains(type);
        if (!m_s.allLayers && (m_layer < 1 || m_layer > 16)) {
            if (known && type != "VERTEX" && type != "SEQEND")
                ++m_skippedLayers[m_layerName];
            return;
        }
        if (!known) {
            // A spline's control points were drawn as they came.
            if (type != "SPLINE")
                ++m_unknown[type];
            return;
        }
        const int layer = qBound(1, m_layer, 16);
        bool changed = false;
        if (type != "VERTEX" && type != "SEQEND" && layer != m_tool) {
            m_tool = layer;
            changed = true;
            if (!m_points)
                m_out += ImportPasses::toolChange(m_tool);
        }
        if (type == "ARC") {
            float sx = 0, sy = 0, ex = 0, ey = 0;
            modTrig::PolarPoint(float(m_10), float(m_20), float(360 - m_50), float(m_40), sx, sy);
            modTrig::PolarPoint(float(m_10), float(m_20), float(360 - m_51), float(m_40), ex, ey);
            if (m_points)
                return;
            moveTo(sx, sy);
            circleOrArc(ex, ey, m_10, m_20);
        } else if (type == "CIRCLE") {
            pointLine(m_10, m_20);
            if (m_points)
                return;
            const double sx = m_10, sy = float(m_20 - m_40);
            moveTo(sx, sy);
            circleOrArc(sx, sy, m_10, m_20);
        } else if (type == "POLYLINE") {
            m_firstPoint = true;
            // The polyline's own flag; its vertices carry theirs.
            m_closed = (m_70 & 1) != 0;
        } else if (type == "VERTEX") {
            if (m_firstPoint) {
                rapid(m_10, m_20);
                m_firstX = m_10;
                m_firstY = m_20;
            } else {
                feed(m_10, m_20);
            }
            m_firstPoint = false;
        } else if (type == "SEQEND") {
            if (m_closed)
                feed(m_firstX, m_firstY);
            m_closed = false;
            m_70 = 0;
        } else if (type == "LINE") {
            if (m_points)
                return;
            if (changed && m_lastDown && m_x == m_10 && m_y == m_20)
                rapid(m_x, m_y);
            moveTo(m_10, m_20);
            feed(m_11, m_21);
        } else if (type == "POINT") {
            pointLine(m_10, m_20);
            if (m_points)
                return;
            moveTo(m_10, m_20);
            feed(m_10, m_20);
        } else if (type == "TEXT") {
            if (!m_points)
                strokeText(m_10, m_20, m_40, m_text);
        } else if (type == "ELLIPSE") {
            if (m_points)
                return;
            ellipse();
        }
    }

    void strokeText(double x, double y, double h, const QByteArray &text)
    {
        if (!m_font)
            return;
        double ox = x;
        const double oy = y;
        for (const char ch : text) {
            const Result<QList<FontSegment>> segs = m_font->GetCharSegments(uchar(ch), true, 0);
            if (segs && !segs->isEmpty()) {
                double px = 0, py = 0;
                bool first = true;
                for (FontSegment s : *segs) {
                    if (m_s.mirrorXText) {
                        s.x1 = -s.x1;
                        s.x2 = -s.x2;
                    }
                    if (m_s.mirrorYText) {
                        s.y1 = -s.y1;
                        s.y2 = -s.y2;
                    }
                    if (first || s.x1 != px || s.y1 != py)
                        rapid(ox + s.x1 * h, oy + s.y1 * h);
                    feed(ox + s.x2 * h, oy + s.y2 * h);
                    px = s.x2;
                    py = s.y2;
                    first = false;
                }
            }
            ox += m_s.mirrorXText ? -h : h;
        }
    }

    void ellipse()
    {
        const double cx = m_10, cy = m_20;
        const double sx = float(cx + m_11), sy = float(cy + m_21);
        const double ratio = m_40;
        const double a = std::hypot(m_11, m_21);
        const double theta = std::atan2(m_21, m_11);
        const double b = a * ratio;
        const auto at = [&](double t) {
            return std::pair<double, double> { cx + a * std::cos(t) * std::cos(theta)
                    - b * std::sin(t) * std::sin(theta),
                cy + a * std::cos(t) * std::sin(theta) + b * std::sin(t) * std::cos(theta) };
        };
        const bool partial = (m_has41 || m_has42) && !(m_41 == 0 && std::fabs(m_42 - 2 * M_PI) < 1e-9);
        if (!partial) {
            if (ratio == 1) {
                moveTo(sx, sy);
                circleOrArc(sx, sy, cx, cy);
                return;
            }
            moveTo(sx, sy);
            float t = 0;
            const float step = float(2 * M_PI / 360);
            while (t < float(2 * M_PI)) {
                t += step;
                const auto [x, y] = at(t);
                feed(x, y);
            }
            feed(sx, sy);
            return;
        }
        // The part from the start parameter to the end parameter, counter-clockwise in the
        // drawing's axes, by steps of at most one degree.
        const double t0 = m_41;
        double t1 = m_42;
        while (t1 <= t0)
            t1 += 2 * M_PI;
        const int steps = std::max(1, int(std::ceil((t1 - t0) / (2 * M_PI / 360))));
        const auto [x0, y0] = at(t0);
        moveTo(x0, y0);
        for (int k = 1; k <= steps; ++k) {
            const auto [x, y] = at(t0 + (t1 - t0) * k / steps);
            feed(x, y);
        }
    }

    const ImportSettings &m_s;
    bool m_points;
    const StrokeFont *m_font;
    QStringList *m_dropped;
    QByteArray m_out;
    QByteArray m_type;
    QByteArray m_text;
    QByteArray m_layerName;
    int m_layer = -1;
    int m_tool = 1;
    double m_10 = 0, m_20 = 0, m_11 = 0, m_21 = 0, m_40 = 0, m_41 = 0, m_42 = 0, m_50 = 0, m_51 = 0;
    bool m_has41 = false, m_has42 = false;
    int m_70 = 0;
    bool m_closed = false;
    bool m_firstPoint = false;
    double m_firstX = 0, m_firstY = 0;
    double m_x = 0, m_y = 0;
    bool m_lastDown = false;
    std::map<QByteArray, int> m_unknown;
    std::map<QByteArray, int> m_skippedLayers;
};

} // namespace

int layerTool(QByteArrayView name)
{
    const QString text = QString::fromLatin1(name.data(), name.size()).trimmed();
    const double v = Numbers::leadingNumber(text);
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r == 0 && Numbers::isNumeric(text))
        return 1;
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return int(r);
}

Result<QByteArray> ImportDXF(
    QByteArrayView source, const ImportSettings &settings, bool points, const StrokeFont *font, QStringList *dropped)
{
    return Reader(settings, points, font, dropped).run(source);
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    StrokeFont font;
    const bool hasText = source.contains("\nTEXT") || source.contains("\ntext");
    if (hasText && !points)
        font.LoadFont(InstallFolder::filePath(QStringLiteral("FONT1.fnt")));
    Outcome outcome;
    const Result<QByteArray> raw = ImportDXF(source, settings, points, &font, &outcome.dropped);
    if (!raw)
        return Result<Outcome>::failure(raw.error(), raw.kind());
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(*raw, settings);
        if (!list)
            return Result<Outcome>::failure(list.error(), list.kind());
        outcome.bytes = *list;
        return outcome;
    }
    const Result<QByteArray> moved = ImportPasses::RefactorGcode(*raw, settings);
    if (!moved)
        return Result<Outcome>::failure(moved.error(), moved.kind());
    const Result<QByteArray> sorted = ImportPasses::SortTools(*moved, settings.unitsFormat, &outcome.dropped);
    if (!sorted)
        return Result<Outcome>::failure(sorted.error(), sorted.kind());
    outcome.bytes = *sorted;
    return outcome;
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    const Result<QByteArray> bytes = JobFile::readAll(source);
    if (!bytes)
        return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + bytes.error(), bytes.kind());
    Result<Outcome> outcome = importText(*bytes, settings, points);
    if (!outcome)
        return outcome;
    const Result<bool> written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + written.error(), written.kind());
    return outcome;
}

} // namespace DxfImport
