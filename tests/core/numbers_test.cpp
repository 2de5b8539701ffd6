#include "core/numbers.h"
#include "core/plainnumbers.h"

#include <QLocale>
#include <QPointF>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct ReadCase
{
    const char *text;
    double value;
};

TEST(Numbers, LeadingNumberReadsWhatAColumnStartsWith)
{
    const ReadCase cases[] = {
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "  -1.5", -1.5 },
        { "+2", 2 },
        { ".5", 0.5 },
        { "1.2.3", 1.2 },
        { "1 2 3", 123 },
        { "- 5", -5 },
        { "\t7\n8", 78 },
        { "1.5E3", 1500 },
        { "2e-2x", 0.02 },
        { "1D2", 100 },
        { "3E", 3 },
        { "3E+", 3 },
        { "--5", 0 },
        { ".", 0 },
        { "0.020M0.030", 0.02 },
        { "1,000", 1 },
        { "\r5", 0 },
        { "-", 0 },
        { "-.", 0 },
        { "5.", 5 },
        { "-.25Y", -0.25 },
        { "7 ", 7 },
        { "1e999", 0 },
        { "1234567890123456789012", 1234567890123456789012.0 },
        { "0.1000000000000000055511151231257827", 0.1 },
    };
    for (const ReadCase &c : cases) {
        EXPECT_DOUBLE_EQ(c.value, Numbers::leadingNumber(QString::fromLatin1(c.text))) << c.text;
        // The 8-bit reader takes a shorter way for plain numbers; it must read the same.
        EXPECT_EQ(Numbers::leadingNumber(QString::fromLatin1(c.text)), Numbers::leadingNumberLatin1(c.text)) << c.text;
        // A character beyond 8 bits where the number ends ends it as a letter does.
        EXPECT_EQ(Numbers::leadingNumber(QString::fromLatin1(c.text)),
            Numbers::leadingNumber(QString::fromLatin1(c.text) + QChar(0x20AC)))
            << c.text;
    }
    EXPECT_EQ(0.1f, Numbers::leadingFloat("0.1"));
}

TEST(Numbers, PointIsTheDecimalSeparatorInEveryLocale)
{
    // Files go to the controller as they are; a German desktop must not change them.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(1.0, Numbers::leadingNumber("1,5"));
    EXPECT_EQ("1.5", Numbers::general(1.5));
    EXPECT_EQ("1234.500", Numbers::format(1234.5, "0.000"));
    QLocale::setDefault(before);
}

TEST(Numbers, IsNumericWantsOneWholeNumber)
{
    for (const char *yes : { "12", " 12 ", "-1.5", "+.5", "1E3", "7." })
        EXPECT_TRUE(Numbers::isNumeric(QString::fromLatin1(yes))) << yes;
    for (const char *no : { "", " ", "12a", "1 2", "abc", ".", "-", "1E" })
        EXPECT_FALSE(Numbers::isNumeric(QString::fromLatin1(no))) << no;
}

TEST(Numbers, RoundingGoesToTheEvenNeighbour)
{
    const struct
    {
        double value;
        int rounded;
    } cases[] = { { 2.5, 2 }, { 3.5, 4 }, { -2.5, -2 }, { -3.5, -4 }, { 0.5, 0 }, { 1.5, 2 }, { 2.4999, 2 },
        { 2.5001, 3 }, { -0.4, 0 }, { 7.5, 8 }, { 6.5, 6 }, { 32767.4, 32767 }, { -32768.5, -32768 } };
    for (const auto &c : cases) {
        const Result<qint16> r16 = Numbers::toInt16(c.value);
        ASSERT_TRUE(r16.ok()) << c.value;
        EXPECT_EQ(c.rounded, *r16) << c.value;
        const Result<qint32> r32 = Numbers::toInt32(c.value);
        ASSERT_TRUE(r32.ok()) << c.value;
        EXPECT_EQ(c.rounded, *r32) << c.value;
    }
}

// Equal to std::lround value for value: halves and their neighbours, both signs, the ends of the
// fast range, huge numbers, infinities, and a million random ones.
TEST(Numbers, RoundHalfAwayIsLround)
{
    std::vector<double> values { 0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
        4503599627370495.5, 1e15, -1e15, 999999999999999.5, 1e300, -1e300, std::numeric_limits<double>::min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 32000.5, -32000.5 };
    for (int k = -40; k <= 40; ++k) {
        const double half = k + 0.5;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e300));
        values.push_back(std::nextafter(half, -1e300));
    }
    std::mt19937_64 random(47);
    std::uniform_real_distribution<double> near(-40000, 40000);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int i = 0; i < 1000000; ++i)
        values.push_back(i % 2 ? near(random) : std::ldexp(near(random), exponent(random)));
    for (const double v : values)
        ASSERT_EQ(std::lround(v), Numbers::roundHalfAway(v)) << v;
    EXPECT_EQ(std::lround(std::nan("")), Numbers::roundHalfAway(std::nan("")));
}

TEST(Numbers, ValuesOutsideTheFieldAreErrors)
{
    for (double bad : { 32768.0, 32767.5, -32769.0, -32768.6, 1e10, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity() }) {
        const Result<qint16> r = Numbers::toInt16(bad);
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_EQ("Overflow", r.error()) << bad;
    }
    EXPECT_TRUE(Numbers::toInt32(32768.0).ok());
    EXPECT_EQ(2147483647, *Numbers::toInt32(2147483647.4));
    EXPECT_FALSE(Numbers::toInt32(2147483647.5).ok());
    EXPECT_EQ(-2147483647 - 1, *Numbers::toInt32(-2147483648.0));
    EXPECT_FALSE(Numbers::toInt32(-2147483649.0).ok());
    // Text columns: the leading number, then the same rounding.
    EXPECT_EQ(8, *Numbers::toInt32(QStringLiteral("7.5")));
    EXPECT_EQ(6, *Numbers::toInt32(QStringLiteral("6.5abc")));
    EXPECT_FALSE(Numbers::toInt16(QStringLiteral("40000")).ok());
}

struct GeneralCase
{
    float value;
    const char *text;
};

TEST(Numbers, GeneralFormOfFloats)
{
    const GeneralCase cases[] = {
        { 0.125f, "0.125" },
        { 2.0f, "2" },
        { -1.5f, "-1.5" },
        { 1.0f / 3.0f, "0.3333333" },
        { 1e-5f, "1E-05" },
        { 0.0001f, "0.0001" },
        { 0.1f, "0.1" },
        { 0.0f, "0" },
        { -0.0f, "0" },
        { 1234567.0f, "1234567" },
        { 12345678.0f, "1.234568E+07" },
        { 1e7f, "1E+07" },
        { 2.0f / 3.0f, "0.6666667" },
        { -1.5e-7f, "-1.5E-07" },
        { 100.0f, "100" },
        { 9.9999999f, "10" },
        { 0.01f, "0.01" },
        { 1e20f, "1E+20" },
    };
    for (const GeneralCase &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), Numbers::general(c.value)) << c.text;
}

TEST(Numbers, GeneralFormOfDoublesAndIntegers)
{
    EXPECT_EQ("0.333333333333333", Numbers::general(1.0 / 3.0));
    EXPECT_EQ("0.1", Numbers::general(0.1));
    EXPECT_EQ("1E-05", Numbers::general(1e-5));
    EXPECT_EQ("123456789012345", Numbers::general(123456789012345.0));
    EXPECT_EQ("1E+15", Numbers::general(1e15));
    EXPECT_EQ("-42", Numbers::general(-42));
    EXPECT_EQ("2", Numbers::general(2.0));
}

TEST(Numbers, GeneralFormReadsBackToTheSameFloat)
{
    // What the reader makes of a written column must be the value that was written (for
    // values of up to seven significant digits, which is all the form keeps).
    for (float v : { 0.125f, 1.5f, -3.25f, 0.5f, 1e-5f, 2.5e-6f, 1234567.0f, 1e20f, 0.001f, 0.1f, 99.99f })
        EXPECT_EQ(v, Numbers::leadingFloat(Numbers::general(v))) << v;
}

struct PatternCase
{
    double value;
    const char *pattern;
    const char *text;
};

TEST(Numbers, PatternsOfDoubles)
{
    const PatternCase cases[] = {
        { 0.01, "0.000", "0.010" },
        { 1.0, "0.###", "1." },
        { 1.25, "0.###", "1.25" },
        { 0.0, "###", "" },
        { 12.6, "###", "13" },
        { 0.5, "#.##", ".5" },
        { 2.5, "0", "3" },
        { -2.5, "0", "-3" },
        { 0.125, "0.00", "0.13" },
        { 1.0005, "0.000", "1.001" },
        { -0.0001, "0.000", "0.000" },
        { 1234.5, "0.000", "1234.500" },
        { 1234567.0, "#,##0", "1,234,567" },
        { 0.256, "0%", "26%" },
        { 5.0, "00", "05" },
        { 100.0, "00", "100" },
        { 9.9996, "0.000", "10.000" },
        { -1.5, "0.0000", "-1.5000" },
        { -5.0, "0;(0)", "(5)" },
        { 0.0, "0.0;-0.0;\"zero\"", "zero" },
        { 12345.0, "0,", "12" },
        { 3.0, "\"X=\"0.0", "X=3.0" },
        { 0.999, "0.00", "1.00" },
        { 123.0, "0", "123" },
        { 1234.5, "#,##0.00", "1,234.50" },
        { -1234.5, "#,##0.00", "-1,234.50" },
        { 0.5, "#,##0.00", "0.50" },
        { 1234.0, "00-00", "12-34" },
        { 1.2, "0.0#", "1.2" },
        { 1.256, "0.0#", "1.26" },
        { 0.4, "#", "" },
        { 5.0, "0\\%", "5%" },
    };
    for (const PatternCase &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), Numbers::format(c.value, QString::fromLatin1(c.pattern)))
            << c.value << " " << c.pattern;
    EXPECT_EQ("0.125", Numbers::format(0.125, QString()));
}

TEST(Numbers, PatternsOfFloatsRoundTheirSevenDigits)
{
    EXPECT_EQ("1.235", Numbers::format(1.2345f, "0.000"));
    // 2.0005f is 2.000499963... but holds 2.000500 as a float's seven digits.
    EXPECT_EQ("2.001", Numbers::format(2.0005f, "0.000"));
    EXPECT_EQ("0.100", Numbers::format(0.1f, "0.000"));
    EXPECT_EQ("1.", Numbers::format(1.0f, "0.###"));
    EXPECT_EQ("0.0100", Numbers::format(0.01f, "0.0000"));
    EXPECT_EQ("-7", Numbers::format(-7, "###"));
    EXPECT_EQ("007", Numbers::format(7, "000"));
    EXPECT_EQ("-005", Numbers::format(-5, "000"));
    EXPECT_EQ("9223372036854775807", Numbers::format(std::numeric_limits<qint64>::max(), "0"));
}

// Plain columns (a sign, digits and a point, ended by a letter or the text) of every length
// around the 15 digits a double holds exactly: the 8-bit reader gives the correctly rounded value
// from_chars gives, bit for bit, and the general reader the same.
TEST(Numbers, PlainColumnsReadAsFromCharsReadsThem)
{
    std::mt19937 random(11);
    for (int k = 0; k < 50000; ++k) {
        std::string text = k % 3 == 0 ? "-" : "";
        const int digits = 1 + int(random() % 19);
        const int point = int(random() % (digits + 2)) - 1; // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            // Leading zeros and runs of nines and zeros, the edges of rounding, among the digits.
            const unsigned pick = random() % 10;
            text += char('0' + (pick < 2 ? 0 : pick < 4 ? 9 : random() % 10));
        }
        if (point == digits)
            text += '.';
        const std::string column = text;
        if (k % 2)
            text += "Y1.5";
        double want = 0;
        std::from_chars(column.data(), column.data() + column.size(), want);
        const double got = Numbers::leadingNumberLatin1(QByteArrayView(text.data(), qsizetype(text.size())));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(want), std::bit_cast<std::uint64_t>(got)) << text;
        ASSERT_EQ(want, Numbers::leadingNumber(QString::fromStdString(text))) << text;
    }
}

TEST(Numbers, PlainPatternsGiveWhatTheGeneralPatternPathGives)
{
    // Placeholder-and-point patterns (every units setting) take a shorter way. An empty quoted
    // literal sends the same pattern down the general way, which must give the same text.
    const char *patterns[] = { "0.000", "0.0000", "#0.00", "0.0#", "#.##", "0", "###", "00", "0.", "#.", ".000" };
    std::vector<double> values { 0.0, -0.0, 0.0005, -0.0005, 0.00049, 1.2345, 2.0005, 9.9995, 99999.9995, -0.4, -0.5,
        1e-9, -1e-9, 123456789.0, 1e20, -1e25, 3.4e38, 1e300, 0.1, 0.7, 1.0 / 3.0 };
    // Coordinates as a drawing holds them: many magnitudes, both signs, halves of the last digit.
    double v = 1.0e-6;
    for (int k = 0; k < 400; ++k) {
        v = v * 1.37 + 0.0001;
        values.push_back(v);
        values.push_back(-v);
        values.push_back(std::round(v * 1000) / 1000 + 0.0005);
        if (v > 1e12)
            v = 1.0e-6 * (k + 2);
    }
    for (const char *pattern : patterns) {
        const QString plain = QString::fromLatin1(pattern);
        const QString general = plain + QStringLiteral("\"\"");
        const Numbers::Pattern compiled(plain);
        for (const double d : values) {
            const float f = float(d);
            const QString text = Numbers::format(f, general);
            ASSERT_EQ(text, Numbers::format(f, plain)) << "float " << d << " " << pattern;
            ASSERT_EQ(Numbers::format(d, general), Numbers::format(d, plain)) << "double " << d << " " << pattern;
            QByteArray appended("X");
            compiled.append(appended, f);
            ASSERT_EQ("X" + text.toLatin1(), appended) << d << " " << pattern;
            ASSERT_EQ(Numbers::leadingNumber(text), compiled.readBack(f)) << d << " " << pattern;
        }
    }
    const Numbers::Pattern grouped(QStringLiteral("#,##0.00"));
    QByteArray out;
    grouped.append(out, 1234.5f);
    EXPECT_EQ("1,234.50", out);
    EXPECT_EQ(1.0, grouped.readBack(1234.5f)) << "the text reads as far as the comma";
}

TEST(Numbers, FloatsOfEveryUsualSizeKeepTheirTextUnderPlainPatterns)
{
    // Floats of random bits from 1E-6 to 1E8 (the sizes written in integers and their edges),
    // halves of the last decimal among them: the plain way, Pattern::append() and writePlain()
    // give the general way's text.
    const char *patterns[] = { "0.000", "0.0000", "#0.00", "0", "0.0#", "#.##", "00.000000000" };
    std::mt19937 random(47);
    std::uniform_real_distribution<double> exponent(-6, 8);
    for (const char *pattern : patterns) {
        const QString plain = QString::fromLatin1(pattern);
        const QString general = plain + QStringLiteral("\"\"");
        const Numbers::Pattern compiled(plain);
        const Numbers::Pattern::Plain form = Numbers::plainPattern(plain);
        ASSERT_TRUE(form.ok) << pattern;
        for (int k = 0; k < 20000; ++k) {
            float f = float(std::pow(10.0, exponent(random)));
            if (k % 3 == 0)
                f = float(std::round(f * 1000) / 1000 + 0.0005);
            if (k % 2)
                f = -f;
            const QString text = Numbers::format(f, general);
            ASSERT_EQ(text, Numbers::format(f, plain)) << f << " " << pattern;
            QByteArray appended;
            compiled.append(appended, f);
            ASSERT_EQ(text.toLatin1(), appended) << f << " " << pattern;
            char out[Numbers::PlainRoom];
            const int n = Numbers::writePlain(f, form, out);
            ASSERT_EQ(text.toLatin1(), QByteArray(out, n)) << f << " " << pattern;
        }
    }
    EXPECT_FALSE(Numbers::plainPattern(QStringLiteral("#,##0.00")).ok);
}

} // namespace

namespace {

// A point put on the values single precision holds, as the decoder's corners and the font
// editor's grid points are.
[[gnu::noinline]] void toSingle(QPointF &p)
{
    p = QPointF(float(p.x()), float(p.y()));
}

} // namespace

// GCC 12's straight-line vectorizer packed such a pair into one register and dropped the
// rounding: the point came back as it went in. The build leaves that vectorizer off.
TEST(Numbers, APairOfCoordinatesRoundsToSinglePrecision)
{
    QPointF p(0.1, 0.2);
    toSingle(p);
    // 0.1 and 0.2 as single precision holds them.
    EXPECT_EQ(p.x(), 0.100000001490116119384765625);
    EXPECT_EQ(p.y(), 0.20000000298023223876953125);
}
