/*
 * Reads three switches from the "Settings" section; readTruth() turns each stored text into a
 * bool, and load() falls back to false for text it cannot interpret.
 */
#include "dataserver/dsconfig.h"

#include "core/numbers.h"
#include "core/settings.h"

bool readTruth(const QString &value, bool fallback)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers other than zero are true: "1" gives true, "0" false. Empty or other text gets the
    // fallback.
    if (!v.isEmpty() && Numbers::isNumeric(v))
        return Numbers::leadingNumber(v) != 0;
    return fallback;
}

DsConfig DsConfig::load()
{
    const QString section = QStringLiteral("Settings");
    DsConfig c;
    c.bGlobalDS = readTruth(modMain::ReadSetting(section, QStringLiteral("GlobalDS"), QStringLiteral("0")), false);
    c.bMultipleDS
        = readTruth(modMain::ReadSetting(section, QStringLiteral("MultipleDS"), QStringLiteral("False")), false);
    c.bIncludeCount
        = readTruth(modMain::ReadSetting(section, QStringLiteral("IncludeCount"), QStringLiteral("0")), false);
    return c;
}
