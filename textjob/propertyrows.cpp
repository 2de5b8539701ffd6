#include "textjob/propertyrows.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "textjob/modimage.h"
#include "textjob/textjob.h"

#include <cmath>

namespace {

using L = QLatin1StringView;

bool isTextType(qint32 type)
{
    return type == JobNormal || type == JobSerial || type == JobDateCode || type == JobVariable;
}

// The rows a text object's style adds.
QStringList styleRows(qint32 style)
{
    switch (style) {
    case 0:
        return { QStringLiteral("Justify") };
    case 1:
        return { QStringLiteral("Angle"), QStringLiteral("Radius") };
    case 2:
        return { QStringLiteral("Angle") };
    case 3:
        return { QStringLiteral("Angle"), QStringLiteral("Radius"), QStringLiteral("Location") };
    default:
        return {};
    }
}

// The labels of each type besides "Type", the style rows, "Width"/"Spacing" of text objects
// and "Side".
QStringList typeRows(qint32 type)
{
    static const QStringList place { QStringLiteral("X pos"), QStringLiteral("Y pos"), QStringLiteral("Depth"),
        QStringLiteral("Tool #") };
    static const QStringList text { QStringLiteral("Font"), QStringLiteral("Height"), QStringLiteral("Compress"),
        QStringLiteral("Style") };
    switch (type) {
    case JobNormal:
        return QStringList { QStringLiteral("Text") } + text + place;
    case JobSerial:
        return QStringList { QStringLiteral("Serial"), QStringLiteral("Incr") } + text + place;
    case JobGraphic:
        return QStringList { QStringLiteral("Graphic"), QStringLiteral("Compress") } + place;
    case JobDateCode:
        return QStringList { QStringLiteral("DateCode") } + text + place;
    case JobVariable:
        return QStringList { QStringLiteral("Text"), QStringLiteral("Prompt") } + text + place;
    case JobImage:
        return QStringList { QStringLiteral("Image"), QStringLiteral("Scale X"), QStringLiteral("Scale Y"),
            QStringLiteral("Rotate") }
        + place;
    case JobStartPosition:
        return { QStringLiteral("X pos"), QStringLiteral("Y pos"), QStringLiteral("Depth") };
    case JobClosedPath:
        return QStringList { QStringLiteral("Closed Path"), QStringLiteral("Late Start"), QStringLiteral("Late End"),
            QStringLiteral("Early Shut"), QStringLiteral("Overlap"), QStringLiteral("Overlap Ht"),
            QStringLiteral("Scale X"), QStringLiteral("Scale Y"), QStringLiteral("Rotate") }
        + place;
    case JobParkPath:
        return { QStringLiteral("Park Path") };
    case JobRaster:
        return QStringList { QStringLiteral("Raster"), QStringLiteral("Width"), QStringLiteral("Height"),
            QStringLiteral("Keep Ratio"), QStringLiteral("DPI Width"), QStringLiteral("DPI Height"),
            QStringLiteral("Margin"), QStringLiteral("Backlash") }
        + place;
    case JobMove:
    case JobPanel:
    case JobDataMatrix:
    case JobFill:
    case JobCap:
    case JobScale:
    case JobPressure: {
        const QString name = JobTypeNameRow(type);
        return name.isEmpty() ? place : QStringList { name } + place;
    }
    default:
        return place;
    }
}

QString labelOf(const QStringList &table, qint32 code)
{
    // A code outside the table shows as its number, so that a commit of the row keeps it.
    return code >= 0 && code < table.size() ? table[code] : QString::number(code);
}

QString roundedWhole(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(qint64(std::nearbyint(value))); // ties to even in the default mode
}

QString dpi(qint16 pixels, float length)
{
    if (length == 0)
        return QStringLiteral("0");
    return roundedWhole(double(pixels) / double(length));
}

QStringList tableNames(const QString &name)
{
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(name));
    if (!bytes)
        return {};
    return TableEntryNames(*bytes);
}

} // namespace

QStringList TableEntryNames(const QByteArray &bytes)
{
    QStringList names;
    for (const QString &line : SplitTextLines(bytes))
        names << line.section(QLatin1Char(','), 0, 0);
    return names;
}

PropertyContext PropertyContext::fromSettings(bool indexFixtureShown)
{
    PropertyContext c;
    c.zarnFonts = modMain::ReadSetting(SettingKeys::Settings, SettingKeys::ZarnFonts, SettingKeys::Default::ZarnFonts)
        == L("1");
    c.indexFixtureShown = indexFixtureShown;
    c.unitsFormat = modMain::GetUnitsFormat();
    return c;
}

QStringList PropertySources::fileNames(const QString &pattern) const
{
    return modMain::SortedFileList(pattern);
}

QStringList PropertySources::capNames() const
{
    return tableNames(QStringLiteral("Default.cap"));
}

QStringList PropertySources::scaleNames() const
{
    return tableNames(QStringLiteral("Default.sca"));
}

void PropertySources::bitmapSize(const QString &name, qint16 &width, qint16 &height) const
{
    modImage::ReadBitmapSize(name, width, height);
}

const QStringList &PropertyLabels()
{
    static const QStringList labels { "Type", "Text", "Serial", "Graphic", "DateCode", "Panel", "Data Matrix", "Fill",
        "Image", "Cap", "Scale", "Closed Path", "Pressure", "Park Path", "Raster", "Prompt", "Incr", "Font", "Height",
        "Compress", "Style", "Justify", "Angle", "Radius", "Location", "Width", "Spacing", "Scale X", "Scale Y",
        "Rotate", "Late Start", "Late End", "Early Shut", "Overlap", "Overlap Ht", "Keep Ratio", "DPI Width",
        "DPI Height", "Margin", "Backlash", "X pos", "Y pos", "Depth", "Tool #", "Side" };
    return labels;
}

bool IsNameRowLabel(const QString &label)
{
    static const QSet<QString> names { "Text", "Serial", "Graphic", "DateCode", "Panel", "Data Matrix", "Fill", "Image",
        "Cap", "Scale", "Closed Path", "Pressure", "Park Path", "Raster" };
    return names.contains(label);
}

QString NameRowExtension(const QString &label)
{
    if (label == L("Fill"))
        return QStringLiteral(".fil");
    if (label == L("Raster"))
        return QStringLiteral(".ras");
    if (label == L("Pressure"))
        return QStringLiteral(".pre");
    if (label == L("Panel"))
        return QStringLiteral(".pan");
    if (label == L("Data Matrix"))
        return QStringLiteral(".dm");
    if (label == L("Graphic") || label == L("Image") || label == L("Park Path") || label == L("Closed Path"))
        return QStringLiteral(".job");
    return {};
}

bool IsFileNameRowLabel(const QString &label)
{
    return !NameRowExtension(label).isEmpty();
}

bool PropertyApplies(const JobObject &object, const QString &label, const PropertyContext &context)
{
    if (label == L("Type"))
        return true;
    if (label == L("Side"))
        return context.indexFixtureShown;
    if (typeRows(object.Type).contains(label))
        return true;
    if (!isTextType(object.Type))
        return false;
    if (context.zarnFonts && (label == L("Width") || label == L("Spacing")))
        return true;
    return styleRows(object.Style).contains(label);
}

QSet<QString> CommonProperties(const QList<JobObject> &objects, const PropertyContext &context)
{
    QSet<QString> common;
    for (const QString &label : PropertyLabels()) {
        bool all = true;
        for (const JobObject &o : objects) {
            if (label == L("Type") ? o.Type != objects.first().Type : !PropertyApplies(o, label, context)) {
                all = false;
                break;
            }
        }
        if (all)
            common.insert(label);
    }
    return common;
}

QList<JobObject> SelectedObjects(const TextJob &job)
{
    QList<JobObject> objects;
    for (int i = 0; i < job.iJobLineCount(); ++i)
        if (job.selection().IsLineSelected(i))
            objects << job.GetJobObject(i);
    return objects;
}

bool PropertyCommonToSelection(const QString &label, const TextJob &job, const PropertyContext &context)
{
    const QList<JobObject> objects = SelectedObjects(job);
    if (objects.isEmpty())
        return true;
    if (label == L("Type")) {
        for (const JobObject &o : objects)
            if (o.Type != objects.first().Type)
                return false;
        return true;
    }
    for (const JobObject &o : objects)
        if (!PropertyApplies(o, label, context))
            return false;
    return true;
}

QString PropertyValue(
    const JobObject &o, const QString &label, const PropertyContext &context, qint16 pictureWidth, qint16 pictureHeight)
{
    const auto units = [&context](float v) { return Numbers::format(v, context.unitsFormat); };
    const auto upTo3 = [](float v) { return Numbers::format(v, QStringLiteral("0.###")); };

    if (label == L("Text") || label == L("Serial") || label == L("DateCode") || label == L("Cap")
        || label == L("Scale"))
        return o.Text;
    if (label == L("Prompt"))
        return o.Prompt;
    if (IsFileNameRowLabel(label))
        return modMain::BaseName(o.Text).toUpper();
    if (label == L("Type"))
        return labelOf(JobTypeNames(), o.Type);
    if (label == L("Font"))
        return modMain::BaseName(o.Font).toUpper();
    if (label == L("Style"))
        return labelOf(StyleNames(), o.Style);
    if (label == L("Justify"))
        return labelOf(JustifyNames(), o.Justify);
    if (label == L("Location"))
        return labelOf(LocationNames(), o.Location);
    if (label == L("Keep Ratio"))
        return labelOf(YesNoNames(), o.KeepRatio);
    if (label == L("Incr"))
        return Numbers::general(o.Incr);
    if (label == L("Tool #"))
        return Numbers::format(int(o.Tool), QStringLiteral("0"));
    if (label == L("Side"))
        return Numbers::format(int(o.Side), QStringLiteral("0.###"));
    if (label == L("Compress"))
        return upTo3(o.Compress);
    if (label == L("Angle"))
        return upTo3(o.Angle);
    if (label == L("Scale X"))
        return upTo3(o.ScaleX);
    if (label == L("Scale Y"))
        return upTo3(o.ScaleY);
    if (label == L("Rotate"))
        return upTo3(o.Rotate);
    if (label == L("Late Start"))
        return upTo3(o.LateStart);
    if (label == L("Late End"))
        return upTo3(o.LateEnd);
    if (label == L("Early Shut"))
        return upTo3(o.EarlyShut);
    if (label == L("Overlap"))
        return upTo3(o.Overlap);
    if (label == L("Overlap Ht"))
        return upTo3(o.OverlapHt);
    if (label == L("Height"))
        return units(o.Height);
    if (label == L("Radius"))
        return units(o.Radius);
    if (label == L("X pos"))
        return units(o.XPos);
    if (label == L("Y pos"))
        return units(o.YPos);
    if (label == L("Width"))
        return units(o.Width);
    if (label == L("Spacing"))
        return units(o.Spacing);
    if (label == L("Margin"))
        return units(o.Margin);
    if (label == L("Backlash"))
        return units(o.Backlash);
    if (label == L("Depth")) {
        QString depth = units(o.Depth);
        if (o.Depth2 != 0)
            depth += QLatin1Char('M') + units(o.Depth2);
        return depth;
    }
    if (label == L("DPI Width"))
        return dpi(pictureWidth, o.Width);
    if (label == L("DPI Height"))
        return dpi(pictureHeight, o.Height);
    return {};
}

QStringList SingleLineLabels(const JobObject &o, const PropertyContext &context)
{
    const qint32 t = o.Type;
    QStringList rows;
    const QString name = JobTypeNameRow(t);
    if (!name.isEmpty())
        rows << name;
    if (t == JobVariable)
        rows << QStringLiteral("Prompt");
    if (t == JobSerial)
        rows << QStringLiteral("Incr");
    rows << QStringLiteral("Type");
    if (isTextType(t)) {
        rows << QStringLiteral("Font") << QStringLiteral("Height") << QStringLiteral("Compress")
             << QStringLiteral("Style") << styleRows(o.Style);
    }
    if (t == JobGraphic)
        rows << QStringLiteral("Compress");
    if (t == JobImage || t == JobClosedPath)
        rows << QStringLiteral("Scale X") << QStringLiteral("Scale Y") << QStringLiteral("Rotate");
    if (t != JobParkPath)
        rows << QStringLiteral("X pos") << QStringLiteral("Y pos");
    if (context.indexFixtureShown)
        rows << QStringLiteral("Side");
    if (t == JobRaster) {
        rows << QStringLiteral("Keep Ratio") << QStringLiteral("Width") << QStringLiteral("Height")
             << QStringLiteral("DPI Width") << QStringLiteral("DPI Height") << QStringLiteral("Margin")
             << QStringLiteral("Backlash");
    }
    if (isTextType(t) && context.zarnFonts)
        rows << QStringLiteral("Width") << QStringLiteral("Spacing");
    if (t != JobStartPosition && t != JobParkPath)
        rows << QStringLiteral("Tool #");
    if (t != JobParkPath)
        rows << QStringLiteral("Depth");
    if (t == JobClosedPath) {
        rows << QStringLiteral("Late Start") << QStringLiteral("Late End") << QStringLiteral("Early Shut")
             << QStringLiteral("Overlap") << QStringLiteral("Overlap Ht");
    }
    return rows;
}

QStringList MultiSelectionLabels(const QSet<QString> &common)
{
    static const QStringList first { "Text", "Prompt", "Serial", "Graphic", "Image", "Park Path", "Raster",
        "Closed Path", "Panel", "Data Matrix", "DateCode", "Fill", "Cap", "Scale", "Pressure", "Incr", "Type", "Font" };
    static const QStringList middle { "Compress", "Style", "Justify", "Angle", "Radius", "Location", "Scale X",
        "Scale Y", "Rotate", "X pos", "Y pos", "Side" };
    static const QStringList raster { "Keep Ratio", "Width", "Height", "DPI Width", "DPI Height", "Margin",
        "Backlash" };
    static const QStringList last { "Spacing", "Tool #", "Depth", "Late Start", "Late End", "Early Shut", "Overlap",
        "Overlap Ht" };
    QStringList order = first;
    const bool keepRatio = common.contains(QStringLiteral("Keep Ratio"));
    if (!keepRatio)
        order << QStringLiteral("Height");
    order << middle;
    if (keepRatio)
        order << raster;
    else
        order << QStringLiteral("Width");
    order << last;

    QStringList rows;
    for (const QString &label : order)
        if (common.contains(label))
            rows << label;
    return rows;
}

namespace {

PropertyRows rowsFor(
    const JobObject &o, const QStringList &labels, const PropertyContext &context, const PropertySources &sources)
{
    PropertyRows result;
    qint16 w = 0, h = 0;
    if (labels.contains(QStringLiteral("DPI Width")) || labels.contains(QStringLiteral("DPI Height")))
        sources.bitmapSize(o.Text, w, h);
    for (const QString &label : labels) {
        result.rows << PropertyRow { label, PropertyValue(o, label, context, w, h) };
        if (IsFileNameRowLabel(label) || label == L("Cap") || label == L("Scale"))
            result.openFile = true;
    }
    return result;
}

} // namespace

PropertyRows SingleLineRows(const JobObject &object, const PropertyContext &context, const PropertySources &sources)
{
    return rowsFor(object, SingleLineLabels(object, context), context, sources);
}

PropertyRows MultiSelectionRows(
    const QList<JobObject> &objects, const PropertyContext &context, const PropertySources &sources)
{
    if (objects.isEmpty())
        return {};
    return rowsFor(objects.last(), MultiSelectionLabels(CommonProperties(objects, context)), context, sources);
}

PropertyRows FillPropertyGrid(const TextJob &job, const PropertyContext &context, const PropertySources &sources)
{
    const QList<JobObject> objects = SelectedObjects(job);
    if (objects.isEmpty())
        return {};
    if (!job.selection().IsMultiSelection())
        return SingleLineRows(objects.first(), context, sources);
    return MultiSelectionRows(objects, context, sources);
}
