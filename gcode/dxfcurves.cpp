/*
 * Evaluates NURBS curves and turns fit points into curves by two routes. interpolateFitPoints
 * solves a linear system, its rows filled by basisAt, for control points and knots that nurbsPoint
 * can then evaluate at degree 3 without weights. throughFitPoints needs no system and appends
 * sampled points directly, which makes it the fallback when the solve fails. The functions share
 * no state, and z is absent: callers get plane coordinates.
 */
#include "gcode/dxfcurves.h"

#include <cmath>

namespace DxfImport {

namespace {

// The nonzero cubic-or-lower basis functions at u (The NURBS Book, A2.2), with the span they
// start at: values[0..p] belong to control points span - p .. span.
int basisAt(const std::vector<double> &knots, int p, int count, double u, double *values)
{
    // The search stops at the last span even when u equals the end knot. With knots
    // 0,0,0,0,0.5,1,1,1,1 and five control points, both u = 0.5 and u = 1 give span 4; without the
    // bound, u = 1 would run into the closing knots.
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
            // Repeated knots can make the denominator zero; that term counts as 0.
            const double t = d != 0 ? values[r] / d : 0;
            values[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        values[j] = saved;
    }
    return span;
}

} // namespace

// De Boor in homogeneous coordinates.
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
        // Control points beyond the end of w weigh 1, so an empty w gives a plain B-spline.
        const double wt = c < w.size() ? w[c] : 1;
        dx[j] = cp[c].x * wt;
        dy[j] = cp[c].y * wt;
        dw[j] = wt;
    }
    for (int r = 1; r <= p; ++r) {
        // j runs downward because entry j needs entry j - 1 from the previous round, which an
        // upward loop would already have overwritten.
        for (int j = p; j >= r; --j) {
            const double lo = knots[size_t(j + k - p)], hi = knots[size_t(j + 1 + k - r)];
            const double a = hi > lo ? (u - lo) / (hi - lo) : 0;
            dx[j] = (1 - a) * dx[j - 1] + a * dx[j];
            dy[j] = (1 - a) * dy[j - 1] + a * dy[j];
            dw[j] = (1 - a) * dw[j - 1] + a * dw[j];
        }
    }
    // Back from homogeneous coordinates. Degree 1 halfway between x = 0 (weight 1) and x = 10
    // (weight 3) gives 15 / 2 = 7.5, pulled towards the heavier point.
    return { dx[p] / dw[p], dy[p] / dw[p] };
}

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
    // Written as a negation so that NaN fails too; coinciding points give a total of 0 and would
    // divide by zero below.
    if (!(total > 0) || !std::isfinite(total))
        return false;
    // Chords of 3 and 1 give the parameters 0, 0.75 and 1.
    for (double &v : t)
        v /= total;
    t.back() = 1;
    // Differences q[1..count-1], extended by two at each end.
    std::vector<Vertex> q(size_t(count + 3));
    const auto Q = [&](int k) -> Vertex & { return q[size_t(k + 1)]; }; // k from -1 to count + 1
    for (int k = 1; k < count; ++k)
        Q(k) = { f[size_t(k)].x - f[size_t(k - 1)].x, f[size_t(k)].y - f[size_t(k - 1)].y, 0 };
    // The missing differences continue the sequence linearly, so order matters: Q(-1) needs Q(0),
    // and Q(count + 1) needs Q(count). Three points are the minimum because Q(1) and Q(2) must
    // both exist.
    Q(0) = { 2 * Q(1).x - Q(2).x, 2 * Q(1).y - Q(2).y, 0 };
    Q(count) = { 2 * Q(count - 1).x - Q(count - 2).x, 2 * Q(count - 1).y - Q(count - 2).y, 0 };
    Q(count + 1) = { 2 * Q(count).x - Q(count - 1).x, 2 * Q(count).y - Q(count - 1).y, 0 };
    Q(-1) = { 2 * Q(0).x - Q(1).x, 2 * Q(0).y - Q(1).y, 0 };
    const auto cross = [](const Vertex &a, const Vertex &b) { return std::fabs(a.x * b.y - a.y * b.x); };
    const auto tangent = [&](int k) {
        // The weight leans towards the straighter side: if the two differences before the point
        // are parallel, v1 is 0 and the tangent follows Q(k). With both sides straight, the two
        // are averaged.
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
    // One control point per equation: count fit points plus two end derivatives make count + 2 = n
    // + 3.
    const int p = 3, n = count - 1, m = n + 3; // m control points
    knots.assign(size_t(p + 1), 0);
    // The inner fit parameters serve as the inner knots, giving m + 4 knots in all, as a cubic
    // requires.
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
            // The curve's start derivative is p / knots[p + 1] times the first two control points'
            // difference, solved here for that difference. With a first inner knot of 0.75 the
            // factor is 0.25.
            rhs[1] = { d0.x * knots[size_t(p + 1)] / p, d0.y * knots[size_t(p + 1)] / p, 0 };
            ++row;
        }
        if (k == n) {
            a[size_t(row)][size_t(m - 2)] = -1;
            a[size_t(row)][size_t(m - 1)] = 1;
            // The same relation at the end, using the gap between the last inner knot and 1.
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
        // Fit points repeated in succession share a parameter and so produce equal rows, which end
        // here. By now knots has been overwritten, while cp is still as the caller passed it.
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
    // Back substitution from the last row up; the pivot test above has already ruled out zero
    // diagonals.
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

void throughFitPoints(const std::vector<Vertex> &f, std::vector<std::pair<double, double>> &pts)
{
    const size_t n = f.size();
    std::vector<double> len(n, 0);
    for (size_t k = 1; k < n; ++k)
        len[k] = std::hypot(f[k].x - f[k - 1].x, f[k].y - f[k - 1].y);
    const auto tangent = [&](size_t k) {
        const size_t a = k == 0 ? 0 : k - 1, b = k + 1 < n ? k + 1 : n - 1;
        // Each inner tangent is the step between both neighbours over the two chords' length:
        // (0,0), (3,0), (3,4) give (3/7, 4/7) at the middle. Coinciding neighbours give a zero
        // tangent instead of a division by zero.
        const double d = (k > 0 ? len[k] : 0) + (k + 1 < n ? len[k + 1] : 0);
        return d > 0 ? std::pair<double, double> { (f[b].x - f[a].x) / d, (f[b].y - f[a].y) / d }
                     : std::pair<double, double> { 0, 0 };
    };
    // Reads f[0] unchecked, so f must not be empty. Later spans start at j = 1, which keeps joints
    // from appearing twice: three fit points append 1 + 2 * 64 = 129 points.
    pts.push_back({ f[0].x, f[0].y });
    for (size_t k = 1; k < n; ++k) {
        const double h = len[k];
        const auto [t0x, t0y] = tangent(k - 1);
        const auto [t1x, t1y] = tangent(k);
        constexpr int steps = 64;
        for (int j = 1; j <= steps; ++j) {
            const double s = double(j) / steps, s2 = s * s, s3 = s2 * s;
            // Hermite weights. The tangents are per unit of length while s runs from 0 to 1, hence
            // the factor h on them; at s = 1 only h01 remains, so the span ends on its fit point.
            const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            pts.push_back({ h00 * f[k - 1].x + h10 * h * t0x + h01 * f[k].x + h11 * h * t1x,
                h00 * f[k - 1].y + h10 * h * t0y + h01 * f[k].y + h11 * h * t1y });
        }
    }
}

} // namespace DxfImport
