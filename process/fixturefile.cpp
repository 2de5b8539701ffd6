#include "process/fixturefile.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

Result<qint16> int16Field(const QString &line)
{
    return Numbers::toInt16(line);
}

float floatField(const QString &line)
{
    const double v = Numbers::leadingNumber(line);
    // A value beyond a float's range reads as its largest value rather than as infinity, so
    // the drawing that uses it stays finite.
    const double limit = std::numeric_limits<float>::max();
    return float(std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0);
}

bool hasBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Splits at the first sep: the field before it, and the rest (nullopt when sep is missing).
std::pair<QString, std::optional<QString>> cut(const QString &text, QChar sep)
{
    const qsizetype at = text.indexOf(sep);
    if (at < 0)
        return { text, std::nullopt };
    return { text.left(at), text.mid(at + 1) };
}

} // namespace

bool TextToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return Numbers::isNumeric(t) && Numbers::leadingNumber(t) != 0;
}

FixtureLoad ReadFixture(const QByteArray &bytes)
{
    FixtureLoad out;
    FixtureRecord &r = out.record;
    const QStringList lines = SplitTextLines(bytes);
    const qsizetype n = lines.size();
    auto fail = [&out](const QString &why) {
        out.status = Status::failure(why, ErrorKind::Format);
        return out;
    };
    qint16 *const ints[] = { &r.FixtureType, nullptr, &r.Rows, nullptr, &r.Cols, nullptr, &r.Sides };
    float *const floats[]
        = { nullptr, &r.Diameter, nullptr, &r.RowDist, nullptr, &r.ColDist, nullptr, &r.Flat, &r.OffsetX, &r.OffsetY };
    for (int i = 0; i < 10; ++i) {
        if (i >= n)
            return out;
        if (i < 7 && ints[i]) {
            const Result<qint16> v = int16Field(lines.at(i));
            if (!v)
                return fail(v.error());
            *ints[i] = *v;
        } else {
            *floats[i] = floatField(lines.at(i));
        }
    }
    QString *const texts[] = { &r.SkipPositions, &r.StartFixture, &r.EndFixture };
    for (int i = 10; i < 13; ++i) {
        if (i >= n)
            return out;
        *texts[i - 10] = lines.at(i);
    }
    if (n <= 13)
        return out;
    {
        const auto [length, rest] = cut(lines.at(13), QLatin1Char(','));
        r.Length = floatField(length);
        if (rest)
            r.RotaryY = TextToBool(cut(*rest, QLatin1Char(',')).first);
    }
    if (n <= 14)
        return out;
    {
        const auto [counter, afterCounter] = cut(lines.at(14), QLatin1Char(','));
        const Result<qint16> c = int16Field(counter);
        if (!c)
            return fail(c.error());
        r.CustomCounter = *c;
        if (afterCounter) {
            const auto [flag, afterFlag] = cut(*afterCounter, QLatin1Char('@'));
            if (!flag.isEmpty()) {
                const QString t = flag.trimmed();
                const bool word = t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                    || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
                if (!word && !Numbers::isNumeric(t))
                    return fail(QStringLiteral("Type mismatch"));
                r.Template = TextToBool(t);
            }
            if (afterFlag) {
                const auto [start, end] = cut(*afterFlag, QLatin1Char('@'));
                r.StartPosition = start;
                r.EndPosition = end.value_or(QString());
            }
        }
    }
    for (qsizetype i = 15; i < n && r.Points.size() < FixtureRecord::MaxPoints; ++i) {
        if (lines.at(i).isEmpty())
            break;
        r.Points << lines.at(i);
    }
    return out;
}

Result<QByteArray> WriteFixture(const FixtureRecord &r)
{
    const std::pair<const char *, const QString *> texts[] = { { "Skip Positions", &r.SkipPositions },
        { "Start Fixture", &r.StartFixture }, { "End Fixture", &r.EndFixture }, { "Start Position", &r.StartPosition },
        { "End Position", &r.EndPosition } };
    for (const auto &[field, t] : texts) {
        if (hasBreak(*t))
            return Result<QByteArray>::failure(
                QStringLiteral("A fixture text cannot hold a line break or \"%1\".").arg(*t), ErrorKind::Refused);
        if (Status held = Text8::check(*t, QLatin1String(field)); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    if (r.StartPosition.contains(QLatin1Char('@')))
        return Result<QByteArray>::failure(
            QStringLiteral("The start-of-position command cannot hold \"@\"."), ErrorKind::Refused);
    QByteArray out;
    auto line = [&out](const QString &text) { out += Text8::encodeChecked(text) + "\r\n"; };
    line(Numbers::general(int(r.FixtureType)));
    line(Numbers::general(r.Diameter));
    line(Numbers::general(int(r.Rows)));
    line(Numbers::general(r.RowDist));
    line(Numbers::general(int(r.Cols)));
    line(Numbers::general(r.ColDist));
    line(Numbers::general(int(r.Sides)));
    line(Numbers::general(r.Flat));
    line(Numbers::general(r.OffsetX));
    line(Numbers::general(r.OffsetY));
    line(r.SkipPositions);
    line(r.StartFixture);
    line(r.EndFixture);
    line(Numbers::general(r.Length) + (r.RotaryY ? QStringLiteral(",True") : QStringLiteral(",False")));
    line(Numbers::general(int(r.CustomCounter)) + (r.Template ? QStringLiteral(",1@") : QStringLiteral(",0@"))
        + r.StartPosition + QLatin1Char('@') + r.EndPosition);
    for (qsizetype i = 0; i < r.Points.size() && i < FixtureRecord::MaxPoints; ++i) {
        const QString &p = r.Points.at(i);
        if (p.isEmpty())
            break;
        if (hasBreak(p))
            return Result<QByteArray>::failure(
                QStringLiteral("A fixture point cannot hold a line break."), ErrorKind::Refused);
        if (Status held = Text8::check(p, QStringLiteral("Point %1").arg(i + 1)); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
        line(p);
    }
    return out;
}

FixtureLoad LoadFixtureFile(const QString &path)
{
    auto prefix = [&path]() {
        return path.isEmpty() ? QStringLiteral("Fixture filename is blank\r\n")
                              : QStringLiteral("Error loading fixture [%1]\r\n").arg(path);
    };
    FixtureLoad out;
    if (path.isEmpty()) {
        out.status = Status::failure(prefix() + QStringLiteral("File not found"), ErrorKind::NotFound);
        return out;
    }
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    if (!bytes) {
        out.status = Status::failure(prefix() + bytes.error(), bytes.kind());
        return out;
    }
    out = ReadFixture(*bytes);
    if (!out.status)
        out.status = Status::failure(prefix() + out.status.error(), out.status.kind());
    return out;
}

Status SaveFixtureFile(const QString &path, const FixtureRecord &record)
{
    const Result<QByteArray> bytes = WriteFixture(record);
    if (!bytes)
        return Status::of(bytes);
    return WriteWholeFile(InstallFolder::filePath(path), *bytes);
}
