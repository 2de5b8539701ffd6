#include "textjob/propertycommit.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "process/fieldtext.h"
#include "textjob/propertytable.h"
#include "textjob/textjob.h"

#include <QHash>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The rows whose values other rows' commits read or set.
QString typeLabel()
{
    return QStringLiteral("Type");
}

QString widthLabel()
{
    return QStringLiteral("Width");
}

QString heightLabel()
{
    return QStringLiteral("Height");
}

float number(const QString &value)
{
    return Numbers::leadingFloat(value);
}

// Values beyond 16 bits are held at the nearest end rather than refused.
qint16 int16Of(const QString &value)
{
    const double v = std::nearbyint(Numbers::leadingNumber(value));
    if (std::isnan(v))
        return 0;
    return qint16(qBound(-32768.0, v, 32767.0));
}

void depthOf(const QString &value, float &depth, float &depth2)
{
    if (value.startsWith(QLatin1Char('M'))) {
        depth = 0;
        depth2 = number(value.mid(1));
        return;
    }
    const QStringList pieces = value.split(QLatin1Char('M'));
    depth = number(pieces.value(0));
    depth2 = pieces.size() > 1 ? number(pieces[1]) : 0;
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

// Where a new type of object finds its name when the type changes, and whether a name fits.
struct NameSource
{
    bool search = false;
    QStringList names;
    bool jobFile = false; // named by the value followed by ".JOB"
};

NameSource nameSource(qint32 type, const PropertySources &sources)
{
    const PropertySpec *row = FindProperty(JobTypeNameRow(type));
    if (!row)
        return {};
    if (!row->extension.isEmpty()) {
        const bool job = row->extension == QLatin1StringView(".job");
        return { true, sources.fileNames(QLatin1Char('*') + QString(row->extension)), job };
    }
    if (row->entries == PropertyEntries::CapTable)
        return { true, sources.capNames(), false };
    if (row->entries == PropertyEntries::ScaleTable)
        return { true, sources.scaleNames(), false };
    return {};
}

// The field of the edited row that a multi-selection commit copies into each line.
void copyField(const PropertySpec &row, const JobObject &from, JobObject &to)
{
    switch (row.kind) {
    case PropertyKind::Dpi:
        return;
    case PropertyKind::Depth:
        to.Depth2 = from.Depth2;
        break;
    default:
        break;
    }
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                to.*member = from.*member;
        },
        row.member);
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

CommitResult refused(const QString &why, const QList<PropertyRow> &rows)
{
    CommitResult r;
    r.status = Status::failure(why, ErrorKind::Refused);
    r.rows = rows;
    return r;
}

} // namespace

std::optional<qint32> CodeFromLabel(const QStringList &table, const QString &label)
{
    const qsizetype i = table.indexOf(label);
    if (i >= 0)
        return qint32(i);
    bool ok = false;
    const int code = label.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

QString GetGridProperty(const QList<PropertyRow> &rows, const QString &label)
{
    for (const PropertyRow &row : rows)
        if (row.label == label)
            return row.value;
    return {};
}

void SetGridProperty(QList<PropertyRow> &rows, const QString &label, const QString &value)
{
    for (PropertyRow &row : rows) {
        if (row.label == label) {
            row.value = value;
            return;
        }
    }
}

CommitResult CommitProperty(
    TextJob &job, const PropertyEdit &edit, const PropertyContext &context, const PropertySources &sources)
{
    QList<PropertyRow> rows = edit.rows;
    const bool hasEdited = edit.valueColumn && edit.editedRow >= 0 && edit.editedRow < rows.size();
    const QString editedLabel = hasEdited ? rows[edit.editedRow].label : QString();
    const QString editedValue = hasEdited ? rows[edit.editedRow].value : QString();
    // A list row holds one of its entries (or the number of a code outside them); anything else
    // there is no choice the operator made, and the line stays as it is.
    for (const PropertyRow &row : rows) {
        const PropertySpec *spec = FindProperty(row.label);
        if (spec && spec->kind == PropertyKind::Choice && !CodeFromLabel(spec->names(), row.value))
            return refused(QStringLiteral("%1 \"%2\" is not one of its entries; the line is left as it was.")
                               .arg(row.label, row.value),
                edit.rows);
    }
    const auto units = [&context](float v) { return Numbers::format(v, context.unitsFormat); };

    // The choices a list makes besides its own field.
    std::optional<qint32> newType;
    std::optional<qint32> chosenStyle;
    // The name a type change found, when the name row shows a file's name without extension.
    std::optional<QString> foundText;

    const PropertySpec *editedRow = FindProperty(editedLabel);
    const PropertyRule editedRule = editedRow ? editedRow->rule : PropertyRule::None;
    if (editedRule == PropertyRule::TypeChange) {
        newType = CodeFromLabel(JobTypeNames(), editedValue).value_or(0);
        if (!rows.isEmpty() && IsNameRowLabel(rows[0].label)) {
            const NameSource source = nameSource(*newType, sources);
            if (source.search) {
                const QString kept = rows[0].value;
                const bool fileRow = IsFileNameRowLabel(rows[0].label);
                rows[0].value.clear();
                if (fileRow)
                    foundText = QString();
                for (const QString &name : source.names) {
                    // A row that shows a file's name without extension keeps it when a file of
                    // the new kind bears that name; other rows hold the whole name.
                    const bool match = fileRow ? modMain::BaseName(name).compare(kept, Qt::CaseInsensitive) == 0
                        : source.jobFile       ? name.toUpper() == kept + QStringLiteral(".JOB")
                                               : name == kept;
                    if (match) {
                        rows[0].value = fileRow ? modMain::BaseName(name).toUpper() : name;
                        if (fileRow)
                            foundText = name;
                        break;
                    }
                }
            }
        }
    } else if (editedRule == PropertyRule::StyleDefaults && edit.fromList) {
        chosenStyle = StyleFromName(editedValue);
    }

    const bool multi = job.selection().IsMultiSelection();
    const int single = multi ? -1 : job.selection().GetSelectedLine();
    if (!multi && (single < 0 || single >= job.iJobLineCount()))
        return { Status(), false, rows };

    // One line keeps what it has no row for, unless its type changes.
    const JobObject line = multi ? JobObject() : job.GetJobObject(single);
    const QString typeRow = GetGridProperty(rows, typeLabel());
    const bool keepsType = !multi && !rows.isEmpty()
        && std::any_of(rows.cbegin(), rows.cend(), [](const PropertyRow &r) { return r.label == typeLabel(); })
        && CodeFromLabel(JobTypeNames(), typeRow) == std::optional<qint32>(line.Type);
    JobObject rec = keepsType ? line : emptyRecord();
    std::optional<QString> fontName;

    const auto heightFromWidth = [&] {
        if (const std::optional<QSizeF> size = pictureSize(sources, rec.Text)) {
            rec.Height = float(size->height()) * rec.Width / float(size->width());
            SetGridProperty(rows, heightLabel(), units(rec.Height));
        }
    };
    for (int i = 0; i < rows.size(); ++i) {
        const PropertySpec *row = FindProperty(rows[i].label);
        if (!row)
            continue;
        const QString value = rows[i].value;
        const bool edited = hasEdited && i == edit.editedRow;
        switch (row->kind) {
        case PropertyKind::Name:
            if (i == 0 && foundText)
                rec.Text = *foundText;
            else if (!edited && keepsType && !row->extension.isEmpty())
                // The row shows the file's name cut at its first "." and upper-cased; an edit of
                // another row keeps the name the line holds (LOGO.V2.JOB, p1.pre).
                rec.Text = line.Text;
            else
                rec.Text = value + QString(row->extension);
            break;
        case PropertyKind::FreeText:
            rec.*std::get<QString JobObject::*>(row->member) = value;
            break;
        case PropertyKind::Font:
            fontName = value;
            break;
        case PropertyKind::Choice:
            if (const auto *code = std::get_if<qint16 JobObject::*>(&row->member))
                rec.**code = qint16(CodeFromLabel(row->names(), value).value_or(0));
            else
                rec.*std::get<qint32 JobObject::*>(row->member) = CodeFromLabel(row->names(), value).value_or(0);
            break;
        case PropertyKind::Number:
            rec.*std::get<float JobObject::*>(row->member) = number(value);
            break;
        case PropertyKind::Whole:
            rec.*std::get<qint16 JobObject::*>(row->member) = int16Of(value);
            break;
        case PropertyKind::Depth:
            depthOf(value, rec.Depth, rec.Depth2);
            break;
        case PropertyKind::Dpi:
            break;
        }
        if (!edited)
            continue;
        switch (row->rule) {
        case PropertyRule::KeepRatio:
            if (value == YesNoNames().at(1)) {
                rec.Width = number(GetGridProperty(rows, widthLabel()));
                heightFromWidth();
            }
            break;
        case PropertyRule::RasterWidth:
            if (rec.Type == JobRaster && rec.KeepRatio == 1)
                heightFromWidth();
            break;
        case PropertyRule::RasterHeight:
            if (rec.Type == JobRaster && rec.KeepRatio == 1) {
                if (const std::optional<QSizeF> size = pictureSize(sources, rec.Text)) {
                    rec.Width = float(size->width()) * rec.Height / float(size->height());
                    SetGridProperty(rows, widthLabel(), units(rec.Width));
                }
            }
            break;
        default:
            break;
        }
    }

    if (rec.Side == 0)
        rec.Side = 1;
    if (rec.Tool == 0)
        rec.Tool = 1;
    if (newType && edit.fromList) {
        if (*newType == JobSerial) {
            rec.Text = QStringLiteral("1");
            rec.Incr = 1;
        } else if (*newType == JobImage || *newType == JobClosedPath) {
            rec.ScaleX = 1;
            rec.ScaleY = 1;
            rec.Rotate = 0;
        }
    }
    if (chosenStyle) {
        const bool arc = *chosenStyle == 1 || *chosenStyle == 3;
        rec.Angle = arc ? 90 : 0;
        rec.Radius = arc ? 1 : 0;
    }
    // The font column is the Font row's: without one it is ".fnt" alone, however it was read.
    rec.Font = fontName.value_or(QString()) + QStringLiteral(".fnt");

    // Every line is formatted before any is written, so a refusal leaves the job as it was.
    QList<QPair<int, QString>> writes;
    if (!multi) {
        const Result<QString> text = FormatJobLine(rec, context.unitsFormat);
        if (!text)
            return refused(text.error(), rows);
        writes.append({ single, *text });
    } else {
        for (int i = 0; i < job.iJobLineCount(); ++i) {
            if (!job.selection().IsLineSelected(i))
                continue;
            JobObject o = job.GetJobObject(i);
            if (editedRow)
                copyField(*editedRow, rec, o);
            const Result<QString> text = FormatJobLine(o, context.unitsFormat);
            if (!text)
                return refused(text.error(), rows);
            writes.append({ i, *text });
        }
    }
    for (const auto &w : writes)
        job.setLine(w.first, w.second);
    return { Status(), !writes.isEmpty(), rows };
}

CommitResult SetPositionFromClick(TextJob &job, const QList<PropertyRow> &rows, float x, float y, qint16 side,
    const PropertyContext &context, const PropertySources &sources)
{
    const QString xs = Numbers::format(x, context.unitsFormat);
    const QString ys = Numbers::format(y, context.unitsFormat);
    const QString sides = QString::number(side);
    const QHash<QString, QString> clicked { { QStringLiteral("X pos"), xs }, { QStringLiteral("Y pos"), ys },
        { QStringLiteral("Side"), sides } };
    const auto valueFor = [&](const QString &label) -> std::optional<QString> {
        const auto it = clicked.constFind(label);
        return it == clicked.cend() ? std::nullopt : std::optional<QString>(*it);
    };

    PropertyEdit edit;
    edit.rows = rows;
    if (job.selection().IsMultiSelection()) {
        // Each commit copies its one field into every selected line.
        CommitResult last { Status(), false, rows };
        for (int i = 0; i < edit.rows.size(); ++i) {
            const std::optional<QString> v = valueFor(edit.rows[i].label);
            if (!v)
                continue;
            edit.rows[i].value = *v;
            edit.editedRow = i;
            CommitResult r = CommitProperty(job, edit, context, sources);
            if (!r.status)
                return r;
            last.written = last.written || r.written;
            last.rows = edit.rows = r.rows;
        }
        return last;
    }
    // One line is rebuilt once from the whole grid. The edited row is the position, never the
    // grid's current row, so that a move cannot run a type change.
    for (int i = 0; i < edit.rows.size(); ++i) {
        if (const std::optional<QString> v = valueFor(edit.rows[i].label)) {
            edit.rows[i].value = *v;
            if (edit.editedRow < 0)
                edit.editedRow = i;
        }
    }
    if (edit.editedRow < 0)
        return { Status(), false, rows };
    return CommitProperty(job, edit, context, sources);
}

Status CheckTypedProperty(const QString &label, const QString &value)
{
    const PropertySpec *row = FindProperty(label);
    if (!row)
        return {};
    switch (row->kind) {
    case PropertyKind::Number:
        return FieldText::checkNumber(label, value, false);
    case PropertyKind::Whole:
        return FieldText::checkWhole(label, value);
    case PropertyKind::Depth: {
        // "0.010", "0.010M0.005" or "M0.005" (no first depth).
        const QStringList pieces = value.split(QLatin1Char('M'));
        const bool second = pieces.size() == 2;
        const bool firstEmptyAllowed = second && pieces[0].isEmpty();
        if (pieces.size() <= 2 && (firstEmptyAllowed || FieldText::checkNumber(label, pieces[0], false))
            && (!second || FieldText::checkNumber(label, pieces[1], false)))
            return {};
        // A text holding "M" is never one number, so this refuses it in the common form.
        return FieldText::checkNumber(label, value, false);
    }
    default:
        return {};
    }
}
