/*
 * Turns the bytes of the variable-text file into editable contents and back, and tells beforehand
 * what a save would lose. Both read() and lostOnSave() split the bytes with lines() and pick the
 * layout from mode and count. write() checks each text with unfit() before formatting it, and one
 * bad text fails the whole result, so no partial file comes out. Nothing is kept between calls and
 * the disk is not touched here.
 */
#include "dataserver/dsconfigfile.h"

#include "core/text8.h"

#include <algorithm>

namespace DsConfigFile {

namespace {

// Empty lines stay in the list, so the first item is the file's real first line even when that is
// blank; callers deal with blanks themselves.
QStringList lines(const QByteArray &bytes)
{
    QStringList out;
    QString line;
    for (const char c : bytes) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            out << line;
            line.clear();
            continue;
        }
        line += Text8::fromByte(uchar(c));
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

// Why a text cannot be kept in the file, or "" when it can.
QString unfit(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(','))
            return QStringLiteral("holds a comma, which the file cannot keep (it separates the fields)");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("holds a line break");
        if (!Text8::holds(c))
            return QStringLiteral("holds \"%1\", which the controller cannot store").arg(Text8::unheldAt(text, i));
    }
    return {};
}

QString columnName(int column, bool count)
{
    if (count && column == 0)
        return QStringLiteral("Count");
    if (count && column == 1)
        return QStringLiteral("Refno");
    // With the count layout the texts start at column 2, so column 3 gives 3 - 2 + 1, "V Text #2";
    // without it column 0 is already #1.
    return QStringLiteral("V Text #%1").arg(column - (count ? 2 : 0) + 1);
}

} // namespace

Contents read(const QByteArray &bytes, Mode mode, bool count)
{
    Contents contents;
    const QStringList all = lines(bytes);
    if (mode == Mode::Single) {
        // Single mode takes the first line even when it is blank and ignores count: the record is
        // parsed without Count and Refno.
        if (!all.isEmpty())
            contents.single = VarTextFile::parseRecord(all.first(), false).vtext;
        return contents;
    }
    for (const QString &line : all) {
        if (!line.isEmpty())
            contents.rows << VarTextFile::parseRecord(line, count);
    }
    return contents;
}

QString lostOnSave(const QByteArray &bytes, Mode mode, bool count)
{
    const QStringList all = lines(bytes);
    QStringList lost;
    if (mode == Mode::Single) {
        // min() keeps the start of the range inside an empty list, where begin() + 1 would pass
        // the end.
        const qsizetype more = std::count_if(
            all.begin() + std::min<qsizetype>(1, all.size()), all.end(), [](const QString &l) { return !l.isEmpty(); });
        if (more > 0)
            lost << QStringLiteral("%1 record(s) after the first line (single-line mode keeps one)").arg(more);
    }
    const int kept = mode == Mode::Multiple && count ? 6 : 4;
    int cut = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).isEmpty() || (mode == Mode::Single && i > 0))
            continue;
        const QStringList fields = all.at(i).split(QLatin1Char(','));
        // A field of just quotes or spaces does not count as filled: in a four-field layout
        // a,b,c,d,"" loses nothing, while a,b,c,d,e is reported.
        const bool holdsMore = std::any_of(fields.begin() + std::min<qsizetype>(kept, fields.size()), fields.end(),
            [](QString f) { return !f.remove(QLatin1Char('"')).trimmed().isEmpty(); });
        if (holdsMore)
            ++cut;
    }
    if (cut > 0)
        lost << QStringLiteral("the fields after the %1th on %2 line(s) (this layout keeps %1)").arg(kept).arg(cut);
    return lost.join(QStringLiteral("; "));
}

Result<QByteArray> write(const Contents &contents, Mode mode, bool count)
{
    const auto refuse = [](const QString &where, const QString &why) {
        return Result<QByteArray>::failure(
            QStringLiteral("SaveFile-%1 %2; nothing was saved.").arg(where, why), ErrorKind::Refused);
    };
    if (mode == Mode::Single) {
        VarTextFile::Record record;
        record.vtext = contents.single;
        for (int i = 0; i < 4; ++i) {
            if (const QString why = unfit(record.vtext[i]); !why.isEmpty())
                return refuse(QStringLiteral("V Text #%1").arg(i + 1), why);
        }
        return VarTextFile::formatRecord(record, false);
    }
    QByteArray out;
    // An empty row is not skipped: its quoted empty fields make a non-blank line, so read() gives
    // the row back.
    for (qsizetype row = 0; row < contents.rows.size(); ++row) {
        const VarTextFile::Record &record = contents.rows.at(row);
        QStringList cells;
        if (count)
            cells << record.count << record.refno;
        for (const QString &t : record.vtext)
            cells << t;
        for (int column = 0; column < cells.size(); ++column) {
            if (const QString why = unfit(cells.at(column)); !why.isEmpty())
                return refuse(QStringLiteral("Line %1, %2").arg(row + 1).arg(columnName(column, count)), why);
        }
        out += VarTextFile::formatRecord(record, count);
    }
    return out;
}

} // namespace DsConfigFile
