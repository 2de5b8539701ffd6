#pragma once

#include <QList>
#include <QSet>
#include <QString>

// What the queue view decides without its window: the refresh interval, the row selection
// of the current queue and the settings it keeps in section QueueSettings.
namespace QueueView {

// A whole number as the queue view reads its boxes: the whole text (blanks around it
// allowed) one number, rounded half to even; 0 for anything else or outside -32768..32767.
int wholeNumber(const QString &text);

struct RefreshInterval
{
    int seconds = 10;
    bool valid = true; // false: below 10 or no number; 10 seconds are used
};
RefreshInterval refreshInterval(const QString &text);

// RefreshTime (default "30") and AutoRefresh (default "0").
QString storedRefreshTime();
bool storedAutoRefresh();
void storeRefreshTime(const QString &text);
void storeAutoRefresh(bool on);

} // namespace QueueView

// The operator's selection of entry rows in the current queue (rows from 0). A plain click
// selects one row, Ctrl+click toggles one, Shift+click selects from the current row to the
// clicked one; every click makes the clicked row current, so the next Shift selection starts
// there. A refresh of the rows clears it.
class QueueRowSelection
{
public:
    enum class Modifier { None, Ctrl, Shift };

    // A fresh selection over rowCount rows: nothing selected, no current row.
    void reset(int rowCount);
    int rowCount() const { return m_rows; }

    void click(int row, Modifier modifier);
    // Shift with a move of the current row to row (arrow keys): selects from the current row.
    void extendTo(int row);

    bool isSelected(int row) const { return m_selected.contains(row); }
    // Selected rows, top to bottom.
    QList<int> selectedRows() const;
    int currentRow() const { return m_current; } // -1 for none

private:
    int m_rows = 0;
    int m_current = -1;
    QSet<int> m_selected;
};
