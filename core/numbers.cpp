/*
 * Reads numbers from text and writes them as text. Reading takes the leading number: plain columns
 * go through one pass in leadingNumberOf(), the rest through scanChars() and from_chars, and text
 * without a number gives 0. Writing rounds a float to 7 and a double to 15 significant digits,
 * then half away from zero to the pattern's decimals. Patterns of placeholders and one point are
 * written into a stack buffer by formatPlain(); others, and texts too long for it, go through
 * formatDecimal(). Both routes follow the same rounding, sign and padding rules, so a change to
 * one belongs in the other.
 */
#include "core/numbers.h"
#include "core/plainnumbers.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace Numbers {
namespace {

const QString Overflow = QStringLiteral("Overflow");

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Collects the leading number of text as plain ASCII ("-12.5e3"), skipping blanks.
// Returns false when there is no digit in the mantissa. at(i) gives the i-th character.
template <typename At> bool scanChars(qsizetype n, At at, std::string &out, qsizetype *end)
{
    out.clear();
    qsizetype i = 0;
    // Runs before each character, so blanks inside a number are passed over: "1 2.5" reads as
    // 12.5.
    auto skip = [&] {
        while (i < n && isBlank(at(i)))
            ++i;
    };
    skip();
    // A plus sign is consumed but not copied, because from_chars does not accept one.
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        if (at(i) == u'-')
            out += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    // A second point ends the number: "1.2.3" gives "1.2".
    for (;;) {
        skip();
        if (i >= n)
            break;
        const char16_t c = at(i);
        if (isDigit(c)) {
            out += char(c);
            digits = true;
        } else if (c == u'.' && !point) {
            out += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return false;
    // Blanks after the mantissa are already passed here, so the reported end lies behind them: 3
    // for "12 x".
    const qsizetype beforeExponent = i;
    // D marks an exponent as E does; each is written as "e", which from_chars reads.
    if (i < n && (at(i) == u'E' || at(i) == u'e' || at(i) == u'D' || at(i) == u'd')) {
        ++i;
        std::string exponent = "e";
        skip();
        if (i < n && (at(i) == u'+' || at(i) == u'-')) {
            if (at(i) == u'-')
                exponent += '-';
            ++i;
        }
        bool expDigits = false;
        for (;;) {
            skip();
            if (i >= n || !isDigit(at(i)))
                break;
            exponent += char(at(i));
            expDigits = true;
            ++i;
        }
        // A letter without exponent digits is not part of the number: "12 each" gives 12 and the
        // end returns to the "e".
        if (expDigits)
            out += exponent;
        else
            i = beforeExponent;
    }
    if (end)
        *end = i;
    return true;
}

bool scanNumber(const QString &text, std::string &out, qsizetype *end = nullptr)
{
    return scanChars(
        text.size(), [&text](qsizetype i) { return char16_t(text[i].unicode()); }, out, end);
}

// The text may start or end with its point (".5", "5."); from_chars takes both and ignores the
// locale.
double parsePlain(const std::string &s)
{
    double value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc())
        return 0; // beyond the range of a double (or too small to tell from 0)
    return value;
}

Result<qint32> roundInto(double value, double low, double high)
{
    if (!std::isfinite(value))
        return Result<qint32>::failure(Overflow);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, where floor
    // gives -3 and the odd result moves up.
    double r = std::floor(value);
    const double frac = value - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    // Tested after rounding, so for 16 bits 32767.4 passes while 32767.5 becomes 32768 and fails.
    if (r < low || r > high)
        return Result<qint32>::failure(Overflow);
    return qint32(r);
}

// A value as decimal digits: value = 0.digits x 10^point, digits without a sign.
struct Decimal
{
    std::string digits;
    // 12.5 is "125" with point 2, and 0.05 is "5" with point -1. The point may lie outside the
    // digits; places without a digit count as 0.
    int point = 0;
    bool negative = false;
};

// The value rounded to `significant` digits, as the old runtime saw a number before it
// formatted it.
Decimal decimalOf(double value, int significant)
{
    // The value must be finite, which the callers see to: there would be no exponent to read
    // otherwise. Negative zero counts as not negative.
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    char buf[64];
    const auto r
        = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
    const std::string s(buf, r.ptr);
    const auto e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    // Scientific text has one digit before its point and Decimal has none, hence the 1: 12.5 is
    // written as 1.250000e+01 and gets point 2.
    d.point = std::stoi(s.substr(e + 1)) + 1;
    return d;
}

Decimal decimalOf(qint64 value)
{
    Decimal d;
    d.negative = value < 0;
    // The sign is cut from the text instead of negating the value, since the lowest qint64 has no
    // positive counterpart.
    d.digits = QByteArray::number(value).toStdString();
    if (d.negative)
        d.digits.erase(0, 1);
    d.point = int(d.digits.size());
    return d;
}

bool isZero(const Decimal &d)
{
    return d.digits.find_first_not_of('0') == std::string::npos;
}

QString generalOf(double value, int significant)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    Decimal d = decimalOf(value, significant);
    const auto lastNonZero = d.digits.find_last_not_of('0');
    d.digits.erase(lastNonZero + 1);
    const int exponent = d.point - 1;
    std::string out = d.negative ? "-" : "";
    // Exponent form starts at 1E-05 downwards and at ten to the power of significant upwards: as a
    // float, 1234567 stays as it is and 10000000 becomes "1E+07". The exponent has at least two
    // digits.
    if (exponent <= -5 || exponent >= significant) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2)
            out += '0';
        out += e;
    } else if (d.point <= 0) {
        // 0.05 has point -1, so one zero goes between "0." and the digit 5.
        out += "0.";
        out += std::string(size_t(-d.point), '0');
        out += d.digits;
    } else if (size_t(d.point) >= d.digits.size()) {
        out += d.digits;
        out += std::string(size_t(d.point) - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, size_t(d.point));
        out += '.';
        out += d.digits.substr(size_t(d.point));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Rounds d half away from zero to `decimals` digits after the point.
void roundTo(Decimal &d, int decimals)
{
    // A leading 0 takes the carry of 9.99 -> 10.0.
    d.digits = std::string(1, '0') + d.digits;
    d.point += 1;
    // The number of leading digits that survive. For 9.99 to one decimal the digits are "0999",
    // the point is 2 and keep is 3; the dropped 9 carries through to "100", which reads as 10.0.
    const long keep = long(d.point) + decimals;
    // The first dropped place lies left of the digits, so the value is under half a unit and
    // becomes 0.
    if (keep < 0) {
        d.digits.assign(1, '0');
        d.point = 1;
        return;
    }
    if (size_t(keep) < d.digits.size()) {
        const bool up = d.digits[size_t(keep)] >= '5';
        d.digits.erase(size_t(keep));
        if (up) {
            long i = keep - 1;
            while (i >= 0 && d.digits[size_t(i)] == '9')
                d.digits[size_t(i--)] = '0';
            if (i >= 0)
                ++d.digits[size_t(i)];
        }
        // With keep at 0 the digit tested is the added 0, so nothing rounds up and no digit is
        // left; a single 0 stands for the result.
        if (d.digits.empty()) {
            d.digits.assign(1, '0');
            d.point = 1;
        }
    }
}

// One piece of a pattern section. Only Literal and Percent carry text; the other kinds are told by
// kind alone.
struct Token
{
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent } kind;
    QString text;
};

QList<Token> tokenize(const QString &section)
{
    // A backslash makes the next character a literal; one at the very end stands for itself.
    QList<Token> tokens;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'0')
            tokens.append(Token { Token::Zero, {} });
        else if (c == u'#')
            tokens.append(Token { Token::Hash, {} });
        else if (c == u'.')
            tokens.append(Token { Token::Point, {} });
        else if (c == u',')
            tokens.append(Token { Token::Comma, {} });
        else if (c == u'%')
            tokens.append(Token { Token::Percent, QStringLiteral("%") });
        else if (c == u'\\' && i + 1 < section.size())
            tokens.append(Token { Token::Literal, section.mid(++i, 1) });
        else if (c == u'"') {
            // A quote that is not closed takes the rest of the section as literal text.
            const qsizetype close = section.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            tokens.append(Token { Token::Literal, section.mid(i + 1, stop - i - 1) });
            i = stop;
        } else {
            tokens.append(Token { Token::Literal, QString(c) });
        }
    }
    return tokens;
}

QStringList sections(const QString &pattern)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        // The backslash stays in the part, because tokenize() reads the escape again. Inside
        // quotes it escapes nothing, there as here.
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (!quoted && c == u';') {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // Added even when empty, so there is at least one part and formatDecimal() can use the first
    // without a test.
    parts.append(current);
    return parts;
}

QString formatSection(Decimal d, const QString &section, bool withSign)
{
    const QList<Token> tokens = tokenize(section);
    // The token count stands for "no point". Only the first point is written; later ones give no
    // text.
    qsizetype pointAt = tokens.size();
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Point) {
            pointAt = i;
            break;
        }

    auto isPlaceholder = [](const Token &t) { return t.kind == Token::Zero || t.kind == Token::Hash; };
    int minInt = 0;
    int intPlaceholders = 0;
    bool grouping = false;
    int scale = 0;
    for (qsizetype i = 0; i < pointAt; ++i) {
        if (isPlaceholder(tokens[i])) {
            ++intPlaceholders;
            // A 0 makes each integer placeholder to its right mandatory too: "#0##" asks for at
            // least three digits.
            if (tokens[i].kind == Token::Zero || minInt > 0)
                ++minInt;
        } else if (tokens[i].kind == Token::Comma) {
            // A comma between placeholders groups by thousands, as in "#,##0". One after the last
            // integer placeholder divides by a thousand: "0," shows 12345 as 12. One before the
            // first does nothing.
            bool placeholderFollows = false;
            for (qsizetype j = i + 1; j < pointAt; ++j)
                placeholderFollows = placeholderFollows || isPlaceholder(tokens[j]);
            if (placeholderFollows && intPlaceholders > 0)
                grouping = true;
            else if (intPlaceholders > 0)
                scale += 3;
        }
    }
    int maxFrac = 0;
    int minFrac = 0;
    for (qsizetype i = pointAt + 1; i < tokens.size(); ++i)
        if (isPlaceholder(tokens[i])) {
            ++maxFrac;
            if (tokens[i].kind == Token::Zero)
                minFrac = maxFrac;
        }
    // Each percent sign moves the point two places before rounding, so that the decimals count in
    // the number shown: 0.125 under "0.0%" gives "12.5%".
    for (const Token &t : tokens)
        if (t.kind == Token::Percent)
            d.point += 2;
    d.point -= scale;

    roundTo(d, maxFrac);
    // The sign is decided after rounding, so -0.004 under "0.00" gives "0.00" without a minus.
    const bool negative = d.negative && !isZero(d) && withSign;

    std::string intDigits;
    for (int i = 0; i < d.point; ++i)
        intDigits += size_t(i) < d.digits.size() ? d.digits[size_t(i)] : '0';
    // All leading zeros go, even the last one, and minInt puts back those the pattern asks for:
    // 0.5 is ".50" under "#.00" and "0.50" under "0.00".
    intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
    if (int(intDigits.size()) < minInt)
        intDigits.insert(0, size_t(minInt) - intDigits.size(), '0');
    std::string fracDigits;
    for (int i = 0; i < maxFrac; ++i) {
        // The index is negative when the point lies left of the digits; those places are zeros, as
        // in 0.005.
        const long at = long(d.point) + i;
        fracDigits += at >= 0 && size_t(at) < d.digits.size() ? d.digits[size_t(at)] : '0';
    }
    while (int(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    QString intText = QString::fromLatin1(intDigits.data(), qsizetype(intDigits.size()));
    if (grouping) {
        // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
        // "1234,567" and then "1,234,567".
        for (qsizetype at = intText.size() - 3; at > 0; at -= 3)
            intText.insert(at, u',');
    }

    QString out;
    if (negative)
        out += u'-';
    // Integer digits go onto the integer placeholders from the right; digits beyond them
    // come out at the first placeholder. Grouped digits come out whole there.
    int placeholderIndex = 0;
    int fracIndex = 0;
    // The digits beyond the placeholders: 12345 under "00-00" has one, written at the first
    // placeholder, which gives "123-45".
    const qsizetype extra = grouping ? intText.size() : qMax<qsizetype>(0, intText.size() - intPlaceholders);
    qsizetype nextDigit = extra;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (i < pointAt && isPlaceholder(t)) {
            if (placeholderIndex == 0)
                out += intText.left(extra);
            // With fewer digits than placeholders the leftmost ones write nothing: 5 under "##0"
            // is "5".
            if (!grouping && intPlaceholders - placeholderIndex <= intText.size())
                out += intText[nextDigit++];
            ++placeholderIndex;
        } else if (i == pointAt) {
            if (intPlaceholders == 0)
                out += intText;
            out += u'.';
        } else if (i > pointAt && isPlaceholder(t)) {
            if (fracIndex < int(fracDigits.size()))
                out += QChar::fromLatin1(fracDigits[size_t(fracIndex)]);
            ++fracIndex;
        } else if (t.kind == Token::Literal || t.kind == Token::Percent) {
            out += t.text;
        }
    }
    // Without a point or an integer placeholder the whole part follows the literals.
    if (pointAt == tokens.size() && intPlaceholders == 0)
        out += intText;
    return out;
}

QString formatDecimal(const Decimal &d, const QString &pattern, const std::function<QString()> &generalText)
{
    if (pattern.isEmpty())
        return generalText();
    const QStringList parts = sections(pattern);
    // Taken from the value before the pattern rounds it: -0.001 under "0.0;(0.0)" still uses the
    // second section and gives "(0.0)". That section gets no minus of its own, and an empty
    // section falls back to the first.
    const bool zero = isZero(d);
    if (zero && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(d, parts[2], false);
    if (d.negative && !zero && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(d, parts[1], false);
    return formatSection(d, parts[0], true);
}

// The pattern as digit placeholders around at most one point ("0.000", "#0.00", "0"), the
// form every units setting takes; ok is false for any other pattern.
Pattern::Plain plainOf(const QString &pattern)
{
    Pattern::Plain p;
    int intPlaceholders = 0;
    for (const QChar c : pattern) {
        if (c == u'.') {
            if (p.point)
                return {};
            p.point = true;
        } else if (c == u'0' || c == u'#') {
            if (p.point) {
                ++p.maxFrac;
                if (c == u'0')
                    p.minFrac = p.maxFrac;
            } else {
                ++intPlaceholders;
                if (c == u'0' || p.minInt > 0)
                    ++p.minInt;
            }
        } else {
            return {};
        }
    }
    // A pattern without integer placeholders still counts when it has a point. An empty one does
    // not, so it reaches the general text.
    p.ok = intPlaceholders > 0 || p.point;
    return p;
}

const Pattern::Plain &cachedPlainOf(const QString &pattern)
{
    // Remembers one pattern per thread, so that a run of values under the same pattern parses it
    // once. The returned reference changes with the next call on that thread for another pattern.
    thread_local QString last;
    thread_local Pattern::Plain plain;
    if (pattern != last) {
        last = pattern;
        plain = plainOf(pattern);
    }
    return plain;
}

constexpr std::uint64_t tenTo(int e)
{
    return e <= 0 ? 1 : 10 * tenTo(e - 1);
}

template <int... E> std::uint64_t dividePow10(std::uint64_t u, int e, std::integer_sequence<int, E...>)
{
    // The fold stops at the constant equal to e, after dividing by it. An e above 9 is divided in
    // the loop, and one below 0 leaves u as it is.
    std::uint64_t q = u;
    const bool constant = ((e == E && ((q = u / std::integral_constant<std::uint64_t, tenTo(E)>::value), true)) || ...);
    for (; !constant && e > 0 && q > 0; --e)
        q /= 10;
    return q;
}

// u / 10^e, for the e of 0 to 9 a number of the usual sizes needs by a constant the compiler
// divides by with a multiply: the hardware's 64-bit division is the slowest step of writing a
// number.
std::uint64_t dividePow10(std::uint64_t u, int e)
{
    return dividePow10(u, e, std::make_integer_sequence<int, 10> {});
}

// formatPlain() of a float's value of the usual sizes (1E-4 up to 1E7) with its digits worked
// out in integers: the value's 7 significant digits, rounded to the nearest, then rounded half
// away from zero to the pattern's decimals. -1 for any other value, and for a value exactly
// halfway between two 7-digit texts, which the general way rounds.
int formatFloatPlain(double value, const Pattern::Plain &p, char *out)
{
    static constexpr std::uint64_t pow10[]
        = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
              1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000 };
    const double a = std::fabs(value);
    // Written with a negation so that NaN is turned away too. Zero is also out of range and takes
    // the general way. Nine decimals is as far as the constant divisors go.
    if (!(a >= 1e-4 && a < 1e7) || p.maxFrac > 9 || p.minInt > 100)
        return -1;
    // a = m / 2^shift exactly, m an integer below 2^24 (a float's value), read off its bits.
    const float single = float(a);
    if (double(single) != a)
        return -1;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(single);
    const auto m = std::uint64_t((bits & 0x7fffffu) | 0x800000u);
    // 150 is the float's exponent bias of 127 plus its 23 fraction bits: 1.0 has m = 2^23 and
    // shift 23. Within the range accepted above, shift runs from 0 to 37.
    const int shift = 150 - int(bits >> 23);
    if (shift < 0 || shift > 62)
        return -1;
    // The 7 digits: q = a * 10^k rounded, with 10^x <= a < 10^(x + 1) and k = 6 - x (0 to 10).
    // No float lies on a power of ten below 1, so that comparing with the nearest doubles finds
    // x; q out of its range below catches any slip.
    static constexpr double tens[] = { 1e-3, 1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6 };
    int x = -4;
    for (const double ten : tens) {
        if (a < ten)
            break;
        ++x;
    }
    const int k = 6 - x;
    if (k < 0 || k > 10)
        return -1;
    // For 12.5, x is 1, k is 5 and q becomes 1250000.
    const std::uint64_t n = m * pow10[k]; // below 2^24 * 10^10 < 2^58
    std::uint64_t q = n >> shift;
    if (shift > 0) {
        const std::uint64_t rest = n & ((std::uint64_t(1) << shift) - 1), half = std::uint64_t(1) << (shift - 1);
        if (rest == half)
            return -1;
        if (rest > half)
            ++q;
    }
    // Rounding up can reach an eighth digit; the same value is then written as 1000000 with the
    // next power of ten.
    if (q == 10000000) {
        q = 1000000;
        ++x;
    } else if (q < 1000000 || q > 9999999) {
        return -1;
    }
    // The value in units of the last decimal, q * 10^(x - 6 + maxFrac), rounded half up.
    const int j = 6 - x - p.maxFrac;
    // For 12.5 to one decimal j is 4 and (1250000 + 5000) / 10000 gives 125 units. To none j is 5
    // and the result is 13. With j above 8 units stays 0, since q is below half of 10^j. The
    // product for a negative j stays below 10^16.
    std::uint64_t units = 0;
    if (j <= 0)
        units = q * pow10[-j];
    else if (j <= 8)
        units = dividePow10(q + 5 * pow10[j - 1], j);
    int len = 0;
    if (std::signbit(value) && units != 0)
        out[len++] = '-';
    const std::uint64_t whole = dividePow10(units, p.maxFrac);
    char digits[24];
    int count = 0;
    // Digits come out last first and are copied back in reverse. A whole part of 0 gives none, so
    // only minInt puts a zero there.
    for (std::uint64_t w = whole; w > 0; w /= 10)
        digits[count++] = char('0' + w % 10);
    for (int pad = count; pad < p.minInt; ++pad)
        out[len++] = '0';
    while (count > 0)
        out[len++] = digits[--count];
    if (p.point) {
        out[len++] = '.';
        // Counts the decimals to keep, up to the rightmost one that is not 0 or is mandatory: 1.25
        // under "0.0##" keeps two. The point stays even when none is left, so 3 under "0.#" is
        // "3.".
        int last = 0;
        std::uint64_t f = units - whole * pow10[p.maxFrac];
        for (int i = p.maxFrac - 1; i >= 0; --i) {
            const char c = char('0' + f % 10);
            f /= 10;
            out[len + i] = c;
            if (last == 0 && (c != '0' || i < p.minFrac))
                last = i + 1;
        }
        len += last;
    }
    return len;
}

// formatSection() for a plain pattern, without its allocations: the text of a finite value
// into out (PlainRoom chars). -1 when the text would not fit.
int formatPlain(double value, int significant, const Pattern::Plain &p, char *out)
{
    if (significant == 7)
        if (const int n = formatFloatPlain(value, p, out); n >= 0)
            return n;
    char sci[64];
    const auto r
        = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, significant - 1);
    const char *e = std::find(sci, r.ptr, 'e');
    int exponent = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    // A leading 0 takes the carry of 9.99 -> 10.0.
    char digits[64];
    int len = 0;
    digits[len++] = '0';
    for (const char *c = sci; c < e; ++c)
        if (*c != '.')
            digits[len++] = *c;
    // One place for the digit before the scientific point and one for the added 0: 12.5 has the
    // digits "01250000" and point 3.
    int point = exponent + 2;
    // Room for the integer digits, the decimals, a sign and the point, tested before anything is
    // written to out.
    if (std::max(point, p.minInt) + p.maxFrac + 2 > PlainRoom)
        return -1;
    const int keep = point + p.maxFrac;
    if (keep < 0) {
        digits[0] = '0';
        len = 1;
        point = 1;
    } else if (keep < len) {
        const bool up = digits[keep] >= '5';
        len = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
        }
        if (len == 0) {
            digits[0] = '0';
            len = 1;
            point = 1;
        }
    }
    const bool zero = std::all_of(digits, digits + len, [](char c) { return c == '0'; });
    int n = 0;
    if (std::signbit(value) && value != 0 && !zero)
        out[n++] = '-';
    int first = 0;
    // For a value below 1 this runs up to the point, so that the whole part consists of the minInt
    // zeros alone.
    while (first < point && (first >= len || digits[first] == '0'))
        ++first;
    for (int pad = std::max(0, point - first); pad < p.minInt; ++pad)
        out[n++] = '0';
    // Places past the significant digits are zeros: the float 123456789 under "0" gives
    // "123456800".
    for (int i = first; i < point; ++i)
        out[n++] = i < len ? digits[i] : '0';
    if (p.point) {
        out[n++] = '.';
        int last = 0;
        for (int i = 0; i < p.maxFrac; ++i) {
            const int at = point + i;
            const char c = at >= 0 && at < len ? digits[at] : '0';
            out[n + i] = c;
            if (c != '0' || i < p.minFrac)
                last = i + 1;
        }
        n += last;
    }
    return n;
}

} // namespace

Pattern::Pattern(const QString &pattern)
    : m_pattern(pattern)
    , m_plain(plainOf(pattern))
{ }

void Pattern::append(QByteArray &latin1, float value) const
{
    if (!std::isfinite(value))
        value = 0;
    char text[PlainRoom];
    // The pattern was parsed in the constructor, so no lookup is needed here; -1 sends the value
    // to format().
    const int n = m_plain.ok ? formatPlain(double(value), 7, m_plain, text) : -1;
    if (n >= 0)
        latin1.append(text, n);
    else
        latin1 += format(value, m_pattern).toLatin1();
}

Pattern::Plain plainPattern(const QString &pattern)
{
    return plainOf(pattern);
}

int writePlain(float value, const Pattern::Plain &plain, char *out)
{
    // -1 tells the caller to format another way. Otherwise the result is the text's length in out,
    // with no terminating zero, and out must hold PlainRoom characters.
    if (!plain.ok)
        return -1;
    return formatPlain(std::isfinite(value) ? double(value) : 0.0, 7, plain, out);
}

double Pattern::readBack(float value) const
{
    // The result is the number a reader of the written text would get: 2.346 under "0.00" comes
    // back as 2.35.
    if (!std::isfinite(value))
        value = 0;
    char text[PlainRoom];
    const int n = m_plain.ok ? formatPlain(double(value), 7, m_plain, text) : -1;
    if (n >= 0)
        return leadingNumberLatin1(QByteArrayView(text, n));
    return leadingNumberLatin1(format(value, m_pattern).toLatin1());
}

namespace {

// The leading number of n characters of text (8-bit or 16-bit). The usual column, "-12.5" ended
// by the text or a letter, is read in the one pass that finds its end; blanks, a "+", an
// exponent or a character beyond ASCII where it ends take the general scan.
template <typename Char> double leadingNumberOf(const Char *d, qsizetype n)
{
    const bool negative = n > 0 && d[0] == '-';
    qsizetype i = negative ? 1 : 0;
    std::uint64_t whole = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        // A character below '0' wraps to a large unsigned number, so one comparison rejects
        // everything that is not a digit.
        const unsigned digit = unsigned(std::make_unsigned_t<Char>(d[i])) - '0';
        if (digit < 10) {
            // Past 19 digits the integer wraps, but it is used only up to 15.
            whole = whole * 10 + digit;
            ++count;
            decimals += int(point);
        } else if (d[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Tells whether c surely ends the number. A blank may have more digits behind it and E or D
    // may start an exponent, so those go to the general scan.
    const auto end = [&](Char c) {
        if constexpr (sizeof(Char) == 1)
            return !(isBlank(char16_t(uchar(c))) || c == 'E' || c == 'e' || c == 'D' || c == 'd');
        else
            return c < 0x80 && !(isBlank(c) || c == 'E' || c == 'e' || c == 'D' || c == 'd');
    };
    const bool plain = count > 0 && (i == n || end(d[i]));
    if (plain && count <= 15) {
        // Up to 15 digits with up to 15 after the point: the digits as an integer and ten to the
        // decimals are both exact doubles, so that their quotient is the correctly rounded value
        // from_chars gives, without its general work.
        static constexpr double tens[]
            = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
        // "-12.5" has whole 125 and decimals 1, which gives 12.5 before the sign.
        const double value = double(whole) / tens[decimals];
        return negative ? -value : value;
    }
    // Past 15 digits the integer is no longer exact, so from_chars reads the 8-bit text in place;
    // 16-bit text has to be copied to ASCII below first.
    if constexpr (sizeof(Char) == 1) {
        if (plain) {
            double value = 0;
            const auto r = std::from_chars(d, d + i, value);
            return r.ec == std::errc() ? value : 0;
        }
    }
    std::string s;
    // The cast through the unsigned type keeps bytes from 0x80 up from turning into other
    // characters by sign extension.
    const auto at = [d](qsizetype k) { return char16_t(std::make_unsigned_t<Char>(d[k])); };
    if (!scanChars(n, at, s, nullptr))
        return 0;
    return parsePlain(s);
}

} // namespace

double leadingNumber(QStringView text)
{
    return leadingNumberOf(text.utf16(), text.size());
}

double leadingNumber(const QString &text)
{
    return leadingNumber(QStringView(text));
}

double leadingNumberLatin1(QByteArrayView latin1)
{
    return leadingNumberOf(latin1.data(), latin1.size());
}

float leadingFloat(const QString &text)
{
    return float(leadingNumber(text));
}

bool isNumeric(const QString &text)
{
    std::string s;
    qsizetype end = 0;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !scanNumber(trimmed, s, &end))
        return false;
    // Text left over after the number means that it is not one: "12 mm" is refused, although
    // leadingNumber() reads 12 from it.
    if (end != trimmed.size())
        return false;
    // Blanks inside a number are read by leadingNumber() but do not make a whole number.
    for (const QChar c : trimmed)
        if (isBlank(c.unicode()))
            return false;
    return true;
}

Result<qint16> toInt16(double value)
{
    // A value out of range fails instead of being cut to the nearest limit.
    const Result<qint32> r = roundInto(value, -32768.0, 32767.0);
    if (!r)
        return Result<qint16>::failure(r.error());
    return qint16(*r);
}

Result<qint32> toInt32(double value)
{
    return roundInto(value, -2147483648.0, 2147483647.0);
}

Result<qint16> toInt16(const QString &text)
{
    // Text without a number converts to 0 and succeeds; only a number out of range fails.
    return toInt16(leadingNumber(text));
}

Result<qint32> toInt32(const QString &text)
{
    return toInt32(leadingNumber(text));
}

QString general(float value)
{
    // Seven digits hide what widening adds: the float 0.1 is about 0.10000000149 as a double and
    // still prints as "0.1".
    return generalOf(double(value), 7);
}

QString general(double value)
{
    return generalOf(value, 15);
}

QString general(int value)
{
    return QString::number(value);
}

QString general(qint64 value)
{
    return QString::number(value);
}

QString format(float value, const QString &pattern)
{
    if (!std::isfinite(value))
        value = 0;
    char text[PlainRoom];
    if (const Pattern::Plain &plain = cachedPlainOf(pattern); plain.ok)
        if (const int n = formatPlain(double(value), 7, plain, text); n >= 0)
            return QString::fromLatin1(text, n);
    // The general text is built only when the pattern is empty.
    return formatDecimal(decimalOf(double(value), 7), pattern, [&] { return general(value); });
}

QString format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        value = 0;
    char text[PlainRoom];
    if (const Pattern::Plain &plain = cachedPlainOf(pattern); plain.ok)
        if (const int n = formatPlain(value, 15, plain, text); n >= 0)
            return QString::fromLatin1(text, n);
    return formatDecimal(decimalOf(value, 15), pattern, [&] { return general(value); });
}

QString format(int value, const QString &pattern)
{
    return format(qint64(value), pattern);
}

QString format(qint64 value, const QString &pattern)
{
    // An integer keeps all its digits: 1234567890 under "0" is written in full, where the float
    // overload gives "1234568000".
    return formatDecimal(decimalOf(value), pattern, [&] { return general(value); });
}

} // namespace Numbers
