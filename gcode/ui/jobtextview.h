#pragma once

#include "gcode/jobdocument.h"
#include "gcode/joblines.h"
#include "gcode/textedithistory.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>

#include <memory>

class QTextLayout;
class SilentPrompts;

// The job editor's text box: a view of a JobDocument's text (its JobLines) that lays out and paints
// only the lines in sight, so a job of any length opens at once. Each byte shows as its 8-bit
// character (a lone CR or LF as a mark), lines end at CR LF, nothing wraps. It has a caret and a
// selection by keys and mouse, typing, Enter (CR LF), Backspace and Delete, cut, copy and paste,
// its own undo of edits (Ctrl+Z, Ctrl+Y), one range of bytes painted red (the current line),
// and read-only and disabled states. Positions are byte positions of the text. What the keys
// change is changed in the document; what changes there by other ways shows at once, the caret,
// the selection and the mark moving with it (an open starts the view afresh).
class JobTextView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // A view of a job of its own.
    explicit JobTextView(QWidget *parent = nullptr);
    // A view of job, which outlives it.
    explicit JobTextView(JobDocument &job, QWidget *parent = nullptr);
    ~JobTextView() override;

    JobDocument &job() const { return *m_job; }
    // A new text: the caret at its start, the view at its top, the mark and the edits' undo gone.
    void setText(QByteArray text);
    // The text made equal to text by one undoable edit of the part that differs; the caret, the
    // selection and the mark move with it as they do with any edit (the caret's move is not
    // announced).
    void replaceText(const QByteArray &text);
    const QByteArray &text() const { return lines().text(); }
    const JobLines &lines() const;
    // The text as shown: a line break a line end, a lone CR or LF as its mark.
    QString toPlainText() const;

    qsizetype position() const { return m_pos; }
    qsizetype anchor() const { return m_anchor; }
    qsizetype selectionStart() const { return std::min(m_pos, m_anchor); }
    qsizetype selectionEnd() const { return std::max(m_pos, m_anchor); }
    QByteArray selectedBytes() const;
    // The caret at pos (made a caret position), no selection, scrolled into view.
    void setCaret(qsizetype pos);
    // A selection from anchor to pos (the caret), scrolled into view.
    void setSelection(qsizetype anchor, qsizetype pos);
    void selectAll();

    // The bytes painted red; length 0 for none.
    void setMark(qsizetype start, qsizetype length);
    // Line index (from 0) as the editor's current line: painted red with its line end (the
    // last line, which has none, stays black), the caret at caretPos when it is above 0 or
    // else at the line's start, the view kept where it is when keepView. The caret's move is
    // not announced.
    void showCurrentLine(qint32 index, qsizetype caretPos, bool keepView);
    // The text from start to its end painted red, the caret at start, not announced.
    void showLastLine(qsizetype start);
    qsizetype markStart() const { return m_markStart; }
    qsizetype markLength() const { return m_markLength; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The caret's rectangle at pos, in the viewport's coordinates.
    QRect cursorRect(qsizetype pos) const;
    // The line at the top of the view (the vertical scroll bar's value).
    qint32 firstVisibleLine() const;

    // Edits as the keys and the context menu make them.
    void insert(const QString &typed);
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

signals:
    // Any change of the text, made here or in the document.
    void textChanged();
    // A change made by the keys, the mouse or the context menu of this view.
    void edited();
    void cursorPositionChanged();
    // Typing or a paste that the job's 8-bit file could not hold; nothing was changed.
    void refused(const QString &message);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    JobTextView(JobDocument *job, QWidget *parent);
    void jobEdited(const JobDocument::Edit &edit);
    void resetView(bool announceCaret);

    void layoutLine(QTextLayout &layout, qint32 line) const;
    qreal lineTop(qint32 line) const;
    qreal textLeft() const;
    int linesPerPage() const;
    qsizetype hitTest(QPoint at) const;
    qreal caretX(qsizetype pos) const;
    qsizetype atX(qint32 line, qreal x) const;
    // The caret to pos; keep holds the anchor (a selection grows), else it follows.
    void moveCaret(qsizetype pos, bool keep, bool keepColumn = false);
    qsizetype wordStep(qsizetype pos, bool forward) const;
    bool handleMove(QKeyEvent *event);
    bool handleEdit(QKeyEvent *event);
    // Replaces the selection (or length bytes at pos) by bytes; the caret ends after them.
    void replaceRange(qsizetype pos, qsizetype length, const QByteArray &bytes, bool typing);
    void applyEdit(qsizetype pos, qsizetype removed, const QByteArray &inserted);
    void deleteSelection();
    void insertBytes(const QByteArray &bytes, bool typing);
    void ensureCaretVisible();
    void updateScrollBars();
    void restartBlink();

    std::unique_ptr<SilentPrompts> m_ownPrompts;
    std::unique_ptr<JobDocument> m_ownJob;
    JobDocument *m_job = nullptr;
    bool m_editing = false;
    qsizetype m_pos = 0;
    qsizetype m_anchor = 0;
    qsizetype m_markStart = 0;
    qsizetype m_markLength = 0;
    qreal m_preferredX = -1;
    qreal m_lineHeight = 1;
    qreal m_charWidth = 1;
    bool m_readOnly = false;
    bool m_dragging = false;
    bool m_caretShown = true;
    QBasicTimer m_blink;
    TextEditHistory m_history;
};
