/*
 * Gets the module rows of a Data Matrix file, from a kept map while that is current and otherwise
 * by running the generator. SymbolCache::load reads the file, lets ReadDataMatrixLines split it
 * into settings and data, expands and encodes the data, and compares the result with the bytes
 * kept beside the map. A file that can't be read or parsed comes back as a failure, while a
 * generator that ends badly leaves a Symbol with its settings but no rows.
 */
#include "symbols/symbolcache.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "symbols/symbolexchange.h"

#include <QDir>
#include <QFile>

namespace {

// Takes True or False in any case, or a number, of which only 0 is false: "-1" gives true. Other
// text gives nullopt, which the reader reports as a type mismatch.
std::optional<bool> booleanText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (Numbers::isNumeric(t))
        return Numbers::leadingNumber(t) != 0;
    return std::nullopt;
}

Result<DataMatrixLines> fail(const QString &why)
{
    return Result<DataMatrixLines>::failure(why, ErrorKind::Format);
}

} // namespace

Result<DataMatrixLines> ReadDataMatrixLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype pos = 0;
    // All nine line ends are required although only three lines are used, because the data begins
    // right behind the ninth.
    for (int i = 0; i < 9; ++i) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0)
            return fail(QStringLiteral("Input past end of file"));
        QByteArray line = bytes.mid(pos, lf - pos);
        // Makes CRLF files read like LF files. The data part further down is not treated this way
        // and keeps its CRs.
        line.replace("\r", "");
        lines << Text8::decode(line);
        pos = lf + 1;
    }
    DataMatrixLines dm;
    dm.size = lines.at(0);
    // The match is exact, case included. Rows and columns then keep their defaults of 20.
    if (dm.size == QLatin1String("Automatic"))
        dm.automatic = true;
    else if (!SymbolExchange::parseSize(dm.size, dm.rows, dm.cols))
        return fail(QStringLiteral("Invalid symbol size \"%1\"").arg(dm.size));
    const std::optional<bool> reverse = booleanText(lines.at(1));
    if (!reverse)
        return fail(QStringLiteral("Type mismatch"));
    dm.reverse = *reverse;
    // An empty line is allowed and leaves the default module size of 0.001.
    if (!lines.at(2).isEmpty()) {
        if (!Numbers::isNumeric(lines.at(2)))
            return fail(QStringLiteral("Type mismatch"));
        dm.moduleSize = Numbers::leadingFloat(lines.at(2));
    }
    QByteArray data = bytes.mid(pos);
    // Without the end marker the data runs to the end of the file.
    const qsizetype end = data.indexOf("@ENDDM@");
    if (end >= 0)
        data.truncate(end);
    dm.data = Text8::decode(data);
    return dm;
}

SymbolCache::SymbolCache(ProgramRunner run)
    : m_run(std::move(run))
{ }

QString SymbolCache::cachePath(const QString &dmPath)
{
    return QDir(InstallFolder::tempPath()).filePath(modMain::FileNamePart(dmPath) + QStringLiteral(".out"));
}

Result<SymbolCache::Symbol> SymbolCache::load(
    const QString &dmPath, const std::function<QString(const QString &)> &expand)
{
    using R = Result<Symbol>;
    const QString path = InstallFolder::filePath(dmPath);
    const QString cache = cachePath(dmPath);
    const QDateTime d1 = modMain::FileModifiedDate(path);
    const QDateTime d2 = modMain::FileModifiedDate(cache);

    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return R::failure(bytes.error(), bytes.kind());
    const Result<DataMatrixLines> lines = ReadDataMatrixLines(*bytes);
    if (!lines)
        return R::failure(lines.error(), lines.kind());

    Symbol symbol;
    symbol.lines = *lines;
    // The data as the symbol holds it now: date codes and serial numbers change it while the
    // file stays as it was, so the kept map is current only for the same data.
    const Result<QByteArray> encoded
        = Text8::encode(expand ? expand(lines->data) : lines->data, QStringLiteral("The Data Matrix text"));
    if (!encoded)
        return R::failure(encoded.error(), encoded.kind());
    const QByteArray &data = *encoded;
    const QString keptData = cache + QStringLiteral(".data");
    // An equal date still counts as current. If the kept data is unreadable or differs, control
    // falls through to the generator.
    if (d1 <= d2) {
        const Result<QByteArray> madeFrom = ReadWholeFile(keptData);
        if (madeFrom && *madeFrom == data) {
            // A map that can't be read although its data matches is a failure to show; it doesn't
            // start the generator.
            const Result<QByteArray> kept = ReadWholeFile(cache);
            if (!kept)
                return R::failure(kept.error(), kept.kind());
            // generated stays false here, which tells a kept map from a fresh one.
            symbol.rows = SymbolExchange::ReadModuleMap(*kept);
            return symbol;
        }
    }

    // Counted before the start, so a run that fails is included.
    ++m_runs;
    const Result<SymbolExchange::Outcome> outcome = SymbolExchange::Generate(data, lines->size, m_run);
    // in.txt that cannot be written is shown like a read failure; whatever goes wrong after
    // the run has begun draws the outline without a message.
    if (!outcome)
        return outcome.kind() == ErrorKind::Io ? R::failure(outcome.error(), outcome.kind()) : R(symbol);
    if (outcome->exitCode != 0 || !outcome->readError.isEmpty())
        return symbol;
    Temp::ensure();
    // If either file can't be written, the symbol goes back without rows even though the generator
    // succeeded.
    if (!WriteWholeFile(keptData, data) || !WriteWholeFile(cache, outcome->out))
        return symbol;
    // Reached only once the map and its data are both kept; an earlier return leaves in.txt and
    // out.txt alone.
    QFile::remove(QDir(InstallFolder::path()).filePath(QStringLiteral("in.txt")));
    QFile::remove(QDir(InstallFolder::path()).filePath(QStringLiteral("out.txt")));
    // Set last, so that every earlier return after the start of the run gives a symbol without
    // rows.
    symbol.rows = outcome->rows;
    symbol.generated = true;
    return symbol;
}
