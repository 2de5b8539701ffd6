#include "core/settings.h"

#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/text8.h"
#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace modMain {

namespace {

// Values longer than this are cut on reading, as the old profile reader did.
constexpr int MaxValueLength = 254;

// The file as 8-bit text lines (every byte survives), read fresh on every call.
struct IniLines
{
    QStringList lines;

    // [first, end) line indexes of a section's entries; first == -1 when it is missing.
    struct Range
    {
        int header = -1;
        int first = -1;
        int end = -1;
    };

    static bool isHeader(const QString &trimmed) { return trimmed.startsWith(QLatin1Char('[')); }

    static QString headerName(const QString &trimmed)
    {
        const int close = trimmed.indexOf(QLatin1Char(']'));
        return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
    }

    // The first section of that name wins, as with the old profile reader.
    Range section(const QString &name) const
    {
        Range r;
        for (int i = 0; i < lines.size(); ++i) {
            const QString t = lines.at(i).trimmed();
            if (r.header < 0) {
                if (isHeader(t) && headerName(t).compare(name, Qt::CaseInsensitive) == 0) {
                    r.header = i;
                    r.first = i + 1;
                    r.end = int(lines.size());
                }
            } else if (isHeader(t)) {
                r.end = i;
                break;
            }
        }
        return r;
    }

    static QString entryKey(const QString &line)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        return (eq < 0 ? line : line.left(eq)).trimmed();
    }

    static QString entryValue(const QString &line)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    }

    // Index of the first entry line holding key, or -1.
    int keyLine(const Range &r, const QString &key) const
    {
        if (r.header < 0)
            return -1;
        for (int i = r.first; i < r.end; ++i) {
            const QString &line = lines.at(i);
            if (line.contains(QLatin1Char('=')) && entryKey(line).compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

// nullopt when the file is there but cannot be read; an empty list when it is missing.
std::optional<IniLines> load()
{
    IniLines ini;
    QFile file(InstallFolder::settingsPath());
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.isEmpty())
        return ini;
    ini.lines = Text8::decode(bytes).split(QLatin1Char('\n'));
    // The last line break ends the last line; it does not start an empty one.
    if (ini.lines.last().isEmpty())
        ini.lines.removeLast();
    for (QString &line : ini.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return ini;
}

Status write(const IniLines &ini)
{
    QByteArray bytes;
    for (const QString &line : ini.lines) {
        // Lines read come back byte for byte; new entries were checked by storable().
        bytes += Text8::encodeChecked(line);
        bytes += "\r\n";
    }
    return WriteWholeFile(InstallFolder::settingsPath(), bytes);
}

bool save(const IniLines &ini)
{
    return write(ini).ok();
}

// A line break would split the entry; a character outside the 8-bit set cannot be stored.
bool storable(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !Text8::holds(c))
            return false;
    return true;
}

// A section or key that could not be read back as written is refused before anything is written.
bool usableSection(const QString &section)
{
    const QString s = section.trimmed();
    return !s.isEmpty() && storable(section) && !s.contains(QLatin1Char(']'));
}

bool usableKey(const QString &key)
{
    const QString k = key.trimmed();
    return !k.isEmpty() && storable(key) && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('['));
}

// The store's value as the text it was written as: an unquoted value with commas (a picture's
// "0,0,4,4") comes back from the store as a list, which must not turn into "".
QString storedText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return SettingsSnapshot().read(section, key, defaultValue);
}

struct SettingsSnapshot::Lines
{
    std::optional<IniLines> ini;
};

SettingsSnapshot::SettingsSnapshot()
    : m_lines(std::make_unique<Lines>(Lines { load() }))
{ }

SettingsSnapshot::~SettingsSnapshot() = default;

QString SettingsSnapshot::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<IniLines> &ini = m_lines->ini;
    QString value = defaultValue;
    if (ini) {
        const int line = ini->keyLine(ini->section(section.trimmed()), key.trimmed());
        if (line >= 0)
            value = IniLines::entryValue(ini->lines.at(line));
    }
    return value.left(MaxValueLength);
}

namespace {

// Puts one entry into the lines; false when it cannot be stored.
bool put(IniLines &ini, const QString &section, const QString &key, const QString &value)
{
    if (!usableSection(section) || !usableKey(key) || !storable(value))
        return false;
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    const IniLines::Range r = ini.section(section.trimmed());
    if (r.header < 0) {
        ini.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
    } else if (const int line = ini.keyLine(r, key.trimmed()); line >= 0) {
        ini.lines[line] = entry;
    } else {
        // After the section's last entry, before any blank lines that part it from the next.
        int at = r.end;
        while (at > r.first && ini.lines.at(at - 1).trimmed().isEmpty())
            --at;
        ini.lines.insert(at, entry);
    }
    return true;
}

} // namespace

bool WriteSetting(const QString &section, const QString &key, const QString &value)
{
    if (!usableSection(section) || !usableKey(key) || !storable(value))
        return false;
    std::optional<IniLines> ini = load();
    // A file that is there but cannot be read must not be replaced by this one entry.
    if (!ini)
        return false;
    put(*ini, section, key, value);
    return save(*ini);
}

Status WriteSettings(const QList<SettingEntry> &entries)
{
    std::optional<IniLines> ini = load();
    if (!ini)
        return Status::failure(
            QStringLiteral("The settings file %1 cannot be read.").arg(InstallFolder::settingsPath()), ErrorKind::Io);
    for (const SettingEntry &e : entries) {
        if (!put(*ini, e.section, e.key, e.value))
            return Status::failure(
                QStringLiteral("%1/%2 cannot be kept in the settings file.").arg(e.section, e.key), ErrorKind::Refused);
    }
    return write(*ini);
}

bool DeleteSetting(const QString &section, const QString &key)
{
    std::optional<IniLines> ini = load();
    if (!ini)
        return false;
    const int line = ini->keyLine(ini->section(section.trimmed()), key.trimmed());
    if (line < 0)
        return true;
    ini->lines.removeAt(line);
    return save(*ini);
}

QList<QPair<QString, QString>> ReadSettingSection(const QString &section)
{
    QList<QPair<QString, QString>> entries;
    const std::optional<IniLines> ini = load();
    if (!ini)
        return entries;
    const IniLines::Range r = ini->section(section.trimmed());
    if (r.header < 0)
        return entries;
    for (int i = r.first; i < r.end; ++i) {
        const QString &line = ini->lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        // Split at the first "=" only, so a value holding "=" comes back whole.
        entries.append({ IniLines::entryKey(line), IniLines::entryValue(line) });
    }
    return entries;
}

void ImportRegistrySettings()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(SettingKeys::User::Organisation),
        QString::fromLatin1(SettingKeys::User::Application));
    ImportRegistrySettings(store);
}

void ImportRegistrySettings(QSettings &store)
{
    const QString settings = QString::fromLatin1(SettingKeys::Settings);
    const QString imported = QString::fromLatin1(SettingKeys::Imported);
    if (!ReadSetting(settings, imported, QString()).isEmpty())
        return;

    const auto fail = [](const QString &why) {
        Prompts::current().message(QStringLiteral("Error importing settings from registry : ") + why,
            Prompts::Buttons::Ok, Prompts::Icon::Critical);
    };
    const QString developer = QStringLiteral("Developer");
    QStringList skipped;
    for (const char *group : { SettingKeys::Settings, SettingKeys::Machines }) {
        const QString section = QString::fromLatin1(group);
        store.beginGroup(section);
        const QStringList keys = store.childKeys();
        for (const QString &key : keys) {
            if (section == settings && key.compare(developer, Qt::CaseInsensitive) == 0)
                continue;
            // A value the file can never hold (a line break, a character beyond Latin-1, a key
            // with "=") stays in the store and is named once; it must not stop the import of
            // everything else at every start.
            if (!usableKey(key) || !storable(storedText(store.value(key)))) {
                skipped << section + QLatin1Char('/') + key;
                continue;
            }
            // The old value leaves the store only once the file holds it, so a failed write loses nothing.
            if (!WriteSetting(section, key, storedText(store.value(key)))) {
                store.endGroup();
                fail(QStringLiteral("cannot write %1 to %2")
                         .arg(section + QLatin1Char('/') + key, InstallFolder::settingsPath()));
                return;
            }
            store.remove(key);
        }
        store.endGroup();
    }
    store.sync();
    if (store.status() != QSettings::NoError) {
        fail(QStringLiteral("cannot update the per-user settings store %1").arg(store.fileName()));
        return;
    }
    // A read-only installation folder is no error here: the import simply runs again next time.
    WriteSetting(settings, imported, QStringLiteral("1"));
    if (!skipped.isEmpty())
        Prompts::current().message(
            QStringLiteral("These settings could not be imported from the registry and were left there: ")
                + skipped.join(QStringLiteral(", ")),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

} // namespace modMain
