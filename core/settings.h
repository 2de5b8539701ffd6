#pragma once

#include "core/result.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

// Torvane.ini in the installation folder. Sections and keys are matched without regard to
// case and the file keeps its order. There is no cache: every call opens the file, so the
// data server and every window see a write at once. Writes replace the file whole or not at
// all; every failure is silent and leaves the file as it was.
namespace modMain {

// The stored value, or defaultValue when the file, section or key is missing; at most
// 254 characters come back (a longer default is cut the same way).
QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue = QString());

// The file read once, for a caller that wants many values at one time (a drawing's settings):
// each value as ReadSetting gives it then.
class SettingsSnapshot
{
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot &) = delete;
    SettingsSnapshot &operator=(const SettingsSnapshot &) = delete;
    QString read(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

private:
    struct Lines;
    std::unique_ptr<Lines> m_lines;
};

// Creates the file, section or key as needed. False (and nothing written) when the key or
// value holds CR, LF or a character outside Latin-1, the key is empty or holds "=", the
// section holds "]", or the file cannot be written.
bool WriteSetting(const QString &section, const QString &key, const QString &value);

// One entry of WriteSettings.
struct SettingEntry
{
    QString section;
    QString key;
    QString value;
};

// Writes every entry in one write of the file: all of them or, on any refusal or failure, none,
// the file left as it was. Each entry is checked as WriteSetting checks it.
Status WriteSettings(const QList<SettingEntry> &entries);

// Removes the key; true when the file no longer holds it.
bool DeleteSetting(const QString &section, const QString &key);

// Every entry of the section as key and value, in file order; empty when the section is
// missing or has no entries.
QList<QPair<QString, QString>> ReadSettingSection(const QString &section);

// Moves, once, the settings the older version kept in the per-user store (QSettings,
// organisation and application "Torvane", groups Settings and Machines) into the file and
// then records Settings/Imported = "1". The Developer switch stays in the per-user store.
void ImportRegistrySettings();
// The same from a given store (tests pass one of their own).
void ImportRegistrySettings(QSettings &store);

} // namespace modMain
