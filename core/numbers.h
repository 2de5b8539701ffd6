#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cmath>

// The one number module: reading numbers out of file columns and replies, rounding them
// into integer fields, and writing them back. "." is always the decimal point and no
// thousands separator is read or written, whatever the locale, because the files are
// exchanged with the controller.
namespace Numbers {

// std::lround's value for every double: the nearest whole number, halves away from zero. The
// usual values take no library call, for the loops that round millions of them.
inline long roundHalfAway(double v)
{
    if (!(std::fabs(v) < 1e15))
        return std::lround(v);
    long whole = long(v); // towards zero
    const double rest = v - double(whole); // exact: whole and v lie within a factor of two
    // Without branches: drawings round millions of coordinates whose halves fall either way.
    return whole + long(rest >= 0.5) - long(rest <= -0.5);
}

// The leading number of a text, read leniently: blanks, tabs and line feeds are skipped
// anywhere in the number, then an optional sign, digits, ".", digits and an exponent
// ("E" or "D", optional sign, digits). Reading stops at the first other character; a text
// without a leading number gives 0 ("12abc" gives 12, "abc" gives 0, "1 2" gives 12).
double leadingNumber(const QString &text);
double leadingNumber(QStringView text);
// The same over 8-bit text (Latin-1 bytes), for readers that go through large files.
double leadingNumberLatin1(QByteArrayView latin1);
// leadingNumber() rounded to a 32-bit float, for the columns held as floats.
float leadingFloat(const QString &text);

// True when the whole text (blanks around it allowed) is one number of the form above.
bool isNumeric(const QString &text);

// Rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2); an error ("Overflow") when the rounded value does not fit, or for NaN.
Result<qint16> toInt16(double value);
Result<qint32> toInt32(double value);
// The leading number of a text rounded the same way.
Result<qint16> toInt16(const QString &text);
Result<qint32> toInt32(const QString &text);

// The general number form: shortest text with at most 7 significant digits for a float and
// 15 for a double, no trailing zeros, no leading "0" dropped; exponent form when the decimal
// exponent is -5 or less or reaches the digit count ("1E-05", "1.5E+07" for a float).
// Examples: 0.125 -> "0.125", 2 -> "2", -1.5 -> "-1.5", 1/3f -> "0.3333333".
QString general(float value);
QString general(double value);
QString general(int value);
QString general(qint64 value);

// A number written with a pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "." the decimal point (kept even with no digits after it: "0.###" of 1 is
// "1."), "," between integer placeholders groups thousands with ",", "%" multiplies by 100;
// other characters (and "\x" or "..." quoted) are copied. Rounding is half away from zero on
// the value's 7 (float) or 15 (double) significant digits, so "0.000" of 1.2345f is "1.235".
// A value that rounds to zero carries no minus sign. An empty pattern gives general().
QString format(float value, const QString &pattern);
QString format(double value, const QString &pattern);
QString format(int value, const QString &pattern);
QString format(qint64 value, const QString &pattern);

// A pattern read once, for writers that format many numbers the same way: the text format()
// gives, appended as Latin-1, and the value that text reads back as.
class Pattern
{
public:
    explicit Pattern(const QString &pattern);
    void append(QByteArray &latin1, float value) const;
    // leadingNumberLatin1() of the text append() writes for value.
    double readBack(float value) const;

    // Digit placeholders around at most one point ("0.000", "#0.00"): formatted without the
    // general pattern machinery.
    struct Plain
    {
        bool ok = false;
        bool point = false;
        int minInt = 0;
        int maxFrac = 0;
        int minFrac = 0;
    };

private:
    QString m_pattern;
    Plain m_plain;
};

} // namespace Numbers
