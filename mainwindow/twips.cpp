#include "mainwindow/twips.h"

#include <cmath>

namespace Twips {

namespace {
double safeDpi(double dpi)
{
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

int toPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips * safeDpi(dpi) / PerInch));
}

int toPixelsAtLeast(double twips, double dpi)
{
    // A hair of tolerance so that exact multiples (15000 twips at 96 dpi) do not round up.
    return static_cast<int>(std::ceil(twips * safeDpi(dpi) / PerInch - 1e-9));
}

long long fromPixels(int pixels, double dpi)
{
    return std::llround(pixels * PerInch / safeDpi(dpi));
}

} // namespace Twips
