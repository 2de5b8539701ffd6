#include "gcode/hpglimport.h"

#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace HpglImport {

namespace {

bool isSpace(char c)
{
    return uchar(c) <= 32;
}

// The numbers of a statement after its mnemonic, split at ",", blanks and a sign that follows a
// number ("10-20" is two numbers); a quoted string is no number.
QList<QByteArrayView> numbersOf(QByteArrayView rest)
{
    QList<QByteArrayView> out;
    qsizetype k = 0;
    while (k < rest.size()) {
        while (k < rest.size() && (isSpace(rest[k]) || rest[k] == ','))
            ++k;
        if (k < rest.size() && rest[k] == '"') {
            const qsizetype close = rest.indexOf('"', k + 1);
            k = close < 0 ? rest.size() : close + 1;
            continue;
        }
        const qsizetype start = k;
        if (k < rest.size() && (rest[k] == '+' || rest[k] == '-'))
            ++k;
        while (k < rest.size() && !isSpace(rest[k]) && rest[k] != ',' && rest[k] != '+' && rest[k] != '-'
            && rest[k] != '"')
            ++k;
        if (k > start)
            out << rest.sliced(start, k - start);
    }
    return out;
}

// A coordinate in plotter steps: a whole number within 32 bits.
Result<double> steps(QByteArrayView text)
{
    const Result<qint32> whole = Numbers::toInt32(Numbers::leadingNumberLatin1(text));
    if (!whole)
        return Result<double>::failure(QStringLiteral("The coordinate \"%1\": %2")
                                           .arg(QString::fromLatin1(text.data(), text.size()), whole.error()),
            ErrorKind::Format);
    return double(*whole);
}

// Statements that draw but are not taken, named after the import. A polygon (PM ... EP) is
// drawn as its moves come, which is its edge.
const std::pair<QByteArrayView, const char *> notDrawn[] = { { "LB", "LB (labels)" },
    { "SM", "SM (symbols at the points)" }, { "EW", "EW (wedges)" }, { "WG", "WG (filled wedges)" },
    { "BZ", "BZ (Bezier curves)" }, { "BR", "BR (Bezier curves)" }, { "FP", "FP (polygon fills)" } };

// A plain affine map of the plane: (x, y) to (a x + b y + e, c x + d y + f).
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    std::pair<double, double> operator()(double x, double y) const { return { a * x + b * y + e, c * x + d * y + f }; }
    Affine after(const Affine &first) const
    {
        return { a * first.a + b * first.c, a * first.b + b * first.d, c * first.a + d * first.c,
            c * first.b + d * first.d, a * first.e + b * first.f + e, c * first.e + d * first.f + f };
    }
    double det() const { return a * d - b * c; }
    // Circles stay circles: the same scale in every direction.
    bool conformal() const
    {
        const double sx = a * a + c * c, sy = b * b + d * d;
        return std::fabs(sx - sy) <= 1e-9 * sx && std::fabs(a * b + c * d) <= 1e-9 * sx;
    }
    std::optional<Affine> inverse() const
    {
        const double k = det();
        if (!std::isfinite(k) || k == 0)
            return std::nullopt;
        const Affine i { d / k, -b / k, -c / k, a / k, 0, 0 };
        const auto [ie, jf] = i(e, f);
        return Affine { i.a, i.b, i.c, i.d, -ie, -jf };
    }
};

class Plotter
{
public:
    Plotter(const ImportSettings &s, bool points)
        : m_s(s)
        , m_points(points)
        , m_lines(s.unitsFormat)
        // Points before the first SP belong to tool 1, as the moves of a job do.
        , m_pen(points ? 1 : 0)
    { }

    Status statement(QByteArrayView word, const QList<QByteArrayView> &nums)
    {
        if (word == "SP")
            return selectPen(nums.isEmpty() ? 0.0 : Numbers::leadingNumberLatin1(nums.first()));
        if (word == "PA" || word == "PR") {
            m_relative = word == "PR";
            return moves(nums, m_down);
        }
        if (word == "PU" || word == "PD") {
            if (word == "PU")
                penUp();
            else if (!m_down) {
                m_down = true;
                m_dot = nums.isEmpty(); // a dot unless the pen moves before it goes up
            }
            return moves(nums, word == "PD");
        }
        if (word == "AA" || word == "AR")
            return arc(nums, word == "AR");
        if (word == "CI")
            return circle(nums);
        if (word == "EA" || word == "ER" || word == "RA" || word == "RR")
            return rectangle(nums, word[1] == 'R', word[0] == 'R');
        if (word == "IN")
            return initialize();
        if (word == "IP" || word == "IR" || word == "SC" || word == "RO")
            return scaling(word, nums);
        for (const auto &[name, what] : notDrawn)
            if (word == name)
                ++m_left[QString::fromLatin1(what)];
        return {};
    }

    // PE: flags and numbers, each number in base 64 (base 32 after the "7" flag) as characters,
    // the least significant digit first and the last from the terminator range, its lowest bit
    // the sign. A pair is relative to where the pen stands unless "=" comes before it, and drawn
    // unless "<" does; ":" selects a pen and ">" the fractional bits of the coordinates. Blanks,
    // control characters, 128 to 160 and 255 are passed over.
    Status encoded(QByteArrayView data)
    {
        bool base32 = false;
        char valueFlag = 0; // ':' or '>' waiting for its value
        bool upFlag = false, absoluteFlag = false;
        int fraction = 0;
        // The x of a pair whose y has not come yet (a plain flag and value: GCC cannot follow an
        // optional through this loop and warns of it being read unset).
        bool xPending = false;
        double pendingX = 0;
        quint64 value = 0, weight = 1;
        bool inNumber = false;
        for (const char ch : data) {
            const uchar c = uchar(ch);
            if (c <= 32 || c == 127 || (c >= 128 && c <= 160) || c == 255)
                continue;
            const uchar d = base32 ? c & 0x7f : c;
            const int base = base32 ? 32 : 64;
            const int terminators = base32 ? 95 : 191;
            const bool digit = d >= 63 && d < 63 + base;
            const bool last = d >= terminators && d < terminators + base;
            if (!digit && !last) {
                switch (char(c & 0x7f)) {
                case ':':
                case '>':
                    valueFlag = char(c & 0x7f);
                    break;
                case '<':
                    upFlag = true;
                    break;
                case '=':
                    absoluteFlag = true;
                    break;
                case '7':
                    base32 = true;
                    break;
                default:
                    break;
                }
                continue;
            }
            if (weight > (quint64(1) << 36))
                return Status::failure(QStringLiteral("PE: a number beyond 32 bits"), ErrorKind::Format);
            value += quint64(last ? d - terminators : d - 63) * weight;
            weight *= quint64(base);
            inNumber = true;
            if (!last)
                continue;
            const qint64 magnitude = qint64(value >> 1);
            const double n = double(value & 1 ? -magnitude : magnitude);
            value = 0;
            weight = 1;
            inNumber = false;
            if (magnitude > std::numeric_limits<qint32>::max())
                return Status::failure(QStringLiteral("PE: a number beyond 32 bits"), ErrorKind::Format);
            if (valueFlag == ':') {
                valueFlag = 0;
                if (const Status s = selectPen(n); !s)
                    return s;
                continue;
            }
            if (valueFlag == '>') {
                valueFlag = 0;
                if (std::fabs(n) > 26)
                    return Status::failure(QStringLiteral("PE: %1 fractional bits").arg(n), ErrorKind::Format);
                fraction = int(n);
                continue;
            }
            if (!xPending) {
                xPending = true;
                pendingX = n;
                continue;
            }
            double x = std::ldexp(pendingX, -fraction), y = std::ldexp(n, -fraction);
            xPending = false;
            if (!absoluteFlag) {
                x += m_x;
                y += m_y;
            }
            m_x = x;
            m_y = y;
            if (upFlag) {
                penUp();
                rapid(at(x, y));
            } else {
                m_down = true;
                feed(at(x, y));
            }
            upFlag = absoluteFlag = false;
        }
        if (inNumber || xPending || valueFlag)
            ++m_left[QStringLiteral("PE (unfinished encoded data)")];
        return {};
    }

    void finish()
    {
        penUp();
        if (!m_points && m_map(m_x, m_y) != std::pair<double, double>(0, 0))
            m_lines.move(false, 0, 0);
        if (m_scaleNotTaken)
            ++m_left[QStringLiteral("SC (scaling without IP points; drawn one user unit a plotter step)")];
        for (const auto &[what, count] : m_left)
            m_dropped << QStringLiteral("%1 %2").arg(count).arg(what);
    }

    ImportPasses::ImportLines &lines() { return m_lines; }
    const QByteArray &pointList() const { return m_pointList; }
    const QStringList &dropped() const { return m_dropped; }

private:
    using Point = std::pair<double, double>;

    // A point in user units (plotter steps while no scaling is set) where it lands on the plot,
    // in the job's units.
    Point at(double x, double y)
    {
        if (m_scaleFallback)
            m_scaleNotTaken = true;
        const auto [px, py] = m_map(x, y);
        return { px / m_s.stepsPerUnit, py / m_s.stepsPerUnit };
    }

    Status initialize()
    {
        penUp();
        m_relative = false;
        m_scale.clear();
        m_p1p2.reset();
        m_rotation = 0;
        return setMap();
    }

    // IP p1x,p1y[,p2x,p2y]: the scaling points in plotter units (two numbers move P1 and P2
    // together; none, or IR, puts them where the plotter's page has them, which is not known
    // here). SC xmin,xmax,ymin,ymax[,type[,left,bottom]] maps user units onto them: type 0 each
    // axis on its own, 1 one scale for both (the spare room shared out by left and bottom, in
    // percent), 2 xmin,xfactor,ymin,yfactor from P1. RO turns the plotter's axes by 0, 90, 180
    // or 270 degrees counter-clockwise.
    Status scaling(QByteArrayView word, const QList<QByteArrayView> &nums)
    {
        std::vector<double> v;
        for (const QByteArrayView n : nums) {
            const double d = Numbers::leadingNumberLatin1(n);
            if (!std::isfinite(d) || std::fabs(d) > 1e12)
                return Status::failure(
                    QStringLiteral("%1: the number \"%2\"")
                        .arg(QString::fromLatin1(word.data(), 2), QString::fromLatin1(n.data(), n.size())),
                    ErrorKind::Format);
            v.push_back(d);
        }
        if (word == "IP") {
            if (v.size() >= 4)
                m_p1p2 = std::array<double, 4> { v[0], v[1], v[2], v[3] };
            else if (v.size() >= 2 && m_p1p2)
                m_p1p2 = std::array<double, 4> { v[0], v[1], v[0] + (*m_p1p2)[2] - (*m_p1p2)[0],
                    v[1] + (*m_p1p2)[3] - (*m_p1p2)[1] };
            else
                m_p1p2.reset();
        } else if (word == "IR") {
            if (!v.empty())
                ++m_left[QStringLiteral("IR (scaling points in percent of the page)")];
            m_p1p2.reset();
        } else if (word == "SC") {
            m_scale = v.size() >= 4 ? v : std::vector<double> {};
        } else {
            const double turns = v.empty() ? 0 : v[0] / 90;
            if (turns != std::floor(turns)) {
                ++m_left[QStringLiteral("RO (a turn other than 0, 90, 180 or 270)")];
                return {};
            }
            m_rotation = int(std::fmod(std::fmod(turns, 4) + 4, 4));
        }
        return setMap();
    }

    // The map from user units to the plot; the pen keeps its place on the plot.
    Status setMap()
    {
        const auto [px, py] = m_map(m_x, m_y);
        Affine user;
        m_scaleFallback = false;
        if (!m_scale.empty()) {
            const std::vector<double> &v = m_scale;
            // Types 1 (isotropic) and 2 (point factor); any other number, however large, is 0.
            const double typed = v.size() >= 5 ? std::nearbyint(v[4]) : 0;
            const int type = typed == 1 ? 1 : typed == 2 ? 2 : 0;
            const double p1x = m_p1p2 ? (*m_p1p2)[0] : 0, p1y = m_p1p2 ? (*m_p1p2)[1] : 0;
            if (type == 2) {
                user = { v[1], 0, 0, v[3], p1x - v[0] * v[1], p1y - v[2] * v[3] };
            } else if (!m_p1p2) {
                m_scaleFallback = true;
            } else {
                const double w = (*m_p1p2)[2] - p1x, h = (*m_p1p2)[3] - p1y;
                double sx = w / (v[1] - v[0]), sy = h / (v[3] - v[2]);
                double ox = 0, oy = 0;
                if (type == 1 && std::isfinite(sx) && std::isfinite(sy)) {
                    const double s = std::min(std::fabs(sx), std::fabs(sy));
                    sx = std::copysign(s, sx);
                    sy = std::copysign(s, sy);
                    const double left = v.size() >= 6 ? v[5] : 50, bottom = v.size() >= 7 ? v[6] : 50;
                    ox = (w - sx * (v[1] - v[0])) * left / 100;
                    oy = (h - sy * (v[3] - v[2])) * bottom / 100;
                }
                if (std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0)
                    user = { sx, 0, 0, sy, p1x + ox - v[0] * sx, p1y + oy - v[2] * sy };
                else
                    ++m_left[QStringLiteral("SC (an empty range)")];
            }
        }
        static const Affine turned[4] = { {}, { 0, -1, 1, 0, 0, 0 }, { -1, 0, 0, -1, 0, 0 }, { 0, 1, -1, 0, 0, 0 } };
        m_map = turned[m_rotation].after(user);
        if (const std::optional<Affine> back = m_map.inverse()) {
            const auto [x, y] = (*back)(px, py);
            m_x = x;
            m_y = y;
        }
        return {};
    }

    Status selectPen(double number)
    {
        const Result<qint16> p = Numbers::toInt16(number);
        if (!p)
            return Status::failure(QStringLiteral("The pen number: ") + p.error(), ErrorKind::Format);
        penUp();
        m_pen = *p;
        if (!m_points) {
            if (m_pen >= 1)
                m_lines.toolChange(m_pen);
            else
                m_lines.move(false, 0, 0);
        }
        m_lastFeed.reset();
        return {};
    }

    void pointLine(Point p)
    {
        const QString &u = m_s.unitsFormat;
        m_pointList += Numbers::format(float(p.first), u).toLatin1() + ','
            + Numbers::format(float(p.second), u).toLatin1() + ',' + QByteArray::number(m_pen) + "\r\n";
    }

    void penUp()
    {
        if (m_down && m_dot)
            feed(at(m_x, m_y), true);
        m_down = false;
        m_dot = false;
    }

    // A pen-down move to p in units; one to the previous feed point is written once only
    // unless forced (a dot).
    void feed(Point p, bool dot = false)
    {
        m_dot = false;
        if (!dot && m_lastFeed && *m_lastFeed == p)
            return;
        if (m_points)
            pointLine(p);
        else
            m_lines.move(true, p.first, p.second);
        m_lastFeed = p;
    }

    void rapid(Point p)
    {
        if (!m_points)
            m_lines.move(false, p.first, p.second);
        m_lastFeed.reset();
    }

    Status pairOf(const QList<QByteArrayView> &nums, qsizetype k, double &x, double &y) const
    {
        const Result<double> px = steps(nums[k]);
        const Result<double> py = steps(nums[k + 1]);
        if (!px || !py)
            return Status::failure(!px ? px.error() : py.error(), ErrorKind::Format);
        x = *px;
        y = *py;
        return {};
    }

    Status moves(const QList<QByteArrayView> &nums, bool down)
    {
        for (qsizetype k = 0; k + 1 < nums.size(); k += 2) {
            double x = 0, y = 0;
            if (const Status s = pairOf(nums, k, x, y); !s)
                return s;
            if (m_relative) {
                x += m_x;
                y += m_y;
            }
            m_x = x;
            m_y = y;
            if (down)
                feed(at(x, y));
            else
                rapid(at(x, y));
        }
        return {};
    }

    // The part of the circle about (cx, cy) from where the pen stands, sweep degrees
    // counter-clockwise in user units, drawn with the pen down: one arc of the job where the
    // plot keeps circles round, else feeds of at most a degree.
    void drawArc(double cx, double cy, double sweep, Point end)
    {
        m_dot = false;
        if (m_points) {
            pointLine(end);
            m_lastFeed.reset();
            return;
        }
        if (m_map.conformal()) {
            // A counter-clockwise arc in the plotter's axes (as in a DXF drawing) is a "G02" in
            // the job's; a mirroring map turns it the other way.
            const bool g02 = (sweep > 0) == (m_map.det() > 0);
            const Point c = at(cx, cy);
            m_lines.arc(g02, end.first, end.second, c.first, c.second);
        } else {
            const double dx = m_x - cx, dy = m_y - cy;
            const int n = std::max(1, int(std::ceil(std::min(std::fabs(sweep), 360.0))));
            const double total = std::clamp(sweep, -360.0, 360.0) * M_PI / 180;
            for (int k = 1; k <= n; ++k) {
                const double a = total * k / n;
                feed(k == n ? end
                            : at(cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)));
            }
        }
        m_lastFeed.reset();
    }

    // AA x,y,sweep / AR dx,dy,sweep: an arc about the centre from where the pen stands, the
    // sweep in degrees counter-clockwise in the plotter's axes. With the pen up the pen only
    // goes to the arc's end.
    Status arc(const QList<QByteArrayView> &nums, bool relative)
    {
        if (nums.size() < 3)
            return {};
        double cx = 0, cy = 0;
        if (const Status s = pairOf(nums, 0, cx, cy); !s)
            return s;
        if (relative) {
            cx += m_x;
            cy += m_y;
        }
        const double sweep = Numbers::leadingNumberLatin1(nums[2]);
        if (!std::isfinite(sweep))
            return {};
        const bool full = std::fabs(sweep) >= 360;
        const double a = (full ? 0 : sweep) * M_PI / 180;
        const double dx = m_x - cx, dy = m_y - cy;
        const double ex = full ? m_x : cx + dx * std::cos(a) - dy * std::sin(a);
        const double ey = full ? m_y : cy + dx * std::sin(a) + dy * std::cos(a);
        if (m_down && sweep != 0)
            drawArc(cx, cy, sweep, at(ex, ey));
        else if (!m_down)
            rapid(at(ex, ey));
        m_x = ex;
        m_y = ey;
        return {};
    }

    // CI r: a circle about where the pen stands, drawn whatever the pen; the pen comes back to
    // the centre in its own state.
    Status circle(const QList<QByteArrayView> &nums)
    {
        if (nums.isEmpty())
            return {};
        const Result<double> r = steps(nums[0]);
        if (!r)
            return Status::failure(r.error(), ErrorKind::Format);
        const double cx = m_x, cy = m_y;
        if (m_points) {
            pointLine(at(cx, cy));
            return {};
        }
        const Point start = at(cx + std::fabs(*r), cy);
        m_lines.move(false, start.first, start.second);
        m_x = cx + std::fabs(*r);
        drawArc(cx, cy, 360, start);
        m_x = cx;
        const Point centre = at(cx, cy);
        m_lines.move(false, centre.first, centre.second);
        return {};
    }

    // EA/ER: the outline of the rectangle from where the pen stands to the corner given; RA/RR
    // fill it, of which the outline is drawn and the fill named. The pen stays where it was.
    Status rectangle(const QList<QByteArrayView> &nums, bool relative, bool fill)
    {
        if (nums.size() < 2)
            return {};
        double x = 0, y = 0;
        if (const Status s = pairOf(nums, 0, x, y); !s)
            return s;
        if (relative) {
            x += m_x;
            y += m_y;
        }
        if (fill)
            ++m_left[QStringLiteral("RA/RR (rectangle fills, drawn as outlines)")];
        if (m_points)
            return {};
        const Point corners[] = { at(m_x, m_y), at(x, m_y), at(x, y), at(m_x, y), at(m_x, m_y) };
        m_lines.move(false, corners[0].first, corners[0].second);
        for (int k = 1; k < 5; ++k)
            m_lines.move(true, corners[k].first, corners[k].second);
        m_lastFeed.reset();
        return {};
    }

    const ImportSettings &m_s;
    bool m_points;
    ImportPasses::ImportLines m_lines;
    QByteArray m_pointList;
    int m_pen;
    bool m_down = false;
    bool m_dot = false;
    bool m_relative = false;
    double m_x = 0, m_y = 0; // user units
    Affine m_map; // user units to the plot's plotter units
    std::optional<std::array<double, 4>> m_p1p2;
    std::vector<double> m_scale; // SC's numbers, none while scaling is off
    int m_rotation = 0; // quarter turns
    bool m_scaleFallback = false; // SC is set but cannot be taken
    bool m_scaleNotTaken = false; // and something was drawn so
    std::optional<Point> m_lastFeed;
    std::map<QString, int> m_left;
    QStringList m_dropped;
};

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The position after the PCL or HP-GL/2 escape sequence at pos (ESC E, ESC %0B, ESC %-1A,
// ESC &l1O, ESC *b12W and its twelve bytes): ESC, a parameter character and a group character,
// then values each followed by a lower-case parameter character or the upper-case one that ends
// the sequence; or ESC and one character.
qsizetype skipEscape(QByteArrayView s, qsizetype pos)
{
    qsizetype k = pos + 1;
    if (k >= s.size())
        return k;
    const uchar c = uchar(s[k]);
    if (c < 0x21 || c > 0x2f)
        return c >= 0x30 && c <= 0x7e ? k + 1 : k;
    ++k;
    if (k < s.size() && uchar(s[k]) >= 0x60 && uchar(s[k]) <= 0x7e)
        ++k;
    while (k < s.size()) {
        const qsizetype valueStart = k;
        while (k < s.size() && ((s[k] >= '0' && s[k] <= '9') || s[k] == '+' || s[k] == '-' || s[k] == '.'))
            ++k;
        if (k >= s.size())
            return k;
        const uchar t = uchar(s[k]);
        const bool last = t >= 0x40 && t <= 0x5e;
        if (!last && (t < 0x60 || t > 0x7e))
            return k; // no sequence after all: what follows is read as it comes
        ++k;
        if (t == 'W' || t == 'w') {
            // Binary data of as many bytes as the value says.
            const double n = Numbers::leadingNumberLatin1(s.sliced(valueStart, k - 1 - valueStart));
            k += qsizetype(std::clamp(std::isfinite(n) ? n : 0.0, 0.0, double(s.size() - k)));
        }
        if (last)
            return k;
    }
    return k;
}

// The statements of a plot: each starts at its two-letter mnemonic (upper case) and runs to a
// ";", an escape sequence or the next mnemonic. PE's data runs to its ";"; the text of LB, BL
// and WD to the label terminator (ETX unless DT set another). Escape sequences and characters
// outside statements are passed over.
Result<Plotter *> plot(Plotter &p, QByteArrayView source)
{
    constexpr char Esc = 0x1b;
    char labelEnd = 0x03;
    qsizetype pos = 0;
    const qsizetype size = source.size();
    while (pos < size) {
        const char c = source[pos];
        if (c == Esc) {
            pos = skipEscape(source, pos);
            continue;
        }
        if (!isUpper(c) || pos + 1 >= size || !isUpper(source[pos + 1])) {
            ++pos;
            continue;
        }
        const QByteArrayView word = source.sliced(pos, 2);
        pos += 2;
        Status s;
        if (word == "PE") {
            qsizetype end = pos;
            while (end < size && source[end] != ';' && source[end] != Esc)
                ++end;
            s = p.encoded(source.sliced(pos, end - pos));
            pos = end < size && source[end] == ';' ? end + 1 : end;
        } else if (word == "LB" || word == "BL" || word == "WD") {
            const qsizetype end = source.indexOf(labelEnd, pos);
            pos = end < 0 ? size : end + 1;
            s = p.statement(word, {});
        } else {
            if (word == "IN" || word == "DF")
                labelEnd = 0x03;
            // DT and SM take the character after them, whatever it is; SM without one ends the
            // symbols.
            bool symbol = false;
            if ((word == "DT" || word == "SM") && pos < size && source[pos] != ';' && source[pos] != Esc) {
                if (word == "DT")
                    labelEnd = source[pos];
                symbol = word == "SM";
                ++pos;
            } else if (word == "DT") {
                labelEnd = 0x03;
            }
            qsizetype end = pos;
            while (end < size && source[end] != ';' && source[end] != Esc && !isUpper(source[end])) {
                if (source[end] == '"') {
                    const qsizetype close = source.indexOf('"', end + 1);
                    end = close < 0 ? size : close + 1;
                } else {
                    ++end;
                }
            }
            if (word != "SM" || symbol)
                s = p.statement(word, numbersOf(source.sliced(pos, end - pos)));
            pos = end < size && source[end] == ';' ? end + 1 : end;
        }
        if (!s)
            return Result<Plotter *>::failure(s.error(), s.kind());
    }
    p.finish();
    return &p;
}

} // namespace

Result<QByteArray> ImportHPGL(QByteArrayView source, const ImportSettings &settings, bool points)
{
    Plotter p(settings, points);
    const Result<Plotter *> r = plot(p, source);
    if (!r)
        return Result<QByteArray>::failure(r.error(), r.kind());
    return points ? p.pointList() : p.lines().text();
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    Plotter p(settings, points);
    const Result<Plotter *> r = plot(p, source);
    if (!r)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + r.error(), r.kind());
    Outcome outcome;
    outcome.dropped = p.dropped();
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(p.pointList(), settings, &outcome.dropped);
        if (!list)
            return Result<Outcome>::failure(list.error(), list.kind());
        outcome.bytes = *list;
        return outcome;
    }
    const Result<QByteArray> sorted = p.lines().refactorAndSort(settings, &outcome.dropped);
    if (!sorted)
        return Result<Outcome>::failure(sorted.error(), sorted.kind());
    outcome.bytes = *sorted;
    return outcome;
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    const Result<QByteArray> bytes = JobFile::readAll(source);
    if (!bytes)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + bytes.error(), bytes.kind());
    Result<Outcome> outcome = importText(*bytes, settings, points);
    if (!outcome)
        return outcome;
    const Status written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + written.error(), written.kind());
    return outcome;
}

QString droppedMessage(const QStringList &dropped)
{
    if (dropped.isEmpty())
        return {};
    return QStringLiteral("Left out of the import: ") + dropped.join(QStringLiteral(", "));
}

} // namespace HpglImport
