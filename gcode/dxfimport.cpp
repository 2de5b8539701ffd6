#include "gcode/dxfimport.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"
#include "gcode/strokefont.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace DxfImport {

namespace {

// The lines of a text split at LF, with CR dropped anywhere, as views into the text (or, for a
// line with a CR inside it, into a copy without the CRs).
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView text)
        : m_text(text)
        // A file whose lines end in CR alone (as old Macintosh programs write) reads as its lines.
        , m_end(std::memchr(text.data(), '\n', size_t(text.size())) || !text.contains('\r') ? '\n' : '\r')
    { }

    bool next(QByteArrayView &line, QByteArray &scratch)
    {
        if (m_pos >= m_text.size())
            return false;
        const char *d = m_text.data() + m_pos;
        const qsizetype left = m_text.size() - m_pos;
        const void *lf = std::memchr(d, m_end, size_t(left));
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
    char m_end;
    qsizetype m_pos = 0;
};

enum class Entity {
    None,
    Arc,
    Circle,
    Polyline,
    LwPolyline,
    Vertex,
    Seqend,
    Line,
    Point,
    Text,
    Ellipse,
    Spline,
    Other
};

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
    static const std::pair<QByteArrayView, Entity> known[] = { { "LINE", Entity::Line }, { "ARC", Entity::Arc },
        { "TEXT", Entity::Text }, { "VERTEX", Entity::Vertex }, { "CIRCLE", Entity::Circle },
        { "ELLIPSE", Entity::Ellipse }, { "POLYLINE", Entity::Polyline }, { "SEQEND", Entity::Seqend },
        { "POINT", Entity::Point }, { "LWPOLYLINE", Entity::LwPolyline }, { "SPLINE", Entity::Spline } };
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

struct Vertex
{
    double x = 0, y = 0, bulge = 0;
};

// An entity's object coordinate system, made from its extrusion direction by the arbitrary-axis
// rule, and the projection of its points onto the drawing's XY plane. A normal along Z keeps
// the plane flat: x mirrored when it points down, y kept.
struct Ocs
{
    double ax[3] = { 1, 0, 0 }, ay[3] = { 0, 1, 0 }, n[3] = { 0, 0, 1 };
    bool flat = true;
    double flip = 1;

    static Ocs of(double nx, double ny, double nz)
    {
        Ocs o;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!std::isfinite(len) || len == 0)
            return o;
        nx /= len;
        ny /= len;
        nz /= len;
        if (std::fabs(nx) < 1e-10 && std::fabs(ny) < 1e-10) {
            o.flip = nz < 0 ? -1 : 1;
            o.ax[0] = o.flip;
            o.n[2] = o.flip;
            return o;
        }
        o.flat = false;
        o.n[0] = nx;
        o.n[1] = ny;
        o.n[2] = nz;
        double a[3];
        if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
            a[0] = nz; // world Y x N
            a[1] = 0;
            a[2] = -nx;
        } else {
            a[0] = -ny; // world Z x N
            a[1] = nx;
            a[2] = 0;
        }
        const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (int k = 0; k < 3; ++k)
            o.ax[k] = a[k] / la;
        o.ay[0] = ny * o.ax[2] - nz * o.ax[1];
        o.ay[1] = nz * o.ax[0] - nx * o.ax[2];
        o.ay[2] = nx * o.ax[1] - ny * o.ax[0];
        return o;
    }
    std::pair<double, double> xy(double x, double y, double z) const
    {
        return { x * ax[0] + y * ay[0] + z * n[0], x * ax[1] + y * ay[1] + z * n[1] };
    }
};

// The point of a NURBS curve at parameter u (de Boor in homogeneous coordinates).
std::pair<double, double> nurbsPoint(
    const std::vector<Vertex> &cp, const std::vector<double> &w, const std::vector<double> &knots, int p, double u)
{
    const int n = int(cp.size()) - 1;
    int k = p;
    while (k < n && u >= knots[size_t(k + 1)])
        ++k;
    double dx[16], dy[16], dw[16];
    for (int j = 0; j <= p; ++j) {
        const size_t c = size_t(k - p + j);
        const double wt = c < w.size() ? w[c] : 1;
        dx[j] = cp[c].x * wt;
        dy[j] = cp[c].y * wt;
        dw[j] = wt;
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const double lo = knots[size_t(j + k - p)], hi = knots[size_t(j + 1 + k - r)];
            const double a = hi > lo ? (u - lo) / (hi - lo) : 0;
            dx[j] = (1 - a) * dx[j - 1] + a * dx[j];
            dy[j] = (1 - a) * dy[j - 1] + a * dy[j];
            dw[j] = (1 - a) * dw[j - 1] + a * dw[j];
        }
    }
    return { dx[p] / dw[p], dy[p] / dw[p] };
}

// The nonzero cubic-or-lower basis functions at u (The NURBS Book, A2.2), with the span they
// start at: values[0..p] belong to control points span - p .. span.
int basisAt(const std::vector<double> &knots, int p, int count, double u, double *values)
{
    int span = p;
    while (span < count - 1 && u >= knots[size_t(span + 1)])
        ++span;
    double left[16], right[16];
    values[0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[size_t(span + 1 - j)];
        right[j] = knots[size_t(span + j)] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double d = right[r + 1] + left[j - r];
            const double t = d != 0 ? values[r] / d : 0;
            values[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        values[j] = saved;
    }
    return span;
}

// A cubic B-spline through fit points as CAD programs make one: chord-length parameters,
// "natural" knots, end derivatives from a five-point estimate of the end tangents scaled to the
// total chord length, and the control points from the global interpolation (The NURBS Book,
// 9.2.2). False when the points do not make one (fewer than three, or a singular system).
bool interpolateFitPoints(const std::vector<Vertex> &f, std::vector<Vertex> &cp, std::vector<double> &knots)
{
    const int count = int(f.size());
    if (count < 3)
        return false;
    std::vector<double> t(size_t(count), 0);
    double total = 0;
    for (int k = 1; k < count; ++k) {
        total += std::hypot(f[size_t(k)].x - f[size_t(k - 1)].x, f[size_t(k)].y - f[size_t(k - 1)].y);
        t[size_t(k)] = total;
    }
    if (!(total > 0) || !std::isfinite(total))
        return false;
    for (double &v : t)
        v /= total;
    t.back() = 1;
    // Differences q[1..count-1], extended by two at each end.
    std::vector<Vertex> q(size_t(count + 3));
    const auto Q = [&](int k) -> Vertex & { return q[size_t(k + 1)]; }; // k from -1 to count + 1
    for (int k = 1; k < count; ++k)
        Q(k) = { f[size_t(k)].x - f[size_t(k - 1)].x, f[size_t(k)].y - f[size_t(k - 1)].y, 0 };
    Q(0) = { 2 * Q(1).x - Q(2).x, 2 * Q(1).y - Q(2).y, 0 };
    Q(count) = { 2 * Q(count - 1).x - Q(count - 2).x, 2 * Q(count - 1).y - Q(count - 2).y, 0 };
    Q(count + 1) = { 2 * Q(count).x - Q(count - 1).x, 2 * Q(count).y - Q(count - 1).y, 0 };
    Q(-1) = { 2 * Q(0).x - Q(1).x, 2 * Q(0).y - Q(1).y, 0 };
    const auto cross = [](const Vertex &a, const Vertex &b) { return std::fabs(a.x * b.y - a.y * b.x); };
    const auto tangent = [&](int k) {
        const double v1 = cross(Q(k - 1), Q(k)), v2 = cross(Q(k + 1), Q(k + 2));
        const double a = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
        Vertex v { (1 - a) * Q(k).x + a * Q(k + 1).x, (1 - a) * Q(k).y + a * Q(k + 1).y, 0 };
        const double len = std::hypot(v.x, v.y);
        if (len > 0) {
            v.x *= total / len;
            v.y *= total / len;
        }
        return v;
    };
    const Vertex d0 = tangent(0), dn = tangent(count - 1);
    const int p = 3, n = count - 1, m = n + 3; // m control points
    knots.assign(size_t(p + 1), 0);
    for (int k = 1; k < n; ++k)
        knots.push_back(t[size_t(k)]);
    knots.insert(knots.end(), size_t(p + 1), 1);
    // Rows: the basis at each parameter, the start derivative after the first, the end one
    // before the last.
    std::vector<std::vector<double>> a(size_t(m), std::vector<double>(size_t(m), 0));
    std::vector<Vertex> rhs(static_cast<size_t>(m));
    int row = 0;
    for (int k = 0; k <= n; ++k) {
        if (row == 1) {
            a[1][0] = -1;
            a[1][1] = 1;
            rhs[1] = { d0.x * knots[size_t(p + 1)] / p, d0.y * knots[size_t(p + 1)] / p, 0 };
            ++row;
        }
        if (k == n) {
            a[size_t(row)][size_t(m - 2)] = -1;
            a[size_t(row)][size_t(m - 1)] = 1;
            const double s = (1 - knots[knots.size() - size_t(p + 2)]) / p;
            rhs[size_t(row)] = { dn.x * s, dn.y * s, 0 };
            ++row;
        }
        double b[4];
        const int span = basisAt(knots, p, m, t[size_t(k)], b);
        for (int j = 0; j <= p; ++j)
            a[size_t(row)][size_t(span - p + j)] = b[j];
        rhs[size_t(row)] = f[size_t(k)];
        ++row;
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < m; ++c) {
        int best = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(a[size_t(r)][size_t(c)]) > std::fabs(a[size_t(best)][size_t(c)]))
                best = r;
        if (!(std::fabs(a[size_t(best)][size_t(c)]) > 1e-14))
            return false;
        std::swap(a[size_t(c)], a[size_t(best)]);
        std::swap(rhs[size_t(c)], rhs[size_t(best)]);
        for (int r = c + 1; r < m; ++r) {
            const double k = a[size_t(r)][size_t(c)] / a[size_t(c)][size_t(c)];
            if (k == 0)
                continue;
            for (int j = c; j < m; ++j)
                a[size_t(r)][size_t(j)] -= k * a[size_t(c)][size_t(j)];
            rhs[size_t(r)].x -= k * rhs[size_t(c)].x;
            rhs[size_t(r)].y -= k * rhs[size_t(c)].y;
        }
    }
    cp.assign(size_t(m), {});
    for (int r = m - 1; r >= 0; --r) {
        double x = rhs[size_t(r)].x, y = rhs[size_t(r)].y;
        for (int j = r + 1; j < m; ++j) {
            x -= a[size_t(r)][size_t(j)] * cp[size_t(j)].x;
            y -= a[size_t(r)][size_t(j)] * cp[size_t(j)].y;
        }
        cp[size_t(r)] = { x / a[size_t(r)][size_t(r)], y / a[size_t(r)][size_t(r)], 0 };
    }
    return true;
}

class Reader
{
public:
    using FontSource = std::function<const StrokeFont *()>;

    Reader(const ImportSettings &s, bool points, FontSource font, QStringList *dropped)
        : m_s(s)
        , m_points(points)
        , m_fontSource(std::move(font))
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
                inEntities = code == 2 && value.trimmed() == "ENTITIES";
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
            // A bare run of entities, as some programs copy out of a drawing, is no drawing:
            // saying so beats an empty job.
            if (!inEntities)
                *m_dropped << QStringLiteral("no ENTITIES section");
            for (const auto &[type, count] : m_unknown)
                *m_dropped << QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(type));
            for (const auto &[layer, count] : m_skippedLayers)
                *m_dropped << QStringLiteral("%1 entities of layer %2").arg(count).arg(QString::fromLatin1(layer));
            if (m_textsWithoutFont > 0)
                *m_dropped << QStringLiteral("%1 TEXT (no stroke font FONT1.fnt)").arg(m_textsWithoutFont);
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
            if (m_entity == Entity::Other)
                m_type = type.toByteArray().toUpper();
            // What belongs to one entity only: its flags, its normal, its text placement, its
            // elevation, its own lists.
            m_has41 = m_has42 = m_has11 = m_has50 = m_has51 = m_has71 = false;
            m_70 = 0;
            m_71 = 3;
            m_72 = m_73 = 0;
            m_30 = m_31 = m_38 = 0;
            m_210 = m_220 = 0;
            m_230 = 1;
            m_vertices.clear();
            m_fit.clear();
            m_knots.clear();
            m_weights.clear();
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
            if (m_entity == Entity::LwPolyline || m_entity == Entity::Spline)
                m_vertices.push_back({ m_10, 0, 0 });
            break;
        case 11:
            m_11 = num(value);
            m_has11 = true;
            if (m_entity == Entity::Spline)
                m_fit.push_back({ m_11, 0, 0 });
            break;
        case 20:
            m_20 = num(value);
            if ((m_entity == Entity::LwPolyline || m_entity == Entity::Spline) && !m_vertices.empty())
                m_vertices.back().y = m_20;
            break;
        case 21:
            m_21 = num(value);
            if (m_entity == Entity::Spline && !m_fit.empty())
                m_fit.back().y = m_21;
            break;
        case 40:
            m_40 = num(value);
            if (m_entity == Entity::Spline)
                m_knots.push_back(m_40);
            break;
        case 41:
            m_41 = num(value);
            m_has41 = true;
            if (m_entity == Entity::Spline)
                m_weights.push_back(m_41);
            break;
        case 42:
            m_42 = num(value);
            m_has42 = true;
            if (m_entity == Entity::LwPolyline && !m_vertices.empty())
                m_vertices.back().bulge = m_42;
            break;
        case 30:
            m_30 = num(value);
            break;
        case 31:
            m_31 = num(value);
            break;
        case 38:
            m_38 = num(value);
            break;
        case 50:
            m_50 = num(value);
            m_has50 = true;
            break;
        case 51:
            m_51 = num(value);
            m_has51 = true;
            break;
        case 70: {
            const Result<qint16> v = Numbers::toInt16(num(value));
            if (!v)
                return Status::failure(QStringLiteral("Group 70: ") + v.error());
            m_70 = *v;
            break;
        }
        case 71:
            m_71 = int(qBound(-1.0, num(value), 99.0));
            m_has71 = true;
            break;
        case 72:
            m_72 = int(qBound(-1.0, num(value), 99.0));
            break;
        case 73: {
            const Result<qint16> v = Numbers::toInt16(num(value));
            if (!v)
                return Status::failure(QStringLiteral("Group 73: ") + v.error());
            m_73 = *v;
            break;
        }
        case 210:
            m_210 = num(value);
            break;
        case 220:
            m_220 = num(value);
            break;
        case 230:
            m_230 = num(value);
            break;
        default:
            break;
        }
        return {};
    }

    void rapid(double x, double y)
    {
        if (!m_points)
            m_lines.move(false, x, y);
        m_x = x;
        m_y = y;
        m_at = true;
    }
    void moveTo(double x, double y)
    {
        if (!m_at || x != m_x || y != m_y)
            rapid(x, y);
    }
    void feed(double x, double y)
    {
        if (!m_points)
            m_lines.move(true, x, y);
        m_x = x;
        m_y = y;
        m_at = true;
    }
    // clockwise is the job's sense: a counter-clockwise arc of the drawing (Y up) is a "G02".
    void circleOrArc(double ex, double ey, double cx, double cy, bool clockwise = true)
    {
        if (!m_points)
            m_lines.arc(clockwise, ex, ey, cx, cy);
        m_x = ex;
        m_y = ey;
        m_at = true;
    }
    // A polyline segment to (x, y) with the bulge of the vertex it leaves: the tangent of a
    // quarter of the included angle, positive counter-clockwise.
    void segment(double x, double y, double bulge)
    {
        const double dx = x - m_x, dy = y - m_y;
        if (bulge == 0 || !std::isfinite(bulge) || (dx == 0 && dy == 0)) {
            feed(x, y);
            return;
        }
        const double f = (1 - bulge * bulge) / (4 * bulge);
        const double cx = (m_x + x) / 2 - f * dy, cy = (m_y + y) / 2 + f * dx;
        if (!std::isfinite(cx) || !std::isfinite(cy)) {
            feed(x, y);
            return;
        }
        circleOrArc(x, y, cx, cy, bulge > 0);
    }
    // A polyline segment of a tilted plane from a to b with a's bulge, in the plane's own
    // coordinates: its arc drawn as feeds of at most a degree.
    void tiltedSegment(const Ocs &ocs, double z, const Vertex &a, const Vertex &b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double bulge = a.bulge;
        int steps = 1;
        double cx = 0, cy = 0, sweep = 0;
        if (bulge != 0 && std::isfinite(bulge) && (dx != 0 || dy != 0)) {
            const double f = (1 - bulge * bulge) / (4 * bulge);
            cx = (a.x + b.x) / 2 - f * dy;
            cy = (a.y + b.y) / 2 + f * dx;
            sweep = 4 * std::atan(bulge);
            if (std::isfinite(cx) && std::isfinite(cy))
                steps = std::max(1, int(std::ceil(std::fabs(sweep) * 180 / M_PI)));
        }
        const double a0 = std::atan2(a.y - cy, a.x - cx), r = std::hypot(a.x - cx, a.y - cy);
        for (int k = 1; k <= steps; ++k) {
            double x = b.x, y = b.y;
            if (k < steps) {
                const double t = a0 + sweep * k / steps;
                x = cx + r * std::cos(t);
                y = cy + r * std::sin(t);
            }
            const auto [px, py] = ocs.xy(x, y, z);
            feed(px, py);
        }
    }
    void pointLine(std::pair<double, double> p) { pointLine(p.first, p.second); }
    void pointLine(double x, double y)
    {
        if (m_points)
            m_pointList += Numbers::format(float(x), m_s.unitsFormat).toLatin1() + ','
                + Numbers::format(float(y), m_s.unitsFormat).toLatin1() + ',' + QByteArray::number(m_tool) + "\r\n";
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
            if (type == Entity::Polyline)
                m_inPolyline = false;
            return;
        }
        if (!known) {
            ++m_unknown[m_type];
            return;
        }
        if ((type == Entity::Vertex || type == Entity::Seqend) && !m_inPolyline)
            return;
        const int layer = qBound(1, m_layer, 16);
        if (type != Entity::Vertex && type != Entity::Seqend && layer != m_tool) {
            m_tool = layer;
            if (!m_points)
                m_lines.toolChange(m_tool);
        }
        // An entity whose normal points down (extrusion 0, 0, -1) lies mirrored in X, its arcs
        // turning the other way; one in a tilted plane is drawn as its projection, its curves as
        // feeds.
        const Ocs ocs = Ocs::of(m_210, m_220, m_230);
        const double flip = ocs.flip;
        if (!ocs.flat && (type == Entity::Arc || type == Entity::Circle)) {
            if (type == Entity::Circle)
                pointLine(ocs.xy(m_10, m_20, m_30));
            if (m_points)
                return;
            double a = 0, b = 360;
            if (type == Entity::Arc) {
                a = std::fmod(m_50, 360.0);
                b = std::fmod(m_51, 360.0);
                if (b <= a)
                    b += 360;
            }
            if (!std::isfinite(a + b + m_10 + m_20 + m_30 + m_40)) {
                ++m_unknown[type == Entity::Arc ? "ARC (not finite)" : "CIRCLE (not finite)"];
                return;
            }
            const int steps = std::max(1, int(std::ceil(b - a)));
            for (int k = 0; k <= steps; ++k) {
                const double t = (a + (b - a) * k / steps) * M_PI / 180;
                const auto [x, y] = ocs.xy(m_10 + m_40 * std::cos(t), m_20 + m_40 * std::sin(t), m_30);
                if (k == 0)
                    moveTo(x, y);
                else
                    feed(x, y);
            }
        } else if (type == Entity::Arc) {
            const double a = m_50 * M_PI / 180, b = m_51 * M_PI / 180;
            const double cx = flip * m_10, cy = m_20;
            const double sx = cx + flip * m_40 * std::cos(a), sy = cy + m_40 * std::sin(a);
            const double ex = cx + flip * m_40 * std::cos(b), ey = cy + m_40 * std::sin(b);
            if (m_points)
                return;
            moveTo(sx, sy);
            circleOrArc(ex, ey, cx, cy, flip > 0);
        } else if (type == Entity::Circle) {
            const double cx = flip * m_10, cy = m_20;
            pointLine(cx, cy);
            if (m_points)
                return;
            const double sx = cx, sy = cy - m_40;
            moveTo(sx, sy);
            circleOrArc(sx, sy, cx, cy, flip > 0);
        } else if (type == Entity::Polyline) {
            // Meshes and polyface meshes are no outline.
            if (m_70 & (16 | 64)) {
                ++m_unknown["POLYLINE (mesh)"];
                m_inPolyline = false;
                return;
            }
            m_inPolyline = true;
            m_firstPoint = true;
            m_closed = (m_70 & 1) != 0;
            // A 3D polyline's vertices are the drawing's own points.
            m_polyOcs = m_70 & 8 ? Ocs {} : ocs;
            m_polyZ = m_30;
            m_polyFlip = m_polyOcs.flip;
            m_bulge = 0;
        } else if (type == Entity::Vertex) {
            if (m_70 & 16)
                return; // a spline frame's control point, not on the curve
            if (!m_polyOcs.flat) {
                const Vertex v { m_10, m_20, m_has42 ? m_42 : 0 };
                if (m_firstPoint) {
                    const auto [x, y] = m_polyOcs.xy(v.x, v.y, m_polyZ);
                    rapid(x, y);
                    m_firstOcs = v;
                } else {
                    tiltedSegment(m_polyOcs, m_polyZ, m_lastOcs, v);
                }
                m_lastOcs = v;
                m_firstPoint = false;
                return;
            }
            const double x = m_polyFlip * m_10, y = m_20;
            if (m_firstPoint) {
                rapid(x, y);
                m_firstX = x;
                m_firstY = y;
            } else {
                segment(x, y, m_bulge);
            }
            m_bulge = m_has42 ? m_polyFlip * m_42 : 0;
            m_firstPoint = false;
        } else if (type == Entity::Seqend) {
            if (m_closed && !m_firstPoint && !m_polyOcs.flat)
                tiltedSegment(m_polyOcs, m_polyZ, m_lastOcs, m_firstOcs);
            else if (m_closed && !m_firstPoint)
                segment(m_firstX, m_firstY, m_bulge);
            m_closed = false;
            m_inPolyline = false;
        } else if (type == Entity::LwPolyline) {
            if (m_points || m_vertices.empty())
                return;
            if (!ocs.flat) {
                const auto [x, y] = ocs.xy(m_vertices[0].x, m_vertices[0].y, m_38);
                rapid(x, y);
                for (size_t k = 1; k < m_vertices.size(); ++k)
                    tiltedSegment(ocs, m_38, m_vertices[k - 1], m_vertices[k]);
                if (m_70 & 1)
                    tiltedSegment(ocs, m_38, m_vertices.back(), m_vertices[0]);
                return;
            }
            rapid(flip * m_vertices[0].x, m_vertices[0].y);
            for (size_t k = 1; k < m_vertices.size(); ++k)
                segment(flip * m_vertices[k].x, m_vertices[k].y, flip * m_vertices[k - 1].bulge);
            if (m_70 & 1)
                segment(flip * m_vertices[0].x, m_vertices[0].y, flip * m_vertices.back().bulge);
        } else if (type == Entity::Line) {
            if (m_points)
                return;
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
                strokeText(ocs);
        } else if (type == Entity::Ellipse) {
            if (m_points)
                return;
            ellipse();
        } else if (type == Entity::Spline) {
            if (!m_points)
                spline();
        }
    }

    // A TEXT as strokes of the stroke font. Its cells are h wide (times the width factor, 41)
    // and its capitals stand h tall on the baseline (the font's y 1), which passes through the
    // insertion point (10, 20); 50 turns it about that point, 51 slants it, 71 writes it
    // backwards (2) or upside down (4). 72 and 73 align it on the point 11, 21 instead: left,
    // centre, right, aligned between the two points, middle, fitted between them; baseline,
    // bottom, middle, top. Mirror X Text and Mirror Y Text mirror the strokes about the
    // baseline's start.
    void strokeText(const Ocs &ocs)
    {
        if (!m_fontLoaded) {
            m_font = m_fontSource ? m_fontSource() : nullptr;
            m_fontLoaded = true;
        }
        if (!m_font) {
            ++m_textsWithoutFont;
            return;
        }
        const QByteArray &text = m_text;
        const double h = m_40;
        const double width = m_has41 && m_41 > 0 && std::isfinite(m_41) ? m_41 : 1;
        const double slant = m_has51 && std::isfinite(m_51) ? std::tan(m_51 * M_PI / 180) : 0;
        const int flags = m_has71 ? m_71 : 0;
        const double sx = (m_s.mirrorXText ? -1 : 1) * (flags & 2 ? -1 : 1);
        const double sy = (m_s.mirrorYText ? 1 : -1) * (flags & 4 ? -1 : 1);
        const double length = double(text.size()) * h * width; // along the baseline
        double rotation = m_has50 ? m_50 * M_PI / 180 : 0;
        double scaleX = 1, scaleY = 1;
        double anchorX = 0, anchorY = 0; // the aligned point, in the text's own axes
        double px = m_10, py = m_20;
        const bool between = (m_72 == 3 || m_72 == 5) && m_has11 && (m_11 != m_10 || m_21 != m_20);
        if (between) {
            // Aligned or fitted from the first point to the second: the text's direction and
            // length come from them; aligned keeps its proportions.
            rotation = std::atan2(m_21 - m_20, m_11 - m_10);
            if (length > 0) {
                scaleX = std::hypot(m_11 - m_10, m_21 - m_20) / length;
                scaleY = m_72 == 3 ? scaleX : 1;
            }
        } else if (m_72 != 0 || m_73 != 0) {
            static const double along[] = { 0, 0.5, 1, 0, 0.5, 0 };
            anchorX = sx * length * (m_72 >= 0 && m_72 <= 5 ? along[m_72] : 0);
            static const double up[] = { 0, -0.5, 0.5, 1 };
            anchorY = sy * h * (m_72 == 4 ? 0.5 : m_73 >= 0 && m_73 <= 3 ? up[m_73] : 0);
            if (m_has11) {
                px = m_11;
                py = m_21;
            }
        }
        const double c = std::cos(rotation), s = std::sin(rotation);
        const auto place = [&](double lx, double ly) {
            lx = lx + ly * slant;
            lx = lx * scaleX - anchorX;
            ly = ly * scaleY - anchorY;
            return ocs.xy(px + lx * c - ly * s, py + lx * s + ly * c, m_30);
        };
        const double advance = h * width;
        double ox = 0;
        for (const char ch : text) {
            const Result<QList<FontSegment>> segs = m_font->GetCharSegments(uchar(ch), true, 0);
            if (segs && !segs->isEmpty()) {
                double lastX = 0, lastY = 0;
                bool first = true;
                for (const FontSegment &g : *segs) {
                    const double x1 = ox + sx * g.x1 * advance, y1 = sy * (1 - g.y1) * h;
                    const double x2 = ox + sx * g.x2 * advance, y2 = sy * (1 - g.y2) * h;
                    if (first || x1 != lastX || y1 != lastY) {
                        const auto [x, y] = place(x1, y1);
                        rapid(x, y);
                    }
                    const auto [x, y] = place(x2, y2);
                    feed(x, y);
                    lastX = x2;
                    lastY = y2;
                    first = false;
                }
            }
            ox += sx * advance;
        }
    }

    // An ELLIPSE: centre 10, 20, 30 and the end of its major axis 11, 21, 31 relative to it, in
    // the drawing's own axes; the minor axis runs along the normal times the major axis, the
    // ratio (40) of its length, so that the parameter turns counter-clockwise about the normal. Drawn from the start
    // parameter (41) to the end parameter (42) by steps of at most a degree, a whole ellipse
    // ending where it began; a whole circle in the drawing's plane is one arc.
    void ellipse()
    {
        const Ocs plane = Ocs::of(m_210, m_220, m_230);
        const double *n = plane.n;
        const double ratio = m_40;
        const double major[3] = { m_11, m_21, m_31 };
        double minor[3] = { n[1] * major[2] - n[2] * major[1], n[2] * major[0] - n[0] * major[2],
            n[0] * major[1] - n[1] * major[0] };
        const double across = std::sqrt(minor[0] * minor[0] + minor[1] * minor[1] + minor[2] * minor[2]);
        const double scale = across > 0
            ? ratio * std::sqrt(major[0] * major[0] + major[1] * major[1] + major[2] * major[2]) / across
            : 0;
        for (double &v : minor)
            v *= scale;
        const double cx = m_10, cy = m_20;
        const double sx = cx + major[0], sy = cy + major[1];
        if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(minor[0] + minor[1])
            || !std::isfinite(cx + cy)) {
            ++m_unknown["ELLIPSE (not finite)"];
            return;
        }
        const auto at = [&](double t) {
            const double c = std::cos(t), s = std::sin(t);
            return std::pair<double, double> { cx + c * major[0] + s * minor[0], cy + c * major[1] + s * minor[1] };
        };
        // The parameters bounded to one turn: start in 0..2 pi, the part at most a whole turn.
        constexpr double turn = 2 * M_PI;
        double t0 = m_has41 ? m_41 : 0, t1 = m_has42 ? m_42 : turn;
        if (!std::isfinite(t0) || !std::isfinite(t1)) {
            t0 = 0;
            t1 = turn;
        }
        double sweep = std::fmod(t1 - t0, turn);
        if (!std::isfinite(sweep) || sweep <= 1e-9)
            sweep += turn;
        if (std::fabs(sweep - turn) < 1e-9 || sweep > turn)
            sweep = turn;
        t0 = std::fmod(t0, turn);
        const bool whole = sweep == turn;
        if (whole && (!m_has41 || t0 == 0) && ratio == 1 && plane.flat) {
            moveTo(sx, sy);
            circleOrArc(sx, sy, cx, cy, plane.flip > 0);
            return;
        }
        const int steps = std::max(1, int(std::ceil(sweep / (turn / 360))));
        const auto [x0, y0] = at(t0);
        moveTo(x0, y0);
        for (int k = 1; k <= steps; ++k) {
            if (whole && k == steps) {
                feed(x0, y0);
                break;
            }
            const auto [x, y] = at(t0 + sweep * k / steps);
            feed(x, y);
        }
    }

    // A spline as its curve: the NURBS of its control points, knots and weights, or, without
    // control points, a curve through its fit points.
    void spline()
    {
        std::vector<std::pair<double, double>> pts;
        std::vector<Vertex> interpolated;
        // Without control points the curve is the one CAD programs make through the fit points;
        // a great many of them are joined by a simpler curve, so the work stays bounded.
        if (m_vertices.size() < 2 && m_fit.size() >= 3 && m_fit.size() <= 400) {
            m_71 = 3;
            if (!interpolateFitPoints(m_fit, interpolated, m_knots))
                interpolated.clear();
        }
        const std::vector<Vertex> &cp = interpolated.empty() ? m_vertices : interpolated;
        if (cp.size() >= 2) {
            const int n = int(cp.size()) - 1;
            const int p = qBound(1, m_71, qMin(n, 15));
            std::vector<double> knots = m_knots;
            const size_t m = size_t(n + p + 2);
            bool valid = knots.size() == m;
            for (size_t k = 1; valid && k < knots.size(); ++k)
                valid = std::isfinite(knots[k]) && knots[k] >= knots[k - 1];
            if (!valid) {
                // Clamped and uniform, as a spline without knots is read.
                knots.assign(m, 0);
                for (size_t k = 0; k < m; ++k)
                    knots[k] = double(qBound(0, int(k) - p, n - p + 1));
            }
            const double start = knots[size_t(p)], end = knots[size_t(n + 1)];
            const std::vector<double> noWeights;
            const std::vector<double> &weights = interpolated.empty() ? m_weights : noWeights;
            pts.push_back(nurbsPoint(cp, weights, knots, p, start));
            for (int k = p; k <= n; ++k) {
                const double lo = qMax(knots[size_t(k)], start), hi = qMin(knots[size_t(k + 1)], end);
                if (!(hi > lo))
                    continue;
                constexpr int perSpan = 64;
                for (int j = 1; j <= perSpan; ++j)
                    pts.push_back(nurbsPoint(cp, weights, knots, p, j == perSpan ? hi : lo + (hi - lo) * j / perSpan));
            }
        } else if (m_fit.size() >= 2) {
            throughFitPoints(pts);
        } else {
            ++m_unknown["SPLINE (no points)"];
            return;
        }
        bool first = true;
        for (const auto &[x, y] : pts) {
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            if (first)
                moveTo(x, y);
            else if (x != m_x || y != m_y)
                feed(x, y);
            first = false;
        }
    }

    // A cubic through the fit points, parametrised by chord length, with Catmull-Rom tangents
    // (the ends' tangents from their neighbours).
    void throughFitPoints(std::vector<std::pair<double, double>> &pts) const
    {
        const std::vector<Vertex> &f = m_fit;
        const size_t n = f.size();
        std::vector<double> len(n, 0);
        for (size_t k = 1; k < n; ++k)
            len[k] = std::hypot(f[k].x - f[k - 1].x, f[k].y - f[k - 1].y);
        const auto tangent = [&](size_t k) {
            const size_t a = k == 0 ? 0 : k - 1, b = k + 1 < n ? k + 1 : n - 1;
            const double d = (k > 0 ? len[k] : 0) + (k + 1 < n ? len[k + 1] : 0);
            return d > 0 ? std::pair<double, double> { (f[b].x - f[a].x) / d, (f[b].y - f[a].y) / d }
                         : std::pair<double, double> { 0, 0 };
        };
        pts.push_back({ f[0].x, f[0].y });
        for (size_t k = 1; k < n; ++k) {
            const double h = len[k];
            const auto [t0x, t0y] = tangent(k - 1);
            const auto [t1x, t1y] = tangent(k);
            constexpr int steps = 64;
            for (int j = 1; j <= steps; ++j) {
                const double s = double(j) / steps, s2 = s * s, s3 = s2 * s;
                const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
                pts.push_back({ h00 * f[k - 1].x + h10 * h * t0x + h01 * f[k].x + h11 * h * t1x,
                    h00 * f[k - 1].y + h10 * h * t0y + h01 * f[k].y + h11 * h * t1y });
            }
        }
    }

    const ImportSettings &m_s;
    bool m_points;
    FontSource m_fontSource;
    const StrokeFont *m_font = nullptr;
    bool m_fontLoaded = false;
    int m_textsWithoutFont = 0;
    QStringList *m_dropped;
    ImportPasses::ImportLines m_lines;
    QByteArray m_pointList;
    Entity m_entity = Entity::None;
    QByteArray m_type; // of an entity not drawn, in capitals
    QByteArray m_text;
    QByteArray m_layerName;
    bool m_layerRead = false;
    int m_layer = -1;
    int m_tool = 1;
    double m_10 = 0, m_20 = 0, m_11 = 0, m_21 = 0, m_40 = 0, m_41 = 0, m_42 = 0, m_50 = 0, m_51 = 0;
    double m_30 = 0, m_31 = 0, m_38 = 0;
    double m_210 = 0, m_220 = 0, m_230 = 1;
    bool m_has41 = false, m_has42 = false, m_has11 = false, m_has50 = false, m_has51 = false, m_has71 = false;
    int m_72 = 0, m_73 = 0;
    int m_70 = 0;
    int m_71 = 3;
    std::vector<Vertex> m_vertices; // of a LWPOLYLINE; the control points of a SPLINE
    std::vector<Vertex> m_fit;
    std::vector<double> m_knots, m_weights;
    bool m_inPolyline = false;
    bool m_closed = false;
    bool m_firstPoint = false;
    double m_polyFlip = 1;
    Ocs m_polyOcs;
    double m_polyZ = 0;
    Vertex m_firstOcs, m_lastOcs; // of a polyline in a tilted plane, in its own coordinates
    double m_bulge = 0;
    double m_firstX = 0, m_firstY = 0;
    double m_x = 0, m_y = 0;
    bool m_at = false; // the tool stands at (m_x, m_y), known from a move written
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
    Reader reader(
        settings, points, [font] { return font; }, dropped);
    if (const Status s = reader.run(source); !s)
        return Result<QByteArray>::failure(s.error(), s.kind());
    return points ? reader.pointList() : reader.lines().text();
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    // The font is read at the first text, whatever its type's spelling; without it the texts
    // are named as left out.
    StrokeFont font;
    const auto loadFont = [&font]() -> const StrokeFont * {
        const QString path = InstallFolder::filePath(QStringLiteral("FONT1.fnt"));
        if (!QFileInfo::exists(path) || !font.LoadFont(path))
            return nullptr;
        return &font;
    };
    Outcome outcome;
    Reader reader(settings, points, loadFont, &outcome.dropped);
    if (const Status s = reader.run(source); !s)
        return Result<Outcome>::failure(s.error(), s.kind());
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(reader.pointList(), settings, &outcome.dropped);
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
    const Status written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportDXF-") + written.error(), written.kind());
    return outcome;
}

} // namespace DxfImport
