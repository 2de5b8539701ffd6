/*
 * Keeps a count per pair of IP and job in a small text file and lays the counts out for display.
 * UpdateSummary() reads the file, lets updated() work out the new bytes and writes them back
 * whole; LoadSummary() feeds the same file to viewOf(). updated() and viewOf() work on bytes
 * alone, without the disk. Both go through parseEntry() but treat a line it rejects differently.
 */
#include "dataserver/dssummary.h"

#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "dataserver/dsfiles.h"
#include "dataserver/vartextfile.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace DsSummary {

namespace {

struct Entry
{
    QString ip;
    QString job;
    qint32 count = 0;
};

// Lines as the variable-text reader takes them: ended by LF, every CR dropped.
QStringList readLines(const QByteArray &bytes)
{
    return SplitTextLines(bytes, LineEnds::LfOnly);
}

// ip before the first ",", count after the last one, so a job name holding "," still reads
// as one entry.
std::optional<Entry> parseEntry(const QString &line)
{
    // "pc1,a,b,7" reads as ip "pc1", job "a,b" and count 7; with fewer than two commas there is no
    // entry.
    const qsizetype first = line.indexOf(QLatin1Char(','));
    const qsizetype last = line.lastIndexOf(QLatin1Char(','));
    if (first < 0 || last == first)
        return std::nullopt;
    const std::optional<qint64> count = VarTextFile::parseWhole(line.mid(last + 1));
    // The range is checked first because the cast to qint32 below would alter a larger value
    // without notice.
    if (!count || *count < std::numeric_limits<qint32>::min() || *count > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return Entry { line.left(first), line.mid(first + 1, last - first - 1), qint32(*count) };
}

QString entryLine(const Entry &e)
{
    return e.ip + QLatin1Char(',') + e.job + QLatin1Char(',') + QString::number(e.count);
}

} // namespace

QString fileName()
{
    return QStringLiteral("DSSUM.TXT");
}

QByteArray updated(const QByteArray &old, const QString &ip, const QString &job)
{
    QStringList out;
    bool matched = false;
    int entries = 0;
    for (const QString &line : readLines(old)) {
        if (line.isEmpty())
            continue;
        if (++entries > MaxEntries)
            break;
        std::optional<Entry> e = parseEntry(line);
        if (e && e->ip == ip && e->job == job) {
            // At the largest qint32 the count stays put, as one more would overflow.
            if (e->count < std::numeric_limits<qint32>::max())
                ++e->count;
            matched = true;
            out << entryLine(*e);
        } else {
            // Other pairs and lines that do not parse are carried over as they stand.
            out << line;
        }
    }
    if (!matched)
        out << entryLine(Entry { ip, job, 1 });
    QByteArray bytes;
    for (const QString &line : out)
        bytes += Text8::encodeChecked(line) + "\r\n";
    return bytes;
}

View viewOf(const QByteArray &bytes)
{
    View v;
    v.header = modMain::PadRight(QStringLiteral("IP"), QStringLiteral(" "), 17)
        + modMain::PadRight(QStringLiteral("JOB"), QStringLiteral(" "), 15) + QStringLiteral("COUNT");
    for (const QString &line : readLines(bytes)) {
        if (line.isEmpty())
            continue;
        const std::optional<Entry> e = parseEntry(line);
        // The listing ends at the first line that is no entry; the rows before it are still shown.
        if (!e)
            break;
        v.lines << modMain::PadRight(e->ip, QStringLiteral(" "), 17)
                + modMain::PadRight(e->job, QStringLiteral(" "), 15) + QString::number(e->count);
    }
    // Whole padded rows are compared as text, so for equal IP and job a count of 10 comes before
    // 9.
    std::stable_sort(v.lines.begin(), v.lines.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (v.lines.isEmpty())
        v.lines << QStringLiteral("No summary data.");
    return v;
}

bool UpdateSummary(const QString &sIP, const QString &sJob)
{
    const QString path = DsFiles::pathOf(fileName());
    const Result<QByteArray> old = ReadWholeFile(path);
    // A missing file is no failure: the old bytes are then empty and the pair starts at 1.
    if (!old && QFile::exists(path))
        return false; // unreadable: leave it rather than start it anew
    return WriteWholeFile(path, updated(old.valueOr({}), sIP, sJob)).ok();
}

View LoadSummary()
{
    return viewOf(ReadWholeFile(DsFiles::pathOf(fileName())).valueOr({}));
}

void Clear()
{
    QFile::remove(DsFiles::pathOf(fileName()));
}

} // namespace DsSummary
