#include "process/pressurefile.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "process/fieldtext.h"

PressureCell PressureCell::text(const QString &text)
{
    PressureCell cell;
    cell.m_text = text;
    return cell;
}

PressureCell PressureCell::number(double value)
{
    PressureCell cell;
    cell.m_isNumber = true;
    cell.m_number = value;
    return cell;
}

PressureCell PressureCell::typed(const QString &text)
{
    PressureCell cell = PressureCell::text(text);
    cell.m_typed = true;
    return cell;
}

PressureCell PressureCell::asText() const
{
    PressureCell cell = PressureCell::text(display());
    cell.m_typed = isOwnValue();
    return cell;
}

bool PressureCell::isEmpty() const
{
    return !m_isNumber && m_text.isEmpty();
}

QString PressureCell::display() const
{
    return m_isNumber ? Numbers::general(m_number) : m_text;
}

bool PressureCell::hasValue() const
{
    return m_isNumber || Numbers::isNumeric(m_text);
}

double PressureCell::value() const
{
    if (m_isNumber)
        return m_number;
    return Numbers::isNumeric(m_text) ? Numbers::leadingNumber(m_text) : NoValue;
}

PressureProfile PressureProfile::newProfile()
{
    PressureProfile profile;
    profile.maxTime = QStringLiteral("60");
    profile.points = { { PressureCell::number(0), PressureCell::number(10) },
        { PressureCell::number(60), PressureCell::number(10) } };
    return profile;
}

void PressureProfile::sortByTime()
{
    // Bubble passes rather than a library sort: equal times must keep their order, and the
    // order the operator sees is the one the file gets.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            if (points[i].time.value() > points[i + 1].time.value()) {
                std::swap(points[i], points[i + 1]);
                swapped = true;
            }
        }
    }
}

void PressureProfile::addPoint()
{
    points.append(PressurePoint {});
}

Status PressureProfile::deletePoint(int index)
{
    if (points.size() <= 2)
        return Status::failure(QStringLiteral("You cannot delete the first or last row"), ErrorKind::Refused);
    if (index < 0 || index >= points.size())
        return Status::failure(QStringLiteral("No point is selected"), ErrorKind::Refused);
    points.removeAt(index);
    for (PressurePoint &point : points) {
        point.time = point.time.asText();
        point.pressure = point.pressure.asText();
    }
    return {};
}

Status PressureProfile::adjustAll(const QString &adjustment)
{
    const PressureCell amount = PressureCell::text(adjustment);
    if (!amount.hasValue())
        return Status::failure(QStringLiteral("Please enter a number to adjust the pressures by"), ErrorKind::Refused);
    for (PressurePoint &point : points) {
        if (point.pressure.hasValue())
            point.pressure = PressureCell::number(amount.value() + point.pressure.value());
    }
    return {};
}

namespace PressureFile {

namespace {
constexpr int HeaderLines = 6;
}

PressureProfile read(const QByteArray &bytes, const PressureProfile &previous)
{
    const QStringList lines = SplitTextLines(bytes);
    PressureProfile profile = previous;
    if (lines.isEmpty())
        return profile;
    profile.maxTime = lines.first();
    profile.maxTimeTyped = false;
    if (lines.size() < HeaderLines)
        return profile;
    profile.points = { PressurePoint {} };
    int k = 0;
    for (qsizetype i = HeaderLines; i < lines.size(); ++i) {
        const QString line = modMain::TrimLeftControl(modMain::TrimRightControl(lines[i]));
        if (line.isEmpty())
            continue;
        if (k >= profile.points.size())
            profile.points.append(PressurePoint {});
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        PressurePoint &point = profile.points[k++];
        point.time = PressureCell::text(comma < 0 ? line : line.left(comma));
        point.pressure = PressureCell::text(comma < 0 ? QString() : line.mid(comma + 1));
    }
    profile.sortByTime();
    return profile;
}

Loaded<PressureProfile> load(const QString &path, const PressureProfile &previous)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { previous, Status::of(bytes) };
    return { read(*bytes, previous), {} };
}

Result<QByteArray> write(const PressureProfile &profile)
{
    QStringList lines { profile.maxTime, {}, {}, {}, {}, {} };
    for (const PressurePoint &point : profile.points) {
        if (point.time.isEmpty() || point.pressure.isEmpty())
            return Result<QByteArray>::failure(
                QStringLiteral("Please fill in empty rows prior to saving"), ErrorKind::Refused);
        lines.append(point.time.display() + QLatin1Char(',') + point.pressure.display());
    }
    if (const Status breaks = TextFile::refuseLineBreaks(lines); !breaks)
        return Result<QByteArray>::failure(breaks.error(), breaks.kind());
    return TextFile::joinCrLf(lines);
}

Status save(const QString &path, const PressureProfile &profile)
{
    const Result<QByteArray> bytes = write(profile);
    if (!bytes)
        return Status::of(bytes);
    return TextFile::writeBytes(path, *bytes);
}

Status checkTyped(const PressureProfile &profile, TypedCell *refused)
{
    if (profile.maxTimeTyped) {
        if (Status s = FieldText::checkNumber(QStringLiteral("Maximum Time (minutes)"), profile.maxTime, false); !s) {
            if (refused)
                *refused = { -1, 0 };
            return s;
        }
    }
    for (int i = 0; i < profile.points.size(); ++i) {
        const PressurePoint &point = profile.points[i];
        const PressureCell *cells[] = { &point.time, &point.pressure };
        const QString names[] = { QStringLiteral("Time"), QStringLiteral("Pressure") };
        for (int c = 0; c < 2; ++c) {
            if (!cells[c]->isOwnValue())
                continue;
            const QString field = QStringLiteral("Point %1 %2").arg(i + 1).arg(names[c]);
            if (Status s = FieldText::checkNumber(field, cells[c]->display()); !s) {
                if (refused)
                    *refused = { i, c };
                return s;
            }
        }
    }
    return {};
}

} // namespace PressureFile
