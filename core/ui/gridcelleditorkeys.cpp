// The grid cell editor's keys and mouse buttons: the moves between cells, Escape and the
// function-key steps in the text box, choosing a list entry by its first character, the
// clipboard keys, and the right button that never makes another cell current.
#include "core/ui/gridcelleditor.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include <utility>

namespace {

// The entry a typed character chooses in a list: the next one after the current entry that
// starts with it, round to the first; -1 when none does.
int entryForKey(const QStringList &entries, const QString &current, const QString &typed)
{
    const int count = int(entries.size());
    int own = -1;
    for (int i = 0; i < count; ++i)
        if (entries[i].compare(current, Qt::CaseInsensitive) == 0)
            own = i;
    for (int step = 1; step <= count; ++step) {
        const int i = (own + step) % count;
        if (entries[i].startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// A key that types a character of its own (no Ctrl or Alt); Space, which opens a list, is none.
bool typesCharacter(const QKeyEvent *event)
{
    const QString typed = event->text();
    return !typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed.at(0).isPrint()
        && !typed.at(0).isSpace();
}

} // namespace

void GridCellEditor::moveTo(int row, int column)
{
    // An editable list that loses the focus takes the entry matching its text as a choice: that
    // choice belongs to the cell being left, so the focus goes before the cell changes.
    focusGridIfEditorHasFocus();
    {
        ++m_ownMove;
        setCurrent(row, column);
        --m_ownMove;
    }
    requestOpen();
}

bool GridCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys, the context menu and mouse buttons concern the editors. The filter also sees
    // the events of the editors' own destruction, when the combo box is no combo box any more
    // and must not be asked for its edit field.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        // The combo box's edit field passes its keys on to the combo box.
        if (m_list->lineEdit() && watched == m_list->lineEdit())
            return false;
        // The grid's own keys are those it received itself: a key an editor left (Enter or
        // Escape in a list or the text box) goes on past the grid untouched.
        if (watched == m_grid->viewport()) {
            m_editorKey = event;
            return false;
        }
        if (watched == m_grid && std::exchange(m_editorKey, nullptr) == event)
            return false;
        m_editorKey = nullptr;
        return handleKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    }
    // The right button never makes another cell current: the open editor stays over its own
    // cell (and a grid with a clipboard keeps its block selected for the menu).
    if (type != QEvent::ContextMenu && watched == m_grid->viewport()
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // The press has given the grid the focus on its way here: the keys belong to the open
        // editor still.
        if (QWidget *shown = visibleEditor(); shown && type == QEvent::MouseButtonPress)
            shown->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!m_menu)
        return QObject::eventFilter(watched, event);
    const bool comboField = m_list->lineEdit() && watched == m_list->lineEdit();
    if (event->type() == QEvent::ContextMenu) {
        const auto *e = static_cast<QContextMenuEvent *>(event);
        if (comboField || watched == m_list)
            // The combo box's field: at the centre of the combo box, where the menu cannot
            // hide the text the operator is working on.
            showPopup(m_list->mapToGlobal(m_list->rect().center()));
        else if (watched == m_grid->viewport() || watched == m_text)
            showPopup(e->globalPos());
        else
            return false;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void GridCellEditor::showPopup(const QPoint &globalPos)
{
    m_menu->popup(globalPos);
}

bool GridCellEditor::handleKey(QWidget *source, QKeyEvent *event)
{
    const int row = currentRow();
    const int column = currentColumn();
    const int key = event->key();
    if (row < 0 || column < 0)
        return false;

    if (m_config.clipboard && source != m_grid && (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        if (key == Qt::Key_X)
            cut();
        else if (key == Qt::Key_C)
            copy();
        else
            paste();
        return true;
    }

    if (m_config.move) {
        if (const std::optional<Position> to = m_config.move(key, { row, column })) {
            if (to->row != row || to->column != column)
                moveTo(to->row, to->column);
            return true;
        }
    }

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (!m_config.upDown || (source == m_list && !m_config.upDownInList))
            return false;
        if (key == Qt::Key_Up
            && (row > m_config.fixedRows || (m_config.upIntoHeading && row == m_config.fixedRows && row > 0)))
            moveTo(row - 1, column);
        else if (key == Qt::Key_Down && row < rowCount() - 1)
            moveTo(row + 1, column);
        return true;
    }

    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_config.enter == EnterMove::NextColumn
        && (source != m_grid || m_config.enterFromGrid)) {
        if (column < columnCount() - 1)
            moveTo(row, column + 1);
        else if (row < rowCount() - 1)
            moveTo(row + 1, m_config.fixedColumns);
        else
            return false;
        return true;
    }

    if (m_config.leftRightAtEdges && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        QLineEdit *edit = source == m_text ? m_text : source == m_list ? m_list->lineEdit() : nullptr;
        if (edit) {
            if (key == Qt::Key_Left && edit->cursorPosition() == 0 && column > m_config.fixedColumns) {
                moveTo(row, column - 1);
                return true;
            }
            if (key == Qt::Key_Right && edit->cursorPosition() == edit->text().size() && column < columnCount() - 1) {
                moveTo(row, column + 1);
                return true;
            }
        }
        return false;
    }

    // Escape in the text box puts back the text it was opened with; with nothing typed it has
    // nothing to do here.
    if (source == m_text && key == Qt::Key_Escape && m_openKind == Kind::Text) {
        if (m_text->text() == m_openText)
            return false;
        setEditorText(m_openText);
        m_text->setCursorPosition(0);
        return true;
    }

    if (source == m_text && key >= Qt::Key_F1 && key < Qt::Key_F1 + m_config.functionKeySteps.size()) {
        const double step = m_config.functionKeySteps[key - Qt::Key_F1];
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        emit stepRequested(mods == Qt::ShiftModifier ? -step : step);
        return true;
    }

    // A character in an open list chooses as on the grid: the next entry that starts with it,
    // each key a search of its own, however quickly the keys follow one another.
    if (source == m_list && m_openKind == Kind::List && typesCharacter(event)) {
        QStringList entries;
        for (int i = 0; i < m_list->count(); ++i)
            entries << m_list->itemText(i);
        const int i = entryForKey(entries, m_list->currentText(), event->text());
        if (i >= 0 && i != m_list->currentIndex()) {
            m_list->setCurrentIndex(i);
            listChosen(i);
        }
        return true;
    }

    if (source == m_grid && m_config.chooseFromGrid)
        return gridKey(event);
    return false;
}

bool GridCellEditor::gridKey(QKeyEvent *event)
{
    const int row = currentRow();
    const int column = currentColumn();
    if (!editable(row, column))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // A value never holds a line break, and a cell changes only through its editor or a
        // choice among its entries.
        return true;
    default:
        break;
    }
    if (!typesCharacter(event))
        return false;
    const Cell cell = m_chooser ? m_chooser(row, column) : Cell {};
    if (cell.kind != Kind::List)
        return true;
    const QString text = cellText(row, column);
    const int i = entryForKey(cell.entries, text, event->text());
    if (i >= 0 && cell.entries[i].compare(text, Qt::CaseInsensitive) != 0) {
        writeCell(cell.entries[i]);
        emit cellEdited(row, column, true);
    }
    return true;
}
