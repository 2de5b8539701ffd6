#include "decoder/symbolscanner.h"

#include <QtGlobal>

#include <dmtx.h>

#include <memory>

namespace {

struct ImageDeleter { void operator()(DmtxImage *p) const { dmtxImageDestroy(&p); } };
struct DecodeDeleter { void operator()(DmtxDecode *p) const { dmtxDecodeDestroy(&p); } };
struct RegionDeleter { void operator()(DmtxRegion *p) const { dmtxRegionDestroy(&p); } };
struct MessageDeleter { void operator()(DmtxMessage *p) const { dmtxMessageDestroy(&p); } };

// The view's bytes are blue, green, red, unused in memory; libdmtx names packings by byte order,
// and a QImage's 32-bit 0xffRRGGBB words lie the other way round on a big-endian host.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kPacking = DmtxPack32bppBGRX;
#else
constexpr int kPacking = DmtxPack32bppXRGB;
#endif

// The smallest width and height libdmtx scans.
constexpr int kSmallestSide = 3;

} // namespace

Result<QList<DecodedSymbol>> SymbolScanner::scan(const PixelView &pixels) const
{
    using R = Result<QList<DecodedSymbol>>;
    if (pixels.isEmpty())
        return R::failure(QStringLiteral("The image has no pixels."));
    // libdmtx aborts the process on an image this small; it cannot hold a symbol anyway.
    if (pixels.width < kSmallestSide || pixels.height < kSmallestSide)
        return QList<DecodedSymbol>();

    // libdmtx only reads the pixels, but its interface takes them writable.
    std::unique_ptr<DmtxImage, ImageDeleter> image(dmtxImageCreate(
        const_cast<unsigned char *>(pixels.bits), pixels.width, pixels.height, kPacking));
    if (!image)
        return R::failure(QStringLiteral("libdmtx cannot take the image."));
    const int padBytes = pixels.stride - pixels.width * 4;
    if (padBytes != 0 && dmtxImageSetProp(image.get(), DmtxPropRowPadBytes, padBytes) != DmtxPass)
        return R::failure(QStringLiteral("libdmtx cannot take the row layout."));

    std::unique_ptr<DmtxDecode, DecodeDeleter> decoder(dmtxDecodeCreate(image.get(), 1));
    if (!decoder)
        return R::failure(QStringLiteral("libdmtx cannot make a decoder."));

    // libdmtx counts rows from the bottom; the last row is h - 1.
    const int lastRow = dmtxDecodeGetProp(decoder.get(), DmtxPropHeight) - 1;

    QList<DecodedSymbol> symbols;
    while (symbols.size() < m_options.maxSymbols) {
        // Each search gets its own limit, so one slow region does not starve the rest.
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), m_options.searchTimeoutMs);
        std::unique_ptr<DmtxRegion, RegionDeleter> region(dmtxRegionFindNext(decoder.get(), &timeout));
        if (!region)
            break;
        std::unique_ptr<DmtxMessage, MessageDeleter> message(
            dmtxDecodeMatrixRegion(decoder.get(), region.get(), DmtxUndefined));
        if (!message)
            continue;

        DecodedSymbol symbol;
        const DmtxVector2 unitCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            DmtxVector2 p = unitCorners[i];
            dmtxMatrix3VMultiplyBy(&p, region->fit2raw);
            symbol.corners[i] = QPointF(p.X, lastRow - p.Y);
        }
        symbol.data = QByteArray(reinterpret_cast<const char *>(message->output),
                                 qMax(message->outputIdx, 0));
        symbols.append(std::move(symbol));
    }
    return symbols;
}
