#pragma once

#include <utility>
#include <vector>

// The geometry a DXF drawing's curves are made of: the plane an entity lies in, NURBS curves and
// the curves CAD programs draw through fit points.
namespace DxfImport {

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

// The point of a NURBS curve of degree p (at most 15) at parameter u.
std::pair<double, double> nurbsPoint(
    const std::vector<Vertex> &cp, const std::vector<double> &w, const std::vector<double> &knots, int p, double u);

// A cubic B-spline through fit points as CAD programs make one: chord-length parameters,
// "natural" knots, end derivatives from a five-point estimate of the end tangents scaled to the
// total chord length, and the control points from the global interpolation (The NURBS Book,
// 9.2.2). False when the points do not make one (fewer than three, or a singular system).
bool interpolateFitPoints(const std::vector<Vertex> &f, std::vector<Vertex> &cp, std::vector<double> &knots);

// A cubic through at least two fit points, parametrised by chord length, with Catmull-Rom
// tangents (the ends' tangents from their neighbours), appended to pts.
void throughFitPoints(const std::vector<Vertex> &f, std::vector<std::pair<double, double>> &pts);

} // namespace DxfImport
