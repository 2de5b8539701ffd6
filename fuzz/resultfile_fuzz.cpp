// The decoder's result writer: symbols made from the input (each line a symbol's data, corners
// taken from its bytes) written as the result file.
#include "decoder/decoderesultfile.h"
#include "decoder/symbolscanner.h"
#include "fuzz/support/fuzzhome.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<DecodedSymbol> symbols;
    for (const QByteArray &line : FuzzHome::bytes(data, size).split('\n')) {
        DecodedSymbol symbol;
        symbol.data = line;
        for (int i = 0; i < 4; ++i) {
            const int a = line.size() > 2 * i ? int(static_cast<signed char>(line.at(2 * i))) : 0;
            const int b = line.size() > 2 * i + 1 ? int(static_cast<signed char>(line.at(2 * i + 1))) : 0;
            symbol.corners[size_t(i)] = QPointF(a * 100.25, b * -3.5);
        }
        symbols.append(symbol);
    }
    DecodeResultFile::format(symbols);
    return 0;
}
