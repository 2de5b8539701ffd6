/*
 * Builds a summed table of the pixels where a region may start, so that a query costs four lookups
 * whatever the rectangle's size. Threads measure edge strengths in bands of image rows and leave a
 * running count along each row; once they are joined, one pass turns the counts into sums. Queries
 * only read the table.
 */
#include "decoder/startmap.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

StartMap::StartMap(const PixelView &pixels, int edgeThreshold, int threads)
    : m_width(pixels.width)
    , m_height(pixels.height)
    , m_sums(std::size_t(m_width + 1) * std::size_t(m_height + 1), 0)
{
    const int least = leastStrength(edgeThreshold);
    // More than one band is used only if each gets 64 rows or more: 200 rows and 8 threads give 3
    // bands, starting at rows 0, 66 and 133. Bands write separate table rows, so they need no
    // lock.
    const int bands = std::max(1, std::min(threads, m_height / 64));
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back([&, b] { countRows(pixels, least, m_height * b / bands, m_height * (b + 1) / bands); });
    countRows(pixels, least, 0, m_height / bands);
    for (std::thread &helper : helpers)
        helper.join();
    // Each row holds its own running counts; adding those of the rows below makes them sums
    // over rectangles from the origin.
    for (int y = 1; y <= m_height; ++y) {
        // Row y - 1 must already be a finished sum, so the order is upward from the all-zero row
        // 0.
        std::uint32_t *counts = row(y);
        const std::uint32_t *below = row(y - 1);
        for (int x = 0; x <= m_width; ++x)
            counts[x] += below[x];
    }
}

bool StartMap::any(int x0, int y0, int x1, int y1) const
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width - 1);
    y1 = std::min(y1, m_height - 1);
    if (x0 > x1 || y0 > y1)
        return false;
    // Columns 2..4 and rows 1..3 use entries 5 and 2 of table rows 4 and 1.
    const std::uint32_t *above = row(y1 + 1);
    const std::uint32_t *below = row(y0);
    return above[x1 + 1] - above[x0] - below[x1 + 1] + below[x0] != 0;
}

// Counts the possible starts of image rows top..end - 1 (rows from the top), each row into its
// own running counts.
void StartMap::countRows(const PixelView &pixels, int least, int top, int end)
{
    std::vector<int> strength(static_cast<std::size_t>(m_width));
    for (int r = top; r < end; ++r) {
        const bool borderRow = r == 0 || r == m_height - 1;
        std::fill(strength.begin(), strength.end(), 0);
        if (!borderRow) {
            const std::uint8_t *up = pixels.bits + std::size_t(r - 1) * std::size_t(pixels.stride);
            const std::uint8_t *mid = up + pixels.stride;
            const std::uint8_t *down = mid + pixels.stride;
            for (int x = 1; x + 1 < m_width; ++x) {
                int best = 0;
                for (int plane = 0; plane < 3; ++plane) {
                    const std::size_t w = std::size_t(x - 1) * 4 + std::size_t(plane);
                    const std::size_t c = w + 4;
                    const std::size_t e = c + 4;
                    // The ring around the pixel, clockwise from the upper left.
                    const int n0 = up[w], n1 = up[c], n2 = up[e], n3 = mid[e];
                    const int n4 = down[e], n5 = down[c], n6 = down[w], n7 = mid[w];
                    // With 100 in the right column and 0 elsewhere, across is 400, rising and
                    // falling are 300 and downward is 0.
                    const int across = (n2 + 2 * n3 + n4) - (n0 + 2 * n7 + n6);
                    const int downward = (n6 + 2 * n5 + n4) - (n0 + 2 * n1 + n2);
                    const int rising = (n1 + 2 * n2 + n3) - (n7 + 2 * n6 + n5);
                    const int falling = (n3 + 2 * n4 + n5) - (n1 + 2 * n0 + n7);
                    best
                        = std::max({ best, std::abs(across), std::abs(downward), std::abs(rising), std::abs(falling) });
                }
                strength[std::size_t(x)] = best;
            }
        }
        // Flips the rows: of 10 image rows, the top one fills table row 10 and the bottom one row
        // 1.
        std::uint32_t *counts = row(m_height - r);
        std::uint32_t count = 0;
        counts[0] = 0;
        for (int x = 0; x < m_width; ++x) {
            // Border pixels lack a full ring and keep strength 0, so they are let through by
            // position.
            const bool possible = borderRow || x == 0 || x == m_width - 1 || strength[std::size_t(x)] >= least;
            count += possible ? 1 : 0;
            counts[x + 1] = count;
        }
    }
}
