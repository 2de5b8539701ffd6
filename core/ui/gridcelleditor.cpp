// The grid cell editor's editors: made and laid over the current cell, loaded from it, and
// writing every change back into it through the grid's model. Its keys are in
// gridcelleditorkeys.cpp, its row steps and clipboard in gridcelleditorrows.cpp.
#include "core/ui/gridcelleditor.h"

#include "core/ui/celllengthlimit.h"
#include "core/ui/uccombobutton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include <utility>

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

QString GridCellEditor::cellText(int row, int column) const
{
    return model()->index(row, column).data(Qt::EditRole).toString();
}

void GridCellEditor::setCellText(int row, int column, const QString &text)
{
    model()->setData(model()->index(row, column), text, Qt::EditRole);
}
