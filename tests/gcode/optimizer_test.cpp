// The tool-path optimiser: small jobs against golden files, its refusals, and random jobs
// checked for lost or doubled paths and against the plain nearest-next scan.
#include "gcode/optimizer.h"
#include "support/temphome.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include "printers.h"
#include "support/testpaths.h"

#include <cmath>

namespace {

// Feeds small and random jobs to the optimiser and checks the written text, the report and the
// refusals. The golden and worked cases pin exact output, while the random ones come from
// randomJob() and are checked in two ways: feedPaths() reduces input and output to lists that
// ignore order and direction, and the fast search is compared with the plain scan. The random
// generators have fixed seeds, so a failing job comes up again on the next run.
QByteArray dataFile(const QString &name)
{
    QFile f(TestPaths::data("/optimize/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

struct GoldenCase
{
    const char *job;
    const char *expected;
    bool useEndpoints;
};

class OptimizerGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(OptimizerGolden, MatchesFile)
{
    const GoldenCase c = GetParam();
    // Both searches must give the golden bytes, so a tie settled differently by the fast one shows
    // up here as well.
    for (const bool plain : { false, true }) {
        Optimizer::Options o;
        o.useEndpoints = c.useEndpoints;
        o.plainScan = plain;
        const Result<Optimizer::Outcome> out = Optimizer::optimize(dataFile(QString::fromLatin1(c.job)), o);
        ASSERT_TRUE(out.ok()) << out.error().toStdString();
        EXPECT_EQ(out->target, dataFile(QString::fromLatin1(c.expected))) << c.expected << (plain ? " plain" : " fast");
    }
}

// endpoints.job is listed twice, as its output depends on the option; the other jobs run with it
// off.
INSTANTIATE_TEST_SUITE_P(Files, OptimizerGolden,
    ::testing::Values(GoldenCase { "rapids_only.job", "rapids_only.out", false },
        GoldenCase { "no_tool_change.job", "no_tool_change.out", false },
        GoldenCase { "reversed.job", "reversed.out", false },
        GoldenCase { "reversed_arc.job", "reversed_arc.out", false }, GoldenCase { "circle.job", "circle.out", false },
        GoldenCase { "ties.job", "ties.out", false }, GoldenCase { "tools.job", "tools.out", false },
        GoldenCase { "endpoints.job", "endpoints_on.out", true },
        GoldenCase { "endpoints.job", "endpoints_off.out", false }));

TEST(Optimizer, StartPoint)
{
    const QByteArray job = "G00X-9999Y5\r\nG01X0Y5\r\n";
    Optimizer::Options o;
    // One coordinate of -9999 is an ordinary position as long as the other differs. The tool
    // therefore starts on the path's first point and cuts towards X0.
    o.startX = -9999;
    o.startY = 5;
    Result<Optimizer::Outcome> out = Optimizer::optimize(job, o);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->target, "G90\r\nG00X0.000Y0.000\r\nM06T1\r\nG01X0.000Y5.000\r\nG00X0.000Y0.000\r\n")
        << "no rapid move when the first entry is where the tool starts";
    // The nearest end from the origin is now (0, 5), so the same path is cut the other way,
    // towards X-9999.
    o.startY = -9999; // both -9999: from (0, 0)
    out = Optimizer::optimize(job, o);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->target,
        "G90\r\nG00X0.000Y0.000\r\nM06T1\r\nG00X0.000Y5.000\r\nG01X-9999.000Y5.000\r\nG00X0.000Y0.000\r\n");
}

TEST(Optimizer, Report)
{
    // Before: 5 out and 4 of feed. After: 1 to the nearer end, 4 of feed out to X5, and 5 home, so
    // 6 of rapid travel. The percentage is taken from rapid travel alone: (5 - 6) / 5 is -20%,
    // whereas the totals 9 and 10 would give about -11%.
    Result<Optimizer::Outcome> out = Optimizer::optimize("G00X5Y0\r\nG01X1Y0\r\n", {});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->report(QStringLiteral("0.000")),
        QStringLiteral("Optimize Complete\r\n\r\nMove Before 5.000 After 6.000\r\nFeed Before 4.000 After 4.000\r\n"
                       "Total Before 9.000 After 10.000\r\n\r\n Optimize Percent -20.00%"));
    // A job without rapid travel saves nothing rather than dividing by nothing.
    out = Optimizer::optimize("G01X3Y0\r\n", {});
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out->report(QStringLiteral("0.000")).endsWith(QStringLiteral(" Optimize Percent 0.00%")));
}

TEST(Optimizer, CircleCentreAtMinusOneStaysACircle)
{
    const Result<Optimizer::Outcome> out = Optimizer::optimize("G00X0Y-1\r\nG02X0Y-1I-1J-1\r\n", {});
    ASSERT_TRUE(out.ok());
    // Quarter points (0,-1) (-2,-1) (-1,-2) (-1,0): (0,-1) and (-1,0) are both 1 away and the
    // later wins; entered at its top while travelling east it runs counter-clockwise.
    EXPECT_EQ(out->target,
        "G90\r\nG00X0.000Y0.000\r\nM06T1\r\nG00X-1.000Y0.000\r\nG03X-1.000Y0.000I-1.000J-1.000\r\n"
        "G00X0.000Y0.000\r\n");
}

TEST(Optimizer, Refusals)
{
    struct Case
    {
        QByteArray job;
        const char *message;
    };
    QByteArray tooMany;
    // The bound is inclusive, so this makes one move more than MaxSegments, and the message is
    // expected to give that count, 30001. The first move, from the origin to the origin, counts
    // although it has no length.
    for (int k = 0; k <= Optimizer::MaxSegments; ++k)
        tooMany += "G01X" + QByteArray::number(k) + "Y0\r\n";
    // Each message must point to the cause: the tool, the line lacking Y or J, or the count. 1e39
    // is beyond the range of a float (about 3.4e38), and that refusal names the tool whose path it
    // is.
    const Case cases[] = {
        { "G01X1Y1\r\nM06T20\r\nG01X2Y2\r\n", "Tool 20" },
        { "G01X1Y1\r\nG01X2\r\n", "G01X2" },
        { "G01X1Y1\r\nG02X1Y1I2\r\n", "G02X1Y1I2" },
        { tooMany, "30001" },
        { "G00X1e39Y0\r\nG01X1e39Y1\r\n", "tool 1" },
    };
    TempHome home;
    for (const Case &c : cases) {
        home.write("SOURCE.JOB", c.job);
        // Written anew for each case, so that a target changed by one refusal cannot hide or cause
        // a failure in the next.
        home.write("TARGET.JOB", "old\r\n");
        const Result<Optimizer::Outcome> out
            = Optimizer::optimizeFile(home.file("SOURCE.JOB"), home.file("TARGET.JOB"), {});
        ASSERT_FALSE(out.ok()) << c.message;
        EXPECT_TRUE(out.error().contains(QLatin1String(c.message))) << out.error().toStdString();
        EXPECT_EQ(home.read("TARGET.JOB"), "old\r\n") << "a refused job leaves the target as it was";
    }
    // Exactly as many paths as the table holds is fine.
    tooMany.chop(tooMany.size() - tooMany.lastIndexOf("G01X"));
    // The last line has been cut off, which leaves 30000 moves; the copy in the table above keeps
    // its 30001.
    EXPECT_TRUE(Optimizer::optimize(tooMany, {}).ok());
}

// Random jobs: paths of several tools on a coarse grid, so that ends touch and distances tie
// often, with arcs and full circles among them.
QByteArray randomJob(QRandomGenerator &rng, int paths, bool coarse)
{
    // Coarse coordinates are whole numbers from -2 to 6, so points often coincide. The others run
    // from 0 to 19.999 in steps of 0.001, which three decimals in the output can hold exactly.
    const auto coord = [&] {
        return coarse ? QByteArray::number(int(rng.bounded(9)) - 2)
                      : QByteArray::number(rng.bounded(20000) / 1000.0, 'f', 3);
    };
    QByteArray job = "G90\r\n";
    QByteArray x = "0", y = "0";
    for (int k = 0; k < paths; ++k) {
        // Of the 20 values, 0 adds a tool change and 0 to 5 add a rapid; both then go on to the
        // straight move at the end. 6 gives a circle and 7 a half circle. Each pass thus adds
        // exactly one feed path, and without a rapid it continues from the last point.
        const int what = int(rng.bounded(20));
        if (what == 0)
            job += "M06T" + QByteArray::number(1 + rng.bounded(4)) + "\r\n";
        if (what < 6) {
            x = coord();
            y = coord();
            job += "G00X" + x + "Y" + y + "\r\n";
        }
        if (what == 6) {
            // A full circle about a point one unit to the right or below.
            const bool right = rng.bounded(2) == 0;
            // The end is the current point, so x and y stay as they are for the next path.
            job += QByteArray(rng.bounded(2) ? "G02X" : "G03X") + x + "Y" + y + "I"
                + (right ? QByteArray::number(x.toDouble() + 1) : x) + "J"
                + (right ? y : QByteArray::number(y.toDouble() + 1)) + "\r\n";
        } else if (what == 7) {
            // A half circle to the opposite point about the midpoint.
            const double ex = x.toDouble() + 2;
            // From (3, 1), for example, the arc ends at (5, 1) about (4, 1), with radius 1. Only x
            // moves on.
            job += QByteArray(rng.bounded(2) ? "G02X" : "G03X") + QByteArray::number(ex) + "Y" + y + "I"
                + QByteArray::number(x.toDouble() + 1) + "J" + y + "\r\n";
            x = QByteArray::number(ex);
        } else {
            const QByteArray nx = coord(), ny = coord();
            job += "G01X" + nx + "Y" + ny + "\r\n";
            x = nx;
            y = ny;
        }
    }
    return job;
}

// A feed path as text that does not depend on its direction: a straight move or arc by its two
// ends in order (an arc also by its centre and its direction as run from the lower end), a full
// circle by its centre and radius.
QStringList feedPaths(const QByteArray &job)
{
    QStringList out;
    float x = 0, y = 0;
    // Paths before the first tool change count as tool 1, matching the M06T1 that the optimiser
    // writes for them.
    qint16 tool = 1;
    const QList<QByteArray> lines = job.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        const Result<PathSegments::ParsedLine> p = PathSegments::parseLine(line);
        EXPECT_TRUE(p.ok());
        using K = PathSegments::ParsedLine::Kind;
        if (p->kind == K::ToolChange) {
            if (p->tool > 0)
                tool = p->tool;
            else
                x = y = 0;
            continue;
        }
        if (p->kind == K::NotRead)
            continue;
        // Three decimals, as in the optimiser's output, so that input and output compare as equal
        // text.
        const auto pt = [](float a, float b) { return QStringLiteral("%1,%2").arg(a, 0, 'f', 3).arg(b, 0, 'f', 3); };
        if (p->kind == K::Feed || p->kind == K::Arc) {
            QString a = pt(x, y), b = pt(p->x, p->y);
            bool cw = p->clockwise;
            if (p->kind == K::Arc && a == b) {
                // The start point and direction are left out because the optimiser may enter a
                // circle at another quarter point and turn it round. The radius needs the position
                // before this line, so x and y are updated only further down.
                out << QStringLiteral("T%1 circle %2 r%3")
                           .arg(tool)
                           .arg(pt(p->i, p->j))
                           .arg(std::hypot(x - p->i, y - p->j), 0, 'f', 3);
            } else {
                // The order is that of the text, not of the numbers, which is enough since it need
                // only be the same for both directions. Swapping the ends of an arc reverses its
                // sense, so cw flips with them: an arc run clockwise from b to a is the same cut
                // as one run counter-clockwise from a to b.
                if (b < a) {
                    std::swap(a, b);
                    cw = !cw;
                }
                out << QStringLiteral("T%1 %2 %3 %4")
                           .arg(tool)
                           .arg(a, b, p->kind == K::Arc ? pt(p->i, p->j) + (cw ? "cw" : "ccw") : QString());
            }
        }
        x = p->x;
        y = p->y;
    }
    // Sorting removes the order of the paths but keeps duplicates, so a path that is lost or
    // written twice still changes the list.
    out.sort();
    return out;
}

TEST(OptimizerProperty, EveryFeedPathOnceAndTheFeedLengthKept)
{
    QRandomGenerator rng(20261214);
    for (int n = 0; n < 200; ++n) {
        // The grid alternates by 2 and the option by 3, so both grids are met with the option on
        // and off.
        const QByteArray job = randomJob(rng, 1 + int(rng.bounded(60)), n % 2 == 0);
        Optimizer::Options o;
        o.useEndpoints = n % 3 == 0;
        const Result<Optimizer::Outcome> out = Optimizer::optimize(job, o);
        ASSERT_TRUE(out.ok()) << out.error().toStdString();
        ASSERT_EQ(feedPaths(out->target), feedPaths(job)) << job.constData();
        // The allowance grows with the length, and the 1 added keeps it above zero for a job whose
        // feed length is 0.
        EXPECT_NEAR(out->after.feed, out->before.feed, 1e-3 * (1 + out->before.feed)) << job.constData();
    }
}

TEST(OptimizerProperty, FastSearchWritesWhatThePlainScanWrites)
{
    QRandomGenerator rng(7);
    for (int n = 0; n < 300; ++n) {
        const QByteArray job = randomJob(rng, 1 + int(rng.bounded(150)), n % 2 == 0);
        Optimizer::Options o;
        // Together with n % 2 for the grid this goes through the four combinations in each run of
        // four jobs.
        o.useEndpoints = n % 4 < 2;
        if (n % 5 == 0) {
            o.startX = float(rng.bounded(10));
            o.startY = float(rng.bounded(10));
        }
        const Result<Optimizer::Outcome> fast = Optimizer::optimize(job, o);
        // The other options stay the same, so a difference in the text can come only from the
        // search.
        o.plainScan = true;
        const Result<Optimizer::Outcome> plain = Optimizer::optimize(job, o);
        ASSERT_TRUE(fast.ok() && plain.ok());
        ASSERT_EQ(fast->target, plain->target) << job.constData();
    }
}

} // namespace
