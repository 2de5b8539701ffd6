#include "core/ui/bandedimagecanvas.h"

#include "core/bigimage.h"
#include "core/pipeline.h"
#include "core/ui/imagecanvas.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace {

// Vertices gathered before the bands get them, and how many such blocks may wait at once: what
// waits is memory a long job's drawing holds besides the job.
constexpr size_t DefaultBlockPoints = 16384;
constexpr size_t BlockOps = 16384;
constexpr size_t MaxWaiting = 16;
// The fewest rows a band has.
constexpr int MinBandRows = 24;
// The rows each band of an area gets unless told otherwise: every such band paints onto a copy
// of the whole picture of its own, and paints again the shapes that cross into its neighbours, so
// that an area of a few hundred rows costs least in processor time painted by one or two.
constexpr int AreaBandRows = 128;
// A polyline with a vertex beyond this many pixels from the origin is stroked whole in every
// band it reaches: so far out the painter's outline depends on the whole path.
constexpr double CutLimit = 1e6;

enum class Kind : quint8 { Pen, Polyline, Line, Circle, Fill };

constexpr quint32 NoPenOp = 0xffffffffu;

// One call, small so that a drawing of many short lines moves little memory. The shapes are
// painted with the last pen before them.
struct Op
{
    Kind kind = Kind::Pen;
    bool cuttable = false;
    quint32 rgb = 0; // a pen's or a fill's colour
    double value = 0; // a pen's width, a circle's radius
    quint32 first = 0; // into the block's points: the shape's points; after a polyline's, the box
                       // its stroke can reach; a fill's rectangle as its corner and size
    int count = 0; // a polyline's points; the lines of a run of single lines, two points each
    quint32 pen = NoPenOp; // a shape's pen: the op that set it, once the block is sorted into bands
};

struct Block
{
    bool copies = false; // painted onto the bands' copies of the image
    bool refresh = false; // each band first takes its rows of the image into its copy
    std::vector<Op> ops;
    std::vector<QPointF> points;
    // For each band, the shapes that may reach its rows (indices into ops, in order), and the
    // block's last pen: each band goes through its own shapes only.
    std::vector<std::vector<quint32>> bandOps;
    quint32 lastPen = NoPenOp;
};

// Pens whose strokes give the same pixels clipped to a band as drawn whole: whole widths of a
// pixel or more; a single line of width 2 that the painter strokes takes a path of its own that a
// clip changes, so it keeps its pixels only when painted unclipped, onto a band's copy of the
// whole image. On the images whose pixels the canvas strokes itself every line keeps them.
bool clipChanges(Kind kind, double width, QImage::Format format)
{
    return kind == Kind::Line && width == 2 && !ImageCanvas::strokesItself(format, width);
}

bool bandsKeepPixels(Kind kind, double width, bool copies, QImage::Format format)
{
    if (!(width >= 1) || width != std::floor(width) || width > 1e5)
        return false;
    return copies || !clipChanges(kind, width, format);
}

bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

class BandedImageCanvas::Work
{
public:
    Work(QImage &image, int bands, int blockPoints, PixelArea area = {});
    ~Work();

    void setPen(quint32 rgb, double width);
    // One shape for the bands, or painted whole when the bands would change it.
    void shape(Kind kind, const QPointF *points, int count, double radius);
    void fill(const QRectF &rect, quint32 rgb);
    // Painted whole, in order: the bands catch up first.
    ImageCanvas &whole();
    void finish();
    // The bands get what waits, once they run.
    void flush()
    {
        if (m_threads)
            submit();
    }
    // The image may change between finish() and the next drawing: the bands' copies take it again.
    void imageMayChange() { m_copiesStale = m_copies; }
    QSize size() const { return m_image.size(); }
    int blockPoints() const { return int(m_blockPoints); }
    // What every canvas it painted through changed, once finished: a band's copy puts back only
    // what it painted over the rows it took.
    std::optional<ChangedPixels> changedPixels() const;

private:
    // Painting through bands, which a canvas limited to some rows always does, so that those
    // rows are painted by the band's clip alone.
    bool banded() const { return m_bands > 1 || m_limited; }
    void beginBlock();
    void submit();
    void startBands();
    void band(int index, const Block &block);
    // Lets go of the blocks the bands are through with; all of them, when wait.
    void retire(bool wait);
    // The ops of the block (those of list alone, with their pens, when given) that meet the area.
    void paint(ImageCanvas &canvas, const Block &block, const QRectF *area, const std::vector<quint32> *list = nullptr);
    // Fills the block's lists of shapes for each band.
    void sortIntoBands(Block &block) const;
    // From here on the bands paint onto copies of the whole image, unclipped.
    void useCopies();
    void bandRows(int index, int &top, int &bottom) const;
    // Copies a band's rows from its copy onto the image, or back.
    void copyRows(int band, bool toImage);

    QImage &m_image;
    uchar *m_bits = nullptr; // the image's pixels, shared by every view of them
    int m_bands = 1;
    int m_top = 0; // the rows painted, and of them the columns
    int m_bottom = 0;
    int m_left = 0;
    int m_right = 0;
    bool m_limited = false;
    size_t m_blockPoints = DefaultBlockPoints;
    quint32 m_rgb = 0;
    double m_width = 1;
    bool m_hasPen = false;
    std::unique_ptr<Block> m_block;
    // The size of the block handed to the bands last.
    size_t m_lastOps = 0;
    size_t m_lastPoints = 0;
    // Each band's copy of the image, once lines that a clip changes come; the copies' rows
    // outside their band are scratch. Stale once the image is painted whole.
    bool m_copies = false;
    std::vector<QImage> m_bandCopies;
    bool m_copiesStale = false;

    // The canvas painting whole, on this thread, and the pen it has.
    QImage m_wholeView;
    std::optional<ImageCanvas> m_whole;
    bool m_wholePen = false;

    // Blocks handed to the bands and not yet known to be painted by all of them, in order.
    struct Handed
    {
        quint64 task = 0;
        std::unique_ptr<Block> block;
    };
    std::deque<Handed> m_handed;
    // Blocks every band has painted, kept for their memory.
    std::vector<std::unique_ptr<Block>> m_spare;
    // Each band's canvas over the image, clipped to its rows, and over its copy; made and let go of
    // on the band's own thread.
    struct Band
    {
        QImage view;
        std::optional<ImageCanvas> canvas;
        QRectF area;
        std::optional<ImageCanvas> copy;
    };
    std::unique_ptr<Band[]> m_bandState;
    // The bands' threads, one a band: each paints every block, in order.
    std::unique_ptr<Pipeline> m_threads;
};

BandedImageCanvas::Work::Work(QImage &image, int bands, int blockPoints, PixelArea area)
    : m_image(image)
    , m_top(std::clamp(area.top, 0, image.height()))
    , m_bottom(area.bottom <= 0 && area.top == 0 ? image.height() : std::clamp(area.bottom, m_top, image.height()))
    , m_left(std::clamp(area.left, 0, image.width()))
    , m_right(area.right < 0 ? image.width() : std::clamp(area.right, m_left, image.width()))
    , m_limited(m_top > 0 || m_bottom < image.height() || m_left > 0 || m_right < image.width())
{
    if (blockPoints > 0)
        m_blockPoints = size_t(blockPoints);
    const QImage::Format f = image.format();
    const bool paintable
        = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    if (bands <= 0)
        bands = m_limited ? std::clamp((m_bottom - m_top) / AreaBandRows, 1, QThread::idealThreadCount())
                          : QThread::idealThreadCount();
    m_bands = paintable ? std::clamp(std::min(bands, (m_bottom - m_top) / MinBandRows), 1, 64) : 1;
    m_limited = m_limited && paintable;
    if (banded()) {
        m_bits = image.bits();
        m_wholeView = QImage(m_bits, image.width(), image.height(), image.bytesPerLine(), f);
    }
    if (m_limited) {
        // A clip at the picture's own edges changes the pixels of lines that leave it: the bands
        // paint unclipped, onto copies, and put back their rows only.
        m_bandCopies.assign(size_t(m_bands), QImage());
        m_copies = true;
        m_copiesStale = true;
    }
    beginBlock();
}

BandedImageCanvas::Work::~Work()
{
    finish();
    if (!m_threads)
        return;
    // Each band lets go of its canvases and its copy on its own thread, beside the others.
    m_threads->handEach([this](int index) {
        Band &band = m_bandState[size_t(index)];
        band.copy.reset();
        band.canvas.reset();
        band.view = QImage();
        if (!m_bandCopies.empty())
            m_bandCopies[size_t(index)] = QImage();
    });
    m_threads->waitAll();
    m_threads.reset();
}

void BandedImageCanvas::Work::retire(bool wait)
{
    if (wait && m_threads)
        m_threads->waitAll();
    while (!m_handed.empty() && (wait || m_threads->through(m_handed.front().task))) {
        if (m_spare.size() < 4)
            m_spare.push_back(std::move(m_handed.front().block));
        m_handed.pop_front();
    }
}

void BandedImageCanvas::Work::beginBlock()
{
    m_block.reset();
    if (m_spare.empty())
        retire(false);
    if (!m_spare.empty()) {
        m_block = std::move(m_spare.back());
        m_spare.pop_back();
        m_block->ops.clear();
        m_block->points.clear();
    } else {
        // As much room as the last block took: a drawing's blocks are much alike, and a block
        // that grows call by call copies itself over and over into fresh memory.
        m_block = std::make_unique<Block>();
        m_block->ops.reserve(std::max<size_t>(64, m_lastOps));
        m_block->points.reserve(m_lastPoints);
    }
    m_block->copies = m_copies;
    m_block->refresh = false;
    if (m_hasPen)
        m_block->ops.push_back({ Kind::Pen, false, m_rgb, m_width, 0, 0 });
}

ImageCanvas &BandedImageCanvas::Work::whole()
{
    // A single band paints everything whole, in order: the lines it keeps waiting stay batched.
    if (banded() || !m_block->ops.empty()) {
        finish();
        m_copiesStale = m_copies;
    }
    if (!m_whole) {
        m_whole.emplace(banded() ? m_wholeView : m_image);
        if (m_limited)
            m_whole->limitTo(QRect(m_left, m_top, m_right - m_left, m_bottom - m_top));
    }
    if (!m_wholePen && m_hasPen)
        m_whole->setPen(m_rgb, m_width);
    m_wholePen = true;
    return *m_whole;
}

void BandedImageCanvas::Work::setPen(quint32 rgb, double width)
{
    m_rgb = rgb;
    m_width = width;
    m_hasPen = true;
    m_wholePen = false;
    // A single band paints everything whole, which takes the pen as it draws.
    if (banded())
        m_block->ops.push_back({ Kind::Pen, false, rgb, width, 0, 0 });
}

void BandedImageCanvas::Work::bandRows(int index, int &top, int &bottom) const
{
    const int height = m_bottom - m_top;
    top = m_top + int(qint64(height) * index / m_bands);
    bottom = m_top + int(qint64(height) * (index + 1) / m_bands);
}

void BandedImageCanvas::Work::copyRows(int band, bool toImage)
{
    // A canvas limited to some columns puts back those alone (32-bit pixels).
    const size_t from = m_limited ? size_t(m_left) * 4 : 0;
    const size_t bytes = m_limited ? size_t(m_right - m_left) * 4 : size_t(m_image.bytesPerLine());
    int top = 0;
    int bottom = 0;
    bandRows(band, top, bottom);
    QImage &copy = m_bandCopies[size_t(band)];
    for (int y = top; y < bottom; ++y) {
        uchar *image = m_bits + qsizetype(y) * m_image.bytesPerLine() + from;
        uchar *rows = copy.scanLine(y) + from;
        std::memcpy(toImage ? image : rows, toImage ? rows : image, bytes);
    }
}

void BandedImageCanvas::Work::useCopies()
{
    // Every block so far is painted first; the copies start from the image as it is then. Each
    // band makes its copy and takes its rows on its own thread, at its first block of copies.
    finish();
    m_bandCopies.assign(size_t(m_bands), QImage());
    m_copies = true;
    m_copiesStale = true;
    m_block->copies = true;
}

void BandedImageCanvas::Work::shape(Kind kind, const QPointF *points, int count, double radius)
{
    if (banded() && !m_copies && clipChanges(kind, m_width, m_image.format()))
        useCopies();
    if (!banded() || !bandsKeepPixels(kind, m_width, m_copies, m_image.format())) {
        ImageCanvas &canvas = whole();
        if (kind == Kind::Polyline)
            canvas.polyline(points, count);
        else if (kind == Kind::Line)
            canvas.line(points[0], points[1]);
        else
            canvas.circle(points[0], radius);
        return;
    }
    Block &b = *m_block;
    if (kind == Kind::Line) {
        // Lines one after another are one op, so that each costs only its points.
        b.points.push_back(points[0]);
        b.points.push_back(points[1]);
        if (!b.ops.empty() && b.ops.back().kind == Kind::Line)
            ++b.ops.back().count;
        else
            b.ops.push_back({ kind, false, 0, 0, quint32(b.points.size() - 2), 1 });
        if (b.points.size() >= m_blockPoints)
            submit();
        return;
    }
    Op op { kind, false, 0, radius, quint32(b.points.size()), count };
    b.points.insert(b.points.end(), points, points + count);
    if (kind == Kind::Polyline) {
        const QRectF box = strokeBox(points, count, strokeReach(m_width));
        op.cuttable = count > 2 && box.left() > -CutLimit && box.right() < CutLimit && box.top() > -CutLimit
            && box.bottom() < CutLimit;
        b.points.push_back(box.topLeft());
        b.points.push_back(box.bottomRight());
    }
    b.ops.push_back(op);
    if (b.points.size() >= m_blockPoints || b.ops.size() >= BlockOps)
        submit();
}

void BandedImageCanvas::Work::fill(const QRectF &rect, quint32 rgb)
{
    if (!banded()) {
        whole().fillRect(rect, rgb);
        return;
    }
    Block &b = *m_block;
    b.ops.push_back({ Kind::Fill, false, rgb, 0, quint32(b.points.size()), 0 });
    b.points.push_back(rect.topLeft());
    b.points.emplace_back(rect.width(), rect.height());
    if (b.points.size() >= m_blockPoints || b.ops.size() >= BlockOps)
        submit();
}

std::optional<ChangedPixels> BandedImageCanvas::Work::changedPixels() const
{
    ChangedPixels changed;
    const auto add = [&changed](const std::optional<ImageCanvas> &canvas) {
        const std::optional<ChangedPixels> area = canvas ? canvas->changedPixels() : ChangedPixels();
        if (area)
            changed.add(*area);
        return area.has_value();
    };
    if (!add(m_whole))
        return std::nullopt;
    for (int b = 0; m_bandState && b < m_bands; ++b) {
        if (!add(m_bandState[size_t(b)].canvas) || !add(m_bandState[size_t(b)].copy))
            return std::nullopt;
    }
    return changed;
}

void BandedImageCanvas::Work::startBands()
{
    m_bandState = std::make_unique<Band[]>(size_t(m_bands));
    m_threads = std::make_unique<Pipeline>(m_bands);
}

void BandedImageCanvas::Work::submit()
{
    // What was painted whole goes before what the bands paint next.
    if (m_whole)
        m_whole->finish();
    if (m_block->ops.empty())
        return;
    if (m_copiesStale && m_block->copies) {
        // The image was painted whole since the copies took it (or they never did): the bands
        // take it again before this block.
        m_block->refresh = true;
        m_copiesStale = false;
    }
    if (m_bands == 1) {
        // A single band (a small area) paints on the calling thread, which would only wait for
        // a thread of its own.
        if (!m_bandState)
            m_bandState = std::make_unique<Band[]>(1);
        band(0, *m_block);
        m_spare.push_back(std::move(m_block));
        beginBlock();
        return;
    }
    if (!m_threads)
        startBands();
    m_lastOps = m_block->ops.size();
    m_lastPoints = std::min(m_block->points.size(), 2 * m_blockPoints);
    // Room for one more block waiting.
    retire(false);
    while (m_handed.size() >= MaxWaiting) {
        m_threads->wait(m_handed.front().task);
        retire(false);
    }
    sortIntoBands(*m_block);
    const Block *block = m_block.get();
    const quint64 task = m_threads->handEach([this, block](int index) { band(index, *block); });
    m_handed.push_back({ task, std::move(m_block) });
    beginBlock();
}

void BandedImageCanvas::Work::finish()
{
    if (m_whole)
        m_whole->finish();
    if (!m_threads && !m_limited) {
        // Nothing went to the bands yet: a small drawing is painted here, whole.
        if (m_block->ops.empty())
            return;
        std::unique_ptr<Block> block = std::move(m_block);
        beginBlock();
        if (!m_whole)
            m_whole.emplace(banded() ? m_wholeView : m_image);
        paint(*m_whole, *block, nullptr);
        m_wholePen = true; // the block ends with the current pen
        m_copiesStale = m_copies;
        return;
    }
    submit();
    retire(true);
    if (m_copies && !m_copiesStale) {
        for (int i = 0; i < m_bands; ++i)
            copyRows(i, true);
    }
}

void BandedImageCanvas::Work::band(int index, const Block &block)
{
    Band &band = m_bandState[size_t(index)];
    if (!band.canvas) {
        int top = 0;
        int bottom = 0;
        bandRows(index, top, bottom);
        band.view = QImage(m_bits, m_image.width(), m_image.height(), m_image.bytesPerLine(), m_image.format());
        band.canvas.emplace(band.view);
        const QRect rows(m_left, top, m_right - m_left, bottom - top);
        band.canvas->limitTo(rows);
        band.area = QRectF(rows);
    }
    if (block.copies) {
        // Painting onto the band's copy, without a clip, once the blocks ask for it.
        QImage &mine = m_bandCopies[size_t(index)];
        if (mine.isNull())
            mine = MakeBigImage(m_image.size(), m_image.format());
        if (block.refresh)
            copyRows(index, false);
        if (!band.copy)
            band.copy.emplace(mine);
    }
    paint(block.copies ? *band.copy : *band.canvas, block, &band.area,
        block.bandOps.empty() ? nullptr : &block.bandOps[size_t(index)]);
}

void BandedImageCanvas::Work::sortIntoBands(Block &block) const
{
    block.bandOps.resize(size_t(m_bands));
    for (std::vector<quint32> &list : block.bandOps)
        list.clear();
    // The rows at which each band begins, and the end of the last.
    int tops[65];
    for (int b = 0; b < m_bands; ++b) {
        int bottom = 0;
        bandRows(b, tops[b], bottom);
    }
    tops[m_bands] = m_bottom;
    const QPointF *points = block.points.data();
    quint32 pen = NoPenOp;
    double width = 1;
    for (quint32 i = 0; i < quint32(block.ops.size()); ++i) {
        Op &op = block.ops[i];
        double top = 0;
        double bottom = 0;
        switch (op.kind) {
        case Kind::Pen:
            pen = i;
            width = op.value;
            continue;
        case Kind::Polyline:
            top = points[op.first + quint32(op.count)].y();
            bottom = points[op.first + quint32(op.count) + 1].y();
            break;
        case Kind::Line: {
            const QRectF box = strokeBox(points + op.first, 2 * op.count, strokeReach(width));
            top = box.top();
            bottom = box.bottom();
            break;
        }
        case Kind::Circle: {
            const double reach = strokeReach(width) + std::fabs(op.value);
            top = points[op.first].y() - reach;
            bottom = points[op.first].y() + reach;
            break;
        }
        case Kind::Fill: {
            const QRectF rect = QRectF(points[op.first], QSizeF(points[op.first + 1].x(), points[op.first + 1].y()))
                                    .normalized()
                                    .adjusted(-2, -2, 2, 2);
            top = rect.top();
            bottom = rect.bottom();
            break;
        }
        }
        op.pen = pen;
        // The bands whose rows the shape's box meets (every band when the box is not a number:
        // each band's own test then leaves it out).
        int first = 0;
        int last = m_bands - 1;
        if (top <= bottom) {
            first = int(std::upper_bound(tops + 1, tops + m_bands + 1, top) - (tops + 1));
            last = int(std::lower_bound(tops, tops + m_bands, bottom) - tops) - 1;
        }
        for (int b = first; b <= last; ++b)
            block.bandOps[size_t(b)].push_back(i);
    }
    block.lastPen = pen;
}

void BandedImageCanvas::Work::paint(
    ImageCanvas &canvas, const Block &block, const QRectF *area, const std::vector<quint32> *list)
{
    bool penSet = false;
    quint32 rgb = 0;
    double width = 1;
    bool havePen = false;
    const auto usePen = [&] {
        if (havePen && !penSet) {
            canvas.setPen(rgb, width);
            penSet = true;
        }
    };
    const QPointF *points = block.points.data();
    const auto take = [&](const Op &op) {
        switch (op.kind) {
        case Kind::Pen:
            if (!havePen || op.rgb != rgb || op.value != width)
                penSet = false;
            rgb = op.rgb;
            width = op.value;
            havePen = true;
            break;
        case Kind::Fill: {
            const QPointF at = points[op.first];
            const QPointF size = points[op.first + 1];
            const QRectF rect(at.x(), at.y(), size.x(), size.y());
            if (!area || meets(rect.normalized().adjusted(-2, -2, 2, 2), *area))
                canvas.fillRect(rect, op.rgb);
            break;
        }
        case Kind::Line: {
            const double reach = strokeReach(width);
            for (int i = 0; i < op.count; ++i) {
                const QPointF *ends = points + op.first + 2 * i;
                if (area && !meets(strokeBox(ends, 2, reach), *area))
                    continue;
                usePen();
                canvas.line(ends[0], ends[1]);
            }
            break;
        }
        case Kind::Circle:
            if (area && !meets(strokeBox(points + op.first, 1, strokeReach(width) + std::fabs(op.value)), *area))
                break;
            usePen();
            canvas.circle(points[op.first], op.value);
            break;
        case Kind::Polyline: {
            const QRectF box(points[op.first + op.count], points[op.first + op.count + 1]);
            if (area && !meets(box, *area))
                break;
            usePen();
            const QPointF *p = points + op.first;
            const int n = op.count;
            if (!area || !op.cuttable || canvas.strokesItself()
                || (box.top() >= area->top() && box.bottom() <= area->bottom())) {
                canvas.polyline(p, n);
                break;
            }
            // Only the runs of segments that can reach the band, each with the segment before
            // and after it, so that its joins are the whole polyline's and its ends lie where
            // they cannot reach the band.
            const double reach = strokeReach(width);
            const QRectF near = area->adjusted(-reach, -reach, reach, reach);
            const auto reaches = [&](int i) {
                const QPointF a = p[i];
                const QPointF b = p[i + 1];
                return std::max(a.y(), b.y()) > near.top() && std::min(a.y(), b.y()) < near.bottom()
                    && std::max(a.x(), b.x()) > near.left() && std::min(a.x(), b.x()) < near.right();
            };
            int i = 0;
            while (i < n - 1) {
                if (!reaches(i)) {
                    ++i;
                    continue;
                }
                int last = i;
                while (last + 1 < n - 1 && (reaches(last + 1) || (last + 2 < n - 1 && reaches(last + 2))))
                    ++last;
                const int from = std::max(i - 1, 0);
                const int to = std::min(last + 2, n - 1);
                canvas.polyline(p + from, to - from + 1);
                i = last + 1;
            }
            break;
        }
        }
    };
    if (list) {
        // A band's own shapes, each after the pen it is drawn with, and the block's last pen.
        quint32 pen = NoPenOp;
        for (const quint32 i : *list) {
            const Op &op = block.ops[i];
            if (op.pen != pen && op.pen != NoPenOp)
                take(block.ops[op.pen]);
            pen = op.pen;
            take(op);
        }
        if (block.lastPen != NoPenOp)
            take(block.ops[block.lastPen]);
    } else {
        for (const Op &op : block.ops)
            take(op);
    }
    // The canvas ends with the block's last pen, set or not, and the block painted.
    if (havePen)
        usePen();
    canvas.finish();
}

BandedImageCanvas::BandedImageCanvas(QImage &image, int bands, int blockPoints)
    : m_work(std::make_unique<Work>(image, bands, blockPoints))
{ }

BandedImageCanvas::BandedImageCanvas(QImage &image, PixelArea area, int bands)
    : m_work(std::make_unique<Work>(image, bands, 0, area))
{ }

BandedImageCanvas::BandedImageCanvas(uchar *bits, const QImage &like, int bands, int blockPoints)
    : m_view(bits, like.width(), like.height(), like.bytesPerLine(), like.format())
    , m_work(std::make_unique<Work>(m_view, bands, blockPoints))
{ }

std::unique_ptr<BandedImageCanvas> BandedImageCanvas::overPixelsOf(const QImage &image, int bands, int blockPoints)
{
    // The pixels as the other painter paints them: not detached from any image sharing them.
    return std::unique_ptr<BandedImageCanvas>(
        new BandedImageCanvas(const_cast<uchar *>(image.constBits()), image, bands, blockPoints));
}

BandedImageCanvas::~BandedImageCanvas() = default;

QSize BandedImageCanvas::layerSize() const
{
    return m_work->size();
}

std::unique_ptr<Canvas> BandedImageCanvas::layerCanvas(QImage &layer, int bands)
{
    return std::make_unique<BandedImageCanvas>(layer, bands, m_work->blockPoints());
}

void BandedImageCanvas::setPen(quint32 rgb, double width)
{
    m_work->setPen(rgb, width);
}

void BandedImageCanvas::line(QPointF from, QPointF to)
{
    const QPointF points[2] = { from, to };
    m_work->shape(Kind::Line, points, 2, 0);
}

void BandedImageCanvas::polyline(const QPointF *points, int count)
{
    if (count < 2)
        return;
    m_work->shape(Kind::Polyline, points, count, 0);
}

void BandedImageCanvas::arc(QPointF centre, double radius, double startDeg, double sweepDeg)
{
    m_work->whole().arc(centre, radius, startDeg, sweepDeg);
}

void BandedImageCanvas::circle(QPointF centre, double radius)
{
    m_work->shape(Kind::Circle, &centre, 1, radius);
}

void BandedImageCanvas::cross(QPointF at, double half)
{
    // The two lines of ImageCanvas::cross.
    line(QPointF(at.x() - half, at.y()), QPointF(at.x() + half, at.y()));
    line(QPointF(at.x(), at.y() - half), QPointF(at.x(), at.y() + half));
}

void BandedImageCanvas::fillRect(const QRectF &rect, quint32 rgb)
{
    m_work->fill(rect, rgb);
}

void BandedImageCanvas::text(QPointF topLeft, const QString &text, quint32 rgb)
{
    m_work->whole().text(topLeft, text, rgb);
}

void BandedImageCanvas::image(const QRectF &target, const QImage &img)
{
    m_work->whole().image(target, img);
}

void BandedImageCanvas::flush()
{
    m_work->flush();
}

std::optional<ChangedPixels> BandedImageCanvas::changedPixels() const
{
    return m_work->changedPixels();
}

void BandedImageCanvas::finish()
{
    m_work->finish();
    m_work->imageMayChange();
}
