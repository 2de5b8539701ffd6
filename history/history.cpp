/*
 * Fetches the controller's two history records into temporary files and turns their text into the
 * forms the windows show, save, print and copy. Data runs from a fetch function to the file at
 * historyPath() or detailPath(), then through a view function to a text with "\n" line ends, which
 * the CSV, text, print and copy functions take as input. The detailed record has fixed columns, so
 * detailHeaderLine() and detailCsvLine() both depend on the same positions and have to change
 * together.
 */
#include "history/history.h"
#include "core/text8.h"
#include "core/textfile.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/textutil.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace History {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Characters from..to (counted from 1) of a line; what the line does not reach is left out.
QString columns(const QString &line, int from, int to)
{
    // Columns 16 to 28 become mid(15, 13). mid() cuts at the end of the line, so a short line
    // gives a shorter or empty field and no error.
    return line.mid(from - 1, to - from + 1);
}

QString quoted(const QString &field)
{
    QString doubled = field;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: 5" plate becomes "5"" plate".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Blanks (not other white space) removed at both ends.
QString trimBlanks(const QString &text)
{
    // A text of blanks only moves start up to end; the second loop then stops at once and the
    // result is empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString withCrLf(const QString &text)
{
    // join() puts breaks between lines but none after the last, so a closing break is added again
    // when the text had one: "a\nb\n" becomes "a\r\nb\r\n", while "a\nb" becomes "a\r\nb".
    return SplitTextLines(Text8::encodeChecked(text)).join(kCrLf)
        + (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')) ? kCrLf : QString());
}

} // namespace

QString headerLine()
{
    return QStringLiteral("Date     Time  Job         Count Run Time");
}

QString detailHeaderLine()
{
    return QStringLiteral("Date     Time  Fixture      Job          Run   G T  C Data");
}

QString detailHeaderText()
{
    return detailHeaderLine() + kCrLf;
}

Result<QString> historyViewText(const QString &path)
{
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<QString>::failure(bytes.error(), bytes.kind());
    QString text;
    for (const QString &line : SplitTextLines(*bytes))
        text += line + QLatin1Char('\n');
    return text;
}

Result<QString> detailViewText(const QString &path)
{
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<QString>::failure(bytes.error(), bytes.kind());
    QString text = Text8::decode(*bytes);
    // CR LF is replaced before the lone CR; the other way round each CR LF would become two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString historyPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.hst"));
}

QString detailPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("detail.txt"));
}

bool fetchHistory(ControllerLink &link)
{
    return link.UploadFile(QStringLiteral("ZX9100HISTORY"), historyPath());
}

DetailFetch fetchDetail(ControllerLink &link)
{
    // The listing goes into a file of its own, so detailPath() is not touched until the controller
    // is known to have the record.
    const QString listing = ControllerLink::ControllerFileList();
    if (!link.UploadFile(QStringLiteral("ZX9100FILES detail.txt"), listing))
        return DetailFetch::Failed;
    // The transfer itself succeeded, so a size of 0 means that no name matched, which is a
    // different answer from Failed.
    if (QFileInfo(listing).size() == 0)
        return DetailFetch::NotAvailable;
    if (!link.UploadFile(QStringLiteral("ZX9100FILE detail.txt"), detailPath()))
        return DetailFetch::Failed;
    return DetailFetch::Fetched;
}

bool deleteDetail(ControllerLink &link)
{
    return link.DownloadString(QStringLiteral("ZX9100DELETE ") + QStringLiteral("DETAIL.TXT"));
}

QString detailCsvLine(const QString &line)
{
    // The fields stand at the columns under the header's heads: fixture from 16, job from 29, run
    // from 42, G at 48, T at 50, C ending at 53. Column 15 and the gaps at 47, 49, 51 and 54 are
    // skipped.
    QString out = columns(line, 1, 14) + QLatin1Char(',');
    out += quoted(modMain::TrimRightControl(columns(line, 16, 28))) + QLatin1Char(',');
    out += quoted(modMain::TrimRightControl(columns(line, 29, 41))) + QLatin1Char(',');
    out += columns(line, 42, 46) + QLatin1Char(',');
    out += columns(line, 48, 48) + QLatin1Char(',');
    out += columns(line, 50, 50) + QLatin1Char(',');
    out += trimBlanks(columns(line, 52, 53)) + QLatin1Char(',');

    QStringList values;
    // Data starts at column 55, which is index 54. With no data the result ends in the comma after
    // C.
    const QString data = line.mid(54);
    if (!data.isEmpty()) {
        modMain::Tokenizer walk(data);
        bool last = false;
        while (!last) {
            // The tokenizer sets last along with the final value, so that value is still added
            // before the loop ends. Empty values are dropped, not kept as empty fields, so later
            // ones move left.
            const QString value = walk.NextToken(QStringLiteral(","), last);
            if (!value.isEmpty())
                values << quoted(value);
        }
    }
    return out + values.join(QLatin1Char(','));
}

QByteArray detailCsv(const QString &text)
{
    QByteArray out;
    for (const QString &line : SplitTextLines(Text8::encodeChecked(text))) {
        // The first empty line ends the file, even when more lines follow it.
        if (line.isEmpty())
            break;
        out += Text8::encodeChecked(detailCsvLine(line)) + "\r\n";
    }
    return out;
}

QByteArray detailText(const QString &text)
{
    // The header brings its own line break, and the closing one is added even when the text
    // already ends in one.
    return Text8::encodeChecked(detailHeaderText() + withCrLf(text) + kCrLf);
}

QString historyCopyText(const QString &text)
{
    return headerLine() + QLatin1Char('\n') + text;
}

QString detailCopyText(const QString &text)
{
    return detailHeaderLine() + QLatin1Char('\n') + text;
}

QStringList historyPrintLines(const QString &text)
{
    return QStringList { headerLine() } + SplitTextLines(Text8::encodeChecked(text));
}

QStringList detailPrintLines(const QString &text)
{
    return QStringList { detailHeaderLine(), QString() } + SplitTextLines(Text8::encodeChecked(text));
}

} // namespace History
