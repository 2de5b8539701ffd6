#include "textjob/lineselection.h"

#include "core/numbers.h"
#include "core/textutil.h"

#include <QStringList>

void LineSelection::ToggleLineSelection(int index, bool toggle)
{
    const QString text = QString::number(index);
    if (!toggle) {
        m_lines = text;
        return;
    }
    if (IsLineSelected(index)) {
        // The empty selection already stands for line 0 and cannot lose it.
        if (m_lines.isEmpty())
            return;
        QStringList kept;
        for (const QString &e : m_lines.split(QLatin1Char(',')))
            if (ParseLineIndex(e) != index)
                kept << e;
        m_lines = kept.join(QLatin1Char(','));
        return;
    }
    m_lines = m_lines.isEmpty() ? text : m_lines + QLatin1Char(',') + text;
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
    if (!IsMultiSelection())
        return ParseLineIndex(m_lines) == index;
    for (const QString &e : modMain::SplitToArray(m_lines, QStringLiteral(",")))
        if (ParseLineIndex(e) == index)
            return true;
    return false;
}

int LineSelection::ParseLineIndex(const QString &text)
{
    if (!Numbers::isNumeric(text))
        return 0;
    const auto n = Numbers::toInt16(text);
    return n ? int(*n) : 0;
}
