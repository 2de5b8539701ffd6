/*
 * Runs a modal dialog with two tabs: one edits a grid of jobs and sends them to the queue over the
 * shell's link, the other stores which columns the grid shows and what values fresh rows take. The
 * grid is rebuilt from those settings when the dialog opens, after they are saved, before an
 * import and after a successful send, and a rebuild drops its rows. Row 0 holds the headings and
 * the last row is the blank entry row, so the jobs are the rows between. Defaults, imported fields
 * and typed text share the same cells, which sending reads back as text.
 */
#include "production/ui/frmqueueadd.h"

#include "core/files.h"
#include "core/prompts.h"
#include "core/twips.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/shell.h"
#include "core/wholefile.h"
#include "production/queueentry.h"
#include "production/queuesettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>

namespace {

// The names of the installation folder's files of the patterns, upper-cased, after an empty
// first entry.
QStringList fileEntries(const QString &pattern, const QString &pattern2 = QString())
{
    // With two matching files the list has three entries, and with none it still has the empty
    // one, so "no file" can always be picked.
    QStringList names { QString() };
    for (const QString &name : modMain::SortedFileList(pattern, pattern2))
        names << name.toUpper();
    return names;
}

// Restores the pointer however the exchange ends.
struct BusyPointer
{
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when it is destroyed.
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

frmQueueAdd::frmQueueAdd(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("frmQueueAdd"));
    setWindowTitle(QStringLiteral("Queue Add Job(s)"));
    setModal(true);

    // A bare tab bar has no pages of its own; the two frames below are its pages, and showTab()
    // switches between them.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(QStringLiteral("Add Job(s)"));
    m_tabs->addTab(QStringLiteral("Setup"));
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);

    m_add = new QFrame(this);
    m_add->setObjectName(QStringLiteral("fraAdd"));
    m_setup = new QFrame(this);
    m_setup->setObjectName(QStringLiteral("fraSetup"));
    for (QFrame *frame : { m_add, m_setup })
        frame->setFrameShape(QFrame::StyledPanel);

    // As a child of the Add frame the grid is hidden, shown and disabled together with it.
    m_grid = new QTableWidget(m_add);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // A narrow column shows what fits of its title, as a cell of any width does.
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setWordWrap(false);
    m_grid->setGeometry(px(60), px(180), px(9855), px(3615));

    const auto button = [this](QWidget *owner, const char *name, const QString &caption, int x, int y, int w) {
        auto *b = new QPushButton(caption, owner);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button in a dialog is pressed by Enter, which here has to move between
        // cells.
        b->setAutoDefault(false);
        // No narrower than its caption needs in the font of this system.
        b->setGeometry(px(x), px(y), qMax(px(w), b->sizeHint().width()), px(375));
        return b;
    };
    m_import = button(m_add, "cmdImport", QStringLiteral("Import CSV"), 120, 3900, 1155);
    m_clear = button(m_add, "cmdClear", QStringLiteral("Clear Values"), 1320, 3900, 1095);
    m_insert = button(m_add, "cmdInsert", QStringLiteral("Insert Row"), 2820, 3900, 1095);
    m_delete = button(m_add, "cmdDelete", QStringLiteral("Delete Row"), 4020, 3900, 1095);
    m_send = button(m_add, "cmdAdd", QStringLiteral("&Add to Queue"), 5580, 3900, 1155);
    m_exit = button(m_add, "cmdExit", QStringLiteral("&Exit"), 6780, 3900, 1095);
    // A caption widened by the font pushes the buttons after it along.
    int right = 0;
    // In twips: Import runs from 120 to 1275, so Clear at 1320 just keeps the gap of 45. If Import
    // needed 1300, it would end at 1420 and Clear would move to 1465; Insert at 2820 would still
    // have room and stay.
    for (QPushButton *b : { m_import, m_clear, m_insert, m_delete, m_send, m_exit }) {
        if (b->x() < right + px(45))
            b->move(right + px(45), b->y());
        right = b->geometry().right();
    }

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.enter = GridCellEditor::EnterMove::NextColumn;
    config.upDownInList = false;
    config.leftRightAtEdges = true;
    config.upIntoHeading = true;
    // rowsNotQueued(), LoadFile() and AddToQueue() all count on the last row being this blank one.
    config.newEntryRow = true;
    config.clipboard = true;
    m_editor = new GridCellEditor(m_grid, config, this);
    m_editor->setCellEditor([this](int, int column) {
        // The column number is the grid's, which shifts when columns are disabled, so the kind of
        // editor is chosen by heading text. A heading whose title is neither of the two below gets
        // the plain text box.
        const QTableWidgetItem *heading = m_grid->item(0, column);
        const QString title = heading ? heading->text() : QString();
        if (title == QLatin1String("Fixture") || title == QLatin1String("Job"))
            return GridCellEditor::Cell { GridCellEditor::Kind::EditableList, comboEntries(title), false };
        return GridCellEditor::Cell { GridCellEditor::Kind::Text, {}, true };
    });
    // Rows the editor fills take their defaults from the same method as imported rows.
    m_editor->setDefaultValues([this](int row, int skip) { DefaultValues(row, skip); });
    m_editor->setRebuild([this] { InitQueueAddGrid(); });

    connect(m_import, &QPushButton::clicked, this, &frmQueueAdd::ImportCsv);
    connect(m_clear, &QPushButton::clicked, m_editor, &GridCellEditor::clearValues);
    connect(m_insert, &QPushButton::clicked, m_editor, &GridCellEditor::insertRow);
    connect(m_delete, &QPushButton::clicked, m_editor, &GridCellEditor::deleteRow);
    connect(m_send, &QPushButton::clicked, this, &frmQueueAdd::AddToQueue);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // The Setup tab: which columns the grid shows, and the values fresh rows take.
    auto *disableFrame = new QGroupBox(QStringLiteral("Disable Columns"), m_setup);
    disableFrame->setGeometry(px(120), px(180), px(1575), px(3615));
    auto *defaultsFrame = new QGroupBox(QStringLiteral("Default Values"), m_setup);
    defaultsFrame->setGeometry(px(1740), px(180), px(5475), px(3615));
    // Both name lists are indexed by the settings column, so they need one entry per column, in
    // the order of QueueSettings::Column.
    const char *switchNames[9] = { "chkCount", "chkFixture", "chkJob", "chkVText1", "chkVText2", "chkVText3",
        "chkVText4", "chkBefore", "chkAfter" };
    const char *boxNames[9] = { "txtCount", "cmbFixture", "cmbJob", "txtVText1", "txtVText2", "txtVText3", "txtVText4",
        "txtBefore", "txtAfter" };
    const int rowStep = 375;
    std::array<QLabel *, QueueSettings::ColumnCount> captions {};
    for (int c = 0; c < QueueSettings::ColumnCount; ++c) {
        // Checkbox, caption and default box of a column share this height: column 0 stands at 300,
        // column 3 at 300 + 3 * 375 = 1425.
        const int y = 300 + c * rowStep;
        const QString label = QString::fromLatin1(QueueSettings::columns()[c].label);
        m_disable[c] = new QCheckBox(label, disableFrame);
        m_disable[c]->setObjectName(QString::fromLatin1(switchNames[c]));
        m_disable[c]->setGeometry(px(120), px(y), px(1395), px(300));
        auto *caption = new QLabel(label, defaultsFrame);
        caption->setGeometry(px(120), px(y), px(1035), px(300));
        captions[c] = caption;
        QWidget *box;
        int width = 4155;
        if (c == QueueSettings::Fixture || c == QueueSettings::Job) {
            auto *combo = new QComboBox(defaultsFrame);
            combo->setEditable(true);
            // Typed text stays in the edit field and does not become a list entry when Enter is
            // pressed.
            combo->setInsertPolicy(QComboBox::NoInsert);
            (c == QueueSettings::Fixture ? m_fixture : m_job) = combo;
            box = combo;
            width = 1695;
        } else {
            box = new QLineEdit(defaultsFrame);
            if (c == QueueSettings::Count)
                width = 615;
        }
        box->setObjectName(QString::fromLatin1(boxNames[c]));
        box->setGeometry(px(1200), px(y), px(width), px(315));
        // Kept as a plain widget; loading and saving find out by qobject_cast whether it is a line
        // edit or a list.
        m_defaultBox[c] = box;
    }
    // Captions wider in this system's font than the design allowed widen their frame, and the
    // frame to the right moves along.
    int switchWidth = px(1395);
    int labelWidth = px(1035);
    for (int c = 0; c < QueueSettings::ColumnCount; ++c) {
        switchWidth = qMax(switchWidth, m_disable[c]->sizeHint().width());
        labelWidth = qMax(labelWidth, captions[c]->sizeHint().width());
    }
    // At the design width this gives 1395 + 180 = 1575, the frame's original size.
    disableFrame->resize(switchWidth + px(180), disableFrame->height());
    // A caption of 1035 gives 120 + 1035 + 45 = 1200, the design position. One of 1300 gives 1465,
    // and the frame below grows by the same 265, so the boxes keep their right margin.
    const int boxLeft = qMax(px(1200), px(120) + labelWidth + px(45));
    for (int c = 0; c < QueueSettings::ColumnCount; ++c) {
        m_disable[c]->resize(switchWidth, m_disable[c]->height());
        captions[c]->resize(labelWidth, px(300));
        m_defaultBox[c]->move(boxLeft, m_defaultBox[c]->y());
    }
    defaultsFrame->setGeometry(disableFrame->geometry().right() + px(45), defaultsFrame->y(),
        defaultsFrame->width() + boxLeft - px(1200), defaultsFrame->height());
    m_save = button(m_setup, "cmdSave", QStringLiteral("&Save"), 120, 3900, 1095);
    connect(m_save, &QPushButton::clicked, this, &frmQueueAdd::SaveQueueSetup);

    // Connected only now because adding the first tab already emits currentChanged, and showTab()
    // needs the editor and both frames.
    connect(m_tabs, &QTabBar::currentChanged, this, &frmQueueAdd::showTab);

    // Never smaller than the buttons and the grid's heading need.
    setMinimumSize(px(7200), px(2400));
    resize(px(10215), px(4935));
    // Needs the editor, which it uses while it rebuilds.
    InitQueueAddGrid();
    // Tab 0 is already current, so no signal will come; without this call the Setup frame would
    // appear along with the Add frame.
    showTab(0);
}

frmQueueAdd::~frmQueueAdd() = default;

int frmQueueAdd::px(int twips) const
{
    // A twip is 1/1440 inch, so at 96 dpi 120 twips are 8 pixels.
    return Twips::toPixels(twips, logicalDpiX());
}

void frmQueueAdd::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The tab strip keeps its margins to the window's inner edges and the frames theirs to the
    // tab strip; the grid follows the frame's width only, its height and the buttons stay. A
    // window made smaller than the margins leaves them at no size rather than negative.
    const int tabWidth = qMax(0, width() - px(120));
    const int tabHeight = qMax(0, height() - px(120));
    m_tabs->setGeometry(px(60), px(60), tabWidth, m_tabs->sizeHint().height());
    // The frames start at 360 twips, or below the tab strip if its font makes it taller.
    const int frameTop = qMax(px(360), px(60) + m_tabs->sizeHint().height());
    // What a tall strip pushes the frame down is taken off its height, so the bottom edge stays
    // put. At a window height of 4935 the frame runs from 360 to 4755; with a strip 400 high it
    // runs from 460 to 4755.
    const int frameHeight = qMax(0, tabHeight - px(420) - (frameTop - px(360)));
    for (QFrame *frame : { m_add, m_setup })
        frame->setGeometry(px(120), frameTop, qMax(0, tabWidth - px(120)), frameHeight);
    m_grid->resize(qMax(0, m_add->width() - px(160)), m_grid->height());
}

// Headings other than "Fixture" get the job files, so callers pick out the list columns first.
QStringList frmQueueAdd::comboEntries(const QString &heading) const
{
    if (heading == QLatin1String("Fixture"))
        return fileEntries(QStringLiteral("*.FIX"));
    return fileEntries(QStringLiteral("*.TJB"), QStringLiteral("*.JOB"));
}

void frmQueueAdd::showTab(int index)
{
    m_editor->hide();
    m_add->setVisible(index == 0);
    m_setup->setVisible(index == 1);
    // After a click the index already matches. On a direct call the strip is moved with its
    // signals blocked, since the signal would run this method again and load the setup twice.
    if (m_tabs->currentIndex() != index) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    // The stored settings are read at each switch to Setup, so values changed there but not saved
    // are replaced.
    if (index == 1)
        LoadQueueSetup();
}

void frmQueueAdd::InitQueueAddGrid()
{
    // Lives until the method returns, so it also covers the move to the first cell at the end.
    const GridCellEditor::Filling filling(*m_editor);
    m_grid->clear();
    // One heading row and one blank entry row: a fresh grid has no jobs to send.
    m_grid->setRowCount(2);
    const QList<int> shown = QueueSettings::shownColumns();
    m_grid->setColumnCount(int(shown.size()));
    const QBrush headingBrush = palette().button();
    // Here i is the grid's column and shown[i] the settings column. If columns 1 and 3 are shown,
    // grid column 1 takes the title and width of settings column 3.
    for (int i = 0; i < shown.size(); ++i) {
        auto *heading = new QTableWidgetItem(QueueSettings::title(shown[i]));
        // Enabled alone: the heading can be neither selected nor edited.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setBackground(headingBrush);
        heading->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->setItem(0, i, heading);
        m_grid->setColumnWidth(i, px(QueueSettings::columns()[shown[i]].widthTwips));
    }
    m_editor->matchToGrid();
    m_grid->setCurrentCell(1, 0);
}

void frmQueueAdd::DefaultValues(int row, int skipColumn)
{
    // A row of -1 stands for the current row, which is itself -1 when the grid has none; the range
    // check then ends the call.
    if (row == -1)
        row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    for (const auto &[column, value] : QueueSettings::defaultCells(skipColumn)) {
        if (column >= m_grid->columnCount())
            continue;
        QTableWidgetItem *item = m_grid->item(row, column);
        // A table cell has no item until one is set, so a fresh row needs its items made here.
        // Text already in a cell is overwritten.
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(row, column, item);
        }
        item->setText(value);
    }
}

void frmQueueAdd::LoadQueueSetup()
{
    // The lists are filled before the values are set, because the search below runs over their
    // entries.
    m_fixture->clear();
    m_fixture->addItems(fileEntries(QStringLiteral("*.FIX")));
    m_job->clear();
    m_job->addItems(fileEntries(QStringLiteral("*.TJB"), QStringLiteral("*.JOB")));

    const QueueSettings::QueueSetup setup = QueueSettings::loadSetup();
    for (int c = 0; c < QueueSettings::ColumnCount; ++c) {
        m_disable[c]->setChecked(setup.disabled[c]);
        // The two lists fail this cast and are set in the loop below.
        if (auto *text = qobject_cast<QLineEdit *>(m_defaultBox[c]))
            text->setText(setup.defaults[c]);
    }
    QStringList warnings;
    for (const QueueSettings::Column c : { QueueSettings::Fixture, QueueSettings::Job }) {
        QComboBox *combo = c == QueueSettings::Fixture ? m_fixture : m_job;
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        const QString value = setup.defaults[c];
        const int found = QueueSettings::findExact(entries, value);
        if (found >= 0) {
            combo->setCurrentIndex(found);
        } else {
            // Clearing the index also empties the edit field, so the text has to be set after it.
            // The unlisted name stays visible and a later save keeps it.
            combo->setCurrentIndex(-1);
            combo->setEditText(value);
            warnings << QueueSettings::notFoundWarning(c, value);
        }
    }
    // Shown only once both lists have their values, so the tab behind the message is complete.
    for (const QString &warning : warnings)
        m_shell.prompts().show(warning);
}

void frmQueueAdd::SaveQueueSetup()
{
    QueueSettings::QueueSetup setup;
    for (int c = 0; c < QueueSettings::ColumnCount; ++c) {
        setup.disabled[c] = m_disable[c]->isChecked();
        if (auto *text = qobject_cast<QLineEdit *>(m_defaultBox[c]))
            setup.defaults[c] = text->text();
        else if (auto *combo = qobject_cast<QComboBox *>(m_defaultBox[c]))
            setup.defaults[c] = combo->currentText();
    }
    const Status saved = QueueSettings::saveSetup(setup);
    // Settings that did not reach the file would come back at the next start as they were.
    if (!saved.ok())
        m_shell.prompts().show(saved.error());
    // Runs after a failed save too, and leaves the grid with its headings and one blank row.
    InitQueueAddGrid();
}

void frmQueueAdd::ImportCsv()
{
    m_editor->hide();
    Prompts::FileRequest request;
    request.title = QStringLiteral("Open File");
    request.filter = QStringLiteral("CSV Files|*.CSV|All Files|*.*");
    request.defaultExt = QStringLiteral("csv");
    request.owner = this;
    const QString path = m_shell.prompts().openFile(request);
    // A cancelled dialog gives an empty path, and the rows shown stay.
    if (!path.isEmpty())
        LoadFile(path);
}

void frmQueueAdd::LoadFile(const QString &path)
{
    // Imported rows replace the shown ones. The grid is cleared before the read, so after a failed
    // read it holds just the headings and the entry row.
    InitQueueAddGrid();
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return;
    // Counted after the rebuild, which may have changed the columns.
    const int columns = m_grid->columnCount();
    const GridCellEditor::Filling filling(*m_editor);
    for (const QStringList &fields : QueueAdd::ReadImportFile(*bytes, columns)) {
        // The blank last row takes the record and a new blank one is added below it. The first
        // record goes into row 1 of 2 and leaves 3 rows, the second into row 2.
        const int row = m_grid->rowCount() - 1;
        m_grid->insertRow(row + 1);
        // Defaults go in first, so an empty field in the file keeps its default. This call also
        // creates the items that the loop below writes to; item() gives null for a cell without
        // one.
        DefaultValues(row, -1);
        for (int c = 0; c < fields.size(); ++c)
            if (!fields[c].isEmpty())
                m_grid->item(row, c)->setText(fields[c]);
    }
}

// A fresh grid of 2 rows gives 0, and one of 5 rows gives 3.
int frmQueueAdd::rowsNotQueued() const
{
    // The rows between the headings and the empty new-entry row.
    return std::max(0, m_grid->rowCount() - 2);
}

// The close box arrives here because QDialog's close event calls reject(); when this returns early
// the dialog stays visible and the close is ignored.
void frmQueueAdd::reject()
{
    // Exit, Escape and the close box leave the same way: rows typed or imported but not yet
    // added to the queue go only when the operator says so.
    m_editor->hide();
    const int rows = rowsNotQueued();
    if (rows > 0
        && m_shell.prompts().message(QStringLiteral("%1 row(s) have not been added to the queue. Leave without "
                                                    "adding them?")
                                         .arg(rows),
               Prompts::Buttons::YesNo, Prompts::Icon::Question, windowTitle(), Prompts::Answer::No,
               Prompts::Answer::No)
            != Prompts::Answer::Yes)
        return;
    QDialog::reject();
}

void frmQueueAdd::AddToQueue()
{
    m_editor->hide();
    QueueAdd::Grid rows;
    // Headings and cells are gathered in the same column order, with empty text where an item is
    // missing, so each row has as many cells as there are headings.
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const QTableWidgetItem *heading = m_grid->item(0, c);
        rows.headings << (heading ? heading->text() : QString());
    }
    // Stops before the blank entry row; a grid of 2 rows yields no jobs.
    for (int r = 1; r < m_grid->rowCount() - 1; ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            const QTableWidgetItem *item = m_grid->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows.rows << cells;
    }
    const auto entries = QueueAdd::EntriesFromGrid(rows, modMain::LocalComputerName(), modMain::LocalUserName());
    if (!entries) {
        // Nothing has been sent yet, and the rows stay in the grid to be corrected.
        m_shell.prompts().show(entries.error());
        return;
    }
    // Declared outside the block so that the pointer is back to normal before a message is shown.
    QueueAdd::EnqueueOutcome outcome;
    {
        // The window waits with the exchange: a second press would only be refused by the link.
        const BusyPointer pointer;
        m_add->setEnabled(false);
        // The Add frame holds the grid and its buttons; the tabs are closed off as well because
        // saving on Setup would rebuild the grid.
        m_tabs->setEnabled(false);
        outcome = QueueAdd::Enqueue(m_shell.link(), *entries);
        m_add->setEnabled(true);
        m_tabs->setEnabled(true);
    }
    if (!outcome.message.isEmpty())
        m_shell.prompts().show(outcome.message);
    // Rows are dropped only once they are queued; otherwise they stay for another try.
    if (outcome.queued)
        InitQueueAddGrid();
}
