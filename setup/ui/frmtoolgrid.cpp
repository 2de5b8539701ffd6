/*
 * Builds the tool table window around one ToolEditor: a table view over its document, a cell
 * editor laid on top, a strip of coloured swatches and the file buttons. Each command runs under
 * the command guard, lets the editor do the transfer or file work, then calls showGrid so that
 * caption, column widths, row heights and an open cell catch up. The Upload and Open buttons ask
 * the save guard first, because they replace the content. Download and Save end at the refused
 * cell, if the editor names one.
 */
#include "setup/ui/frmtoolgrid.h"

#include "core/twips.h"
#include "core/ui/columncells.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/machinefilebuttons.h"
#include "core/ui/placement.h"
#include "core/ui/shell.h"
#include "setup/toolgridmodel.h"
#include "setup/ui/formtext.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

using SetupForms::S;

namespace {

// The job viewer's colours of tools 1 to 16; here they only mark the rows.
const QColor SwatchColours[16] = { { 255, 0, 0 }, { 255, 255, 0 }, { 0, 255, 0 }, { 0, 255, 255 }, { 0, 0, 255 },
    { 255, 0, 255 }, { 255, 255, 255 }, { 192, 192, 192 }, { 192, 0, 0 }, { 192, 192, 0 }, { 0, 127, 0 },
    { 0, 192, 192 }, { 0, 0, 192 }, { 192, 0, 192 }, { 224, 224, 224 }, { 0, 0, 0 } };

// Widths in twips, 1440 to the inch: at 96 dpi the 1500 of column 1 makes 100 pixels. showGrid
// takes them again as minimum widths.
const int ColumnWidths[17] = { 300, 1500, 750, 750, 750, 550, 750, 750, 750, 450, 600, 600, 650, 750, 750, 750, 750 };

} // namespace

frmToolGrid::frmToolGrid(Shell &shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(shell.prompts(), shell.link(), shell.transferScreens())
{
    setObjectName(S("frmToolGrid"));
    // Closing destroys the window and its editor with it, so what editor(), table() and
    // cellEditor() returned must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_editor.caption());
    const int dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return Twips::toPixels(twips, dpi); };

    grid = new QTableView(this);
    grid->setObjectName(S("grid"));
    // A view does not own its model, so the grid is passed as the parent that destroys it.
    grid->setModel(new ToolGridModel(m_editor.document(), grid));
    // The captions are row 0 of the model, so the view's own headers are not needed and tool n
    // stands in row n.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Typing goes through m_cellEditor alone; the view's built-in editors would open beside it.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    for (int c = 0; c < 17; ++c)
        grid->setColumnWidth(c, px(ColumnWidths[c]));

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.fixedColumns = 1;
    config.upDown = false;
    config.hideOnScroll = true;
    // Enter goes to the next column, from the last one to the next tool's Name; Up and Down go
    // from tool to tool; each lands past the passes column. Up and Down that move nothing are
    // taken; Enter in the last cell goes on to the control that has it.
    config.move = [](int key, GridCellEditor::Position from) -> std::optional<GridCellEditor::Position> {
        // Only the keys are translated here; where a move ends is decided by ToolEditor::move.
        std::optional<ToolEditor::Key> move;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            move = ToolEditor::Key::Enter;
        else if (key == Qt::Key_Up)
            move = ToolEditor::Key::Up;
        else if (key == Qt::Key_Down)
            move = ToolEditor::Key::Down;
        if (!move)
            return std::nullopt;
        const std::optional<ToolEditor::Cell> to = ToolEditor::move(*move, { from.row, from.column });
        if (!to)
            return *move == ToolEditor::Key::Enter ? std::nullopt : std::optional(from);
        return GridCellEditor::Position { to->row, to->column };
    };
    m_cellEditor = new GridCellEditor(grid, config, this);
    // Each field's cell as its column declares it; the passes are only shown.
    m_cellEditor->setCellEditor([](int, int column) {
        // A negative field means a column without a stored value. It gets a default cell of kind
        // None, and ColumnCell is not called with an index outside the table.
        const int field = ToolFile::fieldOfGridColumn(column);
        GridCellEditor::Cell cell = field >= 0 ? ColumnCell(ToolFile::table(), field) : GridCellEditor::Cell();
        if (field < 0)
            cell.kind = GridCellEditor::Kind::None;
        cell.selectAll = true;
        return cell;
    });
    // What is typed reaches the document through the grid's model, and the passes follow.
    m_cellEditor->setOpenHandler([this] { openCell(); });

    auto *swatches = new QVBoxLayout;
    swatches->setSpacing(0);
    // An empty spacer above the swatches; showGrid gives it the height of the grid's frame and
    // heading row, so the first swatch starts level with row 1.
    m_swatchTop = new QWidget(this);
    swatches->addWidget(m_swatchTop);
    for (int i = 0; i < 16; ++i) {
        auto *swatch = new QFrame(this);
        swatch->setObjectName(QStringLiteral("picColor(%1)").arg(i));
        // Only the width lasts; showGrid replaces the height with that of the tool's row.
        swatch->setFixedSize(px(255), px(240));
        swatch->setFrameShape(QFrame::Box);
        // A child widget does not paint its Window colour unless it fills its background.
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, SwatchColours[i]);
        swatch->setPalette(p);
        // A QFrame has no clicked signal, so eventFilter catches the press and finds the tool by
        // the swatch's position in picColor.
        swatch->installEventFilter(this);
        picColor << swatch;
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);

    const MachineFileButtons files(ConfigKinds::tools(), this);
    cmdDownload = files.cmdDownload;
    cmdUpload = files.cmdUpload;
    cmdLoad = files.cmdLoad;
    cmdSaveAs = files.cmdSaveAs;
    cmdCancel = files.cmdCancel;
    connect(cmdDownload, &QPushButton::clicked, this, &frmToolGrid::cmdDownload_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmToolGrid::cmdUpload_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmToolGrid::cmdLoad_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmToolGrid::cmdSaveAs_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    m_saveGuard = new SaveGuard(this, shell.prompts(), m_editor.document(), [this] { return cmdSaveAs_Click(); });

    auto *top = new QHBoxLayout;
    top->addLayout(swatches);
    top->addWidget(grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdDownload);
    bottom->addWidget(cmdUpload);
    bottom->addStretch(1);
    bottom->addWidget(cmdLoad);
    bottom->addWidget(cmdSaveAs);
    bottom->addWidget(cmdCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(bottom);

    showGrid();
    setFixedSize(px(14565), px(8670));
}

// std::exchange sets m_placed and yields its old value, so a window hidden and shown again keeps
// the place the operator gave it.
void frmToolGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the screen, not over the main window that opened it.
    if (!std::exchange(m_placed, true))
        Placement::centre(this);
}

void frmToolGrid::load()
{
    // The guard has to be a named variable: it then lasts until the function returns, while a
    // temporary would end before the transfer began.
    const auto running = m_guard.run();
    m_editor.Upload(true);
    showGrid();
}

// Brings everything that depends on the content up to date, and can be called any number of times.
void frmToolGrid::showGrid()
{
    setWindowTitle(m_editor.caption());
    // A column is at least as wide as its caption in the top row, so no caption is cut.
    const int dpi = logicalDpiX();
    for (int c = 0; c < 17 && c < ToolEditor::Columns; ++c) {
        // Example at 96 dpi: a caption 60 pixels wide needs 72, so a column of 750 twips, 50
        // pixels, is widened to 72.
        const int needed = grid->fontMetrics().horizontalAdvance(m_editor.cell(0, c)) + 12;
        grid->setColumnWidth(c, std::max(Twips::toPixels(ColumnWidths[c], dpi), needed));
    }
    // The column widths are settled first, so the cell editor is matched to the grid's final
    // shape.
    m_cellEditor->matchToGrid();
    // Each swatch stands beside the row of its tool.
    m_swatchTop->setFixedSize(1, grid->frameWidth() + grid->rowHeight(0));
    // Row 0 is the heading, so swatch 0 takes its height from row 1.
    for (int i = 0; i < picColor.size(); ++i)
        picColor[i]->setFixedHeight(grid->rowHeight(i + 1));
    // An editor still open would otherwise go on showing the text from before the command.
    if (m_cellEditor->visibleEditor())
        m_cellEditor->reloadText();
}

void frmToolGrid::openCell()
{
    const ToolEditor::Cell at { m_cellEditor->currentRow(), m_cellEditor->currentColumn() };
    // landing returns the cell itself when it may be opened, and otherwise the cell to go to
    // instead.
    const ToolEditor::Cell to = ToolEditor::landing(at);
    if (to != at) {
        m_cellEditor->setCurrent(to.row, to.column);
        // Leaving the heading row or column only moves the cell; the passes column gives way
        // to Power and opens it.
        if (at.row > 0 && at.column > 0)
            m_cellEditor->open();
        return;
    }
    m_cellEditor->open();
}

// The index is not checked here. Swatch 4 opens row 5, column 1; landing is not asked, since the
// target is always a Name cell.
void frmToolGrid::swatchClick(int index)
{
    m_cellEditor->setCurrent(index + 1, 1);
    m_cellEditor->open();
}

bool frmToolGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast gives null for anything but a frame, and null is not in picColor, so the index
        // is then -1 and the event takes the normal way.
        const int index = picColor.indexOf(qobject_cast<QFrame *>(watched));
        if (index >= 0) {
            swatchClick(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmToolGrid::cmdUpload_Click()
{
    const auto running = m_guard.run();
    // A refusal leaves before the editor is touched, so the document stays as it was.
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Upload();
    showGrid();
}

// Asks no save question, since the document is sent and not replaced. The refused cell comes after
// showGrid, so its editor opens on a grid that already has its final widths.
void frmToolGrid::cmdDownload_Click()
{
    const auto running = m_guard.run();
    m_editor.Download();
    showGrid();
    showRefusedCell();
}

void frmToolGrid::showRefusedCell()
{
    const std::optional<ToolEditor::Cell> refused = m_editor.refusedCell();
    if (!refused)
        return;
    // open() takes no position and works on the current cell, so the cell must be set first.
    m_cellEditor->setCurrent(refused->row, refused->column);
    m_cellEditor->open();
}

void frmToolGrid::cmdLoad_Click()
{
    const auto running = m_guard.run();
    if (!m_saveGuard->mayDiscard())
        return;
    m_editor.Open();
    showGrid();
}

bool frmToolGrid::cmdSaveAs_Click()
{
    // The save question's Yes can bring control here from inside cmdUpload_Click or cmdLoad_Click,
    // so this guard may be taken while theirs is still held.
    const auto running = m_guard.run();
    // The outcome is kept before the grid is refreshed, and is what the save guard receives as its
    // answer.
    const bool saved = m_editor.Save().ok();
    showGrid();
    showRefusedCell();
    return saved;
}
