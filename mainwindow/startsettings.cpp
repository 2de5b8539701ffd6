#include "mainwindow/startsettings.h"

#include "core/settingkeys.h"
#include "core/settings.h"

#include <QSettings>

namespace StartSettings {

bool isDeveloperSwitch(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')) == QLatin1String(DeveloperSwitch);
}

bool perUserDeveloperSwitch()
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(SettingKeys::User::Organisation),
        QLatin1String(SettingKeys::User::Application));
    return store.value(QLatin1String(SettingKeys::User::Developer), QStringLiteral("0")).toString()
        == QLatin1String("1");
}

const QList<QPair<QString, QString>> &colourDefaults()
{
    static const QList<QPair<QString, QString>> defaults {
        { QStringLiteral("Color0"), QStringLiteral("16776960") }, // cyan: drawing
        { QStringLiteral("Color1"), QStringLiteral("255") }, // red: selected item
        { QStringLiteral("Color2"), QStringLiteral("65280") }, // green: tool path
        { QStringLiteral("Color3"), QStringLiteral("16777215") }, // white: grid
        { QStringLiteral("Color4"), QStringLiteral("0") }, // black: background
        { QStringLiteral("Color5"), QStringLiteral("65535") }, // yellow: reference marks
    };
    return defaults;
}

void fillColourDefaults()
{
    const QString section = QStringLiteral("Settings");
    for (const auto &[key, value] : colourDefaults()) {
        if (modMain::ReadSetting(section, key, QString()).isEmpty())
            modMain::WriteSetting(section, key, value);
    }
}

} // namespace StartSettings
