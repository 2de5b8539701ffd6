/*
 * Holds a pressure profile in memory and converts it to and from its file of header lines and
 * point rows. Each cell remembers whether its content came from the file or was typed or computed,
 * and that origin decides what is tested: file texts go back as they were, own values must be
 * numbers. read() starts from the previous profile, replaces what the file supplies and sorts.
 * write() returns an error without a position, so checkTyped() is what locates a refused cell.
 */
#include "process/pressurefile.h"

#include "core/configkinds.h"
#include "core/numbers.h"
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

// A number turned into text would lose its own-value status, so the typed flag takes it over:
// number(10) becomes the typed text "10" and is still checked, while a file's text stays untyped.
PressureCell PressureCell::asText() const
{
    PressureCell cell = PressureCell::text(display());
    cell.m_typed = isOwnValue();
    return cell;
}

// A number cell leaves m_text empty, so the flag has to be tested too; number(0) is content.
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
    profile.maxTime = PressureFile::kind().defaults().value(0);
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
            // Only a strictly greater time swaps, so the loop ends once a pass finds none. Times
            // 60, empty, 10 become 60, 10, empty after one pass and 10, 60, empty after the
            // second; the third swaps nothing.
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
    // The size is tested before the index, so a two-point profile gives this message even with
    // nothing selected.
    if (points.size() <= 2)
        return Status::failure(QStringLiteral("You cannot delete the first or last row"), ErrorKind::Refused);
    if (index < 0 || index >= points.size())
        return Status::failure(QStringLiteral("No point is selected"), ErrorKind::Refused);
    points.removeAt(index);
    // Numbers pass through display() here, so later arithmetic starts from the digits shown, not
    // from the full double.
    for (PressurePoint &point : points) {
        point.time = point.time.asText();
        point.pressure = point.pressure.asText();
    }
    return {};
}

Status PressureProfile::adjustAll(const QString &adjustment)
{
    // Wrapping the adjustment in a cell gives it the same number test as the pressures. With
    // "2.5", a pressure text "10" becomes the number 12.5, which from then on counts as an own
    // value.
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

// A time or pressure: a number box whose file keeps the text it holds; what is typed must be a
// number a 32-bit float holds.
Field keptNumber(Field column)
{
    column.single = true;
    column.readRule = ReadRule::KeepText;
    return column;
}

} // namespace

const FieldTable &header()
{
    static const FieldTable lines(
        { keptNumber(Field::fileLine(1, FieldKind::Number, "60", "Maximum Time (minutes)", "txtMax")) },
        { { HeaderLines, QString() } });
    return lines;
}

const KindSpec &kind()
{
    // Built at the first call, so header() is ready whatever order the static objects of different
    // files start in.
    static const KindSpec declared = FieldText::namedKind(FileKind::Pressure, header(), ConfigKinds::pressure());
    return declared;
}

const ColumnTable &points()
{
    static const ColumnTable columns {
        {
            keptNumber(ColumnTable::number("Time")),
            ColumnTable::restOfLine(keptNumber(ColumnTable::number("Pressure"))),
        },
        ColumnTable::Lines::TrimmedSkipBlank,
    };
    return columns;
}

const KindSpecs::Registration registered(&kind);
const TableKinds::Registration registeredPoints(FileKind::Pressure, &points);

PressureProfile read(const QByteArray &bytes, const PressureProfile &previous)
{
    const QStringList lines = SplitTextLines(bytes);
    PressureProfile profile = previous;
    if (lines.isEmpty())
        return profile;
    // Neither declaration refuses a line: every field keeps the text it holds.
    profile.maxTime = kind().read(bytes, { previous.maxTime }).value.value(0);
    // The maximum time now counts as file text, so checkTyped() passes over it.
    profile.maxTimeTyped = false;
    // A three-line file updates the maximum time and keeps the previous points; from six lines on,
    // the points are replaced.
    if (lines.size() < HeaderLines)
        return profile;
    const TableRows rows = points().readLines(lines.mid(HeaderLines), HeaderLines + 1).value;
    profile.points.clear();
    for (const QStringList &row : rows)
        profile.points.append({ PressureCell::text(row.at(0)), PressureCell::text(row.at(1)) });
    // Six header lines and no point give one empty point, for the operator to fill in.
    if (profile.points.isEmpty())
        profile.points.append(PressurePoint {});
    // Because the sorted order is what write() follows, saving an unsorted file again puts its
    // points in time order.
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
    TableRows rows;
    for (const PressurePoint &point : profile.points) {
        // Only emptiness is tested here, so a text that is no number gets past this check.
        if (point.time.isEmpty() || point.pressure.isEmpty())
            return Result<QByteArray>::failure(
                QStringLiteral("Please fill in empty rows prior to saving"), ErrorKind::Refused);
        rows.append({ point.time.display(), point.pressure.display() });
    }
    // What a file held goes back as it was; a typed maximum time is checked against nothing read.
    const Result<QByteArray> lines
        = kind().write({ profile.maxTime }, { profile.maxTimeTyped ? QString() : profile.maxTime });
    if (!lines)
        return lines;
    // rows has one entry per profile point in the same order, so row indexes both. The callback
    // tells the writer which cells are own values.
    const Result<QByteArray> table = points().write(rows, [&profile](int row, int column) {
        const PressurePoint &point = profile.points.at(row);
        return (column == 0 ? point.time : point.pressure).isOwnValue();
    });
    if (!table)
        return table;
    return *lines + *table;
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
        if (Status s = FieldText::checkNumber(header().caption(0), profile.maxTime, false); !s) {
            if (refused)
                *refused = { -1, 0 };
            return s;
        }
    }
    for (int i = 0; i < profile.points.size(); ++i) {
        const PressurePoint &point = profile.points[i];
        // The order must match the columns of points(), since c indexes both; a column added there
        // needs a cell here.
        const PressureCell *cells[] = { &point.time, &point.pressure };
        for (int c = 0; c < points().columnCount(); ++c) {
            if (!cells[c]->isOwnValue())
                continue;
            // The message counts points from 1 while refused counts from 0: a bad pressure in the
            // third point gives "Point 3 Pressure" and { 2, 1 }.
            const QString field = QStringLiteral("Point %1 %2").arg(i + 1).arg(points().heading(c));
            if (Status s = FieldTable::checkTyped(points().column(c), field, cells[c]->display()); !s) {
                if (refused)
                    *refused = { i, c };
                return s;
            }
        }
    }
    return {};
}

} // namespace PressureFile
