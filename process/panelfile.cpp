/*
 * Turns the bytes of a panel file into a PanelRecord and back, and checks typed values before they
 * are written. Loading runs from LoadPanelFile() into ReadPanel(), saving from WritePanel() into
 * WriteWholeFile(). Both directions rest on one fixed line order: eleven numbers, the mirror
 * switch, then 100 levels. boxes() repeats the order of the eleven numbers, and checkTyped() uses
 * it to report a refused entry as an index.
 */
#include "process/panelfile.h"

#include "core/installfolder.h"
#include "core/kindspec.h"
#include "core/numbers.h"
#include "core/text8.h"
#include "core/textfile.h"
#include "core/wholefile.h"
#include "process/fieldtext.h"

#include <cmath>
#include <limits>

namespace {

// A value that does not fit a float stops the reading, as a level outside 16 bits does.
Result<float> toFloat(const QString &line)
{
    const double v = Numbers::leadingNumber(line);
    // The range is tested while the value is still a double, since narrowing one beyond the float
    // range is undefined. 1e39 fails here because a float ends near 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return Result<float>::failure(QStringLiteral("Overflow"), ErrorKind::Format);
    return float(v);
}

} // namespace

PanelLoad ReadPanel(const QByteArray &bytes)
{
    PanelLoad out;
    PanelRecord &r = out.record;
    const QStringList lines = SplitTextLines(bytes);
    // Entry i receives line i + 1, so this order has to match the list in WritePanel() and the
    // table in boxes(); a swap in one place would load a value into the wrong member.
    float *const fields[11] = { &r.Width, &r.Height, &r.Spacing, &r.XLow, &r.XHigh, &r.XAccel, &r.YLow, &r.YHigh,
        &r.YAccel, &r.Margin, &r.Backlash };
    for (int i = 0; i < 11; ++i) {
        if (i >= lines.size())
            return out;
        const Result<float> v = toFloat(lines.at(i));
        if (!v) {
            out.status = Status::failure(v.error(), v.kind());
            return out;
        }
        *fields[i] = *v;
    }
    if (lines.size() < 12)
        return out;
    // The comparison is exact: "true" or "True " gives false. A file that ends before this line
    // keeps the default, which is true.
    r.Mirror = lines.at(11) == QLatin1String("True");
    for (int k = 0; k < 100; ++k) {
        if (12 + k >= lines.size())
            return out;
        const Result<qint16> v = Numbers::toInt16(lines.at(12 + k));
        if (!v) {
            out.status = Status::failure(v.error(), ErrorKind::Format);
            return out;
        }
        r.Levels[k] = *v;
    }
    return out;
}

QByteArray WritePanel(const PanelRecord &r)
{
    QByteArray out;
    // Numbers and switches alone, which the 8-bit set always holds.
    auto line = [&out](const QString &text) { out += Text8::encodeChecked(text) + "\r\n"; };
    for (float v :
        { r.Width, r.Height, r.Spacing, r.XLow, r.XHigh, r.XAccel, r.YLow, r.YHigh, r.YAccel, r.Margin, r.Backlash })
        line(Numbers::general(v));
    line(r.Mirror ? QStringLiteral("True") : QStringLiteral("False"));
    for (qint16 level : r.Levels)
        line(Numbers::general(int(level)));
    return out;
}

PanelLoad LoadPanelFile(const QString &path)
{
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(path));
    if (!bytes) {
        PanelLoad out;
        out.status = Status::failure(bytes.error(), bytes.kind());
        return out;
    }
    return ReadPanel(*bytes);
}

Status SavePanelFile(const QString &path, const PanelRecord &record)
{
    return WriteWholeFile(InstallFolder::filePath(path), WritePanel(record));
}

namespace PanelFile {

const FieldTable &boxes()
{
    static const FieldTable table = [] {
        const char *const boxes[][2] = { { "Width", "txtWidth" }, { "Height", "txtHeight" },
            { "Spacing", "txtSpacing" }, { "X Low Speed", "txtXLow" }, { "X High Speed", "txtXHigh" },
            { "X Acceleration", "txtXAccel" }, { "Y Low Speed", "txtYLow" }, { "Y High Speed", "txtYHigh" },
            { "Y Acceleration", "txtYAccel" }, { "Margin", "txtMargin" }, { "Backlash", "txtBacklash" } };
        QList<Field> fields;
        for (const auto &box : boxes) {
            Field f = Field::fileLine(int(fields.size()) + 1, FieldKind::Number, "0", box[0], box[1]);
            f.single = true;
            fields << f;
        }
        return FieldTable(fields);
    }();
    return table;
}

QStringList numberLabels()
{
    QStringList labels;
    for (const Field &f : boxes().fields())
        labels << f.label;
    return labels;
}

Status checkTyped(const QStringList &numbers, const QStringList &levels, int *refused)
{
    if (refused)
        *refused = -1;
    for (int i = 0; i < boxes().size(); ++i) {
        // value() yields an empty text for an index past the end, so a list that is too short is
        // checked like an empty box instead of being read out of bounds.
        if (Status s = boxes().checkNumber(i, numbers.value(i)); !s) {
            if (refused)
                *refused = i;
            return s;
        }
    }
    // A level typed beyond the range is put back within it as it is typed; one that is no
    // number would be written as 0.
    static const FieldTable levelTable = [] {
        Field level = Field::fileLine(13, FieldKind::Number, "0", "Power Level");
        level.minimum = 0;
        level.maximum = 100;
        return FieldTable { level };
    }();
    for (int p = 0; p < levels.size(); ++p) {
        // A number passes: a level a file held beyond the range is shown and sent as stored.
        if (Numbers::isNumeric(levels[p]))
            continue;
        const Status s = levelTable.checkNumber(0, levels[p]);
        // Positions are numbered after the eleven boxes: position 5 gives 11 + 5 = 16.
        if (refused)
            *refused = int(boxes().size()) + p;
        return Status::failure(QStringLiteral("Position %1 ").arg(p) + s.error(), s.kind());
    }
    return {};
}

const KindShapes::Neither unshaped(FileKind::Panel,
    "one value a line, but line 12 is \"True\" only when exactly so (no field rule reads that way) and its "
    "100 level lines are one array the window shows as a mirrored grid");

} // namespace PanelFile
