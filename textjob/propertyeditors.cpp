/*
 * Derives from a row's declaration in the property table which editor it gets, and works out
 * stepped values. PropertyEditorFor gathers entries for list rows alone, so other rows cost no
 * folder or table read. NudgedValue works on the text it is given and touches neither the grid nor
 * the job.
 */
#include "textjob/propertyeditors.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "textjob/jobline.h"
#include "textjob/propertyrows.h"

namespace {

QStringList baseNames(const PropertySources &sources, const QString &pattern)
{
    QStringList names;
    for (const QString &file : sources.fileNames(pattern))
        names << modMain::BaseName(file).toUpper();
    return names;
}

QStringList entriesOf(const PropertySpec &p, const PropertySources &sources)
{
    QStringList entries;
    // The blank entry goes in ahead of the source's entries, so the list still offers it when no
    // file or table entry is found.
    if (p.emptyFirst)
        entries << QString();
    switch (p.entries) {
    case PropertyEntries::None:
        break;
    case PropertyEntries::Names:
        entries << p.names();
        break;
    case PropertyEntries::Files:
        entries << baseNames(sources, QString(p.pattern));
        break;
    case PropertyEntries::CapTable:
        entries << sources.capNames();
        break;
    case PropertyEntries::ScaleTable:
        entries << sources.scaleNames();
        break;
    }
    return entries;
}

} // namespace

PropertyEditor PropertyEditorFor(const PropertySpec &p, const PropertySources &sources)
{
    PropertyEditor e;
    e.kind = p.editor;
    if (p.editor == PropertyEditorKind::List)
        e.entries = entriesOf(p, sources);
    e.selectAll = p.selectAll;
    return e;
}

std::optional<QString> NudgedValue(
    const PropertySpec &property, const QString &text, double step, const QString &unitsFormat)
{
    if (!property.steppable)
        return std::nullopt;
    // Nothing is clamped here: "0.25" with a step of -0.5 formats -0.25.
    return Numbers::format(Numbers::leadingNumber(text) + step, unitsFormat);
}
