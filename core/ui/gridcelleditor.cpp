#include "core/ui/gridcelleditor.h"

#include "core/textutil.h"
#include "core/ui/uccombobutton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QValidator>

#include <utility>

// Holds the text box to its limit for what the operator types or pastes only: a text loaded
// from the cell may be longer and is kept whole, and the operator can still shorten it.
class CellLengthLimit : public QValidator
{
public:
    explicit CellLengthLimit(QObject *parent)
        : QValidator(parent)
    { }

    int limit = 0;
    QString before; // the text before the change being checked
    bool loading = false; // the program loads the box: no limit

    State validate(QString &input, int &pos) const override
    {
        if (loading || limit <= 0 || input.size() <= limit || input.size() <= before.size())
            return Acceptable;
        // The inserted piece is what differs between the common start and the common end.
        qsizetype p = 0;
        while (p < input.size() && p < before.size() && input[p] == before[p])
            ++p;
        qsizetype s = 0;
        while (s < input.size() - p && s < before.size() - p
            && input[input.size() - 1 - s] == before[before.size() - 1 - s])
            ++s;
        const QString inserted = input.mid(p, input.size() - p - s);
        const qsizetype removed = before.size() - p - s;
        const qsizetype room = limit - (before.size() - removed);
        if (room <= 0)
            return Invalid;
        input = before.left(p) + inserted.left(room) + before.mid(p + removed);
        pos = int(p + qMin(room, inserted.size()));
        return Acceptable;
    }
};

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

GridCellEditor::GridCellEditor(QTableView *grid, const Config &config, QObject *parent)
    : QObject(parent ? parent : grid)
    , m_grid(grid)
    , m_config(config)
    , m_text(new QLineEdit(grid->viewport()))
    , m_list(new QComboBox(grid->viewport()))
    , m_picker(new ucComboButton(grid->viewport()))
    , m_limit(new CellLengthLimit(this))
{
    m_text->setObjectName(QStringLiteral("txtSelect"));
    m_list->setObjectName(QStringLiteral("cmbSelect"));
    m_picker->setObjectName(QStringLiteral("cmbSelectJob"));

    m_text->setFrame(false);
    // What is typed into an editable list goes into the cell, never into the list.
    m_list->setInsertPolicy(QComboBox::NoInsert);
    m_limit->limit = config.maxLength;
    m_text->setValidator(m_limit);
    for (QWidget *w : { static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_list) }) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, config.editorColour);
        p.setColor(QPalette::Button, config.editorColour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    m_text->hide();
    m_list->hide();
    m_picker->hide();

    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);

    // The validator must see the text as it was before each change.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &t) { m_limit->before = t; });
    connect(m_text, &QLineEdit::textChanged, this, &GridCellEditor::textChanged);
    connect(m_list, &QComboBox::activated, this, &GridCellEditor::listChosen);
    connect(m_list, &QComboBox::editTextChanged, this, &GridCellEditor::editTextChanged);
    connect(m_picker, &ucComboButton::Click, this, &GridCellEditor::pickerChosen);
    // A QTableWidget passes the view's clicks and current-cell changes on as its own cell
    // signals, to which its window's handlers are connected: the editor listens to the same
    // signals, so that it runs before the handlers connected after it.
    if (auto *widget = qobject_cast<QTableWidget *>(grid)) {
        connect(widget, &QTableWidget::cellClicked, this, [this](int, int) { requestOpen(); });
        connect(widget, &QTableWidget::currentCellChanged, this, &GridCellEditor::currentChanged);
    } else {
        connect(grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { requestOpen(); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                currentChanged(now.row(), now.column(), before.row(), before.column());
            });
    }
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridCellEditor::scrolled);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridCellEditor::scrolled);

    for (QWidget *w : { static_cast<QWidget *>(m_grid), static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_list),
             static_cast<QWidget *>(m_picker) })
        w->installEventFilter(this);
    // The keys the editors leave pass the viewport on their way to the grid.
    m_grid->viewport()->installEventFilter(this);

    if (config.clipboard) {
        m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        // The editors' own menus and clipboard commands give way to the grid's.
        m_menu = new QMenu(QStringLiteral("Popup"), m_grid);
        m_menu->setObjectName(QStringLiteral("mnuPopup"));
        const struct
        {
            const char *name, *caption;
            QKeySequence keys;
            void (GridCellEditor::*step)();
        } items[] = {
            { "mnuCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &GridCellEditor::cut },
            { "mnuCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &GridCellEditor::copy },
            { "mnuPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &GridCellEditor::paste },
        };
        for (const auto &item : items) {
            QAction *action = m_menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setShortcut(item.keys);
            connect(action, &QAction::triggered, this, item.step);
        }
    }
}

GridCellEditor::~GridCellEditor() = default;

void GridCellEditor::setCellEditor(std::function<Cell(int, int)> chooser)
{
    m_chooser = std::move(chooser);
}

void GridCellEditor::setDefaultValues(std::function<void(int, int)> fill)
{
    m_defaults = std::move(fill);
}

void GridCellEditor::setRebuild(std::function<void()> rebuild)
{
    m_rebuild = std::move(rebuild);
}

void GridCellEditor::setOpenHandler(std::function<void()> handler)
{
    m_openHandler = std::move(handler);
}

void GridCellEditor::requestOpen()
{
    if (m_openHandler)
        m_openHandler();
    else
        open();
}

int GridCellEditor::px(int twips) const
{
    return qRound(double(twips) * m_grid->logicalDpiX() / 1440.0);
}

QAbstractItemModel *GridCellEditor::model() const
{
    return m_grid->model();
}

int GridCellEditor::rowCount() const
{
    return model()->rowCount();
}

int GridCellEditor::columnCount() const
{
    return model()->columnCount();
}

int GridCellEditor::currentRow() const
{
    return m_grid->currentIndex().row();
}

int GridCellEditor::currentColumn() const
{
    return m_grid->currentIndex().column();
}

void GridCellEditor::setCurrent(int row, int column)
{
    m_grid->setCurrentIndex(model()->index(row, column));
}

bool GridCellEditor::editable(int row, int column) const
{
    return row >= m_config.fixedRows && column >= m_config.fixedColumns && row < rowCount() && column < columnCount();
}

QWidget *GridCellEditor::visibleEditor() const
{
    if (m_text->isVisible())
        return m_text;
    if (m_list->isVisible())
        return m_list;
    if (m_picker->isVisible())
        return m_picker;
    return nullptr;
}

void GridCellEditor::matchToGrid()
{
    const QFont font = m_grid->font();
    m_text->setFont(font);
    m_list->setFont(font);
    m_picker->setCaptionFont(font);
    m_picker->setFontSize(font.pointSize());
    if (m_config.rowHeightFromList) {
        const int h = m_list->sizeHint().height();
        m_grid->verticalHeader()->setMinimumSectionSize(h);
        m_grid->verticalHeader()->setDefaultSectionSize(h);
    }
}

void GridCellEditor::colourCell(int row, int column, bool editor)
{
    if (row < 0 || column < 0 || !editable(row, column))
        return;
    model()->setData(model()->index(row, column),
        QVariant::fromValue(editor ? QBrush(m_config.editorColour) : QBrush()), Qt::BackgroundRole);
}

bool GridCellEditor::openedHere() const
{
    return m_openedAt == QPoint(currentColumn(), currentRow());
}

void GridCellEditor::focusGridIfEditorHasFocus()
{
    const bool editorHasFocus = m_text->hasFocus() || m_list->hasFocus()
        || (m_list->lineEdit() && m_list->lineEdit()->hasFocus()) || m_picker->hasFocus()
        || m_picker->isAncestorOf(QApplication::focusWidget());
    if (editorHasFocus)
        m_grid->setFocus(Qt::OtherFocusReason);
}

void GridCellEditor::hideEditors()
{
    focusGridIfEditorHasFocus();
    m_text->hide();
    m_list->hide();
    m_picker->hide();
    m_openKind = Kind::None;
}

void GridCellEditor::hide()
{
    hideEditors();
    colourCell(currentRow(), currentColumn(), false);
}

void GridCellEditor::open()
{
    const int row = currentRow();
    const int column = currentColumn();
    ++m_openings;
    // A hidden editor must not keep the keys.
    hideEditors();
    if (!editable(row, column) || (m_config.clipboard && block().size() != QSize(1, 1)))
        return;
    colourCell(row, column, false);

    const Cell cell = m_chooser ? m_chooser(row, column) : Cell {};
    m_limit->limit = cell.maxLength >= 0 ? cell.maxLength : m_config.maxLength;
    const QString text = cellText(row, column);
    m_grid->scrollTo(model()->index(row, column));

    ++m_loading;
    m_limit->loading = true;
    switch (cell.kind) {
    case Kind::None:
        break;
    case Kind::Text:
        m_text->setText(text);
        m_openText = text;
        if (cell.selectAll)
            m_text->selectAll();
        else
            m_text->setCursorPosition(0);
        break;
    case Kind::List:
    case Kind::EditableList: {
        m_list->clear();
        m_list->setEditable(cell.kind == Kind::EditableList);
        if (m_config.clipboard && m_list->lineEdit())
            m_list->lineEdit()->installEventFilter(this);
        m_list->addItems(cell.entries);
        // The entry equal to the cell without regard to case; the last of several.
        int found = -1;
        for (int i = 0; i < cell.entries.size(); ++i)
            if (cell.entries[i].compare(text, Qt::CaseInsensitive) == 0)
                found = i;
        m_list->setCurrentIndex(found);
        if (cell.kind == Kind::EditableList)
            m_list->setEditText(text);
        break;
    }
    case Kind::Picker:
        m_picker->setText(text);
        break;
    }
    m_openKind = cell.kind;
    m_openedAt = QPoint(column, row);
    m_limit->loading = false;
    --m_loading;

    reposition();
    if (QWidget *shown = visibleEditor()) {
        shown->setFocus(Qt::OtherFocusReason);
        // What is typed into a filled cell replaces its text, as in a text box opened with
        // its text selected.
        if (m_openKind == Kind::EditableList && m_list->lineEdit())
            m_list->lineEdit()->selectAll();
        colourCell(row, column, true);
    } else {
        m_grid->setFocus(Qt::OtherFocusReason);
    }
}

void GridCellEditor::reposition()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (m_openKind == Kind::None || !editable(row, column)) {
        m_text->hide();
        m_list->hide();
        m_picker->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
    const auto inset = [this](const QRect &r, const QMargins &twips) {
        return r.marginsRemoved(QMargins(px(twips.left()), px(twips.top()), px(twips.right()), px(twips.bottom())));
    };
    switch (m_openKind) {
    case Kind::Text:
        m_text->setGeometry(inset(cell, m_config.textInsetTwips));
        m_text->show();
        m_text->raise();
        break;
    case Kind::List:
    case Kind::EditableList:
        m_list->setGeometry(
            cell.left(), cell.top(), cell.width() + px(m_config.listExtraWidthTwips), m_list->sizeHint().height());
        m_list->show();
        m_list->raise();
        break;
    case Kind::Picker:
        m_picker->setGeometry(inset(cell, m_config.pickerInsetTwips));
        m_picker->show();
        m_picker->raise();
        break;
    case Kind::None:
        break;
    }
}

void GridCellEditor::writeCell(const QString &text)
{
    const int row = currentRow();
    const int column = currentColumn();
    if (editable(row, column))
        setCellText(row, column, text);
}

void GridCellEditor::textChanged(const QString &text)
{
    // The box edits the cell it lies over, never another one that became current meanwhile.
    if (m_loading || m_openKind != Kind::Text || !openedHere())
        return;
    writeCell(text);
    emit cellEdited(currentRow(), currentColumn(), false);
    growIfUsed();
}

void GridCellEditor::setEditorText(const QString &text)
{
    m_limit->loading = true;
    m_text->setText(text);
    m_limit->loading = false;
}

void GridCellEditor::reloadText()
{
    const QString text = cellText(currentRow(), currentColumn());
    if (m_text->text() == text)
        return;
    const int pos = qMin(m_text->cursorPosition(), int(text.size()));
    ++m_loading;
    m_limit->loading = true;
    m_text->setText(text);
    m_text->setCursorPosition(pos);
    m_limit->loading = false;
    --m_loading;
}

void GridCellEditor::listChosen(int index)
{
    if (m_loading || index < 0 || !openedHere())
        return;
    writeCell(m_list->itemText(index));
    // The list keeps the focus until its choice is committed: nothing else may take the focus
    // (and react to it) with the choice still on its way.
    const int opening = m_openings;
    if (!filling())
        emit cellEdited(currentRow(), currentColumn(), true);
    if (m_openKind == Kind::List && opening == m_openings) {
        focusGridIfEditorHasFocus();
        m_list->hide();
        m_openKind = Kind::None;
    }
    growIfUsed();
}

void GridCellEditor::editTextChanged(const QString &text)
{
    if (m_loading || m_openKind != Kind::EditableList || !openedHere())
        return;
    writeCell(text);
    if (!filling())
        emit cellEdited(currentRow(), currentColumn(), false);
    growIfUsed();
}

void GridCellEditor::pickerChosen()
{
    writeCell(m_picker->text());
    focusGridIfEditorHasFocus();
    m_picker->hide();
    m_openKind = Kind::None;
    if (!filling())
        emit cellEdited(currentRow(), currentColumn(), true);
    growIfUsed();
}

void GridCellEditor::currentChanged(int row, int column, int previousRow, int previousColumn)
{
    // The heading column is never current: its row's first editable cell is.
    if (row >= 0 && column >= 0 && column < m_config.fixedColumns && m_config.fixedColumns < columnCount()) {
        setCurrent(row, m_config.fixedColumns);
        return;
    }
    // An open editor edits the cell it was opened on: when another cell becomes current by any
    // way but the editor's own moves and the window's fills (which reopen or place it), it
    // closes, so that it never lies over one cell while writing into another.
    if (!filling() && !m_loading && !m_ownMove && m_openKind != Kind::None && QPoint(column, row) != m_openedAt)
        hideEditors();
    colourCell(previousRow, previousColumn, false);
    colourCell(row, column, true);
}

void GridCellEditor::scrolled()
{
    if (filling())
        return;
    if (m_config.hideOnScroll)
        hide();
    else
        reposition();
}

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

QString GridCellEditor::cellText(int row, int column) const
{
    return model()->index(row, column).data(Qt::EditRole).toString();
}

void GridCellEditor::setCellText(int row, int column, const QString &text)
{
    model()->setData(model()->index(row, column), text, Qt::EditRole);
}

void GridCellEditor::appendRow()
{
    model()->insertRows(rowCount(), 1);
}

void GridCellEditor::renumber()
{
    if (!m_config.numberRows || m_config.fixedColumns < 1)
        return;
    const int last = rowCount() - 1;
    for (int row = m_config.fixedRows; row <= last; ++row)
        setCellText(row, 0,
            row == last && m_config.newEntryRow ? QStringLiteral("*") : QString::number(row - m_config.fixedRows + 1));
}

void GridCellEditor::growIfUsed()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (!m_config.newEntryRow || row < m_config.fixedRows || row != rowCount() - 1 || !editable(row, column)
        || cellText(row, column).isEmpty())
        return;
    appendRow();
    if (m_defaults)
        m_defaults(row, column);
    renumber();
    emit rowsChanged();
}

void GridCellEditor::refreshEditors()
{
    const QString text = cellText(currentRow(), currentColumn());
    ++m_loading;
    m_limit->loading = true;
    if (m_openKind == Kind::Text)
        m_text->setText(text);
    else if (m_openKind == Kind::EditableList)
        m_list->setEditText(text);
    m_limit->loading = false;
    --m_loading;
    growIfUsed();
}

QRect GridCellEditor::block() const
{
    const int row = currentRow();
    const int column = currentColumn();
    const QRect current(column, row, 1, 1);
    // The selection may come as overlapping pieces of one rectangle.
    QRect all;
    for (const QItemSelectionRange &range : m_grid->selectionModel()->selection())
        all |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    return all.contains(column, row) ? all : current;
}

void GridCellEditor::insertRow()
{
    int row = currentRow();
    int column = currentColumn();
    if (row < 0 || column < 0)
        return;
    // Never before a heading row: the window finds its columns by their titles.
    row = qMax(row, m_config.fixedRows);
    column = qMax(column, m_config.fixedColumns);
    if (row > rowCount())
        return;
    ++m_ownMove;
    model()->insertRows(row, 1);
    setCurrent(row, column);
    --m_ownMove;
    if (m_defaults)
        m_defaults(row, -1);
    renumber();
    reposition();
    refreshEditors();
    emit rowsChanged();
}

void GridCellEditor::deleteRow()
{
    const int row = currentRow();
    const int column = currentColumn();
    const int dataEnd = rowCount() - (m_config.newEntryRow ? 1 : 0);
    if (row < m_config.fixedRows || row >= dataEnd)
        return;
    ++m_ownMove;
    model()->removeRows(row, 1);
    const int newDataEnd = rowCount() - (m_config.newEntryRow ? 1 : 0);
    if (row >= newDataEnd) {
        // The last data row went: the new last data row, or the heading row, is current.
        setCurrent(qMax(0, newDataEnd - 1), column);
        --m_ownMove;
        requestOpen();
    } else {
        setCurrent(row, column);
        --m_ownMove;
    }
    renumber();
    if (newDataEnd > m_config.fixedRows) {
        reposition();
        refreshEditors();
    }
    emit rowsChanged();
}

void GridCellEditor::clearValues()
{
    hide();
    if (m_rebuild)
        m_rebuild();
}

QString GridCellEditor::copyCells(bool cut)
{
    const QRect b = block();
    QString text;
    if (b.top() >= 0 && b.left() >= 0) {
        for (int row = b.top(); row <= b.bottom(); ++row) {
            for (int column = b.left(); column <= b.right(); ++column) {
                if (column > b.left())
                    text += QLatin1Char('\t');
                text += cellText(row, column);
                if (cut && editable(row, column))
                    setCellText(row, column, QString());
            }
            text += QLatin1String("\r\n");
        }
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    refreshEditors();
    if (cut)
        emit rowsChanged();
    return text;
}

void GridCellEditor::paste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !mime->hasText())
        return;
    const QRect b = block();
    if (b.top() < 0 || b.left() < 0)
        return;
    // Never into the headings.
    int row = qMax(b.top(), m_config.fixedRows);
    const int startColumn = qMax(b.left(), m_config.fixedColumns);
    const QStringList lines = modMain::SplitToArray(mime->text(), QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (m_config.newEntryRow && m_config.pasteGrows && row == rowCount() - 1) {
            appendRow();
            if (m_defaults)
                m_defaults(row, currentColumn());
        }
        if (row >= rowCount())
            break;
        const QStringList cells = modMain::SplitToArray(line, QStringLiteral("\t"));
        for (int i = 0; i < cells.size() && startColumn + i < columnCount(); ++i)
            setCellText(row, startColumn + i, cells[i]);
        ++row;
    }
    renumber();
    refreshEditors();
    emit rowsChanged();
}
