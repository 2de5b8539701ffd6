#include "textjob/propertytable.h"

#include <QHash>

namespace {

constexpr quint32 bit(qint32 type)
{
    return 1u << type;
}

constexpr quint32 OtherTypes = 1u << 17;
constexpr quint32 AllTypes = (1u << 18) - 1;
constexpr quint32 TextTypes = bit(JobNormal) | bit(JobSerial) | bit(JobDateCode) | bit(JobVariable);
// X pos, Y pos and Depth: every object but a park path.
constexpr quint32 Placed = AllTypes & ~bit(JobParkPath);

using K = PropertyKind;
using N = NumberForm;
using E = PropertyEditorKind;
using S = PropertyEntries;
using R = PropertyRule;
using L = QLatin1StringView;

PropertyShows types(quint32 mask)
{
    return PropertyShows { mask, 0, false, false };
}

PropertyShows styles(quint32 mask)
{
    return PropertyShows { 0, mask, false, false };
}

// A row that names the object's text, or a file by its name without extension.
PropertySpec name(const char *label, quint32 shownBy, const char *extension = "")
{
    PropertySpec p { L(label), K::Name, &JobObject::Text, types(shownBy) };
    p.extension = L(extension);
    return p;
}

PropertySpec jobName(const char *label, qint32 type)
{
    PropertySpec p = name(label, bit(type), ".job");
    p.editor = E::Picker;
    return p;
}

PropertySpec fileName(const char *label, qint32 type, const char *extension, const char *pattern, bool emptyFirst)
{
    PropertySpec p = name(label, bit(type), extension);
    p.editor = E::List;
    p.entries = S::Files;
    p.pattern = L(pattern);
    p.emptyFirst = emptyFirst;
    return p;
}

PropertySpec tableName(const char *label, qint32 type, PropertyEntries table)
{
    PropertySpec p = name(label, bit(type));
    p.editor = E::List;
    p.entries = table;
    p.emptyFirst = true;
    return p;
}

PropertySpec number(const char *label, float JobObject::*member, PropertyShows shows, NumberForm form, bool steppable)
{
    PropertySpec p { L(label), K::Number, member, shows, form };
    p.steppable = steppable;
    return p;
}

template <typename Code>
PropertySpec choice(const char *label, Code JobObject::*member, PropertyShows shows, const QStringList &(*names)())
{
    PropertySpec p { L(label), K::Choice, member, shows };
    p.names = names;
    p.editor = E::List;
    p.entries = S::Names;
    return p;
}

template <typename T> T with(T spec, PropertyRule rule)
{
    spec.rule = rule;
    return spec;
}

QList<PropertySpec> buildTable()
{
    QList<PropertySpec> t;
    PropertySpec text = name("Text", bit(JobNormal) | bit(JobVariable));
    text.selectAll = true;
    t << text;
    t << PropertySpec { L("Prompt"), K::FreeText, &JobObject::Prompt, types(bit(JobVariable)) };
    t << name("Serial", bit(JobSerial));
    t << jobName("Graphic", JobGraphic);
    t << jobName("Image", JobImage);
    t << jobName("Park Path", JobParkPath);
    t << fileName("Raster", JobRaster, ".ras", "*.ras", false);
    t << jobName("Closed Path", JobClosedPath);
    t << fileName("Panel", JobPanel, ".pan", "*.pan", true);
    t << fileName("Data Matrix", JobDataMatrix, ".dm", "*.DM", true);
    t << name("DateCode", bit(JobDateCode));
    t << fileName("Fill", JobFill, ".fil", "*.fil", true);
    t << tableName("Cap", JobCap, S::CapTable);
    t << tableName("Scale", JobScale, S::ScaleTable);
    t << fileName("Pressure", JobPressure, ".pre", "*.pre", true);
    t << number("Incr", &JobObject::Incr, types(bit(JobSerial)), N::General, false);
    t << with(choice("Type", &JobObject::Type, types(AllTypes), &JobTypeNames), R::TypeChange);

    PropertySpec font { L("Font"), K::Font, &JobObject::Font, types(TextTypes) };
    font.editor = E::List;
    font.entries = S::Files;
    font.pattern = L("*.fnt");
    t << font;

    PropertySpec height = number("Height", &JobObject::Height, types(TextTypes | bit(JobRaster)), N::Units, true);
    height.withRasterSize = true;
    t << with(height, R::RasterHeight);
    t << number("Compress", &JobObject::Compress, types(TextTypes | bit(JobGraphic)), N::UpTo3, true);
    t << with(choice("Style", &JobObject::Style, types(TextTypes), &StyleNames), R::StyleDefaults);
    t << choice("Justify", &JobObject::Justify, styles(1u << 0), &JustifyNames);
    t << number("Angle", &JobObject::Angle, styles(1u << 1 | 1u << 2 | 1u << 3), N::UpTo3, true);
    t << number("Radius", &JobObject::Radius, styles(1u << 1 | 1u << 3), N::Units, true);
    t << choice("Location", &JobObject::Location, styles(1u << 3), &LocationNames);
    const PropertyShows scaled = types(bit(JobImage) | bit(JobClosedPath));
    t << number("Scale X", &JobObject::ScaleX, scaled, N::UpTo3, true);
    t << number("Scale Y", &JobObject::ScaleY, scaled, N::UpTo3, true);
    t << number("Rotate", &JobObject::Rotate, scaled, N::UpTo3, true);
    t << number("X pos", &JobObject::XPos, types(Placed), N::Units, true);
    t << number("Y pos", &JobObject::YPos, types(Placed), N::Units, true);
    t << PropertySpec { L("Side"), K::Whole, &JobObject::Side, PropertyShows { 0, 0, false, true }, N::UpTo3 };

    const PropertyShows raster = types(bit(JobRaster));
    t << with(choice("Keep Ratio", &JobObject::KeepRatio, raster, &YesNoNames), R::KeepRatio);
    PropertyShows width = raster;
    width.zarnText = true;
    t << with(number("Width", &JobObject::Width, width, N::Units, false), R::RasterWidth);
    PropertySpec dpiWidth { L("DPI Width"), K::Dpi, &JobObject::Width, raster };
    dpiWidth.editor = E::None;
    PropertySpec dpiHeight { L("DPI Height"), K::Dpi, &JobObject::Height, raster };
    dpiHeight.editor = E::None;
    t << dpiWidth << dpiHeight;
    t << number("Margin", &JobObject::Margin, raster, N::Units, false);
    t << number("Backlash", &JobObject::Backlash, raster, N::Units, false);
    t << number("Spacing", &JobObject::Spacing, PropertyShows { 0, 0, true, false }, N::Units, false);

    t << PropertySpec { L("Tool #"), K::Whole, &JobObject::Tool, types(Placed & ~bit(JobStartPosition)), N::Integer };
    t << PropertySpec { L("Depth"), K::Depth, &JobObject::Depth, types(Placed) };
    const PropertyShows path = types(bit(JobClosedPath));
    t << number("Late Start", &JobObject::LateStart, path, N::UpTo3, true);
    t << number("Late End", &JobObject::LateEnd, path, N::UpTo3, true);
    t << number("Early Shut", &JobObject::EarlyShut, path, N::UpTo3, true);
    t << number("Overlap", &JobObject::Overlap, path, N::UpTo3, true);
    t << number("Overlap Ht", &JobObject::OverlapHt, path, N::UpTo3, true);
    return t;
}

} // namespace

const QList<PropertySpec> &PropertyTable()
{
    static const QList<PropertySpec> table = buildTable();
    return table;
}

const PropertySpec *FindProperty(const QString &label)
{
    static const QHash<QString, const PropertySpec *> byLabel = [] {
        QHash<QString, const PropertySpec *> h;
        for (const PropertySpec &p : PropertyTable())
            h.insert(QString(p.label), &p);
        return h;
    }();
    return byLabel.value(label, nullptr);
}
