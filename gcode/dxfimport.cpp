#include "gcode/dxfimport.h"

#include "core/installfolder.h"
#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"
#include "gcode/strokefont.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <map>

namespace DxfImport {

namespace {

// The lines of a text split at LF, with CR dropped anywhere, as views into the text (or, for a
// line with a CR inside it, into a copy without the CRs).
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView text)
        : m_text(text)
    { }

    bool next(QByteArrayView &line, QByteArray &scratch)
    {
        if (m_pos >= m_text.size())
            return false;
        const char *d = m_text.data() + m_pos;
        const qsizetype left = m_text.size() - m_pos;
        const void *lf = std::memchr(d, '\n', size_t(left));
        const qsizetype n = lf ? static_cast<const char *>(lf) - d : left;
        m_pos += n + 1;
        line = QByteArrayView(d, n);
        if (!line.isEmpty() && line.back() == '\r')
            line.chop(1);
        if (line.contains('\r')) {
            scratch = line.toByteArray();
            scratch.replace('\r', QByteArray());
            line = scratch;
        }
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

enum class Entity { None, Arc, Circle, Polyline, Vertex, Seqend, Line, Point, Text, Ellipse, Other };

bool sameLetters(QByteArrayView a, QByteArrayView upper)
{
    if (a.size() != upper.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        const char c = a[k] >= 'a' && a[k] <= 'z' ? char(a[k] - 'a' + 'A') : a[k];
        if (c != upper[k])
            return false;
    }
    return true;
}

Entity entityOf(QByteArrayView type)
{
    static const std::pair<QByteArrayView, Entity> known[]
        = { { "LINE", Entity::Line }, { "ARC", Entity::Arc }, { "TEXT", Entity::Text }, { "VERTEX", Entity::Vertex },
              { "CIRCLE", Entity::Circle }, { "ELLIPSE", Entity::Ellipse }, { "POLYLINE", Entity::Polyline },
              { "SEQEND", Entity::Seqend }, { "POINT", Entity::Point } };
    if (type.isEmpty())
        return Entity::None;
    for (const auto &[name, entity] : known)
        if (sameLetters(type, name))
            return entity;
    return Entity::Other;
}

// A group code as ezdxf and most writers give it: up to four digits, blanks around.
bool plainCode(QByteArrayView text, int &code)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    code = v;
    return true;
}

class Reader
{
public:
    Reader(const ImportSettings &s, bool points, const StrokeFont *font, QStringList *dropped)
        : m_s(s)
        , m_points(points)
        , m_font(font)
        , m_dropped(dropped)
        , m_lines(s.unitsFormat)
    { }

    // The import's lines (the point list in m_pointList when importing points).
    Status run(QByteArrayView source)
    {
        LineCursor lines(source);
        QByteArray codeScratch, valueScratch;
        QByteArrayView codeLine, value;
        bool inEntities = false;
        while (lines.next(codeLine, codeScratch) && lines.next(value, valueScratch)) {
            const QByteArrayView codeText = codeLine.trimmed();
            int code = 0;
            if (!codeText.isEmpty() && !plainCode(codeText, code)) {
                if (!Numbers::isNumeric(QString::fromLatin1(codeText)))
                    return fail(QStringLiteral("The group code \"%1\" is no number; only ASCII DXF files can be "
                                               "imported.")
                                    .arg(QString::fromLatin1(codeText.first(qMin<qsizetype>(40, codeText.size())))));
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
        return {};
    }

    ImportPasses::ImportLines &lines() { return m_lines; }
    const QByteArray &pointList() const { return m_pointList; }

private:
    Status fail(const QString &why) const
    {
        return Status::failure(QStringLiteral("ImportDXF-") + why, ErrorKind::Format);
    }

    static double num(QByteArrayView v) { return Numbers::leadingNumberLatin1(v); }

    Status pair(int code, QByteArrayView value)
    {
        switch (code) {
        case 0: {
            process();
            const QByteArrayView type = value.trimmed();
            m_entity = entityOf(type);
            m_spline = type == "SPLINE";
            if (m_entity == Entity::Other)
                m_type = type.toByteArray().toUpper();
            m_has41 = m_has42 = false;
            break;
        }
        case 1:
            m_text = value.toByteArray();
            break;
        case 8: {
            // Most entities name the layer of the one before them.
            const QByteArrayView name = value.trimmed();
            if (!m_layerRead || name != m_layerName) {
                m_layerName = name.toByteArray();
                m_layer = layerTool(name);
                m_layerRead = true;
            }
            break;
        }
        case 10:
            m_10 = num(value);
            break;
        case 11:
            m_11 = num(value);
            break;
        case 20:
            m_20 = num(value);
            if (m_spline)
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
            m_lines.move(false, x, y);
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
            m_lines.move(true, x, y);
        m_lastDown = true;
        m_x = x;
        m_y = y;
    }
    void circleOrArc(double ex, double ey, double cx, double cy)
    {
        if (!m_points)
            m_lines.arc(true, ex, ey, cx, cy);
        m_lastDown = true;
        m_x = ex;
        m_y = ey;
    }
    void pointLine(double x, double y)
    {
        if (m_points)
            m_pointList += Numbers::format(float(x), m_s.unitsFormat).toLatin1() + ','
                + Numbers::format(float(y), m_s.unitsFormat).toLatin1() + ',' + QByteArray::number(m_tool) + "\r\n";
    }

    void splinePoint()
    {
        if (m_firstPoint) {
            if (!m_points)
                m_lines.move(false, m_10, m_20);
            m_firstX = m_10;
            m_firstY = m_20;
        } else if (!m_points) {
            m_lines.move(true, m_10, m_20);
        }
        m_x = m_10;
        m_y = m_20;
        m_firstPoint = false;
    }

    void process()
    {
        const Entity type = m_entity;
        if (type == Entity::None)
            return;
        const bool known = type != Entity::Other;
        if (!m_s.allLayers && (m_layer < 1 || m_layer > 16)) {
            if (known && type != Entity::Vertex && type != Entity::Seqend)
                ++m_skippedLayers[m_layerName];
            return;
        }
        if (!known) {
            // A spline's control points were drawn as they came.
            if (m_type != "SPLINE")
                ++m_unknown[m_type];
            return;
        }
        const int layer = qBound(1, m_layer, 16);
        bool changed = false;
        if (type != Entity::Vertex && type != Entity::Seqend && layer != m_tool) {
            m_tool = layer;
            changed = true;
            if (!m_points)
                m_lines.toolChange(m_tool);
        }
        if (type == Entity::Arc) {
            float sx = 0, sy = 0, ex = 0, ey = 0;
            modTrig::PolarPoint(float(m_10), float(m_20), float(360 - m_50), float(m_40), sx, sy);
            modTrig::PolarPoint(float(m_10), float(m_20), float(360 - m_51), float(m_40), ex, ey);
            if (m_points)
                return;
            moveTo(sx, sy);
            circleOrArc(ex, ey, m_10, m_20);
        } else if (type == Entity::Circle) {
            pointLine(m_10, m_20);
            if (m_points)
                return;
            const double sx = m_10, sy = float(m_20 - m_40);
            moveTo(sx, sy);
            circleOrArc(sx, sy, m_10, m_20);
        } else if (type == Entity::Polyline) {
            m_firstPoint = true;
            // The polyline's own flag; its vertices carry theirs.
            m_closed = (m_70 & 1) != 0;
        } else if (type == Entity::Vertex) {
            if (m_firstPoint) {
                rapid(m_10, m_20);
                m_firstX = m_10;
                m_firstY = m_20;
            } else {
                feed(m_10, m_20);
            }
            m_firstPoint = false;
        } else if (type == Entity::Seqend) {
            if (m_closed)
                feed(m_firstX, m_firstY);
            m_closed = false;
            m_70 = 0;
        } else if (type == Entity::Line) {
            if (m_points)
                return;
            if (changed && m_lastDown && m_x == m_10 && m_y == m_20)
                rapid(m_x, m_y);
            moveTo(m_10, m_20);
            feed(m_11, m_21);
        } else if (type == Entity::Point) {
            pointLine(m_10, m_20);
            if (m_points)
                return;
            moveTo(m_10, m_20);
            feed(m_10, m_20);
        } else if (type == Entity::Text) {
            if (!m_points)
                strokeText(m_10, m_20, m_40, m_text);
        } else if (type == Entity::Ellipse) {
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
    ImportPasses::ImportLines m_lines;
    QByteArray m_pointList;
    Entity m_entity = Entity::None;
    bool m_spline = false;
    QByteArray m_type; // of an entity not drawn, in capitals
    QByteArray m_text;
    QByteArray m_layerName;
    bool m_layerRead = false;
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
    Reader reader(settings, points, font, dropped);
    if (const Status s = reader.run(source); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return points ? reader.pointList() : reader.lines().text();
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    StrokeFont font;
    const bool hasText = source.contains("\nTEXT") || source.contains("\ntext");
    if (hasText && !points)
        font.LoadFont(InstallFolder::filePath(QStringLiteral("FONT1.fnt")));
    Outcome outcome;
    Reader reader(settings, points, &font, &outcome.dropped);
    if (const Status s = reader.run(source); !s)
        return Result<Outcome>::failure(s.error(), s.kind());
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(reader.pointList(), settings);
        if (!list)
            return Result<Outcome>::failure(list.error(), list.kind());
        outcome.bytes = *list;
        return outcome;
    }
    const Result<QByteArray> sorted = reader.lines().refactorAndSort(settings, &outcome.dropped);
    if (!sorted)
        return Result<Outcome>::failure(sorted.error(), sorted.kind());
    outcome.bytes = *sorted;
    return outcome;
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    // A mapped file is read where it lies, without a copy of the whole drawing in memory.
    QFile file(source);
    const uchar *mapped = file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    QByteArray bytes;
    if (!mapped) {
        const Result<QByteArray> read = JobFile::readAll(source);
        if (!read)
            return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + read.error(), read.kind());
        bytes = *read;
    }
    Result<Outcome> outcome = importText(
        mapped ? QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()) : QByteArrayView(bytes), settings,
        points);
    if (!outcome)
        return outcome;
    const Result<bool> written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + written.error(), written.kind());
    return outcome;
}

} // namespace DxfImport
