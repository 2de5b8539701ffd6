#pragma once

#include "process/pressurefile.h"

#include <QList>
#include <QPointF>

// The chart of a pressure profile: one point (time, pressure) per table point, in table
// order; points whose cells hold no number are left out, since there is nothing to plot.
QList<QPointF> pressureChartPoints(const PressureProfile &profile);
