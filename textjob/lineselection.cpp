/*
 * Keeps the selection twice: as comma-joined text that callers can read, and as sorted numbers for
 * quick lookups. ToggleLineSelection edits the text and must then run readIndexes, or
 * IsLineSelected would answer from the old numbers.
 */
#include "textjob/lineselection.h"

#include "core/numbers.h"
#include "core/textutil.h"

#include <QStringList>

#include <algorithm>

void LineSelection::ToggleLineSelection(int index, bool toggle)
{
    const QString text = QString::number(index);
    if (!toggle) {
        m_lines = text;
    } else if (IsLineSelected(index)) {
        // The empty selection already stands for line 0 and cannot lose it.
        if (m_lines.isEmpty())
            return;
        QStringList kept;
        for (const QString &e : m_lines.split(QLatin1Char(',')))
            if (ParseLineIndex(e) != index)
                kept << e;
        m_lines = kept.join(QLatin1Char(','));
    } else {
        m_lines = m_lines.isEmpty() ? text : m_lines + QLatin1Char(',') + text;
    }
    readIndexes();
}

void LineSelection::readIndexes()
{
    m_indexes.clear();
    if (!IsMultiSelection()) {
        m_indexes.push_back(ParseLineIndex(m_lines));
        return;
    }
    for (const QString &e : modMain::SplitToArray(m_lines, QStringLiteral(",")))
        m_indexes.push_back(ParseLineIndex(e));
    // The text keeps the order of adding, but the binary search in IsLineSelected needs ascending
    // numbers: "3,0,7" becomes 0, 3, 7.
    std::sort(m_indexes.begin(), m_indexes.end());
}

int LineSelection::GetSelectedLine() const
{
    return IsMultiSelection() ? -1 : ParseLineIndex(m_lines);
}

bool LineSelection::IsMultiSelection() const
{
    return m_lines.contains(QLatin1Char(','));
}

bool LineSelection::IsLineSelected(int index) const
{
    return std::binary_search(m_indexes.begin(), m_indexes.end(), index);
}

int LineSelection::ParseLineIndex(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return 0;
    const auto n = Numbers::toInt16(text);
    return n ? int(*n) : 0;
}
