/*
 * Lets the operator edit the data server's switches and its variable texts, as four single boxes
 * or as a grid of records. A change of mode, job, global or count goes through RefreshVarFile,
 * which loads the file for the present choice and has LoadFile fill the controls; contents() reads
 * them back for saving. m_keptSwitches and m_keptContents hold the state last loaded or saved, and
 * edited() compares the controls with them when the window closes. The constructor must build the
 * controls before load() sets them.
 */
#include "dataserver/ui/frmdataserver.h"

#include "core/document.h"
#include "core/prompts.h"
#include "core/ui/gridcelleditor.h"
#include "core/vartext.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// The headings' background, as a fixed row and column of a grid have it.
const QColor kFixed(224, 224, 224);

} // namespace

// CustomizeWindowHint turns the default title bar hints off, so only those named here apply: a
// title, the system menu and a close button, but no minimize or maximize button.
frmDataServer::frmDataServer(Prompts &prompts, DsServerSwitch &server, const QString &program, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_prompts(prompts)
    , m_program(program)
    , m_save(prompts, server)
{
    setObjectName(S("frmDataServer"));
    setWindowTitle(S("Configure Data Server"));
    // The places are laid out for a small dialog font; larger ones would clip the captions.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setFixedSize(px(11115), px(8220));
    buildControls();
    load();
}

frmDataServer::~frmDataServer() = default;

// A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and the window's 11115 become 741.
// The horizontal resolution is used for heights as well, which keeps the proportions of the
// layout.
int frmDataServer::px(int twips) const
{
    return qRound(double(twips) * logicalDpiX() / 1440.0);
}

void frmDataServer::place(QWidget *w, int left, int top, int width, int height) const
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void frmDataServer::buildControls()
{
    chkStartupDS = new QCheckBox(S("Run Data Server when I log in"), this);
    chkStartupDS->setObjectName(S("chkStartupDS"));
    place(chkStartupDS, 240, 120, 5400, 300);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(S("Frame1"));
    place(Frame1, 120, 480, 10875, 1140);
    optSingle = new QRadioButton(S("Single Line of Data"), Frame1);
    optSingle->setObjectName(S("optSingle"));
    place(optSingle, 240, 240, 2880, 300);
    optMultiple = new QRadioButton(S("Multiple Lines of Data"), Frame1);
    optMultiple->setObjectName(S("optMultiple"));
    place(optMultiple, 240, 660, 2880, 300);
    chkGlobal = new QCheckBox(S("Provide data for all jobs"), Frame1);
    chkGlobal->setObjectName(S("chkGlobal"));
    place(chkGlobal, 3360, 240, 3360, 300);
    chkCount = new QCheckBox(S("Include reference number and count"), Frame1);
    chkCount->setObjectName(S("chkCount"));
    place(chkCount, 3360, 660, 3360, 300);
    labJob = new QLabel(S("Job"), Frame1);
    labJob->setObjectName(S("labJob"));
    place(labJob, 7080, 270, 480, 285);
    cmbJob = new QComboBox(Frame1);
    cmbJob->setObjectName(S("cmbJob"));
    place(cmbJob, 7560, 210, 3120, 345);

    // Both frames lie at the same place; the chosen mode shows its own.
    fraSingle = new QGroupBox(S("Single Line of Data"), this);
    fraSingle->setObjectName(S("fraSingle"));
    place(fraSingle, 120, 1740, 10875, 5640);
    for (int i = 0; i < 4; ++i) {
        const int top = 480 + i * 600;
        labText[i] = new QLabel(QStringLiteral("V Text #%1").arg(i + 1), fraSingle);
        labText[i]->setObjectName(QStringLiteral("labText(%1)").arg(i));
        place(labText[i], 240, top + 30, 1080, 285);
        txtData[i] = new QLineEdit(fraSingle);
        txtData[i]->setObjectName(QStringLiteral("txtData(%1)").arg(i));
        place(txtData[i], 1320, top, 4440, 345);
        labProcessed[i] = new QLabel(fraSingle);
        labProcessed[i]->setObjectName(QStringLiteral("labProcessed(%1)").arg(i));
        labProcessed[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        place(labProcessed[i], 5880, top, 4800, 345);
        // textChanged also comes from setText and clear, so the expanded text beside the box
        // follows a loaded file as well as typing.
        connect(txtData[i], &QLineEdit::textChanged, this,
            [this, i](const QString &text) { labProcessed[i]->setText(modMain::ExpandVariableText(text)); });
    }

    fraMultiple = new QGroupBox(S("Multiple Lines of Data"), this);
    fraMultiple->setObjectName(S("fraMultiple"));
    place(fraMultiple, 120, 1740, 10875, 5640);
    grid = new QTableWidget(fraMultiple);
    grid->setObjectName(S("grid"));
    // The table's own headers are hidden because row 0 and column 0 are ordinary cells that hold
    // the headings and line numbers; data therefore starts at row 1, column 1.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    place(grid, 120, 300, GridWidth, 4620);
    auto button = [this](const char *name, const char *caption, int left) {
        auto *b = new QPushButton(S(caption), fraMultiple);
        b->setObjectName(S(name));
        place(b, left, 5040, 1560, 420);
        return b;
    };
    cmdImport = button("cmdImport", "Import CSV", 120);
    cmdClear = button("cmdClear", "Clear Values", 1800);
    cmdInsert = button("cmdInsert", "Insert Row", 3480);
    cmdDelete = button("cmdDelete", "Delete Row", 5160);

    cmdSave = new QPushButton(S("&Save"), this);
    cmdSave->setObjectName(S("cmdSave"));
    place(cmdSave, 8160, 7560, 1335, 450);
    cmdCancel = new QPushButton(S("&Exit"), this);
    cmdCancel->setObjectName(S("cmdCancel"));
    place(cmdCancel, 9660, 7560, 1335, 450);

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.fixedColumns = 1;
    config.enter = GridCellEditor::EnterMove::NextColumn;
    config.leftRightAtEdges = true;
    config.hideOnScroll = true;
    config.rowHeightFromList = false;
    config.newEntryRow = true;
    config.numberRows = true;
    // Paste fills the rows there are, the new-row line included, and adds none.
    config.pasteGrows = false;
    config.clipboard = true;
    m_cellEditor = new GridCellEditor(grid, config, this);
    m_cellEditor->setCellEditor([](int, int) {
        GridCellEditor::Cell cell;
        cell.selectAll = true;
        return cell;
    });
    // An inserted row starts with a count of one in the count layout; a row made by typing
    // into the new-row line starts empty.
    m_cellEditor->setDefaultValues([this](int row, int skipColumn) {
        // Seven columns are Line, Count, Refno and the four texts; without counts there are five,
        // and column 1 is then the first text, which must not get a "1".
        if (skipColumn < 0 && grid->columnCount() == 7)
            setCellText(row, 1, S("1"));
    });
    m_cellEditor->setRebuild([this] { InitVarGrid(); });
    connect(m_cellEditor, &GridCellEditor::rowsChanged, this, [this] {
        // Writing each line cell back with its own text is not idle: setCellText also gives it the
        // heading background, which a newly made item does not have.
        for (int row = 0; row < grid->rowCount(); ++row)
            setCellText(row, 0, cellText(row, 0));
    });
    // The popup's Cut, Copy and Paste answer their keys from the grid itself too (a selected
    // block hides the edit box), but not from the single-line boxes or while the grid is hidden.
    if (QMenu *popup = m_cellEditor->popupMenu()) {
        for (QAction *action : popup->actions()) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            fraMultiple->addAction(action);
        }
    }
    m_cellEditor->matchToGrid();
    // Rows as high as a line of the grid's font, as the other grids of the program have them.
    const int rowHeight = grid->fontMetrics().height() + px(60);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);

    // clicked and activated report the user's actions, not setChecked or setCurrentIndex. That
    // lets load() set all the controls first and read the file once, at its end.
    connect(chkGlobal, &QCheckBox::clicked, this, &frmDataServer::chkGlobal_Click);
    connect(chkCount, &QCheckBox::clicked, this, &frmDataServer::chkCount_Click);
    connect(cmbJob, &QComboBox::activated, this, [this] { RefreshVarFile(); });
    for (QRadioButton *option : { optSingle, optMultiple }) {
        connect(option, &QRadioButton::clicked, this, [this] {
            // The frame is switched before the file is loaded; both steps take the mode from the
            // radio buttons, which have already changed when clicked arrives.
            showMode();
            RefreshVarFile();
        });
    }
    connect(cmdImport, &QPushButton::clicked, this, &frmDataServer::cmdImport_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmDataServer::cmdClear_Click);
    connect(cmdInsert, &QPushButton::clicked, m_cellEditor, &GridCellEditor::insertRow);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDataServer::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDataServer::cmdSave_Click);
    // Exit goes through closeEvent like the title bar's close button, so both ask about unsaved
    // edits.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

QLineEdit *frmDataServer::txtSelect() const
{
    return m_cellEditor->textBox();
}

// The controls are set before RefreshVarFile, because that works out which file to read from them,
// through choice(). It also takes m_keptContents on the way; m_keptSwitches follows last, when all
// switches stand as stored.
void frmDataServer::load()
{
    InitVarGrid();
    const DsConfigChoice read = DsConfigSave::readChoice();
    chkStartupDS->setChecked(read.startup);
    cmbJob->addItems(DsConfigSave::jobs());
    // Without jobs nothing is selected, and choice() then gives an empty job name.
    cmbJob->setCurrentIndex(cmbJob->count() > 0 ? 0 : -1);
    chkGlobal->setChecked(read.global);
    labJob->setVisible(!read.global);
    cmbJob->setVisible(!read.global);
    (read.mode == DsConfigFile::Mode::Multiple ? optMultiple : optSingle)->setChecked(true);
    chkCount->setChecked(read.count);
    showMode();
    RefreshVarFile();
    m_keptSwitches = switches();
}

DsConfigChoice frmDataServer::switches() const
{
    DsConfigChoice c = choice();
    // The job only picks which file is shown, so choosing another one is no edit of the settings.
    c.job.clear();
    return c;
}

bool frmDataServer::edited() const
{
    // Boxes and grid are both compared, whichever is visible. LoadFile empties both and fills one,
    // so the hidden one normally matches its kept state. A change that is typed back to the old
    // text counts as no edit.
    return switches() != m_keptSwitches || contents() != m_keptContents;
}

void frmDataServer::showMode()
{
    fraSingle->setVisible(optSingle->isChecked());
    fraMultiple->setVisible(!optSingle->isChecked());
}

DsConfigChoice frmDataServer::choice() const
{
    DsConfigChoice c;
    c.startup = chkStartupDS->isChecked();
    c.global = chkGlobal->isChecked();
    c.mode = optMultiple->isChecked() ? DsConfigFile::Mode::Multiple : DsConfigFile::Mode::Single;
    c.count = chkCount->isChecked();
    c.job = cmbJob->currentText();
    return c;
}

QString frmDataServer::cellText(int row, int column) const
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void frmDataServer::setCellText(int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    // A table cell has no item until one is set, which is why cellText reads a missing one as
    // empty. setItem hands the new item to the table, which deletes it.
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    if (row == 0 || column == 0)
        item->setBackground(kFixed);
}

// Brings the grid back to a heading row and the new-row line, with the columns that chkCount asks
// for. All former rows are lost, so LoadFile calls it before filling.
void frmDataServer::InitVarGrid()
{
    GridCellEditor::Filling filling(*m_cellEditor);
    const bool count = chkCount->isChecked();
    QStringList headings { S("Line") };
    QList<int> widths { 400 };
    if (count) {
        headings << S("Count") << S("Refno");
        // Refno and the four texts share equally what Line (400), Count (600) and the 250 held
        // back leave of the width, hence the division by 5; without counts four texts share it.
        widths << 600 << qRound((GridWidth - 400 - 600 - 250) / 5.0);
    } else {
        widths << qRound((GridWidth - 400 - 250) / 4.0);
    }
    for (int i = 1; i <= 4; ++i)
        headings << QStringLiteral("V Text #%1").arg(i);
    grid->clearContents();
    grid->setColumnCount(int(headings.size()));
    grid->setRowCount(2);
    for (int c = 0; c < headings.size(); ++c) {
        setCellText(0, c, headings[c]);
        // A heading shows whole in the grid's font, whatever the designed width.
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
        // widths lists just the leading columns, and the last entry serves the rest: with counts
        // there are three entries for seven columns, so columns 3 to 6 are as wide as Refno.
        grid->setColumnWidth(c,
            std::max(px(widths.value(c, widths.last())), grid->fontMetrics().horizontalAdvance(headings[c]) + margin));
    }
    for (int c = 0; c < headings.size(); ++c)
        setCellText(1, c, QString());
    setCellText(1, 0, S("*"));
    m_cellEditor->reposition();
}

void frmDataServer::LoadFile(const DsConfigFile::Contents &contents)
{
    // Both views are emptied whatever the mode, so the hidden one keeps nothing of the file shown
    // before.
    for (QLineEdit *box : txtData)
        box->clear();
    InitVarGrid();
    if (optSingle->isChecked()) {
        for (int i = 0; i < 4; ++i)
            txtData[i]->setText(contents.single[i]);
        // Read back from the controls instead of copied from the parameter: what a control alters,
        // or the present layout does not show, such as counts without their columns, must not look
        // like an edit. The parameter hides the method's name, so this-> is needed.
        m_keptContents = this->contents();
        return;
    }
    GridCellEditor::Filling filling(*m_cellEditor);
    const bool count = chkCount->isChecked();
    // Two rows more than records, for the headings and the new-row line: three records give five
    // rows, with data in 1 to 3 and the star in 4.
    grid->setRowCount(int(contents.rows.size()) + 2);
    for (int r = 0; r < contents.rows.size(); ++r) {
        const VarTextFile::Record &record = contents.rows.at(r);
        const int row = r + 1;
        setCellText(row, 0, QString::number(row));
        // The texts start at column 3 behind Count and Refno, or at column 1 without them;
        // contents() must walk the columns in the same order.
        int column = 1;
        if (count) {
            setCellText(row, column++, record.count);
            setCellText(row, column++, record.refno);
        }
        for (const QString &text : record.vtext)
            setCellText(row, column++, text);
    }
    // The first record has overwritten the star that InitVarGrid put in row 1, so the new-row line
    // is made again at the end. Without records it is still row 1.
    const int last = grid->rowCount() - 1;
    for (int c = 0; c < grid->columnCount(); ++c)
        setCellText(last, c, QString());
    setCellText(last, 0, S("*"));
    m_cellEditor->reposition();
    m_keptContents = this->contents();
}

DsConfigFile::Contents frmDataServer::contents() const
{
    DsConfigFile::Contents c;
    for (int i = 0; i < 4; ++i)
        c.single[i] = txtData[i]->text();
    // The layout is taken from the grid, not from chkCount, so the cells are read by the columns
    // they were written in.
    const bool count = grid->columnCount() == 7;
    // The last row is the new-row line, which is never saved.
    for (int row = 1; row < grid->rowCount() - 1; ++row) {
        VarTextFile::Record record;
        int column = 1;
        if (count) {
            record.count = cellText(row, column++);
            record.refno = cellText(row, column++);
        }
        for (QString &text : record.vtext)
            text = cellText(row, column++);
        // Blank data rows are included, as empty records.
        c.rows << record;
    }
    return c;
}

void frmDataServer::RefreshVarFile()
{
    // What is loaded takes the place of the lines shown and becomes the new basis for edited().
    LoadFile(m_save.load(choice()));
}

void frmDataServer::chkGlobal_Click()
{
    // The edit box is closed before the refresh, which rebuilds the cells beneath it.
    m_cellEditor->hide();
    labJob->setVisible(!chkGlobal->isChecked());
    cmbJob->setVisible(!chkGlobal->isChecked());
    RefreshVarFile();
}

void frmDataServer::chkCount_Click()
{
    m_cellEditor->hide();
    RefreshVarFile();
}

void frmDataServer::cmdDelete_Click()
{
    // Row, column and row count are noted first, since deleteRow may change all three. With data
    // in rows 1 to 3 and the star in 4, deleting row 3 moves the star to 3, and row 3 becomes
    // current again. If nothing was deleted, the count is the same and the selection is left
    // alone.
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    const int rows = grid->rowCount();
    m_cellEditor->deleteRow();
    // Here the row number stays where it was and names the row that moved up into its place,
    // the new-row line when the last data row went.
    if (grid->rowCount() < rows && row < grid->rowCount() && grid->currentRow() != row) {
        // Another current cell closes the open editor: it opens again over that cell.
        const bool editing = m_cellEditor->visibleEditor() != nullptr;
        grid->setCurrentCell(row, column);
        if (editing)
            m_cellEditor->open();
    }
}

void frmDataServer::cmdClear_Click()
{
    // m_keptContents is left as it is, so clearing filled rows counts as an edit, and the file
    // keeps its lines until Save.
    InitVarGrid();
}

void frmDataServer::cmdImport_Click()
{
    m_cellEditor->hide();
    Prompts::FileRequest request;
    request.defaultExt = S("csv");
    request.filter = S("CSV Files|*.CSV|All Files|*.*");
    request.owner = this;
    const QString path = m_prompts.openFile(request);
    if (path.isEmpty())
        return;
    // The import is read in full before anything on show is touched; if it fails, the present
    // lines stay.
    const Result<DsConfigFile::Contents> imported = DsConfigSave::import(path, choice());
    if (!imported) {
        m_prompts.message(S("Import Failed -") + imported.error());
        return;
    }
    LoadFile(*imported);
}

void frmDataServer::cmdSave_Click()
{
    saveAll();
}

// Returns true when nothing is left to save, which includes the case where the server's version
// was kept. closeEvent passes it on as its way to save, so false has to mean that edits are still
// pending.
bool frmDataServer::saveAll()
{
    // The edit box is closed before contents() reads the cells.
    m_cellEditor->hide();
    const DsConfigSave::Outcome outcome = m_save.save(choice(), contents(), m_program);
    switch (outcome) {
    case DsConfigSave::Outcome::Saved:
        m_keptSwitches = switches();
        m_keptContents = contents();
        return true;
    case DsConfigSave::Outcome::Kept:
        // The file holds what the server left, not what this window showed: showing the old
        // lines on would serve them again at the next Save.
        m_keptSwitches = switches();
        RefreshVarFile();
        m_prompts.message(QStringLiteral("%1 was kept as the data server left it; the window shows it now.")
                              .arg(QFileInfo(DsConfigSave::varFilePath(choice())).fileName()),
            Prompts::Buttons::Ok, Prompts::Icon::Information);
        return true;
    case DsConfigSave::Outcome::FileFailed:
        // Only the switches become the new basis here; changed lines still differ from
        // m_keptContents, so closing the window asks about them again.
        m_keptSwitches = switches();
        return false;
    case DsConfigSave::Outcome::Refused:
    case DsConfigSave::Outcome::NotStopped:
        // Neither basis is renewed, so switches and lines both go on counting as edited.
        return false;
    }
    return false;
}

void frmDataServer::closeEvent(QCloseEvent *event)
{
    // Closed first, so that edited() compares cells with no edit box open over them. An ignored
    // event leaves the window open with everything in it.
    m_cellEditor->hide();
    if (MayDiscardEdits(m_prompts, edited(), QString(), [this] { return saveAll(); }))
        event->accept();
    else
        event->ignore();
}
