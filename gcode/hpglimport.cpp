#include "gcode/hpglimport.h"

#include "core/numbers.h"
#include "core/wholefile.h"
#include "gcode/jobfile.h"

#include <cmath>
#include <optional>

namespace HpglImport {

namespace {

bool isSpace(char c)
{
    return uchar(c) <= 32;
}

// The numbers of a statement after its mnemonic, split at "," and blanks.
QList<QByteArrayView> numbersOf(QByteArrayView rest)
{
    QList<QByteArrayView> out;
    qsizetype k = 0;
    while (k < rest.size()) {
        while (k < rest.size() && (isSpace(rest[k]) || rest[k] == ','))
            ++k;
        const qsizetype start = k;
        while (k < rest.size() && !isSpace(rest[k]) && rest[k] != ',')
            ++k;
        if (k > start)
            out << rest.sliced(start, k - start);
    }
    return out;
}

Result<double> coordinate(QByteArrayView text, int steps)
{
    const Result<qint32> whole = Numbers::toInt32(Numbers::leadingNumberLatin1(text));
    if (!whole)
        return Result<double>::failure(QStringLiteral("The coordinate \"%1\": %2")
                                           .arg(QString::fromLatin1(text.data(), text.size()), whole.error()),
            ErrorKind::Format);
    return double(float(double(*whole) / steps));
}

} // namespace

Result<QByteArray> ImportHPGL(QByteArrayView source, const ImportSettings &settings, bool points)
{
    const QString &u = settings.unitsFormat;
    QByteArray out;
    double x = 0, y = 0;
    bool penDown = false;
    int pen = 0;
    std::optional<std::pair<double, double>> lastFeed;
    qsizetype pos = 0;
    while (true) {
        const qsizetype end = source.indexOf(';', pos);
        if (end < 0)
            break; // a piece that no ";" ends is no statement
        QByteArrayView st = source.sliced(pos, end - pos);
        pos = end + 1;
        while (!st.isEmpty() && isSpace(st.front()))
            st = st.sliced(1);
        if (st.size() < 2)
            continue;
        const QByteArrayView word = st.first(2);
        const QList<QByteArrayView> nums = numbersOf(st.sliced(2));
        if (word == "SP") {
            const Result<qint16> p
                = Numbers::toInt16(nums.isEmpty() ? 0.0 : Numbers::leadingNumberLatin1(nums.first()));
            if (!p)
                return Result<QByteArray>::failure(QStringLiteral("The pen number: ") + p.error(), ErrorKind::Format);
            pen = *p;
            if (!points)
                out += pen >= 1 ? ImportPasses::toolChange(pen) : ImportPasses::move(false, 0, 0, u);
            lastFeed.reset();
            continue;
        }
        const bool pu = word == "PU", pd = word == "PD", pa = word == "PA";
        if (!pu && !pd && !pa)
            continue;
        if (pu)
            penDown = false;
        if (pd)
            penDown = true;
        for (qsizetype k = 0; k + 1 < nums.size(); k += 2) {
            const Result<double> px = coordinate(nums[k], settings.stepsPerUnit);
            const Result<double> py = coordinate(nums[k + 1], settings.stepsPerUnit);
            if (!px || !py)
                return Result<QByteArray>::failure(!px ? px.error() : py.error(), ErrorKind::Format);
            x = *px;
            y = *py;
            if (pd) {
                if (lastFeed && lastFeed->first == x && lastFeed->second == y)
                    continue;
                out += points ? Numbers::format(float(x), u).toLatin1() + ',' + Numbers::format(float(y), u).toLatin1()
                        + ',' + QByteArray::number(pen) + "\r\n"
                              : ImportPasses::move(true, x, y, u);
                lastFeed = std::make_pair(x, y);
            } else if (pu) {
                if (!points)
                    out += ImportPasses::move(false, x, y, u);
                lastFeed.reset();
            } else {
                if (points && penDown)
                    out += Numbers::format(float(x), u).toLatin1() + ',' + Numbers::format(float(y), u).toLatin1() + ','
                        + QByteArray::number(pen) + "\r\n";
                else if (!points)
                    out += ImportPasses::move(penDown, x, y, u);
                lastFeed.reset();
            }
        }
    }
    if (!points && !(x == 0 && y == 0))
        out += ImportPasses::move(false, 0, 0, u);
    return out;
}

Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points)
{
    const Result<QByteArray> raw = ImportHPGL(source, settings, points);
    if (!raw)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + raw.error(), raw.kind());
    Outcome outcome;
    if (points) {
        const Result<QByteArray> list = ImportPasses::RefactorPoints(*raw, settings);
        if (!list)
            return Result<Outcome>::failure(list.error(), list.kind());
        outcome.bytes = *list;
        return outcome;
    }
    const Result<QByteArray> moved = ImportPasses::RefactorGcode(*raw, settings);
    if (!moved)
        return Result<Outcome>::failure(moved.error(), moved.kind());
    const Result<QByteArray> sorted = ImportPasses::SortTools(*moved, settings.unitsFormat, &outcome.dropped);
    if (!sorted)
        return Result<Outcome>::failure(sorted.error(), sorted.kind());
    outcome.bytes = *sorted;
    return outcome;
}

Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points)
{
    const Result<QByteArray> bytes = JobFile::readAll(source);
    if (!bytes)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + bytes.error(), bytes.kind());
    Result<Outcome> outcome = importText(*bytes, settings, points);
    if (!outcome)
        return outcome;
    const Result<bool> written = WriteWholeFile(target, outcome->bytes);
    if (!written)
        return Result<Outcome>::failure(QStringLiteral("ImportHPGL-") + written.error(), written.kind());
    return outcome;
}

QString droppedMessage(const QStringList &dropped)
{
    if (dropped.isEmpty())
        return {};
    return QStringLiteral("Left out of the import: ") + dropped.join(QStringLiteral(", "));
}

} // namespace HpglImport
