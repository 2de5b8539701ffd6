#pragma once

#include "core/result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

// The options of the queue windows in section QueueSettings of Torvane.ini. Every reader
// reads the file anew, so both windows and the entries they send follow the last Save.
namespace QueueSettings {

// The nine queue columns of the add window, in their fixed order.
enum Column { Count, Fixture, Job, VText1, VText2, VText3, VText4, Before, After };
inline constexpr int ColumnCount = 9;

struct ColumnInfo
{
    const char *title; // grid heading and settings key
    int widthTwips;
    const char *label; // on the Setup tab
};
const std::array<ColumnInfo, ColumnCount> &columns();
QString title(int column);

// A check box stored as text: exactly "1" is checked, anything else unchecked.
bool CheckFromString(const QString &text);
QString CheckToString(bool checked);

// "Disable" + title reads "0": the column is in the add window's grid. Anything else (an
// empty or mistyped value too) keeps it out, and entries carry its default instead.
bool shown(int column);
// "Disable" + title reads "1": entries carry the column's default, whatever the grid holds.
bool disabled(int column);
// The queue column with that title (case included); -1 for none.
int columnOf(const QString &title);
// The column's default value (its title as key, default "").
QString defaultValue(int column);

// The queue columns in the grid, left to right (what InitQueueAddGrid builds).
QList<int> shownColumns();
// DefaultValues: the grid columns with the default of their queue column, every shown column
// but skipGridColumn (-1: all).
QList<QPair<int, QString>> defaultCells(int skipGridColumn);

// What the Setup tab edits: the disable switches and the default values.
struct QueueSetup
{
    std::array<bool, ColumnCount> disabled {};
    std::array<QString, ColumnCount> defaults;
};
QueueSetup loadSetup();
// Stores every switch and default in one write of the settings file, the rest of the file
// as it was; all or nothing.
Status saveSetup(const QueueSetup &setup);

// The index of the first entry equal to value, case included; -1 when there is none.
int findExact(const QStringList &entries, const QString &value);
// The Setup tab's warning for a saved fixture or job that is not among the files.
QString notFoundWarning(Column column, const QString &value);

} // namespace QueueSettings
