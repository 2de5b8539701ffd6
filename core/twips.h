#pragma once

// Window places and sizes are kept in twips: 1440 to an inch of the screen's logical
// resolution, so a stored placement means the same on screens of other densities.
namespace Twips {

inline constexpr double PerInch = 1440.0;

// Nearest whole pixel for a length in twips at dpi dots per inch.
int toPixels(double twips, double dpi);
// Twips for a pixel count, rounded to a whole number.
long long fromPixels(int pixels, double dpi);

} // namespace Twips
