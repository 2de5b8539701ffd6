#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// The edits of a text that a text box can take back and make again, newest last. Each is a
// replacement of bytes at a position, with where the caret and the anchor stood before it.
// Typing that goes on where the last typing ended joins it, so one undo takes back a typed run;
// a new edit forgets the edits that were taken back. The oldest edits go past the limit.
class TextEditHistory
{
public:
    struct Edit
    {
        qsizetype pos = 0;
        QByteArray removed;
        QByteArray inserted;
        qsizetype caretBefore = 0;
        qsizetype anchorBefore = 0;
        bool typing = false;
    };

    explicit TextEditHistory(size_t limit = 10000)
        : m_limit(limit)
    { }

    void clear();
    void record(Edit edit);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    size_t undoCount() const { return m_undo.size(); }
    // The newest edit, moved to the ones that can be made again (where no typing joins it).
    std::optional<Edit> undo();
    // The edit last taken back, moved to the ones that can be taken back.
    std::optional<Edit> redo();

private:
    size_t m_limit;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
};
