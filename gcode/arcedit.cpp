/*
 * Converts between an arc's centre and its signed radius. showData() measures the radius from the
 * centre and finds its sign by computing the centre back; it also sets the chord limits that
 * apply() relies on, so it has to run first. apply() turns typed text into a radius, moves the
 * centre through ComputeArcCenter() and builds the new line.
 */
#include "gcode/arcedit.h"

#include "core/modtrig.h"
#include "core/numbers.h"
#include "core/typednumber.h"

#include <cmath>

bool ArcEdit::ComputeArcCenter(float radius, float &cx, float &cy) const
{
    float angle = 0;
    float d = 0;
    modTrig::PointAngleDistance(sa, sb, ea, eb, angle, d);
    // A full circle has no chord to fix the centre, so it stays in its old direction from the
    // start, at the new distance.
    if (d == 0) {
        float a = 0;
        float ignored = 0;
        modTrig::PointAngleDistance(sa, sb, ca, cb, a, ignored);
        modTrig::PolarPoint(sa, sb, a, radius, cx, cy);
        return std::isfinite(cx) && std::isfinite(cy);
    }
    const float mx = (sa + ea) / 2;
    const float my = (sb + eb) / 2;
    const double half = double(d) / 2;
    const double square = double(radius) * double(radius) - half * half;
    // Written as a negation so that a NaN is refused along with a radius shorter than half the
    // chord.
    if (!(square >= 0))
        return false;
    const double h = std::sqrt(square);
    // Start (0,0), end (6,0) and radius 5 give h = 4 and the centre (3,4); radius -5 gives (3,-4).
    const double s = radius > 0 ? 1.0 : -1.0;
    const float x = float(mx + s * (h / d) * (double(sb) - double(eb)));
    const float y = float(my + s * (h / d) * (double(ea) - double(sa)));
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    cx = x;
    cy = y;
    return true;
}

Status ArcEdit::showData()
{
    float angle = 0;
    float chord = 0;
    modTrig::PointAngleDistance(sa, sb, ea, eb, angle, chord);
    bCircle = chord == 0;
    Min = bCircle ? 0 : chord / 2;
    m_shown = false;

    float radius = 0;
    modTrig::PointAngleDistance(sa, sb, ca, cb, angle, radius);
    float x = 0;
    float y = 0;
    if (!ComputeArcCenter(radius, x, y))
        return Status::failure(centreError());
    // The measured radius is a distance, so the positive side is tried first; a centre elsewhere
    // means the arc uses the other side.
    if (std::fabs(x - ca) > 0.001f || std::fabs(y - cb) > 0.001f)
        radius = -radius;
    r = radius;
    m_shown = true;
    return {};
}

QString ArcEdit::radiusText(const QString &unitsFormat) const
{
    return m_shown ? Numbers::format(r, unitsFormat) : QString();
}

QString ArcEdit::minText(const QString &unitsFormat) const
{
    return bCircle ? QString() : QStringLiteral("Min ") + Numbers::format(Min, unitsFormat);
}

ArcEdit::Applied ArcEdit::apply(const QString &typed, const QString &unitsFormat)
{
    Applied out;
    const Result<float> radius = TypedNumber::value(QStringLiteral("Radius"), typed, false);
    if (!radius) {
        // Not taken as 0 nor as the radius shown before: the operator types it again.
        out.message = radius.error();
        return out;
    }
    r = *radius;
    if (!bCircle) {
        // A radius typed as the minimum shown means exactly half the chord.
        const QString minShown = Numbers::format(Min, unitsFormat);
        const QString typedShown = Numbers::format(r, unitsFormat);
        if (typedShown == minShown)
            r = Min;
        else if (typedShown == Numbers::format(-Min, unitsFormat))
            r = -Min;
        // Zero passes this test, but ComputeArcCenter() then refuses it because the square is
        // negative.
        if ((r > 0 && r < Min) || (r < 0 && -r < Min)) {
            out.message = QStringLiteral("The minimum radius is ") + minShown;
            return out;
        }
    }
    if (!ComputeArcCenter(r, ca, cb)) {
        out.message = centreError();
        return out;
    }
    out.changed = true;
    // strCmd already ends in X, so the end coordinate follows directly.
    out.line = strCmd + Numbers::format(ea, unitsFormat) + QLatin1Char('Y') + Numbers::format(eb, unitsFormat)
        + QLatin1Char('I') + Numbers::format(ca, unitsFormat) + QLatin1Char('J') + Numbers::format(cb, unitsFormat)
        + QStringLiteral("\r\n");
    return out;
}
