#include "decoder/symbolscanner.h"

#include "decoder/startmap.h"

#include <QLineF>
#include <QThread>
#include <QtGlobal>

#include <dmtx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

struct DmtxImageDeleter
{
    void operator()(DmtxImage *p) const { dmtxImageDestroy(&p); }
};
struct DmtxDecodeDeleter
{
    void operator()(DmtxDecode *p) const { dmtxDecodeDestroy(&p); }
};
struct DmtxRegionDeleter
{
    void operator()(DmtxRegion *p) const { dmtxRegionDestroy(&p); }
};
struct DmtxMessageDeleter
{
    void operator()(DmtxMessage *p) const { dmtxMessageDestroy(&p); }
};
using DmtxImagePtr = std::unique_ptr<DmtxImage, DmtxImageDeleter>;
using DmtxDecodePtr = std::unique_ptr<DmtxDecode, DmtxDecodeDeleter>;

// The view's bytes are blue, green, red, unused in memory; libdmtx names packings by byte order,
// and a QImage's 32-bit 0xffRRGGBB words lie the other way round on a big-endian host.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kPacking = DmtxPack32bppBGRX;
#else
constexpr int kPacking = DmtxPack32bppXRGB;
#endif

// The smallest width and height libdmtx scans.
constexpr int kSmallestSide = 3;

// libdmtx's scan visits crosses of pixels, level by level: level 0 is one cross over the whole
// (power-of-two) grid, each next level four times as many crosses of half the size, in rows
// from the grid's origin. Within a cross it keeps its place in the decoder's grid state, and a
// search that has run out of time resumes from there. A stretch of the scan is a run of
// crosses of one level: setting the grid state to its first cross and searching one pixel at a
// time (a time limit already past) walks the stretch exactly as the whole scan would.
struct Stretch
{
    int extent; // the crosses' size at this level
    int perRow; // crosses in a row of the level
    long first; // the stretch's first cross
    long end; // one past its last cross
};

// Where a found symbol stands in the whole scan: its stretch, then its place in the stretch.
struct Found
{
    int stretch;
    long step;
    DecodedSymbol symbol;
};

// The same symbol met again from another pixel: the same bytes, and centres closer than half
// the symbol's side (two symbols with the same text lie further apart than that).
bool sameSymbol(const DecodedSymbol &a, const DecodedSymbol &b)
{
    if (a.data != b.data)
        return false;
    const QPointF ca = (a.corners[0] + a.corners[2]) / 2;
    const QPointF cb = (b.corners[0] + b.corners[2]) / 2;
    const double side
        = std::min(QLineF(a.corners[0], a.corners[1]).length(), QLineF(a.corners[0], a.corners[3]).length());
    return QLineF(ca, cb).length() < side / 2;
}

// The scan's shared state: the stretches, the next one to take, and the symbols found.
class SharedScan
{
public:
    SharedScan(std::vector<Stretch> stretches, int maxSymbols, long timeoutMs)
        : m_stretches(std::move(stretches))
        , m_done(m_stretches.size(), false)
        , m_maxSymbols(maxSymbols)
        , m_timeout(std::chrono::milliseconds(timeoutMs))
        , m_lastFind(std::chrono::steady_clock::now())
    { }

    const Stretch &stretch(int index) const { return m_stretches[size_t(index)]; }
    // The next stretch to scan, or -1 when there is none or the scan has what it needs.
    int take()
    {
        if (stopped())
            return -1;
        const int index = m_next.fetch_add(1);
        return index < int(m_stretches.size()) ? index : -1;
    }
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }
    // Every so often a thread asks whether the search for the next symbol has run out of time.
    void checkTime()
    {
        std::lock_guard lock(m_mutex);
        if (std::chrono::steady_clock::now() - m_lastFind > m_timeout)
            m_stop = true;
    }
    void add(Found found)
    {
        std::lock_guard lock(m_mutex);
        m_found.push_back(std::move(found));
        m_lastFind = std::chrono::steady_clock::now();
        settle();
    }
    void finish(int index)
    {
        std::lock_guard lock(m_mutex);
        m_done[size_t(index)] = true;
        settle();
    }
    // The distinct symbols in the order of the whole scan, at most the number asked for.
    QList<DecodedSymbol> result()
    {
        std::lock_guard lock(m_mutex);
        QList<DecodedSymbol> symbols;
        for (const Found *f : distinct())
            if (symbols.size() < m_maxSymbols)
                symbols.append(f->symbol);
        return symbols;
    }

private:
    std::vector<const Found *> distinct()
    {
        std::sort(m_found.begin(), m_found.end(), [](const Found &a, const Found &b) {
            return a.stretch != b.stretch ? a.stretch < b.stretch : a.step < b.step;
        });
        std::vector<const Found *> kept;
        for (const Found &f : m_found)
            if (std::none_of(kept.begin(), kept.end(), [&](const Found *k) { return sameSymbol(k->symbol, f.symbol); }))
                kept.push_back(&f);
        return kept;
    }
    // Stops the scan once the symbols asked for are found and no stretch before them is left:
    // nothing found later could come before them.
    void settle()
    {
        const int settled = int(std::find(m_done.begin(), m_done.end(), false) - m_done.begin());
        int before = 0;
        for (const Found *f : distinct())
            if (f->stretch < settled)
                ++before;
        if (before >= m_maxSymbols)
            m_stop = true;
    }

    const std::vector<Stretch> m_stretches;
    std::vector<bool> m_done;
    const int m_maxSymbols;
    const std::chrono::steady_clock::duration m_timeout;
    std::mutex m_mutex;
    std::vector<Found> m_found;
    std::chrono::steady_clock::time_point m_lastFind;
    std::atomic<int> m_next { 0 };
    std::atomic<bool> m_stop { false };
};

// The scan's stretches, about `pixels` grid positions each (one cross at least).
std::vector<Stretch> stretchesOf(const DmtxScanGrid &grid, long pixels)
{
    std::vector<Stretch> stretches;
    long total = grid.total;
    int perRow = 1;
    for (int extent = grid.extent; extent >= grid.minExtent && extent > 0; extent /= 2, total *= 4, perRow *= 2) {
        const long crossPixels = 2L * extent - 1;
        const long step = std::max(1L, pixels / crossPixels);
        for (long first = 0; first < total; first += step)
            stretches.push_back({ extent, perRow, first, std::min(total, first + step) });
    }
    return stretches;
}

// Scans the stretches one thread takes, with its own decoder over the shared pixels.
void scanStretches(DmtxDecode *decoder, SharedScan &scan, const StartMap *starts, int lastRow)
{
    DmtxScanGrid &grid = decoder->grid;
    DmtxTime past = { 0, 0 };
    for (int index = scan.take(); index >= 0; index = scan.take()) {
        const Stretch &s = scan.stretch(index);
        const int jump = s.extent + 1;
        const int start = s.extent / 2;
        grid.total = int(s.perRow) * s.perRow;
        grid.extent = s.extent;
        grid.jumpSize = jump;
        grid.pixelTotal = 2 * s.extent - 1;
        grid.startPos = start;
        auto place = [&](long cross) {
            grid.pixelCount = 0;
            grid.xCenter = start + jump * int(cross % s.perRow);
            grid.yCenter = start + jump * int(cross / s.perRow);
        };
        auto crossOf
            = [&] { return long((grid.xCenter - start) / jump) + long(s.perRow) * ((grid.yCenter - start) / jump); };
        // A cross is a row and a column of `extent` pixels through its centre.
        const int arm = s.extent / 2;
        auto mayStart = [&] {
            const int x = grid.xCenter + grid.xOffset;
            const int y = grid.yCenter + grid.yOffset;
            return starts->any(x - arm, y, x + arm, y) || starts->any(x, y - arm, x, y + arm);
        };
        place(s.first);
        for (long step = 0;; ++step) {
            // One search may take long on a strong edge, so the stop is looked at before each;
            // the clock, behind a lock, every so often.
            if ((step & 1023) == 1023)
                scan.checkTime();
            if (scan.stopped())
                return;
            // Between crosses, those where no region can start are passed over whole.
            if (starts && (grid.pixelCount == 0 || grid.pixelCount >= grid.pixelTotal)) {
                long cross = crossOf() + (grid.pixelCount == 0 ? 0 : 1);
                for (; cross < s.end; ++cross) {
                    place(cross);
                    if (mayStart())
                        break;
                }
                if (cross >= s.end)
                    break;
            }
            std::unique_ptr<DmtxRegion, DmtxRegionDeleter> region(dmtxRegionFindNext(decoder, &past));
            // The pixel just searched lies past the stretch: the next one's to search.
            if (grid.extent != s.extent || crossOf() >= s.end)
                break;
            if (!region)
                continue;
            std::unique_ptr<DmtxMessage, DmtxMessageDeleter> message(
                dmtxDecodeMatrixRegion(decoder, region.get(), DmtxUndefined));
            if (!message)
                continue;
            Found found { index, step, {} };
            const DmtxVector2 unitCorners[4] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
            for (int i = 0; i < 4; ++i) {
                DmtxVector2 p = unitCorners[i];
                dmtxMatrix3VMultiplyBy(&p, region->fit2raw);
                found.symbol.corners[i] = QPointF(p.X, lastRow - p.Y);
            }
            found.symbol.data
                = QByteArray(reinterpret_cast<const char *>(message->output), qMax(message->outputIdx, 0));
            scan.add(std::move(found));
        }
        scan.finish(index);
    }
}

} // namespace

Result<QList<DecodedSymbol>> SymbolScanner::scan(const PixelView &pixels) const
{
    using R = Result<QList<DecodedSymbol>>;
    if (pixels.isEmpty())
        return R::failure(QStringLiteral("The image has no pixels."));
    // libdmtx aborts the process on an image this small; it cannot hold a symbol anyway.
    if (pixels.width < kSmallestSide || pixels.height < kSmallestSide)
        return QList<DecodedSymbol>();
    if (m_options.maxSymbols <= 0)
        return QList<DecodedSymbol>();

    const int threads = std::max(1, m_options.threads > 0 ? m_options.threads : QThread::idealThreadCount());
    // Each thread has its own decoder (libdmtx keeps its marks of searched pixels there) over
    // its own description of the same pixels.
    std::vector<DmtxImagePtr> images;
    std::vector<DmtxDecodePtr> decoders;
    const int padBytes = pixels.stride - pixels.width * 4;
    for (int t = 0; t < threads; ++t) {
        // libdmtx only reads the pixels, but its interface takes them writable.
        DmtxImagePtr image(
            dmtxImageCreate(const_cast<unsigned char *>(pixels.bits), pixels.width, pixels.height, kPacking));
        if (!image)
            return R::failure(QStringLiteral("libdmtx cannot take the image."));
        if (padBytes != 0 && dmtxImageSetProp(image.get(), DmtxPropRowPadBytes, padBytes) != DmtxPass)
            return R::failure(QStringLiteral("libdmtx cannot take the row layout."));
        DmtxDecodePtr decoder(dmtxDecodeCreate(image.get(), 1));
        if (!decoder)
            return R::failure(QStringLiteral("libdmtx cannot make a decoder."));
        images.push_back(std::move(image));
        decoders.push_back(std::move(decoder));
    }

    // libdmtx counts rows from the bottom; the last row is h - 1.
    const int lastRow = dmtxDecodeGetProp(decoders[0].get(), DmtxPropHeight) - 1;
    // Stretches small enough that the threads finish close together and the scan stops soon
    // after the symbols asked for, large enough that taking one costs nothing.
    const long pixelsPerStretch = std::max(4096L, long(pixels.width) * pixels.height / (long(threads) * 32));
    std::optional<StartMap> starts;
    if (m_options.passOverFlat)
        starts.emplace(pixels, dmtxDecodeGetProp(decoders[0].get(), DmtxPropEdgeThresh), threads);
    const StartMap *startMap = starts ? &*starts : nullptr;
    SharedScan shared(
        stretchesOf(decoders[0]->grid, pixelsPerStretch), m_options.maxSymbols, m_options.searchTimeoutMs);

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(scanStretches, decoders[size_t(t)].get(), std::ref(shared), startMap, lastRow);
    scanStretches(decoders[0].get(), shared, startMap, lastRow);
    for (std::thread &helper : helpers)
        helper.join();
    return shared.result();
}
