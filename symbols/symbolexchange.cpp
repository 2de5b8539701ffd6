/*
 * Passes one symbol's data to an outside generator through two files and collects what comes back.
 * Generate checks the size, refuses overlapping runs, clears both files, writes the input and runs
 * the program, then sorts the result by exit code. A Result failure means that nothing ran; later
 * trouble is reported inside the Outcome, so callers check exitCode and readError before using
 * rows.
 */
#include "symbols/symbolexchange.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace SymbolExchange {

namespace {

const QRegularExpression &sizePattern()
{
    // At most four digits a side keeps toInt within the range of int.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,4})x([0-9]{1,4})$"));
    return re;
}

QString exchangePath(const char *name)
{
    return QDir(InstallFolder::path()).filePath(QLatin1String(name));
}

} // namespace

bool isSizeText(const QString &size)
{
    int rows = 0;
    int cols = 0;
    return size == QLatin1String("Automatic") || parseSize(size, rows, cols);
}

bool parseSize(const QString &size, int &rows, int &cols)
{
    const QRegularExpressionMatch m = sizePattern().match(size);
    if (!m.hasMatch())
        return false;
    rows = m.captured(1).toInt();
    cols = m.captured(2).toInt();
    return true;
}

QStringList ReadModuleMap(const QByteArray &bytes)
{
    QStringList rows;
    for (QString line : SplitTextLines(bytes)) {
        // A line **,7 becomes **, and a line that starts with a comma stays in the map as an empty
        // row.
        const qsizetype stop = line.indexOf(QRegularExpression(QStringLiteral("[,\"]")));
        if (stop >= 0)
            line.truncate(stop);
        rows << line;
    }
    return rows;
}

QString ReadFailureMessage(const QByteArray &bytes)
{
    QString message;
    for (const QString &line : SplitTextLines(bytes))
        for (const QString &field : line.split(QLatin1Char(',')))
            message += field + QStringLiteral("\r\n");
    return message;
}

Result<Outcome> Generate(const QByteArray &data, const QString &size, const ProgramRunner &run)
{
    // An empty size passes here although isSizeText rejects it: it means a run without an
    // argument.
    if (!size.isEmpty() && !isSizeText(size))
        return Result<Outcome>::failure(QStringLiteral("\"%1\" is no symbol size.").arg(size), ErrorKind::Refused);
    // Window events run while Gemlar works; a second run started from one of them would
    // rewrite the exchange files under the first.
    static bool running = false;
    if (running)
        return Result<Outcome>::failure(QStringLiteral("The symbol generator is already running."), ErrorKind::Refused);
    // Clears the flag on every return below, early ones included.
    struct Guard
    {
        Guard() { running = true; }
        ~Guard() { running = false; }
    } guard;
    const QString in = exchangePath("in.txt");
    const QString out = exchangePath("out.txt");
    QFile::remove(in);
    // Without this, a run that writes nothing would leave the previous out.txt to be read as its
    // result.
    QFile::remove(out);
    const Status written = WriteWholeFile(in, data);
    if (!written)
        return Result<Outcome>::failure(written.error(), ErrorKind::Io);

    Outcome outcome;
    outcome.exitCode
        = run(outsideProgramPath(QStringLiteral("Gemlar")), size.isEmpty() ? QStringList() : QStringList { size });
    if (outcome.exitCode == modMain::RunFailed)
        return outcome;
    const Result<QByteArray> bytes = ReadWholeFile(out);
    if (!bytes) {
        outcome.readError = bytes.error();
        return outcome;
    }
    outcome.out = *bytes;
    // On other exit codes rows stays empty and out is kept for ReadFailureMessage.
    if (outcome.exitCode == 0)
        outcome.rows = ReadModuleMap(*bytes);
    return outcome;
}

} // namespace SymbolExchange
