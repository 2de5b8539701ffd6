#include "textjob/propertycommit.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "textjob/jobediting.h"
#include "textjob/propertytable.h"
#include "textjob/textjob.h"

#include <QSizeF>

#include <algorithm>
#include <optional>

namespace {

using Lines = QList<QPair<int, JobObject>>;

// The row of a field that other rows' commits read or set.
const PropertySpec &rowOf(PropertyMember member)
{
    return *FieldProperty(member);
}

bool hasRow(const QList<PropertyRow> &rows, const PropertySpec &property)
{
    return std::any_of(rows.cbegin(), rows.cend(), [&](const PropertyRow &r) { return r.spec == &property; });
}

// The selected lines that exist, parsed: several, or the one selected line.
Lines selectedLines(const TextJob &job)
{
    Lines lines;
    const LineSelection &selection = job.selection();
    for (int i = 0; i < job.iJobLineCount(); ++i) {
        if (selection.IsMultiSelection() ? selection.IsLineSelected(i) : i == selection.GetSelectedLine())
            lines.append({ i, job.GetJobObject(i) });
    }
    return lines;
}

// One line as a commit writes it: the font column as its Font row shows the font (".fnt" alone
// without a Font row, however it was read), a side or tool of 0 as 1.
void singleLineForm(JobObject &o, const QList<PropertyRow> &rows, bool fontWritten)
{
    if (!fontWritten)
        o.Font = hasRow(rows, rowOf(&JobObject::Font)) ? JobEditing::CommitFontName(o.Font) : QStringLiteral(".fnt");
    if (o.Side == 0)
        o.Side = 1;
    if (o.Tool == 0)
        o.Tool = 1;
}

// The record a grid is collected into when it does not start from a line: every field 0 or
// empty.
JobObject emptyRecord()
{
    JobObject o;
    o.Compress = 0;
    o.Side = 0;
    o.Tool = 0;
    o.ScaleX = 0;
    o.ScaleY = 0;
    o.KeepRatio = 0;
    return o;
}

// The names among which a new type of object looks for its name.
std::optional<QStringList> namesOfKind(qint32 type, const PropertySources &sources)
{
    const PropertySpec *row = NameProperty(type);
    if (!row)
        return std::nullopt;
    if (!row->extension.isEmpty())
        return sources.fileNames(QLatin1Char('*') + QString(row->extension));
    if (row->entries == PropertyEntries::CapTable)
        return sources.capNames();
    if (row->entries == PropertyEntries::ScaleTable)
        return sources.scaleNames();
    return std::nullopt;
}

// A new type of one line keeps the name its grid's name row (the first row) shows when a file
// or table entry of the new kind bears it. The row then shows the name found, or nothing; the
// Text the line takes is returned (empty when nothing matched). nullopt when the grid has no
// name row or the new type looks for no name.
std::optional<QString> lookForName(QList<PropertyRow> &rows, qint32 newType, const PropertySources &sources)
{
    if (rows.isEmpty() || rows[0].spec->kind != PropertyKind::Name)
        return std::nullopt;
    const std::optional<QStringList> names = namesOfKind(newType, sources);
    if (!names)
        return std::nullopt;
    PropertyRow &nameRow = rows[0];
    const QString kept = nameRow.value;
    const bool fileRow = !nameRow.spec->extension.isEmpty();
    const bool jobFile = NameProperty(newType)->extension == QLatin1StringView(".job");
    nameRow.value.clear();
    for (const QString &name : *names) {
        // A row that shows a file's name without extension keeps it when a file of the new
        // kind bears that name; other rows hold the whole name.
        const bool match = fileRow ? modMain::BaseName(name).compare(kept, Qt::CaseInsensitive) == 0
            : jobFile              ? name.toUpper() == kept + QStringLiteral(".JOB")
                                   : name == kept;
        if (match) {
            nameRow.value = fileRow ? modMain::BaseName(name).toUpper() : name;
            return name;
        }
    }
    return QString();
}

// The picture's aspect, or nullopt when its size cannot be read (no ratio to keep).
std::optional<QSizeF> pictureSize(const PropertySources &sources, const QString &name)
{
    qint16 w = 0, h = 0;
    sources.bitmapSize(name, w, h);
    if (w == 0 || h == 0)
        return std::nullopt;
    return QSizeF(w, h);
}

// What a row edited on one line does besides writing its field; the grid shows a side that a
// kept aspect changed.
void applyRule(const PropertyRow &edited, bool fromList, JobObject &o, QList<PropertyRow> &rows,
    const PropertyContext &context, const PropertySources &sources)
{
    const auto units = [&context](float v) { return Numbers::format(v, context.unitsFormat); };
    const auto heightFromWidth = [&] {
        if (const std::optional<QSizeF> size = pictureSize(sources, o.Text)) {
            o.Height = float(size->height()) * o.Width / float(size->width());
            SetGridProperty(rows, rowOf(&JobObject::Height), units(o.Height));
        }
    };
    const bool keepsRatio = o.Type == JobRaster && o.KeepRatio == 1;
    switch (edited.spec->rule) {
    case PropertyRule::StyleDefaults:
        if (fromList) {
            const qint16 style = StyleFromName(edited.value);
            const bool arc = style == 1 || style == 3;
            o.Angle = arc ? 90 : 0;
            o.Radius = arc ? 1 : 0;
        }
        break;
    case PropertyRule::KeepRatio:
        if (edited.value == YesNoNames().at(1))
            heightFromWidth();
        break;
    case PropertyRule::RasterWidth:
        if (keepsRatio)
            heightFromWidth();
        break;
    case PropertyRule::RasterHeight:
        if (keepsRatio) {
            if (const std::optional<QSizeF> size = pictureSize(sources, o.Text)) {
                o.Width = float(size->width()) * o.Height / float(size->height());
                SetGridProperty(rows, rowOf(&JobObject::Width), units(o.Width));
            }
        }
        break;
    case PropertyRule::None:
    case PropertyRule::TypeChange:
        break;
    }
}

// A type chosen for one line. The same type again keeps the line; another rebuilds it from an
// empty record and every row of the grid. Either way the name row looks for its name among
// the new kind's, and a type chosen from the list sets its defaults.
JobObject typeChange(const JobObject &line, const PropertyRow &edited, bool fromList, QList<PropertyRow> &rows,
    const PropertySources &sources)
{
    const qint32 newType = CodeFromLabel(JobTypeNames(), edited.value).value_or(0);
    const std::optional<QString> found = lookForName(rows, newType, sources);
    JobObject o = line;
    if (newType != line.Type) {
        o = emptyRecord();
        o.Font = QStringLiteral(".fnt");
        for (const PropertyRow &row : rows)
            row.spec->set(o, row.value);
    } else {
        edited.spec->set(o, edited.value);
    }
    if (found)
        o.Text = *found;
    if (fromList) {
        if (newType == JobSerial) {
            o.Text = QStringLiteral("1");
            o.Incr = 1;
        } else if (newType == JobImage || newType == JobClosedPath) {
            o.ScaleX = 1;
            o.ScaleY = 1;
            o.Rotate = 0;
        }
    }
    return o;
}

CommitResult refused(const QString &why, const QList<PropertyRow> &rows)
{
    CommitResult r;
    r.status = Status::failure(why, ErrorKind::Refused);
    r.rows = rows;
    return r;
}

// Every line is formatted before any is written, so a refusal leaves the job as it was.
CommitResult write(TextJob &job, const Lines &lines, const QString &unitsFormat, const QList<PropertyRow> &rows)
{
    QList<QPair<int, QString>> writes;
    for (const auto &[index, object] : lines) {
        const Result<QString> text = FormatJobLine(object, unitsFormat);
        if (!text)
            return refused(text.error(), rows);
        writes.append({ index, *text });
    }
    for (const auto &[index, text] : writes)
        job.setLine(index, text);
    return { Status(), !writes.isEmpty(), rows };
}

} // namespace

QString GetGridProperty(const QList<PropertyRow> &rows, const PropertySpec &property)
{
    for (const PropertyRow &row : rows)
        if (row.spec == &property)
            return row.value;
    return {};
}

void SetGridProperty(QList<PropertyRow> &rows, const PropertySpec &property, const QString &value)
{
    for (PropertyRow &row : rows) {
        if (row.spec == &property) {
            row.value = value;
            return;
        }
    }
}

CommitResult CommitProperty(
    TextJob &job, const PropertyEdit &edit, const PropertyContext &context, const PropertySources &sources)
{
    QList<PropertyRow> rows = edit.rows;
    if (!edit.valueColumn || edit.editedRow < 0 || edit.editedRow >= rows.size() || !rows[edit.editedRow].spec)
        return { Status(), false, rows };
    const PropertyRow edited = rows[edit.editedRow];
    const bool multi = job.selection().IsMultiSelection();
    // A type change of one line writes every row; any other commit the edited one.
    const bool rebuild = !multi && edited.spec->rule == PropertyRule::TypeChange;
    for (const PropertyRow &row : rows) {
        if (rebuild || row.spec == edited.spec) {
            if (const Status takes = row.spec->takes(row.value); !takes)
                return refused(takes.error(), edit.rows);
        }
    }

    Lines lines = selectedLines(job);
    if (multi) {
        for (auto &line : lines)
            edited.spec->set(line.second, edited.value);
        return write(job, lines, context.unitsFormat, rows);
    }
    if (lines.isEmpty())
        return { Status(), false, rows };
    JobObject &o = lines.first().second;
    if (rebuild) {
        o = typeChange(o, edited, edit.fromList, rows, sources);
    } else {
        edited.spec->set(o, edited.value);
        applyRule(edited, edit.fromList, o, rows, context, sources);
    }
    singleLineForm(o, rows, rebuild || edited.spec->kind == PropertyKind::Font);
    return write(job, lines, context.unitsFormat, rows);
}

CommitResult SetPositionFromClick(
    TextJob &job, const QList<PropertyRow> &rows, float x, float y, qint16 side, const PropertyContext &context)
{
    const QList<QPair<const PropertySpec *, QString>> clicked = {
        { &rowOf(&JobObject::XPos), Numbers::format(x, context.unitsFormat) },
        { &rowOf(&JobObject::YPos), Numbers::format(y, context.unitsFormat) },
        { &rowOf(&JobObject::Side), QString::number(side) },
    };
    QList<PropertyRow> shown = rows;
    QList<QPair<const PropertySpec *, QString>> fields;
    for (const auto &field : clicked) {
        if (hasRow(shown, *field.first)) {
            fields << field;
            SetGridProperty(shown, *field.first, field.second);
        }
    }
    if (fields.isEmpty())
        return { Status(), false, rows };
    Lines lines = selectedLines(job);
    for (auto &line : lines) {
        for (const auto &[property, value] : fields)
            property->set(line.second, value);
        if (!job.selection().IsMultiSelection())
            singleLineForm(line.second, shown, false);
    }
    return write(job, lines, context.unitsFormat, shown);
}
