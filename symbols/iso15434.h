#pragma once

#include <QList>
#include <QString>

// The check of a Data Matrix text against the ISO/IEC 15434 message of format 12: the header
// "[)>" RS, the format "12" GS, data elements separated by GS, the trailer RS EOT. It colours
// the parts in the input text (where the control codes are typed as "\x1e" escapes) and in the
// expanded data, and reports the structure one line per part. It only informs.
namespace Iso15434 {

inline constexpr quint32 Black = 0x000000;
inline constexpr quint32 Green = 0x00FF00;
inline constexpr quint32 Blue = 0x0000FF;
inline constexpr quint32 Magenta = 0xFF00FF;
inline constexpr quint32 Cyan = 0x00FFFF;
inline constexpr quint32 Red = 0xFF0000;

inline constexpr QChar RS = QChar(30);
inline constexpr QChar GS = QChar(29);
inline constexpr QChar EOT = QChar(4);

// A run of characters (start from 0) in a colour; characters in no span are black.
struct Span
{
    int start = 0;
    int length = 0;
    quint32 rgb = Black;
    bool operator==(const Span &) const = default;
};

// One report line and its colour.
struct Line
{
    QString text;
    quint32 rgb = Black;
    bool operator==(const Line &) const = default;
};

// True when every character, upper-cased, is a hexadecimal digit ("" counts as hexadecimal).
bool IsHex(const QString &text);

// The colours of the input text. check false: every "\x" escape with two hexadecimal digits
// red. check true: "[)>" green (not when it ends at the text's last character), escapes by
// value: 1E blue, 1D magenta, 04 cyan, any other red.
QList<Span> inputColours(const QString &input, bool check);
// The colours of the expanded data. check false: every character below 32 or above 126 red.
// check true: "[)>" green, RS blue, GS magenta, EOT cyan, other such characters red.
QList<Span> dataColours(const QString &data, bool check);

// Columns of the report: Col1 pads to 8, Col2 to 10 and adds a blank, ColBoth pads to 18 and
// adds a blank. Longer texts are not cut.
QString Col1(const QString &a);
QString Col2(const QString &b);
QString ColBoth(const QString &a);

// The report on the expanded data.
QList<Line> report(const QString &data);

} // namespace Iso15434
