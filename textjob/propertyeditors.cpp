#include "textjob/propertyeditors.h"

#include "core/numbers.h"
#include "core/textutil.h"
#include "textjob/jobline.h"
#include "textjob/propertyrows.h"

namespace {

using L = QLatin1StringView;

QStringList baseNames(const PropertySources &sources, const QString &pattern)
{
    QStringList names;
    for (const QString &file : sources.fileNames(pattern))
        names << modMain::BaseName(file).toUpper();
    return names;
}

} // namespace

PropertyEditor PropertyEditorFor(const QString &label, const PropertySources &sources)
{
    using K = PropertyEditorKind;
    const auto files = [&](const char *pattern, bool emptyFirst) {
        QStringList entries;
        if (emptyFirst)
            entries << QString();
        return PropertyEditor { K::List, entries + baseNames(sources, QLatin1String(pattern)) };
    };
    if (label == L("Fill"))
        return files("*.fil", true);
    if (label == L("Pressure"))
        return files("*.pre", true);
    if (label == L("Panel"))
        return files("*.pan", true);
    if (label == L("Data Matrix"))
        return files("*.DM", true);
    if (label == L("Raster"))
        return files("*.ras", false);
    if (label == L("Font"))
        return files("*.fnt", false);
    if (label == L("Cap"))
        return { K::List, QStringList { QString() } + sources.capNames() };
    if (label == L("Scale"))
        return { K::List, QStringList { QString() } + sources.scaleNames() };
    if (label == L("Type"))
        return { K::List, JobTypeNames() };
    if (label == L("Style"))
        return { K::List, StyleNames() };
    if (label == L("Justify"))
        return { K::List, JustifyNames() };
    if (label == L("Location"))
        return { K::List, LocationNames() };
    if (label == L("Keep Ratio"))
        return { K::List, YesNoNames() };
    if (label == L("Graphic") || label == L("Image") || label == L("Park Path") || label == L("Closed Path"))
        return { K::Picker, {} };
    if (label == L("DPI Width") || label == L("DPI Height"))
        return { K::None, {} };
    return { K::Text, {} };
}

bool IsSteppableProperty(const QString &label)
{
    static const QStringList rows { "Compress", "Height", "Scale X", "Scale Y", "Rotate", "Angle", "Radius", "X pos",
        "Y pos", "Late Start", "Late End", "Early Shut", "Overlap", "Overlap Ht" };
    return rows.contains(label);
}

std::optional<QString> NudgedValue(const QString &label, const QString &text, double step, const QString &unitsFormat)
{
    if (!IsSteppableProperty(label))
        return std::nullopt;
    return Numbers::format(Numbers::leadingNumber(text) + step, unitsFormat);
}
