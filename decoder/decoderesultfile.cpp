/*
 * Turns decoded symbols into the result text and writes it in one go. format builds all the bytes
 * in memory first, numbering symbols by their place in the list, and an empty list gives an empty
 * file.
 */
#include "decoder/decoderesultfile.h"

#include "core/wholefile.h"

#include <cmath>
#include <cstdio>

namespace DecodeResultFile {

namespace {

// Rounded as printf's "%.0f" rounds (half to even); a value that rounds to zero is written "0",
// never "-0".
QByteArray wholeNumber(double v)
{
    char buf[64];
    // Adding 0.0 turns -0.0 into 0.0: -0.3 comes out as 0, and 2.5 as 2.
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v) + 0.0);
    return QByteArray(buf);
}

} // namespace

QByteArray format(const QList<DecodedSymbol> &symbols)
{
    QByteArray out;
    int n = 0;
    for (const DecodedSymbol &symbol : symbols) {
        ++n;
        out += "REGION" + QByteArray::number(n) + '=';
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                out += ',';
            out += wholeNumber(symbol.corners[i].x()) + ',' + wholeNumber(symbol.corners[i].y());
        }
        out += "\r\n";

        QByteArray text = symbol.data;
        // Cut first, then line feeds replaced: A, LF, B, zero, C is written as A, CR LF, B.
        const qsizetype zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        text.replace("\n", "\r\n");
        out += "DATA" + QByteArray::number(n) + "=\"" + text + "\"\r\n";
    }
    return out;
}

bool write(const QString &path, const QList<DecodedSymbol> &symbols)
{
    return WriteWholeFile(path, format(symbols)).ok();
}

} // namespace DecodeResultFile
