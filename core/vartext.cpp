/*
 * Fills in marked parts of a text by repeated search and replace. ExpandVariableText() finds
 * marker pairs and hands their inner text to expandDateCodes() or GetJobSerialText(); the latter
 * takes its lines from ReadJobLines(). Inserted text is searched again on the next pass, so the
 * loops are bounded by round, pass and length limits. Escapes are a separate step that the caller
 * starts. Failures do not raise errors: the functions return the text as far as it got, or the job
 * name.
 */
#include "core/vartext.h"

#include "core/clock.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/text8.h"
#include "core/textutil.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <optional>

namespace modMain {
namespace {

const QString EscapeRefused = QStringLiteral("Escape sequence code NULL(\\x00) and ^Z(\\x1A) are not supported.");

// Guards the date-code loop against a month name that would bring back a code.
constexpr int MaxDateCodeRounds = 1000;

// Upper case that stays inside the 8-bit range the files are written in.
QString upperLatin1(const QString &text)
{
    // A letter whose capital Text8 cannot hold stays in lower case; the length never changes.
    QString out = text;
    for (QChar &c : out) {
        const QChar up = c.toUpper();
        if (Text8::holds(up))
            c = up;
    }
    return out;
}

QString shortMonthName(const QDateTime &now)
{
    return QLocale().monthName(now.date().month(), QLocale::ShortFormat);
}

QString twoDigits(int value)
{
    return Numbers::format(value, QStringLiteral("00"));
}

// The first "marker" and the next one at least two characters after it.
struct Pair
{
    QString whole;
    QString inner;
};

std::optional<Pair> findPair(const QString &text, const QString &marker)
{
    const qsizetype first = text.indexOf(marker);
    if (first < 0)
        return std::nullopt;
    // Starting two characters on keeps the opening marker from matching itself. In "A$$YY$$B"
    // first is 1 and second is 5, so whole is "$$YY$$" and inner is "YY".
    const qsizetype second = text.indexOf(marker, first + 2);
    if (second < 0)
        return std::nullopt;
    return Pair { text.mid(first, second + 2 - first), text.mid(first + 2, second - first - 2) };
}

// The day-of-year code: the first "DJ" decides whether it carries an offset.
bool replaceJulianDay(QString &text, const QDate &date)
{
    const qsizetype at = text.indexOf(QStringLiteral("DJ"));
    const int day = date.dayOfYear();
    const qsizetype signAt = at + 2;
    if (signAt >= text.size() || (text[signAt] != u'+' && text[signAt] != u'-')) {
        // Without a sign every "DJ" in the text becomes the plain day, three digits wide: 1
        // February gives 032.
        text.replace(QStringLiteral("DJ"), Numbers::format(day, QStringLiteral("000")));
        return true;
    }
    qsizetype end = signAt + 1;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    const QString digits = text.mid(signAt + 1, end - signAt - 1);
    int offset = 0;
    if (!digits.isEmpty()) {
        // A sign without digits counts as offset 0. An offset beyond 16 bits, as in "DJ+40000",
        // fails and leaves the text unchanged. On day 32, "DJ+5" becomes 037.
        const Result<qint16> n = Numbers::toInt16(Numbers::leadingNumber(digits));
        if (!n)
            return false;
        offset = *n;
    }
    const int value = text[signAt] == u'+' ? day + offset : day - offset;
    text.replace(text.mid(at, end - at), Numbers::format(value, QStringLiteral("000")));
    return true;
}

// Expands the date codes of text in place; false, with the text as far as it got, on a failure.
bool expandDateCodes(QString &text)
{
    // Runs before the upper-casing below, so a typed "MMM" gets the month in capitals, while "mmm"
    // becomes a code only afterwards and gets the locale's own case: JAN against Jan in English.
    for (int round = 0; round < MaxDateCodeRounds && text.contains(QStringLiteral("MMM")); ++round)
        text.replace(QStringLiteral("MMM"), upperLatin1(shortMonthName(Clock::current().now())));
    text = upperLatin1(text);

    // The first code found in this order is replaced, so a longer code must stand before one it
    // contains: YYYY before YY, MMM before MM. On 7 March 2024 "YYYYMMDD" goes through "2024MMDD"
    // and "202403DD" to "20240307".
    static const char *const codes[]
        = { "YYYY", "YY", "YR", "MMM", "MM", "DD", "DY", "DJ", "WY", "HH", "HR", "MN", "SS" };
    // One reading of the clock for the whole text: every code tells the same moment, and a
    // text whose codes keep coming back costs no clock reading per round.
    const QDateTime now = Clock::current().now();
    const QDate date = now.date();
    const int hour = now.time().hour();
    for (int round = 0; round < MaxDateCodeRounds; ++round) {
        QString code;
        for (const char *c : codes)
            if (text.contains(QLatin1String(c))) {
                code = QLatin1String(c);
                break;
            }
        if (code.isEmpty())
            return true;

        QString value;
        if (code == u"YYYY") {
            value = Numbers::format(date.year(), QStringLiteral("0000"));
        } else if (code == u"YY") {
            value = twoDigits(date.year() % 100);
        } else if (code == u"YR") {
            // Unlike YY, this has no leading zero: 2005 gives 5 here and 05 there.
            value = QString::number(date.year() % 100);
        } else if (code == u"MMM") {
            value = shortMonthName(now);
        } else if (code == u"MM") {
            value = twoDigits(date.month());
        } else if (code == u"DD") {
            value = twoDigits(date.day());
        } else if (code == u"DY") {
            value = QString::number(date.dayOfYear());
        } else if (code == u"DJ") {
            if (!replaceJulianDay(text, date))
                return false;
            // replaceJulianDay() has already edited the text, so the common replacement below is
            // skipped.
            continue;
        } else if (code == u"WY") {
            // Week 1 holds 1 January; weeks begin on Sunday.
            const int firstWeekday = QDate(date.year(), 1, 1).dayOfWeek() % 7;
            // The weekday of 1 January, with Sunday as 0, shifts the day count. In 2024 it is a
            // Monday (1): day 6 gives (5 + 1) / 7 + 1 = 1, and Sunday, day 7, gives 2.
            value = QString::number((date.dayOfYear() - 1 + firstWeekday) / 7 + 1);
        } else if (code == u"HH") {
            value = QString::number(hour <= 12 ? hour : hour - 12);
        } else if (code == u"HR") {
            value = QString::number(hour);
        } else if (code == u"MN") {
            value = twoDigits(now.time().minute());
        } else {
            value = twoDigits(now.time().second());
        }
        text.replace(code, value);
    }
    // Running out of rounds still counts as success, with any remaining codes left in the text.
    return true;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

QString resolve(const QString &path)
{
    const QString normal = InstallFolder::normalise(path);
    return QDir::isRelativePath(normal) ? InstallFolder::filePath(path) : normal;
}

// The length text would have with every "whole" replaced by "value".
qsizetype lengthAfterReplace(const QString &text, const QString &whole, const QString &value)
{
    // Worked out before the replacement is made, so an oversized text is never built. Two
    // 7-character pairs in a text of 20, each becoming 10 characters, give 20 + 2 * 3 = 26.
    return text.size() + text.count(whole) * (value.size() - whole.size());
}

} // namespace

QString ExpandVariableText(const QString &text)
{
    QString s = text;
    for (int pass = 0; pass < MaxExpandPasses; ++pass) {
        bool replaced = false;
        if (const auto date = findPair(s, QStringLiteral("$$"))) {
            // Expansion works on a copy, so a failed date code leaves the pair in s with its
            // markers.
            QString expanded = date->inner;
            if (!expandDateCodes(expanded))
                return s;
            if (lengthAfterReplace(s, date->whole, expanded) > MaxExpandedLength)
                return s;
            s.replace(date->whole, expanded);
            replaced = true;
        }
        // Searched after the date step, so a date can supply the number: on the 7th
        // "%%LOT.$$DD$$%%" first becomes "%%LOT.07%%". Without a dot only the markers are dropped.
        if (const auto serial = findPair(s, QStringLiteral("%%"))) {
            const qsizetype dot = serial->inner.indexOf(u'.');
            const QString value
                = dot < 0 ? serial->inner : GetJobSerialText(serial->inner.left(dot), serial->inner.mid(dot + 1));
            if (lengthAfterReplace(s, serial->whole, value) > MaxExpandedLength)
                return s;
            s.replace(serial->whole, value);
            replaced = true;
        }
        if (!replaced)
            break;
    }
    return s;
}

QString ExpandDateCodes(const QString &text)
{
    QString s = text;
    // The result is ignored: after a failed offset the caller gets upper-cased text in which the
    // codes handled earlier are already replaced.
    expandDateCodes(s);
    return s;
}

QString GetJobSerialText(const QString &job, const QString &number)
{
    if (Numbers::isNumeric(job) || !Numbers::isNumeric(number))
        return job;
    const Result<qint16> n = Numbers::toInt16(Numbers::leadingNumber(number));
    if (!n || *n < 1)
        return job;
    // The name comes from a job's text; only a file of the installation folder is read.
    if (!InstallFolder::isPlainName(job))
        return job;

    QStringList lines;
    // A file that cannot be opened leaves lines empty, so the loop is skipped and job is returned.
    ReadJobLines(InstallFolder::filePath(job + QStringLiteral(".TJB")), lines);
    int serials = 0;
    for (const QString &line : lines) {
        // Type is the first column and Text the tenth, ended by "@@,".
        Tokenizer walk(line);
        const Result<qint32> type = Numbers::toInt32(Numbers::leadingNumber(walk.NextToken(QStringLiteral(","))));
        if (!type || *type != 1)
            continue;
        // The type took column 1; these eight calls discard columns 2 to 9 so that the next token
        // is the text, which may itself hold commas.
        for (int column = 2; column <= 9; ++column)
            walk.NextToken(QStringLiteral(","));
        const QString serialText = walk.NextToken(QStringLiteral("@@,"));
        if (++serials == *n)
            return serialText;
    }
    return job;
}

int ReadJobLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = file.readAll();
    file.close();

    // CR, LF and CR LF each end a line, and a last line without an ending is still taken.
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QString line = Text8::decode(QByteArrayView(data.constData() + start, end - start));
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n')
            ++end;
        start = end + 1;

        if (line.startsWith(QStringLiteral("COMMENT,")))
            continue;
        // Tested after the comment check, so "COMMENT," lines do not count towards the limit.
        if (lines.size() >= MaxJobLines)
            break;
        if (!line.isEmpty())
            lines.append(line);
    }
    return int(lines.size());
}

EscapeExpansion ExpandEscapesChecked(const QString &text)
{
    EscapeExpansion out { text };
    QString &s = out.text;
    for (;;) {
        // The search restarts at the front, so a produced backslash can form a new escape:
        // "\x5Cx41" becomes "\x41" and then "A". Each replacement shortens the text, so the loop
        // ends.
        const qsizetype at = s.indexOf(QStringLiteral("\\x"));
        // With fewer than two characters after "\x" the expansion stops without a refusal.
        if (at < 0 || at + 4 > s.size())
            break;
        int code = 0;
        for (qsizetype i = at + 2; i < at + 4; ++i) {
            const int digit = hexDigit(s[i]);
            if (digit < 0)
                break;
            code = code * 16 + digit;
        }
        if (code == 0 || code == 26) {
            // The position counts in the partly expanded text: "\x41\x00" has become "A\x00", so
            // it is 1.
            out.refusedAt = at;
            break;
        }
        s.replace(s.mid(at, 4), QString(Text8::fromByte(uchar(code))));
    }
    return out;
}

QString EscapeRefusedText()
{
    return EscapeRefused;
}

QString ExpandEscapes(const QString &text)
{
    const EscapeExpansion expanded = ExpandEscapesChecked(text);
    if (expanded.refusedAt >= 0)
        Prompts::current().message(EscapeRefused, Prompts::Buttons::Ok);
    return expanded.text;
}

} // namespace modMain
