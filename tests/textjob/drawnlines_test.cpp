#include "textjob/drawnlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The key as its meaning reads: each coordinate rounded as lround rounds it, held within 32000 of
// the origin, as 16 bits; an end's x in the low half of its 32, the lesser end first.
quint64 keyOf(QPointF a, QPointF b)
{
    const auto px = [](double v) { return quint64(quint16(qint16(std::clamp(std::lround(v), -32000L, 32000L)))); };
    const quint64 ka = px(a.x()) | px(a.y()) << 16;
    const quint64 kb = px(b.x()) | px(b.y()) << 16;
    return std::min(ka, kb) | std::max(ka, kb) << 32;
}

} // namespace

TEST(DrawnLines, ALineIsKeyedByTheWholePixelsOfItsEndsEitherWayRound)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values { 0.0, -0.0, 0.5, -0.5, 0.49999999999999994, -0.49999999999999994, 1.5, -1.5, 2.5,
        31999.5, 31999.499999, 32000.0, 32000.49, 32000.5, -32000.5, -32000.51, 32767.0, 32768.0, -32768.0, 65535.4,
        1e15, -1e15, 1e15 + 0.5, 4.6e18, 9.2e18, 9223372036854775808.0, -9223372036854775808.0, 1e19, -1e19, 1e300,
        -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min() };
    for (int k = -40; k <= 40; ++k) {
        const double half = k + 0.5;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e300));
        values.push_back(std::nextafter(half, -1e300));
    }
    // Every edge value in every place of a line, beside a plain one and beside each other.
    for (const double v : values) {
        for (const double w : { 3.2, v, -v }) {
            const QPointF lines[][2] = { { { v, w }, { 7, 9 } }, { { w, v }, { -7, 9 } }, { { 7, 9 }, { v, w } },
                { { -7, -9 }, { w, v } }, { { v, v }, { w, w } } };
            for (const auto &line : lines) {
                ASSERT_EQ(keyOf(line[0], line[1]), DrawnLines::lineKey(line[0], line[1]))
                    << line[0].x() << "," << line[0].y() << " " << line[1].x() << "," << line[1].y();
                ASSERT_EQ(DrawnLines::lineKey(line[0], line[1]), DrawnLines::lineKey(line[1], line[0]));
            }
        }
    }
    // Lines as a drawing holds them: on and near the picture, and far off it.
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> near(-40000, 40000);
    std::uniform_int_distribution<int> exponent(-30, 30);
    const auto coordinate = [&](int i) { return i % 3 ? near(random) : std::ldexp(near(random), exponent(random)); };
    for (int i = 0; i < 200000; ++i) {
        const QPointF a(coordinate(i), coordinate(i + 1));
        const QPointF b(coordinate(i + 2), coordinate(i));
        ASSERT_EQ(keyOf(a, b), DrawnLines::lineKey(a, b)) << a.x() << "," << a.y() << " " << b.x() << "," << b.y();
    }
}
