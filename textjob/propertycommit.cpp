#include "textjob/propertycommit.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "textjob/textjob.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using L = QLatin1StringView;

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
    switch (type) {
    case JobFill:
        return { true, sources.fileNames(QStringLiteral("*.fil")), false };
    case JobPressure:
        return { true, sources.fileNames(QStringLiteral("*.pre")), false };
    case JobRaster:
        return { true, sources.fileNames(QStringLiteral("*.ras")), false };
    case JobPanel:
        return { true, sources.fileNames(QStringLiteral("*.pan")), false };
    case JobDataMatrix:
        return { true, sources.fileNames(QStringLiteral("*.dm")), false };
    case JobGraphic:
    case JobParkPath:
    case JobImage:
    case JobClosedPath:
        return { true, sources.fileNames(QStringLiteral("*.job")), true };
    case JobCap:
        return { true, sources.capNames(), false };
    case JobScale:
        return { true, sources.scaleNames(), false };
    default:
        return {};
    }
}

// The fields of the edited label that a multi-selection commit copies into each line.
void copyField(const QString &label, const JobObject &from, JobObject &to)
{
    if (IsNameRowLabel(label)) {
        to.Text = from.Text;
    } else if (label == L("Font")) {
        to.Font = from.Font;
    } else if (label == L("Depth")) {
        to.Depth = from.Depth;
        to.Depth2 = from.Depth2;
    } else if (label == L("Type")) {
        to.Type = from.Type;
    } else if (label == L("Height")) {
        to.Height = from.Height;
    } else if (label == L("Compress")) {
        to.Compress = from.Compress;
    } else if (label == L("Style")) {
        to.Style = from.Style;
    } else if (label == L("Angle")) {
        to.Angle = from.Angle;
    } else if (label == L("Radius")) {
        to.Radius = from.Radius;
    } else if (label == L("Incr")) {
        to.Incr = from.Incr;
    } else if (label == L("X pos")) {
        to.XPos = from.XPos;
    } else if (label == L("Y pos")) {
        to.YPos = from.YPos;
    } else if (label == L("Side")) {
        to.Side = from.Side;
    } else if (label == L("Tool #")) {
        to.Tool = from.Tool;
    } else if (label == L("Justify")) {
        to.Justify = from.Justify;
    } else if (label == L("Prompt")) {
        to.Prompt = from.Prompt;
    } else if (label == L("Scale X")) {
        to.ScaleX = from.ScaleX;
    } else if (label == L("Scale Y")) {
        to.ScaleY = from.ScaleY;
    } else if (label == L("Rotate")) {
        to.Rotate = from.Rotate;
    } else if (label == L("Location")) {
        to.Location = from.Location;
    } else if (label == L("Width")) {
        to.Width = from.Width;
    } else if (label == L("Keep Ratio")) {
        to.KeepRatio = from.KeepRatio;
    } else if (label == L("Margin")) {
        to.Margin = from.Margin;
    } else if (label == L("Backlash")) {
        to.Backlash = from.Backlash;
    } else if (label == L("Spacing")) {
        to.Spacing = from.Spacing;
    } else if (label == L("Late Start")) {
        to.LateStart = from.LateStart;
    } else if (label == L("Late End")) {
        to.LateEnd = from.LateEnd;
    } else if (label == L("Early Shut")) {
        to.EarlyShut = from.EarlyShut;
    } else if (label == L("Overlap")) {
        to.Overlap = from.Overlap;
    } else if (label == L("Overlap Ht")) {
        to.OverlapHt = from.OverlapHt;
    }
}

CommitResult refused(const QString &why, const QList<PropertyRow> &rows)
{
    CommitResult r;
    r.status = Status::failure(why, ErrorKind::Refused);
    r.rows = rows;
    return r;
}

} // namespace

qint32 CodeFromLabel(const QStringList &table, const QString &label)
{
    const qsizetype i = table.indexOf(label);
    if (i >= 0)
        return qint32(i);
    bool ok = false;
    const int code = label.toInt(&ok);
    return ok ? code : 0;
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
    const auto units = [&context](float v) { return Numbers::format(v, context.unitsFormat); };

    // The choices a list makes besides its own field.
    std::optional<qint32> newType;
    std::optional<qint32> chosenStyle;
    // The name a type change found, when the name row shows a file's name without extension.
    std::optional<QString> foundText;

    if (editedLabel == L("Type")) {
        newType = CodeFromLabel(JobTypeNames(), editedValue);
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
    } else if (editedLabel == L("Style") && edit.fromList) {
        chosenStyle = StyleFromName(editedValue);
    }

    const bool multi = job.selection().IsMultiSelection();
    const int single = multi ? -1 : job.selection().GetSelectedLine();
    if (!multi && (single < 0 || single >= job.iJobLineCount()))
        return { Status(), false, rows };

    // One line keeps what it has no row for, unless its type changes.
    const JobObject line = multi ? JobObject() : job.GetJobObject(single);
    const QString typeRow = GetGridProperty(rows, QStringLiteral("Type"));
    const bool keepsType = !multi && !rows.isEmpty()
        && std::any_of(rows.cbegin(), rows.cend(), [](const PropertyRow &r) { return r.label == L("Type"); })
        && CodeFromLabel(JobTypeNames(), typeRow) == line.Type;
    JobObject rec = keepsType ? line : emptyRecord();
    std::optional<QString> fontName;

    for (int i = 0; i < rows.size(); ++i) {
        const QString &label = rows[i].label;
        const QString value = rows[i].value;
        const bool edited = hasEdited && i == edit.editedRow;
        if (IsNameRowLabel(label)) {
            if (i == 0 && foundText)
                rec.Text = *foundText;
            else if (!edited && keepsType && IsFileNameRowLabel(label))
                // The row shows the file's name cut at its first "." and upper-cased; an edit of
                // another row keeps the name the line holds (LOGO.V2.JOB, p1.pre).
                rec.Text = line.Text;
            else
                rec.Text = value + NameRowExtension(label);
        } else if (label == L("Prompt")) {
            rec.Prompt = value;
        } else if (label == L("Font")) {
            fontName = value;
        } else if (label == L("Type")) {
            rec.Type = CodeFromLabel(JobTypeNames(), value);
        } else if (label == L("Style")) {
            rec.Style = CodeFromLabel(StyleNames(), value);
        } else if (label == L("Justify")) {
            rec.Justify = CodeFromLabel(JustifyNames(), value);
        } else if (label == L("Location")) {
            rec.Location = CodeFromLabel(LocationNames(), value);
        } else if (label == L("Keep Ratio")) {
            rec.KeepRatio = qint16(CodeFromLabel(YesNoNames(), value));
            if (edited && value == L("Yes")) {
                qint16 w = 0, h = 0;
                sources.bitmapSize(rec.Text, w, h);
                // A picture whose size cannot be read gives no ratio to keep.
                if (w != 0 && h != 0) {
                    rec.Width = number(GetGridProperty(rows, QStringLiteral("Width")));
                    rec.Height = float(h) * rec.Width / float(w);
                    SetGridProperty(rows, QStringLiteral("Height"), units(rec.Height));
                }
            }
        } else if (label == L("Side")) {
            rec.Side = int16Of(value);
        } else if (label == L("Tool #")) {
            rec.Tool = int16Of(value);
        } else if (label == L("Depth")) {
            depthOf(value, rec.Depth, rec.Depth2);
        } else if (label == L("Width")) {
            rec.Width = number(value);
            if (edited && rec.Type == JobRaster && rec.KeepRatio == 1) {
                qint16 w = 0, h = 0;
                sources.bitmapSize(rec.Text, w, h);
                if (w != 0 && h != 0) {
                    rec.Height = float(h) * rec.Width / float(w);
                    SetGridProperty(rows, QStringLiteral("Height"), units(rec.Height));
                }
            }
        } else if (label == L("Height")) {
            rec.Height = number(value);
            if (edited && rec.Type == JobRaster && rec.KeepRatio == 1) {
                qint16 w = 0, h = 0;
                sources.bitmapSize(rec.Text, w, h);
                if (w != 0 && h != 0) {
                    rec.Width = float(w) * rec.Height / float(h);
                    SetGridProperty(rows, QStringLiteral("Width"), units(rec.Width));
                }
            }
        } else if (label == L("X pos")) {
            rec.XPos = number(value);
        } else if (label == L("Y pos")) {
            rec.YPos = number(value);
        } else if (label == L("Compress")) {
            rec.Compress = number(value);
        } else if (label == L("Scale X")) {
            rec.ScaleX = number(value);
        } else if (label == L("Scale Y")) {
            rec.ScaleY = number(value);
        } else if (label == L("Rotate")) {
            rec.Rotate = number(value);
        } else if (label == L("Angle")) {
            rec.Angle = number(value);
        } else if (label == L("Radius")) {
            rec.Radius = number(value);
        } else if (label == L("Incr")) {
            rec.Incr = number(value);
        } else if (label == L("Late Start")) {
            rec.LateStart = number(value);
        } else if (label == L("Late End")) {
            rec.LateEnd = number(value);
        } else if (label == L("Early Shut")) {
            rec.EarlyShut = number(value);
        } else if (label == L("Overlap")) {
            rec.Overlap = number(value);
        } else if (label == L("Overlap Ht")) {
            rec.OverlapHt = number(value);
        } else if (label == L("Margin")) {
            rec.Margin = number(value);
        } else if (label == L("Backlash")) {
            rec.Backlash = number(value);
        } else if (label == L("Spacing")) {
            rec.Spacing = number(value);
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
    if (fontName)
        rec.Font = *fontName + QStringLiteral(".fnt");
    else if (!keepsType)
        rec.Font = QStringLiteral(".fnt");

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
            copyField(editedLabel, rec, o);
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
    const auto valueFor = [&](const QString &label) -> std::optional<QString> {
        if (label == L("X pos"))
            return xs;
        if (label == L("Y pos"))
            return ys;
        if (label == L("Side"))
            return sides;
        return std::nullopt;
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
