// The job text box as a widget: its text and mark, the layout and painting of the lines in
// sight, the mouse, focus and caret blink. Its keys and edits are in jobtextkeys.cpp.
#include "gcode/ui/jobtextview.h"

#include "core/prompts.h"
#include "gcode/jobtext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// As a plain text box lays out its text: 4 pixels around it, a tab stop every 80 pixels.
constexpr int Margin = 4;
constexpr qreal TabStop = 80;

} // namespace

JobTextView::JobTextView(QWidget *parent)
    : JobTextView(nullptr, parent)
{ }

JobTextView::JobTextView(JobDocument &job, QWidget *parent)
    : JobTextView(&job, parent)
{ }

JobTextView::JobTextView(JobDocument *job, QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // The prompts are made before the job that uses them. They are also declared before it in the
    // class, so the job is destroyed first, while its prompts still exist.
    if (!job) {
        // A view on its own holds a job no editor names, whose messages go nowhere.
        m_ownPrompts = std::make_unique<SilentPrompts>();
        m_ownJob = std::make_unique<JobDocument>(*m_ownPrompts);
        job = m_ownJob.get();
    }
    m_job = job;
    // The subscription is not taken back when the view goes. The QPointer turns null then, and a
    // later edit of the document passes by without touching the destroyed view.
    m_job->subscribeEdits([view = QPointer<JobTextView>(this)](const JobDocument::Edit &edit) {
        if (view)
            view->jobEdited(edit);
    });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // A null event stands for the first measuring: it sets the line height, the character width
    // and the scroll bars without passing an event to the base class.
    changeEvent(nullptr);
}

// --- Text ------------------------------------------------------------------------------------

JobTextView::~JobTextView() = default;

const JobLines &JobTextView::lines() const
{
    return m_job->lines();
}

void JobTextView::setText(QByteArray text)
{
    m_job->setBytes(text);
    // The reset comes after the new bytes, so that an undo entry or caret shift made by jobEdited
    // on the way is cleared too.
    resetView(true);
}

void JobTextView::resetView(bool announceCaret)
{
    const qsizetype before = m_pos;
    m_pos = m_anchor = 0;
    m_markStart = m_markLength = 0;
    m_preferredX = -1;
    m_history.clear();
    // The ranges are set for the new text before the bars go back to 0.
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit textChanged();
    if (announceCaret && before != m_pos)
        emit cursorPositionChanged();
}

void JobTextView::replaceText(const QByteArray &text)
{
    // The view itself is not touched here. The change comes back through jobEdited with m_editing
    // false, which records it for undo and moves the caret and the mark.
    m_job->setBytes(text);
}

void JobTextView::jobEdited(const JobDocument::Edit &edit)
{
    // The caret that follows a change made elsewhere is no move of the operator's: only the
    // view's own edits announce where the caret went.
    if (edit.whole) {
        resetView(false);
        return;
    }
    const qsizetype pos = edit.pos;
    const qsizetype removed = edit.removed.size();
    const qsizetype inserted = edit.inserted;
    const bool outside = !m_editing;
    // A change made elsewhere (the drawing, the history) is one edit the view's own undo takes back.
    if (outside) {
        // The document has already changed, so the inserted bytes are read from it and the removed
        // ones from the edit. The caret and the anchor still have their old values here, which is
        // what undo restores, so this must stay ahead of the lines that move them.
        m_history.record({ pos, edit.removed, m_job->bytes().mid(pos, inserted), m_pos, m_anchor });
    }
    // Every position moves as a text cursor does: one in the removed bytes to where they were,
    // one at or after the edit by the change in size.
    const auto follow = [&](qsizetype p) {
        // With 4 bytes at 10 replaced by 6, position 8 stays, 12 goes to 10, 14 to 16 and 20 to
        // 22. In a pure insertion at the caret, the caret moves behind the new bytes.
        if (p < pos)
            return p;
        if (p < pos + removed)
            return pos;
        return p + inserted - removed;
    };
    m_pos = lines().caretPosition(follow(m_pos));
    m_anchor = lines().caretPosition(follow(m_anchor));
    if (m_markLength > 0) {
        // The end is worked out from the old start, so it has to come before m_markStart changes.
        // A mark that lies inside the removed bytes has both ends moved to pos and becomes empty.
        const qsizetype end = follow(m_markStart + m_markLength);
        m_markStart = follow(m_markStart);
        m_markLength = std::max<qsizetype>(0, end - m_markStart);
    }
    // The remembered x belonged to the text before the edit.
    m_preferredX = -1;
    updateScrollBars();
    viewport()->update();
    emit textChanged();
}

QString JobTextView::toPlainText() const
{
    return JobText::toDisplay(lines().text());
}

QByteArray JobTextView::selectedBytes() const
{
    return lines().text().mid(selectionStart(), selectionEnd() - selectionStart());
}

void JobTextView::setCaret(qsizetype pos)
{
    moveCaret(pos, false);
}

void JobTextView::setSelection(qsizetype anchor, qsizetype pos)
{
    // The anchor is set first; moveCaret then moves the other end and, told to keep, leaves it
    // alone.
    m_anchor = lines().caretPosition(anchor);
    moveCaret(pos, true);
}

void JobTextView::selectAll()
{
    // The caret is set without moveCaret, so the view stays where it is and does not scroll to the
    // end of the text.
    const qsizetype before = m_pos;
    m_anchor = 0;
    m_pos = lines().size();
    viewport()->update();
    if (before != m_pos)
        emit cursorPositionChanged();
}

void JobTextView::setMark(qsizetype start, qsizetype length)
{
    // The start is limited first because the room for the length depends on it: in 100 bytes, a
    // start of 90 with a length of 50 gives a mark of 10.
    m_markStart = std::clamp<qsizetype>(start, 0, lines().size());
    m_markLength = std::clamp<qsizetype>(length, 0, lines().size() - m_markStart);
    viewport()->update();
}

void JobTextView::showCurrentLine(qint32 index, qsizetype caretPos, bool keepView)
{
    // Blocks all signals of this view until the function returns, so setCaret cannot announce its
    // move.
    const QSignalBlocker quiet(this);
    // Read before setCaret, which may scroll to bring the caret into sight; keepView puts this
    // value back at the end.
    const int top = verticalScrollBar()->value();
    const JobLines &lines = this->lines();
    if (index >= 0 && index + 1 < lines.count())
        setMark(lines.start(index), lines.start(index + 1) - lines.start(index));
    else
        setMark(0, 0);
    // A caretPos of 0 counts as not given. The lower limit of 0 covers an index for which the
    // start comes out negative.
    if (caretPos > 0)
        setCaret(std::min<qsizetype>(caretPos, lines.size()));
    else
        setCaret(std::max<qsizetype>(lines.start(index), 0));
    if (keepView)
        verticalScrollBar()->setValue(top);
}

void JobTextView::showLastLine(qsizetype start)
{
    const QSignalBlocker quiet(this);
    setMark(start, lines().size() - start);
    setCaret(start);
}

void JobTextView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    // The caret is painted only while the text can be edited, so a change of state needs a
    // repaint.
    viewport()->update();
}

// --- Geometry --------------------------------------------------------------------------------

qint32 JobTextView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

// Lays the line out as a single unwrapped row. Painting, hit testing, caret positions and word
// steps all use it, so they agree on the font and the tab stops, and row 0 is the whole line.
void JobTextView::layoutLine(QTextLayout &layout, qint32 line) const
{
    layout.setText(JobText::toDisplay(lines().body(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(TabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine row = layout.createLine();
    if (row.isValid()) {
        // Wide enough that the text does not meet the row's edge.
        row.setLineWidth(1e7);
        row.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

qreal JobTextView::lineTop(qint32 line) const
{
    const qint32 top = firstVisibleLine();
    // The margin stands above the first line only, as the view scrolls by whole lines.
    return (top == 0 ? Margin : 0) + (line - top) * m_lineHeight;
}

qreal JobTextView::textLeft() const
{
    return Margin - horizontalScrollBar()->value();
}

int JobTextView::linesPerPage() const
{
    // At least 1, so that Page Down still moves in a view lower than one line. A height of 304
    // with lines of 15 gives 20.
    return std::max(1, int((viewport()->height() - Margin) / m_lineHeight));
}

// Takes x from the left edge of the text, not of the viewport. The result is held to the line's
// body, so a click far to the right gives the line's end and not a place inside its CR LF.
qsizetype JobTextView::atX(qint32 line, qreal x) const
{
    QTextLayout layout;
    layoutLine(layout, line);
    const int column = layout.lineAt(0).xToCursor(x);
    return lines().start(line) + std::clamp<qsizetype>(column, 0, lines().end(line) - lines().start(line));
}

qreal JobTextView::caretX(qsizetype pos) const
{
    const qint32 line = lines().lineAt(pos);
    // A line's start needs no layout (the editor's play puts the caret there at every line).
    if (pos == lines().start(line))
        return 0;
    QTextLayout layout;
    layoutLine(layout, line);
    return layout.lineAt(0).cursorToX(int(pos - lines().start(line)));
}

qsizetype JobTextView::hitTest(QPoint at) const
{
    const qint32 top = firstVisibleLine();
    // Rounds down, not towards 0: with the view scrolled down, a drag at y = -5 gives row -1, the
    // line above the view, and moveCaret then scrolls to it. The clamp is done on the qreal,
    // before the conversion to an integer.
    const qreal rows = std::floor((at.y() - (top == 0 ? Margin : 0)) / m_lineHeight);
    const qint32 line = qint32(std::clamp<qreal>(top + rows, 0, lines().count() - 1));
    return atX(line, at.x() - textLeft());
}

QRect JobTextView::cursorRect(qsizetype pos) const
{
    pos = lines().caretPosition(pos);
    const qreal x = caretX(pos) + textLeft();
    const qreal y = lineTop(lines().lineAt(pos));
    return QRect(int(std::floor(x)), int(std::floor(y)), 1, int(std::ceil(m_lineHeight)));
}

void JobTextView::updateScrollBars()
{
    const int page = linesPerPage();
    // The bar counts lines. With 50 lines and a page of 20 it runs from 0 to 30, where the last
    // line is at the bottom.
    verticalScrollBar()->setRange(0, std::max(0, lines().count() - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    // A fixed-pitch font: the widest line is the longest one (a tab may add a little).
    const int content = int(std::ceil(lines().longestBody() * m_charWidth)) + 2 * Margin + 1;
    // This bar counts pixels. A longest line of 40 characters 8 wide needs 320 + 8 + 1 = 329,
    // which leaves 29 to scroll in a view 300 wide.
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void JobTextView::ensureCaretVisible()
{
    const qint32 line = lines().lineAt(m_pos);
    const qint32 top = firstVisibleLine();
    const int page = linesPerPage();
    if (line < top)
        verticalScrollBar()->setValue(line);
    else if (line >= top + page)
        verticalScrollBar()->setValue(line - page + 1);
    const int x = int(std::lround(caretX(m_pos))) + Margin;
    const int left = horizontalScrollBar()->value();
    const int width = viewport()->width();
    if (x - Margin < left) {
        horizontalScrollBar()->setValue(x - Margin);
    } else if (x + Margin > left + width) {
        // Tabs can make a line wider than updateScrollBars reckoned. The maximum is raised first,
        // as setValue would otherwise stop short of the caret.
        if (horizontalScrollBar()->maximum() < x + Margin - width)
            horizontalScrollBar()->setMaximum(x + Margin - width);
        horizontalScrollBar()->setValue(x + Margin - width);
    }
}

void JobTextView::scrollContentsBy(int, int)
{
    // The vertical bar moves in lines, so the distances passed in are not pixels to shift the
    // picture by. The whole viewport is painted again from the bars' values.
    viewport()->update();
}

// --- Events ----------------------------------------------------------------------------------

void JobTextView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Shift keeps the anchor, so the click extends the selection.
        moveCaret(hitTest(at), event->modifiers() & Qt::ShiftModifier);
        m_dragging = true;
    } else if (event->button() == Qt::MiddleButton && !m_readOnly
        && QGuiApplication::clipboard()->supportsSelection()) {
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        // The click drops the selection first, so the pasted text goes in at the pointer and
        // replaces nothing.
        moveCaret(hitTest(at), false);
        if (!text.isEmpty())
            insert(text);
    }
}

void JobTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        moveCaret(hitTest(event->position().toPoint()), true);
}

void JobTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    // On platforms with a selection clipboard, finishing a selection by mouse puts it there for a
    // middle click, and the ordinary clipboard is left alone.
    if (m_pos != m_anchor && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(JobText::toDisplay(selectedBytes()), QClipboard::Selection);
}

void JobTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = hitTest(event->position().toPoint());
    const qint32 line = lines().lineAt(at);
    const qsizetype start = lines().start(line);
    const QString shown = JobText::toDisplay(lines().body(line));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
    words.setPosition(int(at - start));
    qsizetype from = at - start;
    // Goes back to the word's start unless the click is already on one. In "G1 X10" at 100, a
    // click at column 4 gives 3, the next boundary is 6, and 103 to 106 is selected. A click just
    // behind a word takes that word. No earlier boundary gives -1, which becomes 0.
    if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        from = std::max<qsizetype>(0, words.toPreviousBoundary());
    words.setPosition(int(from));
    const qsizetype to = words.toNextBoundary();
    // Without a further boundary the selection runs to the end of the line's body.
    setSelection(start + from, start + (to < 0 ? shown.size() : to));
    // With the drag off, a small movement before the button comes up leaves the word selected.
    m_dragging = false;
}

void JobTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const bool selection = m_pos != m_anchor;
    // The actions belong to the menu, a local object, so their shortcuts are gone once it closes.
    // Whether each is enabled is settled when the menu opens.
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled, auto action) {
        QAction *a = menu.addAction(text, this, action);
        a->setShortcut(key);
        a->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, !m_readOnly && canUndo(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, !m_readOnly && canRedo(), [this] { redo(); });
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, !m_readOnly && selection, [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, selection, [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, !m_readOnly && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    // UnknownKey gives the entry no shortcut text.
    add(tr("Delete"), QKeySequence::UnknownKey, !m_readOnly && selection, [this] { deleteSelection(); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, lines().size() > 0, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void JobTextView::focusInEvent(QFocusEvent *event)
{
    restartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void JobTextView::focusOutEvent(QFocusEvent *event)
{
    // The caret needs no hiding here, as paintEvent leaves it out when the view has no focus.
    m_blink.stop();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void JobTextView::restartBlink()
{
    // Each restart begins with the caret showing, so it stays visible while it is being moved.
    m_caretShown = true;
    // The flash time is a full cycle, on and off, so the timer runs at half of it: 1000 gives a
    // change each 500 ms. At 0 or below the caret stays on without blinking.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void JobTextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    // Repaints just the caret's strip, with 2 pixels more on both sides for fractions lost in
    // rounding.
    viewport()->update(cursorRect(m_pos).adjusted(-2, 0, 2, 0));
}

void JobTextView::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed is not shown; what is committed goes through insert, with the same
    // refusal as typing.
    if (!event->commitString().isEmpty())
        insert(event->commitString());
    event->accept();
}

QVariant JobTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly && isEnabled();
    case Qt::ImCursorRectangle:
        return QRectF(cursorRect(m_pos));
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void JobTextView::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::FontChange) {
        const QFontMetricsF metrics(font());
        // Both sizes are at least 1, as the line height is a divisor in linesPerPage and hitTest.
        // The scroll bars are worked out from them, so they come after.
        m_lineHeight = std::max<qreal>(1, metrics.height());
        m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
        updateScrollBars();
    }
    if (event)
        QAbstractScrollArea::changeEvent(event);
}

void JobTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page size and both ranges depend on the viewport's size.
    updateScrollBars();
}

void JobTextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup group
        = !isEnabled() ? QPalette::Disabled : (isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    const QPalette &colours = palette();
    painter.setPen(colours.color(group, QPalette::Text));
    const qsizetype selA = selectionStart();
    const qsizetype selB = selectionEnd();
    const qsizetype markA = m_markStart;
    const qsizetype markB = m_markStart + m_markLength;
    const qreal left = textLeft();
    const bool caret = hasFocus() && m_caretShown && !m_readOnly && isEnabled();
    const int bottom = event->rect().bottom();
    for (qint32 line = firstVisibleLine(); line < lines().count(); ++line) {
        const qreal y = lineTop(line);
        if (y > bottom)
            break;
        if (y + m_lineHeight < event->rect().top())
            continue;
        const qsizetype a = lines().start(line);
        const qsizetype b = lines().end(line);
        // Takes in the line end, so a mark or selection that covers just the CR LF still counts as
        // touching this line. The last line has no line end and stops at its body.
        const qsizetype next = line + 1 < lines().count() ? lines().start(line + 1) : b;
        QList<QTextLayout::FormatRange> formats;
        if (m_markLength > 0 && markB > a && markA < next) {
            QTextLayout::FormatRange red;
            red.start = int(std::max(markA, a) - a);
            // Cut to the line's body. On a line from 100 to 110, a mark from 105 to 112 gives
            // start 5 and length 5; one on the line end alone comes out without length and is left
            // out.
            red.length = int(std::min(markB, b) - a) - red.start;
            red.format.setForeground(QColor(255, 0, 0));
            if (red.length > 0)
                formats << red;
        }
        QList<QTextLayout::FormatRange> selections;
        if (selB > selA && selB > a && selA < next) {
            QTextLayout::FormatRange selected;
            selected.start = int(std::max(selA, a) - a);
            // A selection over the line end shows past the last character, as in any text box.
            const qsizetype end = selB > b ? b - a + 1 : selB - a;
            // A selection from 105 to 112 on a line whose body is 100 to 110 gives start 5 and
            // length 6, one more than the characters there.
            selected.length = int(end) - selected.start;
            selected.format.setBackground(colours.brush(group, QPalette::Highlight));
            selected.format.setForeground(colours.brush(group, QPalette::HighlightedText));
            selections << selected;
        }
        QTextLayout layout;
        layout.setFormats(formats);
        layoutLine(layout, line);
        // The selection's colours lie over the line's own formats, so selected text shows as
        // highlighted even inside the red mark.
        layout.draw(&painter, QPointF(left, y), selections);
        if (caret && lines().lineAt(m_pos) == line)
            layout.drawCursor(&painter, QPointF(left, y), int(m_pos - a), 1);
    }
}
