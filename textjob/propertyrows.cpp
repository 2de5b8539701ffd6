/*
 * Chooses which rows of the property table the grid shows for the selected lines, and gives each
 * its text. FillPropertyGrid parses the selection and takes the single or the multiple path; both
 * filter the table through inGridOrder and end in rowsFor. The context carries the settings that
 * sway the choice, while files, tables and picture sizes are reached through PropertySources. Rows
 * hold pointers to the table's own entries, and commits compare those addresses, so a copied
 * PropertySpec would match no row.
 */
#include "textjob/propertyrows.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/wholefile.h"
#include "textjob/modimage.h"
#include "textjob/propertytable.h"
#include "textjob/textjob.h"

#include <algorithm>

namespace {

using L = QLatin1StringView;

bool isTextType(qint32 type)
{
    return type == JobNormal || type == JobSerial || type == JobDateCode || type == JobVariable;
}

bool shows(const PropertySpec &p, const JobObject &object, const PropertyContext &context)
{
    // Such a row depends on the fixture alone; the object's type and style are not looked at.
    if (p.shows.indexFixture)
        return context.indexFixtureShown;
    // A type code within the range tests the bit of its own number, so code 3 tests mask 8. Codes
    // outside it share bit 17, which also keeps the shift within 32 bits.
    const quint32 type = object.Type >= JobNormal && object.Type <= JobRaster ? 1u << object.Type : 1u << 17;
    if (p.shows.types & type)
        return true;
    if (!isTextType(object.Type))
        return false;
    if (context.zarnFonts && p.shows.zarnText)
        return true;
    // The bounds come first because shifting a 32-bit value by a negative count or by 32 and more
    // is undefined. Style 2 tests mask 4; a style outside 0 to 31 shows no row by style.
    return object.Style >= 0 && object.Style < 32 && (p.shows.textStyles & (1u << object.Style));
}

bool isTypeRow(const PropertySpec &p)
{
    return p.rule == PropertyRule::TypeChange;
}

// The table's rows that the predicate keeps, in the grid's order.
template <typename Keep> QList<const PropertySpec *> inGridOrder(Keep keep)
{
    QList<const PropertySpec *> kept;
    // Found in a pass of its own, since the main pass may meet the row to be moved before it meets
    // the Keep Ratio row.
    bool keepRatio = false;
    for (const PropertySpec &p : PropertyTable())
        if (p.rule == PropertyRule::KeepRatio && keep(p))
            keepRatio = true;
    const PropertySpec *deferred = nullptr;
    for (const PropertySpec &p : PropertyTable()) {
        if (!keep(p))
            continue;
        if (p.withRasterSize && keepRatio) {
            // Held back to follow the width row: with Keep Ratio kept, a table order of A
            // (withRasterSize), B, width, C comes out as B, width, A, C. There is room for one
            // such row.
            deferred = &p;
            continue;
        }
        kept << &p;
        if (p.rule == PropertyRule::RasterWidth && deferred) {
            kept << deferred;
            deferred = nullptr;
        }
    }
    // No width row came after the held row, so it goes last instead of being lost.
    if (deferred)
        kept << deferred;
    return kept;
}

QStringList tableNames(const QString &name)
{
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(name));
    // A table that cannot be read counts as one without entries.
    if (!bytes)
        return {};
    return TableEntryNames(*bytes);
}

} // namespace

QStringList TableEntryNames(const QByteArray &bytes)
{
    QStringList names;
    // The name is what stands before the first comma: "A,1,2" gives "A", and a line without a
    // comma is taken whole.
    for (const QString &line : SplitTextLines(bytes))
        names << line.section(QLatin1Char(','), 0, 0);
    return names;
}

PropertyContext PropertyContext::fromSettings(bool indexFixtureShown)
{
    PropertyContext c;
    // The setting is compared as text, so a value other than exactly "1" leaves it off.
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

bool PropertyApplies(const JobObject &object, const PropertySpec &property, const PropertyContext &context)
{
    return shows(property, object, context);
}

namespace {

bool commonTo(const PropertySpec &p, const QList<JobObject> &objects, const PropertyContext &context)
{
    // The type row is judged by equality with the first object's type, not by its own mask; other
    // rows must be shown by each object. Types 1, 1 and 2 therefore drop the type row but keep
    // what all three show. An empty list passes without first() being reached.
    for (const JobObject &o : objects)
        if (isTypeRow(p) ? o.Type != objects.first().Type : !shows(p, o, context))
            return false;
    return true;
}

} // namespace

QList<JobObject> SelectedObjects(const TextJob &job)
{
    QList<JobObject> objects;
    // Lines are collected in job order, which makes the last object the selected line furthest
    // down.
    for (int i = 0; i < job.iJobLineCount(); ++i)
        if (job.selection().IsLineSelected(i))
            objects << job.GetJobObject(i);
    return objects;
}

bool PropertyCommonToSelection(const PropertySpec &property, const TextJob &job, const PropertyContext &context)
{
    const QList<JobObject> objects = SelectedObjects(job);
    // With nothing selected each property counts as common, although FillPropertyGrid then returns
    // no rows.
    return objects.isEmpty() || commonTo(property, objects, context);
}

QList<const PropertySpec *> SingleLineProperties(const JobObject &o, const PropertyContext &context)
{
    return inGridOrder([&](const PropertySpec &p) { return shows(p, o, context); });
}

QList<const PropertySpec *> MultiSelectionProperties(const QList<JobObject> &objects, const PropertyContext &context)
{
    return inGridOrder([&](const PropertySpec &p) { return commonTo(p, objects, context); });
}

namespace {

PropertyRows rowsFor(const JobObject &o, const QList<const PropertySpec *> &properties, const PropertyContext &context,
    const PropertySources &sources)
{
    PropertyRows result;
    qint16 w = 0, h = 0;
    // The picture is measured only when a DPI row will use the result; otherwise the rows are
    // given a size of 0 by 0.
    if (std::any_of(
            properties.cbegin(), properties.cend(), [](const PropertySpec *p) { return p->kind == PropertyKind::Dpi; }))
        sources.bitmapSize(o.Text, w, h);
    for (const PropertySpec *p : properties) {
        result.rows << PropertyRow { p, p->text(o, context.unitsFormat, w, h) };
        if (p->opensFile())
            result.openFile = true;
    }
    return result;
}

} // namespace

PropertyRows SingleLineRows(const JobObject &object, const PropertyContext &context, const PropertySources &sources)
{
    return rowsFor(object, SingleLineProperties(object, context), context, sources);
}

PropertyRows MultiSelectionRows(
    const QList<JobObject> &objects, const PropertyContext &context, const PropertySources &sources)
{
    if (objects.isEmpty())
        return {};
    // The texts come from the last object alone, so a row shown for several lines does not mean
    // that their values agree.
    return rowsFor(objects.last(), MultiSelectionProperties(objects, context), context, sources);
}

PropertyRows FillPropertyGrid(const TextJob &job, const PropertyContext &context, const PropertySources &sources)
{
    const QList<JobObject> objects = SelectedObjects(job);
    if (objects.isEmpty())
        return {};
    // The selection's mode decides, not the number of objects found.
    if (!job.selection().IsMultiSelection())
        return SingleLineRows(objects.first(), context, sources);
    return MultiSelectionRows(objects, context, sources);
}
