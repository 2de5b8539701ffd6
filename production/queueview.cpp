/*
 * Holds the queue view's decisions that need no window: reading numbers and the refresh interval,
 * storing the refresh settings, and tracking selected rows. QueueRowSelection must be given its
 * row count by reset() before clicks have an effect, since rows outside that count are ignored.
 * Its current row is both the result of the last click and the anchor of the next Shift selection.
 */
#include "production/queueview.h"

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "production/queuesettings.h"

#include <algorithm>

namespace QueueView {

namespace {

QString section()
{
    return QString::fromLatin1(SettingKeys::QueueSettings);
}

} // namespace

int wholeNumber(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return 0;
    const Result<qint16> value = Numbers::toInt16(text);
    // A number that does not fit 16 bits, such as 40000, gives 0 just like text, so callers cannot
    // tell these from a typed 0.
    return value ? int(*value) : 0;
}

RefreshInterval refreshInterval(const QString &text)
{
    const int seconds = wholeNumber(text);
    // "9" gives 10 seconds marked invalid, while "10" gives the same interval marked valid.
    if (seconds < 10)
        return { 10, false };
    return { seconds, true };
}

QString storedRefreshTime()
{
    return modMain::ReadSetting(section(), QString::fromLatin1(SettingKeys::Queue::RefreshTime),
        QString::fromLatin1(SettingKeys::Queue::DefaultRefreshTime));
}

bool storedAutoRefresh()
{
    return QueueSettings::CheckFromString(
        modMain::ReadSetting(section(), QString::fromLatin1(SettingKeys::Queue::AutoRefresh),
            QString::fromLatin1(SettingKeys::Queue::DefaultAutoRefresh)));
}

void storeRefreshTime(const QString &text)
{
    modMain::WriteSetting(section(), QString::fromLatin1(SettingKeys::Queue::RefreshTime), text);
}

void storeAutoRefresh(bool on)
{
    modMain::WriteSetting(section(), QString::fromLatin1(SettingKeys::Queue::AutoRefresh),
        on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace QueueView

void QueueRowSelection::reset(int rowCount)
{
    m_rows = qMax(0, rowCount);
    m_current = -1;
    m_selected.clear();
}

void QueueRowSelection::click(int row, Modifier modifier)
{
    if (row < 0 || row >= m_rows)
        return;
    switch (modifier) {
    case Modifier::Ctrl:
        // remove() returns false when the row was not selected, and only then is it inserted. A
        // row that Ctrl deselects still becomes the current one.
        if (!m_selected.remove(row))
            m_selected.insert(row);
        break;
    case Modifier::Shift:
        extendTo(row);
        return;
    case Modifier::None:
        m_selected = { row };
        break;
    }
    m_current = row;
}

void QueueRowSelection::extendTo(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // Without a current row the Shift selection starts at the first entry.
    const int anchor = m_current < 0 ? 0 : m_current;
    // The old selection goes entirely, rows added with Ctrl included. After a click on 2, Shift on
    // 5 selects 2 to 5; Shift on 3 then selects 3 to 5, because the current row has moved to 5.
    m_selected.clear();
    for (int r = qMin(anchor, row); r <= qMax(anchor, row); ++r)
        m_selected.insert(r);
    m_current = row;
}

QList<int> QueueRowSelection::selectedRows() const
{
    QList<int> rows(m_selected.begin(), m_selected.end());
    // QSet has no defined order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}
