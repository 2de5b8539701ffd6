/*
 * Converts lengths between twips and whole pixels, taking a dpi that is not above 0 as 96.
 */
#include "core/twips.h"

#include <cmath>

namespace Twips {

namespace {
double safeDpi(double dpi)
{
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

// At 96 dpi, 100 twips make 6.67 and round to 7 pixels, which convert back to 105.
int toPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips * safeDpi(dpi) / PerInch));
}

long long fromPixels(int pixels, double dpi)
{
    return std::llround(pixels * PerInch / safeDpi(dpi));
}

} // namespace Twips
