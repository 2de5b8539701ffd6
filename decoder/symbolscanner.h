#pragma once

#include "core/result.h"
#include "decoder/pixelview.h"

#include <QByteArray>
#include <QList>
#include <QPointF>

#include <array>

// One decoded Data Matrix symbol.
struct DecodedSymbol
{
    // Corners (0,0), (1,0), (1,1), (0,1) of the symbol's fitted square in image pixels,
    // x from the left column, y from the top row; in this order they run around the outline.
    std::array<QPointF, 4> corners;
    // The decoded bytes exactly as the symbol holds them (zero bytes included).
    QByteArray data;
};

// Finds and decodes Data Matrix symbols with libdmtx, in the order libdmtx's own scan of the whole
// image finds them. The scan is shared out among threads: libdmtx visits the image's pixels in a
// fixed sequence (coarse crosses first, then ever finer ones), and each thread takes the next
// stretch of that sequence, so a symbol is reported where the one-thread scan would meet it
// first, and the scan stops as soon as the stretches before the symbols asked for are done.
// Crosses of the sequence where libdmtx cannot start a region (StartMap) are passed over whole,
// which leaves the symbols found and their corners as they are.
class SymbolScanner
{
public:
    struct Options
    {
        int maxSymbols = 4; // stop after this many decoded symbols
        long searchTimeoutMs = 30000; // limit of each search for the next symbol
        int threads = 0; // threads that share the scan; 0: one per processor core
        // Pass over the parts of the image where no edge is strong enough to start a region;
        // the result is the same either way (off: every pixel is searched, for comparison).
        bool passOverFlat = true;
    };

    SymbolScanner() = default;
    explicit SymbolScanner(Options options)
        : m_options(options)
    { }

    // Decoded symbols (possibly none); an error when libdmtx cannot take the pixels.
    Result<QList<DecodedSymbol>> scan(const PixelView &pixels) const;

private:
    Options m_options;
};
