/*
 * Builds and runs one window for two kinds of schedule, with the content held by the schedule
 * editor's document and the widgets only showing it. Field edits flow to the document through
 * takeFields, and showRecord carries the document back to the widgets, with m_showing keeping the
 * two from feeding each other. Grid cells are edited by a separate cell editor laid over the
 * table, which the row commands hide and then reopen through place. The file and transfer commands
 * hold the command guard while they run, and those that replace the content first pass the save
 * guard.
 */
#include "setup/ui/frmschedule.h"

#include "core/headingrowmodel.h"
#include "core/tablemodel.h"
#include "core/twips.h"
#include "core/ui/columncells.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/machinefilebuttons.h"
#include "core/ui/shell.h"
#include "setup/ui/formtext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using SetupForms::checkNumber;
using SetupForms::checkState;
using SetupForms::S;

// The kind decides all that differs here: the object name, the upper frame, the column widths and
// the window size. The window hints leave a title and a close button only.
frmSchedule::frmSchedule(ScheduleEditor::Kind kind, Shell &shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(kind, shell.prompts(), shell.link(), shell.transferScreens())
{
    const bool events = kind == ScheduleEditor::Kind::Events;
    setObjectName(events ? S("frmPeriodicEvents") : S("frmShifts"));
    setAttribute(Qt::WA_DeleteOnClose);
    const int dpi = logicalDpiX();
    // Sizes are given in twips, 1440 to the inch, so they follow the screen's resolution: at 96
    // dpi, 8400 twips are 560 pixels.
    const auto px = [dpi](int twips) { return Twips::toPixels(twips, dpi); };

    auto *left = new QVBoxLayout;
    // Shifts skip this block, so their check box and text pointers stay null; showRecord and
    // takeFields test the check box before touching any of them.
    if (events) {
        auto *fields = new QGroupBox(this);
        auto *form = new QFormLayout(fields);
        const FieldTable &declared = EventFile::header();
        chkEnablePeriodicEvents = new QCheckBox(declared.at(EventFile::Enabled).label, fields);
        chkEnablePeriodicEvents->setObjectName(declared.at(EventFile::Enabled).control);
        connect(chkEnablePeriodicEvents, &QCheckBox::stateChanged, this, [this] { takeFields(); });
        form->addRow(chkEnablePeriodicEvents);
        // showRecord and takeFields loop over this same range, so each m_texts entry they use has
        // been set here.
        for (int i = EventFile::Message1; i < EventFile::Fields; ++i) {
            const Field &f = declared.at(i);
            auto *t = new QLineEdit(this);
            t->setObjectName(f.control);
            t->setMaxLength(f.maxLength);
            connect(t, &QLineEdit::textChanged, this, [this] { takeFields(); });
            form->addRow(f.label, t);
            m_texts[i] = t;
        }
        m_texts[EventFile::Password]->setEchoMode(QLineEdit::Password);
        left->addWidget(fields);
    }

    auto *files = new QGroupBox(events ? S("Files") : QString(), this);
    auto *filesLayout = new QHBoxLayout(files);
    auto *gridButtons = new QVBoxLayout;
    const auto button = [this](QBoxLayout *into, const char *name, const char *caption) {
        auto *b = new QPushButton(S(caption), this);
        b->setObjectName(S(name));
        into->addWidget(b);
        return b;
    };
    connect(button(gridButtons, "cmdUp", "&Up"), &QPushButton::clicked, this,
        [this] { moveRow(ScheduleRow::Direction::Up); });
    connect(button(gridButtons, "cmdDown", "&Down"), &QPushButton::clicked, this,
        [this] { moveRow(ScheduleRow::Direction::Down); });
    connect(button(gridButtons, "cmdAdd", "&Add"), &QPushButton::clicked, this, &frmSchedule::cmdAdd_Click);
    connect(button(gridButtons, "cmdDelete", "&Delete"), &QPushButton::clicked, this, &frmSchedule::cmdDelete_Click);
    gridButtons->addStretch(1);
    filesLayout->addLayout(gridButtons);

    grid = new QTableView(this);
    grid->setObjectName(S("grid"));
    // The heading is an ordinary row 0 of the model, which is why the table's own headers are
    // hidden, the cell editor gets one fixed row and the first data row is 1.
    grid->setModel(new HeadingRowModel(new TableModel(m_editor.document(), grid), grid));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The view's own editing is off, so that the cell editor is the one way to type into a cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    const QList<int> widths = events ? QList<int> { 2500, 2500 } : QList<int> { 1100, 1100, 2300 };
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, px(widths[c]));
    filesLayout->addWidget(grid, 1);
    left->addWidget(files, 1);

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.maxLength = 16;
    config.upDown = false;
    config.hideOnScroll = true;
    // Enter goes to the next column, from the last one to the first of the next row; Up and Down
    // go from row to row. Up and Down that move nothing are taken, so the grid never makes its
    // heading row current under the open editor; Enter in the last cell goes on to the control.
    config.move = [this](int key, GridCellEditor::Position from) -> std::optional<GridCellEditor::Position> {
        std::optional<ScheduleRow::Key> move;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            move = ScheduleRow::Key::Enter;
        else if (key == Qt::Key_Up)
            move = ScheduleRow::Key::Up;
        else if (key == Qt::Key_Down)
            move = ScheduleRow::Key::Down;
        if (!move)
            return std::nullopt;
        const std::optional<ScheduleRow::Cell> to
            = ScheduleRow::move(*move, { from.row, from.column }, m_editor.document().rowCount(), m_editor.columns());
        if (!to)
            return *move == ScheduleRow::Key::Enter ? std::nullopt : std::optional(from);
        return GridCellEditor::Position { to->row, to->column };
    };
    m_cellEditor = new GridCellEditor(grid, config, this);
    // The cell's rules depend on its column alone, so the row is ignored; the text starts selected
    // and typing replaces it.
    m_cellEditor->setCellEditor([this](int, int column) {
        GridCellEditor::Cell cell = ColumnCell(m_editor.table(), column);
        cell.selectAll = true;
        return cell;
    });
    // What is typed reaches the document through the grid's model.
    m_cellEditor->setOpenHandler([this] { place(); });
    m_cellEditor->matchToGrid();

    auto *buttons = new QVBoxLayout;
    const MachineFileButtons fileButtons(m_editor.fileKind(), this);
    for (QPushButton *b : { fileButtons.cmdDownload, fileButtons.cmdUpload, fileButtons.cmdLoad, fileButtons.cmdSaveAs,
             fileButtons.cmdCancel })
        buttons->addWidget(b);
    connect(fileButtons.cmdDownload, &QPushButton::clicked, this, &frmSchedule::cmdDownload_Click);
    connect(fileButtons.cmdUpload, &QPushButton::clicked, this, &frmSchedule::cmdUpload_Click);
    connect(fileButtons.cmdLoad, &QPushButton::clicked, this, &frmSchedule::cmdLoad_Click);
    connect(fileButtons.cmdSaveAs, &QPushButton::clicked, this, &frmSchedule::cmdSaveAs_Click);
    connect(fileButtons.cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // The save question's Yes runs the same handler as the Save button, and its result tells
    // whether the content was saved.
    m_saveGuard = new SaveGuard(this, shell.prompts(), m_editor.document(), [this] { return cmdSaveAs_Click(); });
    buttons->addStretch(1);

    auto *outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addLayout(buttons);
    // Comes after the fields and the cell editor are built, since it fills the first and uses the
    // second.
    showRecord();
    resize(px(events ? 8400 : 7600), px(events ? 6600 : 4800));
}

void frmSchedule::showRecord()
{
    // Each setText or setCheckState below can signal takeFields, which copies every field. Without
    // this flag, filling the first message would write the later boxes' old texts over the
    // document's new values.
    m_showing = true;
    setWindowTitle(m_editor.caption());
    if (chkEnablePeriodicEvents) {
        const QStringList &f = m_editor.fields();
        const int enabled = f[EventFile::Enabled].toInt();
        // Only a stored 2 lets the box be greyed: it shows as partially checked and checkNumber
        // turns it back into 2. With 0 or 1, clicks switch between clear and ticked.
        chkEnablePeriodicEvents->setTristate(enabled == 2);
        chkEnablePeriodicEvents->setCheckState(checkState(enabled));
        for (int i = EventFile::Message1; i < EventFile::Fields; ++i)
            m_texts[i]->setText(f[i]);
    }
    m_cellEditor->matchToGrid();
    m_showing = false;
}

void frmSchedule::takeFields()
{
    // One change rewrites all fields from the widgets, so this must not run while showRecord has
    // filled only some of them.
    if (m_showing || !chkEnablePeriodicEvents)
        return;
    ScheduleDocument &document = m_editor.document();
    document.setField(EventFile::Enabled, QString::number(checkNumber(chkEnablePeriodicEvents->checkState())));
    for (int i = EventFile::Message1; i < EventFile::Fields; ++i)
        document.setField(i, m_texts[i]->text());
}

void frmSchedule::place()
{
    // With no rows there is no cell to edit, as after the last row is deleted.
    if (m_editor.rows().isEmpty()) {
        m_cellEditor->hide();
        return;
    }
    // A current row below 1 is the heading or no row at all, so the editor goes to the first data
    // row, keeping the column unless it is negative.
    if (m_cellEditor->currentRow() < 1)
        m_cellEditor->setCurrent(1, qMax(0, m_cellEditor->currentColumn()));
    m_cellEditor->open();
}

void frmSchedule::cmdAdd_Click()
{
    // The row comes at the end: the current cell and an open editor stay where they are.
    m_editor.addRow();
    m_cellEditor->matchToGrid();
}

void frmSchedule::cmdDelete_Click()
{
    // The column is read before the deletion can disturb the current cell. The editor is hidden
    // first so that it does not stay open over a row that is going; deleteRow then names the row
    // to make current.
    const int column = qMax(0, m_cellEditor->currentColumn());
    m_cellEditor->hide();
    const int current = m_editor.deleteRow(m_cellEditor->currentRow());
    m_cellEditor->setCurrent(current, column);
    place();
}

void frmSchedule::moveRow(ScheduleRow::Direction direction)
{
    // No result means that the row did not move, and the open editor is then left untouched.
    const std::optional<int> to = m_editor.moveRow(m_cellEditor->currentRow(), direction);
    if (!to)
        return;
    const int column = m_cellEditor->currentColumn();
    m_cellEditor->hide();
    m_cellEditor->setCurrent(*to, column);
    place();
}

void frmSchedule::cmdUpload_Click()
{
    // Held until the function returns, so it covers the question, the transfer and the refresh.
    // Answering Yes enters cmdSaveAs_Click, which takes the guard again inside this one.
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    // The cell editor closes before the rows under it are replaced; showRecord then runs whatever
    // the outcome, so the window shows what the document holds.
    m_cellEditor->hide();
    m_editor.Upload();
    showRecord();
}

void frmSchedule::cmdDownload_Click()
{
    // The form's content is not replaced, so there is no save question and no refresh.
    const auto running = m_guard.run();
    m_editor.Download();
}

void frmSchedule::cmdLoad_Click()
{
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    // Same order as in cmdUpload_Click: ask, hide the cell editor, replace the content, show it.
    m_cellEditor->hide();
    m_editor.Open();
    showRecord();
}

bool frmSchedule::cmdSaveAs_Click()
{
    const auto running = m_guard.run();
    // The outcome is kept until after the refresh, which runs on failure too and sets the title
    // from the editor's caption again.
    const bool saved = m_editor.Save().ok();
    showRecord();
    return saved;
}
