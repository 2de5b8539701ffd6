/*
 * Declares every row of the property grid once and does the work each row needs. Small builder
 * functions fill in one declaration per row, and the finished table is built on first use and then
 * shared, so pointers to its rows stay valid while the program runs. Lookups walk the table and
 * return the first fitting row. Reading and writing a field both branch on the row's kind and then
 * fetch the member pointer from a variant, so kind and member type must agree or std::get throws.
 * The two checking methods change no object.
 */
#include "textjob/propertytable.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "process/fieldtext.h"

#include <cmath>

namespace {

// The type must lie in 0 to 31, since a shift outside that range is undefined; a code that may be
// anything has to be range-checked first, as NameProperty does.
constexpr quint32 bit(qint32 type)
{
    return 1u << type;
}

constexpr quint32 OtherTypes = 1u << 17;
// Bits 0 to 17, so OtherTypes is included and a row shown by AllTypes also covers unknown codes. A
// new type code must stay below 17 or it would share the OtherTypes bit.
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
    // Label and extension are views that own no characters, so callers must pass string literals
    // or other text that outlives the table.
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

// The extension is what set() appends and the pattern is what the list is filled from, so the two
// must describe the same files.
PropertySpec fileName(const char *label, qint32 type, const char *extension, const char *pattern, bool emptyFirst)
{
    PropertySpec p = name(label, bit(type), extension);
    p.editor = E::List;
    p.entries = S::Files;
    p.pattern = L(pattern);
    p.emptyFirst = emptyFirst;
    return p;
}

// The extension stays empty, so text() shows the entry name unchanged and set() stores it just as
// given.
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

// A template because code fields come in two widths, qint32 and qint16. The name table is kept as
// a function and called at each use, not copied here.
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

// The order of the appends is the table's order, and it also decides which row the lookups return
// when several share a field, as the name rows share Text.
QList<PropertySpec> buildTable()
{
    QList<PropertySpec> t;
    PropertySpec text = name("Text", bit(JobNormal) | bit(JobVariable));
    text.selectAll = true;
    t << text;
    // FreeText rather than Name, so NameProperty finds "Text" for a variable object and this row
    // writes its own field.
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

    // The extension is left empty because set() adds ".fnt" to Font rows itself; as a result
    // opensFile() is false for this row.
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
    // The shift counts are style codes: style 2 shows Angle but not Radius, while styles 1 and 3
    // show both and style 0 shows neither.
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
    // One Width row serves two groups: rasters through the type mask and text objects through the
    // flag added to this copy. The shared raster value stays unflagged for the rows below.
    PropertyShows width = raster;
    width.zarnText = true;
    t << with(number("Width", &JobObject::Width, width, N::Units, false), R::RasterWidth);
    // The DPI rows reuse the Width and Height members, which tell text() which pixel count to
    // divide. That is also why FieldProperty has to pass over this kind.
    PropertySpec dpiWidth { L("DPI Width"), K::Dpi, &JobObject::Width, raster };
    dpiWidth.editor = E::None;
    PropertySpec dpiHeight { L("DPI Height"), K::Dpi, &JobObject::Height, raster };
    dpiHeight.editor = E::None;
    t << dpiWidth << dpiHeight;
    t << number("Margin", &JobObject::Margin, raster, N::Units, false);
    t << number("Backlash", &JobObject::Backlash, raster, N::Units, false);
    t << number("Spacing", &JobObject::Spacing, PropertyShows { 0, 0, true, false }, N::Units, false);

    // Placed already lacks the park path, so neither a park path nor a start position shows a
    // tool.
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

// Variants compare equal only when they hold the same alternative and the same member pointer.
// Text belongs to many rows and yields just the first, so NameProperty is the lookup for a given
// type's name row.
const PropertySpec *FieldProperty(PropertyMember member)
{
    for (const PropertySpec &p : PropertyTable())
        if (p.kind != PropertyKind::Dpi && p.member == member)
            return &p;
    return nullptr;
}

const PropertySpec *NameProperty(qint32 type)
{
    // Must come before bit(), whose shift is undefined for a negative or very large code.
    if (type < JobNormal || type > JobRaster)
        return nullptr;
    for (const PropertySpec &p : PropertyTable())
        if (p.kind == PropertyKind::Name && (p.shows.types & bit(type)))
            return &p;
    return nullptr;
}

// Entries are tried before numbers, with exact case, and the first of two equal entries wins. With
// a table of two entries, "7" gives code 7, which labelOf shows as "7" again, so an unknown code
// survives a round trip.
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

namespace {

QString labelOf(const QStringList &table, qint32 code)
{
    // A code outside the table shows as its number, so that a commit of the row keeps it.
    return code >= 0 && code < table.size() ? table[code] : QString::number(code);
}

QString roundedWhole(double value)
{
    // Converting an infinity or NaN to an integer is undefined, so these stop here.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(qint64(std::nearbyint(value))); // ties to even in the default mode
}

// A picture 300 pixels wide on a Width of 2 shows "150". A zero length gives "0" without dividing,
// and so does an unread picture with 0 pixels.
QString dpi(qint16 pixels, float length)
{
    if (length == 0)
        return QStringLiteral("0");
    return roundedWhole(double(pixels) / double(length));
}

float number(const QString &text)
{
    return Numbers::leadingFloat(text);
}

// Values beyond 16 bits are held at the nearest end rather than refused.
qint16 int16Of(const QString &text)
{
    // Rounded first and limited before the cast, which would be undefined out of range: 40000
    // becomes 32767 and 2.5 becomes 2.
    const double v = std::nearbyint(Numbers::leadingNumber(text));
    if (std::isnan(v))
        return 0;
    return qint16(qBound(-32768.0, v, 32767.0));
}

// "0.010M0.005" gives both depths, "M0.005" gives 0 and 0.005, and "0.010" resets the second depth
// to 0. Only a capital M separates, and pieces after a second M are ignored.
void depthOf(const QString &text, float &depth, float &depth2)
{
    if (text.startsWith(QLatin1Char('M'))) {
        depth = 0;
        depth2 = number(text.mid(1));
        return;
    }
    const QStringList pieces = text.split(QLatin1Char('M'));
    depth = number(pieces.value(0));
    depth2 = pieces.size() > 1 ? number(pieces[1]) : 0;
}

} // namespace

QString PropertySpec::text(
    const JobObject &o, const QString &unitsFormat, qint16 pictureWidth, qint16 pictureHeight) const
{
    const auto numberText = [&](auto v) {
        switch (form) {
        case NumberForm::Units:
            return Numbers::format(v, unitsFormat);
        case NumberForm::UpTo3:
            return Numbers::format(v, QStringLiteral("0.###"));
        case NumberForm::General:
            return Numbers::general(v);
        case NumberForm::Integer:
            // Leaves the switch for the "0" pattern below.
            break;
        }
        return Numbers::format(v, QStringLiteral("0"));
    };
    switch (kind) {
    case PropertyKind::Name:
        // The upper case is for display only, but set() stores what the row shows: a file whose
        // row reads "PART1" is written back as "PART1.job", whatever case it had before.
        return extension.isEmpty() ? o.Text : modMain::BaseName(o.Text).toUpper();
    case PropertyKind::FreeText:
        return o.*std::get<QString JobObject::*>(member);
    case PropertyKind::Font:
        return modMain::BaseName(o.Font).toUpper();
    case PropertyKind::Choice:
        // The narrow field is tried first; otherwise the member must be the qint32 kind.
        if (const auto *code = std::get_if<qint16 JobObject::*>(&member))
            return labelOf(names(), o.**code);
        return labelOf(names(), o.*std::get<qint32 JobObject::*>(member));
    case PropertyKind::Number:
        return numberText(o.*std::get<float JobObject::*>(member));
    case PropertyKind::Whole:
        return numberText(int(o.*std::get<qint16 JobObject::*>(member)));
    case PropertyKind::Depth: {
        QString depth = numberText(o.Depth);
        // A zero second depth is left out, and depthOf reads a missing one as 0, so the text and
        // the fields agree both ways.
        if (o.Depth2 != 0)
            depth += QLatin1Char('M') + numberText(o.Depth2);
        return depth;
    }
    case PropertyKind::Dpi: {
        const float JobObject::*length = std::get<float JobObject::*>(member);
        return dpi(length == &JobObject::Width ? pictureWidth : pictureHeight, o.*length);
    }
    }
    return {};
}

void PropertySpec::set(JobObject &o, const QString &value) const
{
    switch (kind) {
    case PropertyKind::Name:
        o.Text = value + QString(extension);
        break;
    case PropertyKind::FreeText:
        o.*std::get<QString JobObject::*>(member) = value;
        break;
    case PropertyKind::Font:
        o.Font = value + QStringLiteral(".fnt");
        break;
    case PropertyKind::Choice:
        // A label that is neither an entry nor a number silently becomes code 0, so a caller that
        // wants a refusal must ask takes() first.
        if (const auto *code = std::get_if<qint16 JobObject::*>(&member))
            o.**code = qint16(CodeFromLabel(names(), value).value_or(0));
        else
            o.*std::get<qint32 JobObject::*>(member) = CodeFromLabel(names(), value).value_or(0);
        break;
    case PropertyKind::Number:
        o.*std::get<float JobObject::*>(member) = number(value);
        break;
    case PropertyKind::Whole: {
        const qint16 whole = int16Of(value);
        // Catches small values too: "0.4" rounds to 0 and is stored as 1.
        o.*std::get<qint16 JobObject::*>(member) = whole == 0 ? 1 : whole;
        break;
    }
    case PropertyKind::Depth:
        depthOf(value, o.Depth, o.Depth2);
        break;
    case PropertyKind::Dpi:
        break;
    }
}

// What counts is whether a code was found, not its value, so the entry with code 0 is accepted
// like the others.
Status PropertySpec::takes(const QString &value) const
{
    // Anything else in a list row is no choice the operator made.
    if (kind != PropertyKind::Choice || CodeFromLabel(names(), value))
        return {};
    return Status::failure(
        QStringLiteral("%1 \"%2\" is not one of its entries; the line is left as it was.").arg(QString(label), value),
        ErrorKind::Refused);
}

Status PropertySpec::checkTyped(const QString &value) const
{
    const QString name(label);
    switch (kind) {
    case PropertyKind::Number:
        return FieldText::checkNumber(name, value, false);
    case PropertyKind::Whole:
        return FieldText::checkWhole(name, value);
    case PropertyKind::Depth: {
        // "0.010", "0.010M0.005" or "M0.005" (no first depth).
        const QStringList pieces = value.split(QLatin1Char('M'));
        const bool second = pieces.size() == 2;
        // Splitting "M0.005" gives an empty first piece, which is allowed only when a second depth
        // follows; a text without M must pass as a number itself.
        const bool firstEmptyAllowed = second && pieces[0].isEmpty();
        if (pieces.size() <= 2 && (firstEmptyAllowed || FieldText::checkNumber(name, pieces[0], false))
            && (!second || FieldText::checkNumber(name, pieces[1], false)))
            return {};
        // A text holding "M" is never one number, so this refuses it in the common form.
        return FieldText::checkNumber(name, value, false);
    }
    default:
        return {};
    }
}
