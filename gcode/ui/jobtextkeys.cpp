// The job text box's keys and edits: the caret moved by keys, typing, Enter, Backspace and
// Delete, the clipboard, and the box's own undo of its edits (kept in a TextEditHistory). Painting, the mouse and the
// layout of lines are in jobtextview.cpp.
#include "gcode/ui/jobtextview.h"

#include "gcode/jobtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

} // namespace

// --- Keys ------------------------------------------------------------------------------------

bool JobTextView::event(QEvent *event)
{
    // Accepting a ShortcutOverride makes Qt send the key on as an ordinary key press instead of
    // setting off a shortcut with the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the box uses are not window shortcuts while it has the focus.
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is dropped so that digits typed on the keypad count as plain keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Qt's codes for keys without a character of their own start at Key_Escape, so the test
        // takes in letters, digits and signs, with or without Shift. Combinations with Ctrl have
        // to be in the list below.
        const bool plain = (mods == Qt::NoModifier || mods == Qt::ShiftModifier) && key->key() < Qt::Key_Escape;
        static const QKeySequence::StandardKey edits[]
            = { QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
                  QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
                  QKeySequence::DeleteEndOfWord, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
                  QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument, QKeySequence::MoveToNextWord,
                  QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord };
        if (plain || std::any_of(std::begin(edits), std::end(edits), [&](auto k) { return key->matches(k); })) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// False tells QWidget that the focus did not move, and Tab then goes on to keyPressEvent, which
// inserts it. When read-only or disabled, Tab changes the focus as usual.
bool JobTextView::focusNextPrevChild(bool next)
{
    // Tab is a character of the text while it can be typed into.
    if (!m_readOnly && isEnabled())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void JobTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !m_readOnly) {
        insertBytes("\t", true);
        event->accept();
        return;
    }
    // Moves are tried before edits. A key that neither takes is ignored, so it passes on to the
    // parent widget.
    if (handleMove(event) || handleEdit(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

// --- Caret and moves -------------------------------------------------------------------------

void JobTextView::moveCaret(qsizetype pos, bool keep, bool keepColumn)
{
    // handleMove can ask for -1 at the start of the text or one past its size at the end, so the
    // position has to be put right before it is stored.
    pos = lines().caretPosition(pos);
    // -1 stands for no remembered column: the next move up or down then takes its x from the
    // caret.
    if (!keepColumn)
        m_preferredX = -1;
    // The signal is for the caret alone. The repaint below is done in either case, since dropping
    // a selection changes the picture even when the caret stays put.
    const bool moved = pos != m_pos;
    m_pos = pos;
    if (!keep)
        m_anchor = pos;
    restartBlink();
    ensureCaretVisible();
    viewport()->update();
    if (moved)
        emit cursorPositionChanged();
}

// Steps by words inside a line with the layout's own word rules, and over a line end in one step.
// Each byte shows as one character, so a column in the layout is a byte offset from the line's
// start: in "G1 X5" starting at 40, forward from 40 finds column 3 and gives 43. At either end of
// the text the position comes back unchanged.
qsizetype JobTextView::wordStep(qsizetype pos, bool forward) const
{
    const qint32 line = lines().lineAt(pos);
    const qsizetype start = lines().start(line);
    if (forward && pos >= lines().end(line))
        return line + 1 < lines().count() ? lines().start(line + 1) : pos;
    if (!forward && pos <= start)
        return line > 0 ? lines().end(line - 1) : 0;
    QTextLayout layout;
    layoutLine(layout, line);
    const int column = int(pos - start);
    return start
        + (forward ? layout.nextCursorPosition(column, QTextLayout::SkipWords)
                   : layout.previousCursorPosition(column, QTextLayout::SkipWords));
}

// Looks the key up in a table of move and select bindings, where the first row that matches
// decides. The select form keeps the anchor and the move form lets it follow the caret. Start and
// end of block share the targets of start and end of line, as a line does not wrap.
bool JobTextView::handleMove(QKeyEvent *event)
{
    enum class Move {
        NextChar,
        PrevChar,
        NextWord,
        PrevWord,
        NextLine,
        PrevLine,
        LineStart,
        LineEnd,
        Start,
        End,
        NextPage,
        PrevPage
    };
    static const struct
    {
        QKeySequence::StandardKey move, select;
        Move kind;
    } keys[] = {
        { QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar },
        { QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PrevChar },
        { QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord },
        { QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PrevWord },
        { QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine },
        { QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PrevLine },
        { QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::LineStart },
        { QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::LineEnd },
        { QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Move::LineStart },
        { QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Move::LineEnd },
        { QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::Start },
        { QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::End },
        { QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage },
        { QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PrevPage },
    };
    for (const auto &k : keys) {
        const bool select = event->matches(k.select);
        if (!select && !event->matches(k.move))
            continue;
        const qint32 line = lines().lineAt(m_pos);
        const bool selection = m_pos != m_anchor;
        qsizetype to = m_pos;
        switch (k.kind) {
        case Move::NextChar:
            // Without Shift a selection collapses to its end in place of a step; Left below does
            // the same with its start.
            if (selection && !select)
                to = selectionEnd();
            else
                to = m_pos >= lines().end(line) && line + 1 < lines().count() ? lines().start(line + 1) : m_pos + 1;
            break;
        case Move::PrevChar:
            if (selection && !select)
                to = selectionStart();
            else
                to = m_pos <= lines().start(line) && line > 0 ? lines().end(line - 1) : m_pos - 1;
            break;
        // A word move starts from the caret even when there is a selection, unlike the moves by
        // one character.
        case Move::NextWord:
        case Move::PrevWord:
            to = wordStep(m_pos, k.kind == Move::NextWord);
            break;
        case Move::NextLine:
        case Move::PrevLine:
        case Move::NextPage:
        case Move::PrevPage: {
            const int page = linesPerPage();
            const int step = k.kind == Move::NextLine ? 1
                : k.kind == Move::PrevLine            ? -1
                : k.kind == Move::NextPage            ? page
                                                      : -page;
            const qint32 target = std::clamp<qint32>(line + step, 0, lines().count() - 1);
            const qreal x = m_preferredX >= 0 ? m_preferredX : caretX(m_pos);
            // The view scrolls by as many lines as the caret moves, so the caret keeps its row on
            // the screen where the scroll bar's range allows.
            if (k.kind == Move::NextPage || k.kind == Move::PrevPage)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + (target - line));
            if (target != line)
                moveCaret(atX(target, x), select, true);
            // Stored after the move, and also when the caret is already on the first or last line
            // and stays there, so a later vertical move still aims at this x.
            m_preferredX = x;
            return true;
        }
        case Move::LineStart:
            to = lines().start(line);
            break;
        case Move::LineEnd:
            to = lines().end(line);
            break;
        case Move::Start:
            to = 0;
            break;
        case Move::End:
            to = lines().size();
            break;
        }
        moveCaret(to, select);
        return true;
    }
    return false;
}

// --- Edits -----------------------------------------------------------------------------------

void JobTextView::applyEdit(qsizetype pos, qsizetype removed, const QByteArray &inserted)
{
    // The flag tells jobEdited that a change reported during the replace is the view's own. Such a
    // change is already in the history, or comes from it, and recording it again would add a
    // second step to undo.
    m_editing = true;
    m_job->replace(pos, removed, inserted);
    m_editing = false;
    emit edited();
}

void JobTextView::replaceRange(qsizetype pos, qsizetype length, const QByteArray &bytes, bool typing)
{
    // An edit that removes and inserts nothing leaves no undo step, such as a word deletion at the
    // very end of the text.
    if (m_readOnly || (length == 0 && bytes.isEmpty()))
        return;
    // Recorded before the document changes: the removed bytes, the caret and the anchor are read
    // here as they were, and undo needs all three.
    m_history.record({ pos, lines().text().mid(pos, length), bytes, m_pos, m_anchor, typing });
    // jobEdited may shift m_pos during the edit, so the old caret is kept here for the comparison.
    // The caret set after applyEdit replaces wherever jobEdited left it.
    const qsizetype before = m_pos;
    applyEdit(pos, length, bytes);
    m_pos = m_anchor = lines().caretPosition(pos + bytes.size());
    restartBlink();
    ensureCaretVisible();
    if (before != m_pos)
        emit cursorPositionChanged();
}

// Without a selection the length is 0 and this is a pure insertion; with one, the removal and the
// insertion are a single undo step.
void JobTextView::insertBytes(const QByteArray &bytes, bool typing)
{
    replaceRange(selectionStart(), selectionEnd() - selectionStart(), bytes, typing);
}

void JobTextView::deleteSelection()
{
    insertBytes({}, false);
}

void JobTextView::insert(const QString &typed)
{
    if (m_readOnly)
        return;
    // The conversion comes before any change, so refused text leaves the selection and its bytes
    // as they were.
    const auto bytes = JobLines::fromTyped(typed);
    if (!bytes) {
        emit refused(bytes.error());
        return;
    }
    // A single character is recorded as typing, even when pasted. A line break or a longer text is
    // not.
    insertBytes(*bytes, typed.size() == 1 && *bytes != LineEnd);
}

void JobTextView::copy() const
{
    // With nothing selected the clipboard keeps what it had.
    if (m_pos != m_anchor)
        QGuiApplication::clipboard()->setText(JobText::toDisplay(selectedBytes()));
}

void JobTextView::cut()
{
    if (m_readOnly || m_pos == m_anchor)
        return;
    // The copy has to come first, as the deletion collapses the selection it reads.
    copy();
    deleteSelection();
}

void JobTextView::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        insert(text);
}

void JobTextView::undo()
{
    if (m_readOnly || !m_history.canUndo())
        return;
    // A copy of the entry is taken, so it stays as it is while the edit runs.
    const TextEditHistory::Edit e = *m_history.undo();
    const qsizetype before = m_pos;
    // The edit is applied backwards. If "ab" at 10 became "xyz", 3 bytes are taken out at 10 and
    // "ab" is put back.
    applyEdit(e.pos, e.inserted.size(), e.removed);
    // Set after the edit, since jobEdited moves both ends. With both restored, a selection that
    // was typed over is selected again.
    m_anchor = lines().caretPosition(e.anchorBefore);
    m_pos = lines().caretPosition(e.caretBefore);
    ensureCaretVisible();
    if (before != m_pos)
        emit cursorPositionChanged();
}

void JobTextView::redo()
{
    if (m_readOnly || !m_history.canRedo())
        return;
    const TextEditHistory::Edit e = *m_history.redo();
    const qsizetype before = m_pos;
    // Runs the recorded edit forwards again. The caret ends after the inserted bytes with no
    // selection, as it did after the first time.
    applyEdit(e.pos, e.removed.size(), e.inserted);
    m_pos = m_anchor = lines().caretPosition(e.pos + e.inserted.size());
    ensureCaretVisible();
    if (before != m_pos)
        emit cursorPositionChanged();
}

bool JobTextView::handleEdit(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    // Select All and Copy are handled above because they change nothing. In a read-only view the
    // remaining keys are reported as not handled and go on to the parent.
    if (m_readOnly)
        return false;
    const bool selection = m_pos != m_anchor;
    const qint32 line = lines().lineAt(m_pos);
    if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (selection)
            deleteSelection();
        else {
            // At the start of a line wordStep gives the end of the line before, so this joins the
            // two lines by removing the CR LF between them.
            const qsizetype from = wordStep(m_pos, false);
            replaceRange(from, m_pos - from, {}, false);
        }
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (selection)
            deleteSelection();
        else
            replaceRange(m_pos, wordStep(m_pos, true) - m_pos, {}, false);
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (selection)
            deleteSelection();
        else if (m_pos > 0) {
            // At the start of a line the line end before it goes, CR and LF together.
            const qsizetype from = m_pos <= lines().start(line) ? lines().end(line - 1) : m_pos - 1;
            replaceRange(from, m_pos - from, {}, false);
        }
    } else if (event->matches(QKeySequence::Delete)) {
        if (selection)
            deleteSelection();
        else if (m_pos < lines().size()) {
            // A caret below the text's size that is at its line's end has another line after it.
            // With a line ending at 20 and the next starting at 22, both bytes go at once.
            const qsizetype to = m_pos >= lines().end(line) ? lines().start(line + 1) : m_pos + 1;
            replaceRange(m_pos, to - m_pos, {}, false);
        }
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        insertBytes(LineEnd, false);
    } else {
        const QString text = event->text();
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Ctrl with a key is a command, not a character (AltGr may come as Ctrl+Alt).
        const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
        // Keys such as Escape send a control character as their text. They fail this test and are
        // left to the parent; Tab is let through although it does not count as printable.
        const bool printable = !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == QLatin1Char('\t'); });
        if (command || !printable)
            return false;
        insert(text);
    }
    return true;
}
