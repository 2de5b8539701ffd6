#pragma once

#include "decoder/pixelview.h"

#include <cstdint>
#include <vector>

// Where libdmtx may start a region. It starts one only at a pixel whose edge strength reaches
// its edge threshold (a percentage of 765): the strength is the largest of four directional
// differences over the pixel's eight neighbours (1, 2, 1 on one side against 1, 2, 1 on the
// other: across, down and both diagonals) in the colour plane where it is largest. A pixel
// below the threshold is refused before anything else is looked at, so a scan that passes over
// such pixels finds exactly what a scan of every pixel finds. Pixels on the image's border are
// always counted as possible starts.
//
// The map counts the possible starts over any rectangle at once. Its coordinates are libdmtx's:
// x from the left column, y from the bottom row.
class StartMap
{
public:
    // The pixels' edge strengths measured by up to `threads` threads side by side.
    StartMap(const PixelView &pixels, int edgeThreshold, int threads);

    // The least edge strength libdmtx starts a region at, for a threshold in percent.
    static int leastStrength(int edgeThreshold) { return (765 * edgeThreshold + 50) / 100; }

    // Whether a possible start lies in columns x0..x1 and rows y0..y1 (inclusive; the parts
    // outside the image hold none).
    bool any(int x0, int y0, int x1, int y1) const;

private:
    std::uint32_t *row(int y) { return m_sums.data() + std::size_t(y) * std::size_t(m_width + 1); }
    const std::uint32_t *row(int y) const { return m_sums.data() + std::size_t(y) * std::size_t(m_width + 1); }
    void countRows(const PixelView &pixels, int least, int top, int end);

    int m_width;
    int m_height;
    // (width + 1) x (height + 1) counts: entry (x, y) counts the possible starts left of column
    // x and below row y.
    std::vector<std::uint32_t> m_sums;
};
