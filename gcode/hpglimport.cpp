#include "gcode/hpglimport.h"

#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace HpglImport {

namespace {

bool isSpace(char c)
{
    return uchar(c) <= 32;
}

// The numbers of a statement after its mnemonic, split at "," and blanks.
QList<QByteArrayView> numbersOf(QByteArrayView rest)
{
    QList<QByteArrayView> out;
    qsizetype k = 0;
    while (k < rest.size()) {
        while (k < rest.size() && (isSpace(rest[k]) || rest[k] == ','))
            ++k;
        const qsizetype start = k;
        while (k < rest.size() && !isSpace(rest[k]) && rest[k] != ',')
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
const std::pair<QByteArrayView, const char *> notDrawn[]
    = { { "LB", "LB (labels)" }, { "EW", "EW (wedges)" }, { "WG", "WG (filled wedges)" },
          { "BZ", "BZ (Bezier curves)" }, { "BR", "BR (Bezier curves)" }, { "FP", "FP (polygon fills)" } };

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
        std::optional<double> pendingX;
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
            if (!pendingX) {
                pendingX = n;
                continue;
            }
            double x = std::ldexp(*pendingX, -fraction), y = std::ldexp(n, -fraction);
            pendingX.reset();
            if (!absoluteFlag) {
                x += m_x;
                y += m_y;
            }
            m_x = x;
            m_y = y;
            if (upFlag) {
                penUp();
                rapid(unit(x), unit(y));
            } else {
                m_down = true;
                feed(unit(x), unit(y));
            }
            upFlag = absoluteFlag = false;
        }
        if (inNumber || pendingX || valueFlag)
            ++m_left[QStringLiteral("PE (unfinished encoded data)")];
        return {};
    }

    void finish()
    {
        penUp();
        if (!m_points && !(m_x == 0 && m_y == 0))
            m_lines.move(false, 0, 0);
        for (const auto &[what, count] : m_left)
            m_dropped << QStringLiteral("%1 %2").arg(count).arg(what);
    }

    ImportPasses::ImportLines &lines() { return m_lines; }
    const QByteArray &pointList() const { return m_pointList; }
    const QStringList &dropped() const { return m_dropped; }

private:
    double unit(double steps) const { return steps / m_s.stepsPerUnit; }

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

    void pointLine(double x, double y)
    {
        const QString &u = m_s.unitsFormat;
        m_pointList += Numbers::format(float(x), u).toLatin1() + ',' + Numbers::format(float(y), u).toLatin1() + ','
            + QByteArray::number(m_pen) + "\r\n";
    }

    void penUp()
    {
        if (m_down && m_dot)
            feed(unit(m_x), unit(m_y), true);
        m_down = false;
        m_dot = false;
    }

    // A pen-down move to (x, y) in units; one to the previous feed point is written once only
    // unless forced (a dot).
    void feed(double x, double y, bool dot = false)
    {
        m_dot = false;
        if (!dot && m_lastFeed && m_lastFeed->first == x && m_lastFeed->second == y)
            return;
        if (m_points)
            pointLine(x, y);
        else
            m_lines.move(true, x, y);
        m_lastFeed = std::make_pair(x, y);
    }

    void rapid(double x, double y)
    {
        if (!m_points)
            m_lines.move(false, x, y);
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
                feed(unit(x), unit(y));
            else
                rapid(unit(x), unit(y));
        }
        return {};
    }

    // AA x,y,sweep / AR dx,dy,sweep: an arc about the centre from where the pen stands, the
    // sweep in degrees counter-clockwise in the plotter's axes (as a DXF arc, a "G02" in the
    // job's). With the pen up the pen only goes to the arc's end.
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
        if (m_down && sweep != 0) {
            m_dot = false;
            if (m_points)
                pointLine(unit(ex), unit(ey));
            else
                m_lines.arc(sweep > 0, unit(ex), unit(ey), unit(cx), unit(cy));
            m_lastFeed.reset();
        } else if (!m_down) {
            rapid(unit(ex), unit(ey));
        }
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
        const double cx = unit(m_x), cy = unit(m_y), sx = unit(m_x + std::fabs(*r));
        if (m_points) {
            pointLine(cx, cy);
            return {};
        }
        m_lines.move(false, sx, cy);
        m_lines.arc(true, sx, cy, cx, cy);
        m_lines.move(false, cx, cy);
        m_lastFeed.reset();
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
        const double x0 = unit(m_x), y0 = unit(m_y), x1 = unit(x), y1 = unit(y);
        if (m_points)
            return {};
        m_lines.move(false, x0, y0);
        m_lines.move(true, x1, y0);
        m_lines.move(true, x1, y1);
        m_lines.move(true, x0, y1);
        m_lines.move(true, x0, y0);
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
    double m_x = 0, m_y = 0; // plotter steps
    std::optional<std::pair<double, double>> m_lastFeed;
    std::map<QString, int> m_left;
    QStringList m_dropped;
};

Result<Plotter *> plot(Plotter &p, QByteArrayView source)
{
    qsizetype pos = 0;
    while (true) {
        const qsizetype end = source.indexOf(';', pos);
        if (end < 0)
            break; // a piece that no ";" ends is no statement
        QByteArrayView st = source.sliced(pos, end - pos);
        pos = end + 1;
        while (!st.isEmpty() && isSpace(st.front()))
            st = st.sliced(1);
        if (st.size() < 2)
            continue;
        const Status s
            = st.first(2) == "PE" ? p.encoded(st.sliced(2)) : p.statement(st.first(2), numbersOf(st.sliced(2)));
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
        const Result<QByteArray> list = ImportPasses::RefactorPoints(p.pointList(), settings);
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
