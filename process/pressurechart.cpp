/*
 * Pairs each point's time with its pressure, skipping the point when either lacks a number, so
 * NoValue is not plotted.
 */
#include "process/pressurechart.h"

QList<QPointF> pressureChartPoints(const PressureProfile &profile)
{
    QList<QPointF> points;
    for (const PressurePoint &p : profile.points) {
        if (p.time.hasValue() && p.pressure.hasValue())
            points.append(QPointF(p.time.value(), p.pressure.value()));
    }
    return points;
}
