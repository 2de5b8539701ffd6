#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What start-up decides and prepares before any window exists.
namespace StartSettings {

// The command-line switch of developer mode, exactly as the operator types it.
inline constexpr char DeveloperSwitch[] = "/DEVELOPER";

// True when the arguments (without the program name), taken as one text joined by blanks,
// are exactly "/DEVELOPER": no other case, nothing before or after.
bool isDeveloperSwitch(const QStringList &arguments);

// The per-user Developer value (QSettings, organisation and application "Torvane",
// group Settings) is "1". It never moves into Torvane.ini.
bool perUserDeveloperSwitch();

// The six drawing colours with the values start-up writes when a key is missing or empty.
const QList<QPair<QString, QString>> &colourDefaults();

// Writes the default of every colour key of section Settings that reads back empty,
// in the order Color0 to Color5; filled keys are left alone.
void fillColourDefaults();

} // namespace StartSettings
