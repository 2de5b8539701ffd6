#pragma once

#include "core/configlists.h"
#include "core/result.h"

#include <QList>
#include <QString>

// The entry list of a table editor (pumps, caps, scales): "<New>" and one item per record,
// each item carrying its record's index, so that edits, renames and deletions act on that
// record alone even when two records share a name. A sorted list orders its items when it is
// built (a rename changes its item in place, as the operator sees it happen); an unsorted one
// keeps the table's order.
template <typename Record> class EntryList
{
public:
    struct Item
    {
        QString text;
        int index = -1; // the record's index; -1 for "<New>"
    };

    EntryList(QString noun, bool sorted)
        : m_noun(std::move(noun))
        , m_sorted(sorted)
    { }

    static QString newEntry() { return QStringLiteral("<New>"); }

    // Replaces the table and builds the list with "<New>" selected.
    void setRecords(QList<Record> records)
    {
        m_records = std::move(records);
        rebuild();
    }
    const QList<Record> &records() const { return m_records; }
    QList<Record> &records() { return m_records; }

    const QList<Item> &items() const { return m_items; }
    // The selected item's position in items().
    int current() const { return m_current; }
    bool newSelected() const { return m_items.at(m_current).index < 0; }
    // The selected record; only when an entry is selected.
    Record &selectedRecord() { return m_records[m_items.at(m_current).index]; }
    const Record &selectedRecord() const { return m_records.at(m_items.at(m_current).index); }

    void choose(int position)
    {
        if (position >= 0 && position < m_items.size())
            m_current = position;
    }
    // Selects the item with that text (exactly); false when none has it.
    bool chooseName(const QString &name)
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).text == name) {
                m_current = i;
                return true;
            }
        }
        return false;
    }

    // Whether name can be added: not empty, and no item (letter case and blanks counting,
    // "<New>" included) holds it. The failure holds the message to show.
    Status checkNewName(const QString &name) const
    {
        if (name.isEmpty())
            return Status::failure(QStringLiteral("Please give the %1 a name").arg(m_noun), ErrorKind::Refused);
        for (const Item &item : m_items) {
            if (item.text == name)
                return Status::failure(
                    QStringLiteral("There is already a %1 named [%2]\r\nPlease give the %1 a unique name")
                        .arg(m_noun, name),
                    ErrorKind::Refused);
        }
        return {};
    }
    // Appends record (named name) and selects its new item, placed at the end of the list
    // until the list is rebuilt.
    Status add(const QString &name, Record record)
    {
        if (Status ok = checkNewName(name); !ok)
            return ok;
        record.Name = name;
        m_records.append(std::move(record));
        m_items.append({ name, int(m_records.size()) - 1 });
        m_current = int(m_items.size()) - 1;
        return {};
    }
    // Renames the selected record; its item changes in place.
    void rename(const QString &name)
    {
        if (newSelected())
            return;
        selectedRecord().Name = name;
        m_items[m_current].text = name;
    }
    // Removes the selected record (by its index, never others of the same name), rebuilds the
    // list and selects its first item.
    void removeSelected()
    {
        if (newSelected())
            return;
        m_records.removeAt(m_items.at(m_current).index);
        rebuild();
    }

private:
    void rebuild()
    {
        m_items = { Item { newEntry(), -1 } };
        for (int i = 0; i < m_records.size(); ++i)
            m_items.append({ m_records.at(i).Name, i });
        if (m_sorted)
            std::stable_sort(m_items.begin(), m_items.end(),
                [](const Item &a, const Item &b) { return ConfigLists::less(a.text, b.text); });
        m_current = 0;
    }

    QString m_noun;
    bool m_sorted;
    QList<Record> m_records;
    QList<Item> m_items { Item { newEntry(), -1 } };
    int m_current = 0;
};
