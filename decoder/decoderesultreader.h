#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>

// Reads the decoder's result file as the decode window shows it: every "REGIONn=" record gives
// the four corners of a symbol (image pixels, y from the top row), every "DATAn=" record a
// decoded text, in file order.
namespace DecodeResultReader {

struct Record
{
    enum Kind { Region, Data } kind = Region;
    std::array<QPointF, 4> corners {}; // Region
    int number = 0; // Data: the symbol number
    QByteArray text; // Data: the decoded bytes
};

struct Parsed
{
    // The records read before the end or before a malformed one.
    QList<Record> records;
    // Why the walk stopped early; "" when the whole text was walked.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Walks the bytes from the first: "REGION" begins a record up to the next CR LF of eight
// numbers, the part before "=" dropped and the rest split at ","; "DATA" begins one whose
// number stands before "=" and whose text starts after the opening quote. The decoder writes
// the text unescaped, so it may hold quotes: it ends at the last double quote before the next
// record (a quote, CR LF, "REGION" or "DATA", digits, "=") or before the end of the bytes.
// Anything else is stepped over a byte at a time. A text's CR LF pairs, which the decoder
// made of the symbol's LFs, are read back as LF.
Parsed read(const QByteArray &bytes);

// The list line of a decoded text: "DATA", the number, "=", the text with its control codes
// made visible (ShowCR), without a line end.
QString listLine(const Record &data);

} // namespace DecodeResultReader
