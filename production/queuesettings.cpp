/*
 * Maps the nine columns of the add window to their settings and works out which of them the grid
 * shows and which default values they carry. A column's index in the table is its identity
 * throughout, and its title doubles as the key of its default and, behind a prefix, of its disable
 * switch. Nothing is cached apart from the fixed table, so each query goes back to ReadSetting.
 */
#include "production/queuesettings.h"

#include "core/settingkeys.h"
#include "core/settings.h"

namespace QueueSettings {

namespace {

const QString section()
{
    return QString::fromLatin1(SettingKeys::QueueSettings);
}

QString disableKey(int column)
{
    return QString::fromLatin1(SettingKeys::Queue::DisablePrefix) + title(column);
}

} // namespace

const std::array<ColumnInfo, ColumnCount> &columns()
{
    // The rows must stay in the order of enum Column, because the enum values and the arrays in
    // QueueSetup index this table directly. Changing a title also changes the keys under which
    // existing settings are found.
    static const std::array<ColumnInfo, ColumnCount> table { {
        { "Count", 600, "Count" },
        { "Fixture", 1500, "Fixture" },
        { "Job", 1500, "Job" },
        { "V Text #1", 2400, "V Text #1" },
        { "V Text #2", 2400, "V Text #2" },
        { "V Text #3", 2400, "V Text #3" },
        { "V Text #4", 2400, "V Text #4" },
        { "Before", 2400, "Before GCode" },
        { "After", 2400, "After GCode" },
    } };
    return table;
}

QString title(int column)
{
    // The range test comes first because operator[] of std::array does not check its index; a bad
    // column gives an empty title.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(columns()[column].title) : QString();
}

bool CheckFromString(const QString &text)
{
    return text == QLatin1String("1");
}

QString CheckToString(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

bool shown(int column)
{
    // This is not the opposite of disabled(): a stored "2" makes both false, so the column is
    // neither in the grid nor marked as disabled.
    return modMain::ReadSetting(section(), disableKey(column), QString::fromLatin1(SettingKeys::Queue::DefaultDisable))
        == QLatin1String("0");
}

bool disabled(int column)
{
    return CheckFromString(
        modMain::ReadSetting(section(), disableKey(column), QString::fromLatin1(SettingKeys::Queue::DefaultDisable)));
}

int columnOf(const QString &title)
{
    for (int column = 0; column < ColumnCount; ++column)
        if (title == QLatin1String(columns()[column].title))
            return column;
    return -1;
}

QString defaultValue(int column)
{
    return modMain::ReadSetting(section(), title(column), QString::fromLatin1(SettingKeys::Queue::DefaultCell));
}

QList<int> shownColumns()
{
    QList<int> result;
    for (int column = 0; column < ColumnCount; ++column)
        if (shown(column))
            result.append(column);
    return result;
}

QList<QPair<int, QString>> defaultCells(int skipGridColumn)
{
    QList<QPair<int, QString>> cells;
    const QList<int> inGrid = shownColumns();
    // Grid columns are numbered without gaps over the shown columns. If only Fixture is hidden,
    // grid column 1 is Job, which is queue column 2, so inGrid must translate before the default
    // is read. The skipped column is a grid number too.
    for (int gridColumn = 0; gridColumn < inGrid.size(); ++gridColumn)
        if (gridColumn != skipGridColumn)
            cells.append({ gridColumn, defaultValue(inGrid[gridColumn]) });
    return cells;
}

QueueSetup loadSetup()
{
    QueueSetup setup;
    for (int column = 0; column < ColumnCount; ++column) {
        setup.disabled[column] = CheckFromString(modMain::ReadSetting(
            section(), disableKey(column), QString::fromLatin1(SettingKeys::Queue::DefaultDisable)));
        setup.defaults[column] = defaultValue(column);
    }
    return setup;
}

Status saveSetup(const QueueSetup &setup)
{
    QList<modMain::SettingEntry> entries;
    // An unchecked switch has to be written as exactly "0", the one value for which shown() puts
    // the column in the grid.
    for (int column = 0; column < ColumnCount; ++column)
        entries.append({ section(), disableKey(column), CheckToString(setup.disabled[column]) });
    for (int column = 0; column < ColumnCount; ++column)
        entries.append({ section(), title(column), setup.defaults[column] });
    return modMain::WriteSettings(entries);
}

int findExact(const QStringList &entries, const QString &value)
{
    // With duplicates the lowest index wins.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i] == value)
            return i;
    return -1;
}

QString notFoundWarning(Column column, const QString &value)
{
    return QStringLiteral("Warning: ") + title(column) + QStringLiteral(" [") + value + QStringLiteral("] not found");
}

} // namespace QueueSettings
