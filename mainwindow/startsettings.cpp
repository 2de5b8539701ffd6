/*
 * Answers whether developer mode is asked for, by command line or by a per-user value, and fills
 * in missing colour settings. Both developer checks only read; fillColourDefaults is the one
 * function here that writes.
 */
#include "mainwindow/startsettings.h"

#include "core/settingkeys.h"
#include "core/settings.h"

#include <QSettings>

namespace StartSettings {

bool isDeveloperSwitch(const QStringList &arguments)
{
    // Joining first means an extra argument, even an empty one, adds a blank and breaks the match.
    return arguments.join(QLatin1Char(' ')) == QLatin1String(DeveloperSwitch);
}

bool perUserDeveloperSwitch()
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(SettingKeys::User::Organisation),
        QLatin1String(SettingKeys::User::Application));
    // Compared as text, so "true" or "01" does not switch it on.
    return store.value(QLatin1String(SettingKeys::User::Developer), QStringLiteral("0")).toString()
        == QLatin1String("1");
}

const QList<QPair<QString, QString>> &colourDefaults()
{
    // Built from the one table in SettingKeys, which the options dialog reads too.
    static const QList<QPair<QString, QString>> defaults = [] {
        QList<QPair<QString, QString>> pairs;
        for (int i = 0; i < 6; ++i)
            pairs.append({ QString::fromLatin1(SettingKeys::ColourKeys[i]),
                QString::fromLatin1(SettingKeys::ColourDefaults[i]) });
        return pairs;
    }();
    return defaults;
}

void fillColourDefaults()
{
    const QString section = QStringLiteral("Settings");
    for (const auto &[key, value] : colourDefaults()) {
        // An empty fallback makes a missing key look like an empty one, so one test covers both.
        if (modMain::ReadSetting(section, key, QString()).isEmpty())
            modMain::WriteSetting(section, key, value);
    }
}

} // namespace StartSettings
