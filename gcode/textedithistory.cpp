/*
 * Edits move between two stacks, newest at the back; undo and redo hand back a copy for the caller
 * to apply, since no text is held here.
 */
#include "gcode/textedithistory.h"

void TextEditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

void TextEditHistory::record(Edit edit)
{
    m_redo.clear();
    if (edit.typing && edit.removed.isEmpty() && !m_undo.empty()) {
        Edit &last = m_undo.back();
        // Two bytes typed at 5 end at 7, so only typing at 7 joins them.
        if (last.typing && last.removed.isEmpty() && last.pos + last.inserted.size() == edit.pos) {
            last.inserted += edit.inserted;
            return;
        }
    }
    m_undo.push_back(std::move(edit));
    if (m_undo.size() > m_limit)
        m_undo.erase(m_undo.begin());
}

std::optional<TextEditHistory::Edit> TextEditHistory::undo()
{
    if (m_undo.empty())
        return std::nullopt;
    Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    // Stays cleared through a redo, so later typing starts its own undo step.
    edit.typing = false;
    m_redo.push_back(edit);
    return edit;
}

std::optional<TextEditHistory::Edit> TextEditHistory::redo()
{
    if (m_redo.empty())
        return std::nullopt;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(edit);
    return edit;
}
