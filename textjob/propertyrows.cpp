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
#include "textjob/propertytable.h"
#include "textjob/textjob.h"

#include <cmath>

namespace {

using L = QLatin1StringView;

bool isTextType(qint32 type)
{
    return type == JobNormal || type == JobSerial || type == JobDateCode || type == JobVariable;
}

bool shows(const PropertySpec &p, const JobObject &object, const PropertyContext &context)
{
    if (p.shows.indexFixture)
        return context.indexFixtureShown;
    const quint32 type = object.Type >= JobNormal && object.Type <= JobRaster ? 1u << object.Type : 1u << 17;
    if (p.shows.types & type)
        return true;
    if (!isTextType(object.Type))
        return false;
    if (context.zarnFonts && p.shows.zarnText)
        return true;
    return object.Style >= 0 && object.Style < 32 && (p.shows.textStyles & (1u << object.Style));
}

bool isTypeRow(const PropertySpec &p)
{
    return p.rule == PropertyRule::TypeChange;
}

// The labels among the table's rows that the predicate keeps, in the grid's order.
template <typename Keep> QStringList labelsInOrder(Keep keep)
{
    QStringList labels;
    bool keepRatio = false;
    for (const PropertySpec &p : PropertyTable())
        if (p.rule == PropertyRule::KeepRatio && keep(p))
            keepRatio = true;
    const PropertySpec *deferred = nullptr;
    for (const PropertySpec &p : PropertyTable()) {
        if (!keep(p))
            continue;
        if (p.withRasterSize && keepRatio) {
            deferred = &p;
            continue;
        }
        labels << QString(p.label);
        if (p.rule == PropertyRule::RasterWidth && deferred) {
            labels << QString(deferred->label);
            deferred = nullptr;
        }
    }
    if (deferred)
        labels << QString(deferred->label);
    return labels;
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
    static const QStringList labels = labelsInOrder([](const PropertySpec &) { return true; });
    return labels;
}

bool IsNameRowLabel(const QString &label)
{
    const PropertySpec *p = FindProperty(label);
    return p && p->kind == PropertyKind::Name;
}

QString NameRowExtension(const QString &label)
{
    const PropertySpec *p = FindProperty(label);
    return p ? QString(p->extension) : QString();
}

bool IsFileNameRowLabel(const QString &label)
{
    return !NameRowExtension(label).isEmpty();
}

bool PropertyApplies(const JobObject &object, const QString &label, const PropertyContext &context)
{
    const PropertySpec *p = FindProperty(label);
    return p && shows(*p, object, context);
}

namespace {

bool commonTo(const PropertySpec &p, const QList<JobObject> &objects, const PropertyContext &context)
{
    for (const JobObject &o : objects)
        if (isTypeRow(p) ? o.Type != objects.first().Type : !shows(p, o, context))
            return false;
    return true;
}

} // namespace

QSet<QString> CommonProperties(const QList<JobObject> &objects, const PropertyContext &context)
{
    QSet<QString> common;
    for (const PropertySpec &p : PropertyTable())
        if (commonTo(p, objects, context))
            common.insert(QString(p.label));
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
    const PropertySpec *p = FindProperty(label);
    return p && commonTo(*p, objects, context);
}

QString PropertyValue(
    const JobObject &o, const QString &label, const PropertyContext &context, qint16 pictureWidth, qint16 pictureHeight)
{
    const PropertySpec *p = FindProperty(label);
    if (!p)
        return {};
    const auto number = [&](auto v) {
        switch (p->form) {
        case NumberForm::Units:
            return Numbers::format(v, context.unitsFormat);
        case NumberForm::UpTo3:
            return Numbers::format(v, QStringLiteral("0.###"));
        case NumberForm::General:
            return Numbers::general(v);
        case NumberForm::Integer:
            break;
        }
        return Numbers::format(v, QStringLiteral("0"));
    };
    switch (p->kind) {
    case PropertyKind::Name:
        return p->extension.isEmpty() ? o.Text : modMain::BaseName(o.Text).toUpper();
    case PropertyKind::FreeText:
        return o.*std::get<QString JobObject::*>(p->member);
    case PropertyKind::Font:
        return modMain::BaseName(o.Font).toUpper();
    case PropertyKind::Choice:
        if (const auto *code = std::get_if<qint16 JobObject::*>(&p->member))
            return labelOf(p->names(), o.**code);
        return labelOf(p->names(), o.*std::get<qint32 JobObject::*>(p->member));
    case PropertyKind::Number:
        return number(o.*std::get<float JobObject::*>(p->member));
    case PropertyKind::Whole:
        return number(int(o.*std::get<qint16 JobObject::*>(p->member)));
    case PropertyKind::Depth: {
        QString depth = number(o.Depth);
        if (o.Depth2 != 0)
            depth += QLatin1Char('M') + number(o.Depth2);
        return depth;
    }
    case PropertyKind::Dpi: {
        const float JobObject::*length = std::get<float JobObject::*>(p->member);
        return dpi(length == &JobObject::Width ? pictureWidth : pictureHeight, o.*length);
    }
    }
    return {};
}

QStringList SingleLineLabels(const JobObject &o, const PropertyContext &context)
{
    return labelsInOrder([&](const PropertySpec &p) { return shows(p, o, context); });
}

QStringList MultiSelectionLabels(const QSet<QString> &common)
{
    return labelsInOrder([&](const PropertySpec &p) { return common.contains(QString(p.label)); });
}

namespace {

PropertyRows rowsFor(
    const JobObject &o, const QStringList &labels, const PropertyContext &context, const PropertySources &sources)
{
    PropertyRows result;
    qint16 w = 0, h = 0;
    for (const QString &label : labels) {
        if (FindProperty(label)->kind == PropertyKind::Dpi) {
            sources.bitmapSize(o.Text, w, h);
            break;
        }
    }
    for (const QString &label : labels) {
        result.rows << PropertyRow { label, PropertyValue(o, label, context, w, h) };
        if (FindProperty(label)->opensFile())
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
