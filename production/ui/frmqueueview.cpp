/*
 * Shows the controller's current queue and its history in two grids and lets the operator delete,
 * queue again and print entries. Fetches and deletions run through m_exchange, and a successful
 * reply goes to fill, which rebuilds the grid; nothing else keeps the entries, so deleting,
 * queueing again and printing read the cell texts back. A command holds a run of m_guard while it
 * talks to the controller, because it touches the widgets afterwards and the dialog must not close
 * under it. The refresh timer runs only while the Current tab shows and Auto Refresh is ticked,
 * and refreshTimerRule alone starts it.
 */
#include "production/ui/frmqueueview.h"

#include "core/clock.h"
#include "core/files.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/twips.h"
#include "core/ui/printchoice.h"
#include "core/ui/shell.h"
#include "production/queueentry.h"
#include "production/queueprintout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Latin-1 turns each byte into one character, so literals passed here must stay within that set; a
// letter written in UTF-8 as two bytes would show as two characters.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// The hourglass while an exchange runs; the normal pointer comes back when it ends.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each push needs exactly one pop. Tying the pair to
    // a scope keeps the balance on early returns as well.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The check boxes of the Print Setup tab, in the grids' column order.
const char *const kPrintBoxes[QueuePrintout::kColumnCount][2]
    = { { "chkID", "ID" }, { "chkDateTime", "Date/Time" }, { "chkComputer", "Computer" }, { "chkUser", "User" },
          { "chkRemain", "Remain" }, { "chkCount", "Count" }, { "chkFixture", "Fixture" }, { "chkJob", "Job" },
          { "chkVText1", "V Text #1" }, { "chkVText2", "V Text #2" }, { "chkVText3", "V Text #3" },
          { "chkVText4", "V Text #4" }, { "chkBefore", "Before GCode" }, { "chkAfter", "After GCode" } };

} // namespace

// The operator reads a message with the normal pointer: a message box shown in the middle
// of an exchange would otherwise carry the hourglass.
class frmQueueView::CursorFreePrompts : public Prompts
{
public:
    // Only a reference is kept, so the inner prompts must outlive this object.
    explicit CursorFreePrompts(Prompts &inner)
        : m_inner(inner)
    { }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
        std::optional<Answer> defaultButton, std::optional<Answer> escapeButton) override
    {
        // Lives until the answer has been returned, so the hourglass is back only after the box
        // has closed.
        Free free;
        return m_inner.message(text, buttons, icon, title, defaultButton, escapeButton);
    }
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        Free free;
        return m_inner.input(prompt, title, defaultText);
    }
    // The file, folder and colour dialogs are passed straight on and leave the pointer as it is.
    QString openFile(const FileRequest &request) override { return m_inner.openFile(request); }
    QString saveFile(const FileRequest &request) override { return m_inner.saveFile(request); }
    QStringList openFiles(const FileRequest &request) override { return m_inner.openFiles(request); }
    QString folder(const FileRequest &request) override { return m_inner.folder(request); }
    std::optional<QColor> colour(const QColor &initial, const QString &title) override
    {
        return m_inner.colour(initial, title);
    }

private:
    // Takes every override cursor off for its lifetime and then puts the same number back. With
    // two nested hourglasses m_taken becomes 2 and two are pushed again; they come back as wait
    // cursors whatever shape they had.
    class Free
    {
    public:
        Free()
        {
            // One restore would only uncover the cursor below it on the stack, so this goes on
            // until none is left.
            while (QApplication::overrideCursor()) {
                QApplication::restoreOverrideCursor();
                ++m_taken;
            }
        }
        ~Free()
        {
            // The count must match what was taken, because each WaitCursor still in scope will pop
            // one when it ends.
            for (int i = 0; i < m_taken; ++i)
                QApplication::setOverrideCursor(Qt::WaitCursor);
        }

    private:
        int m_taken = 0;
    };

    Prompts &m_inner;
};

// m_exchange is given *m_prompts, so m_prompts has to stay declared before it in the class:
// members are built in the order of declaration, not of this list.
frmQueueView::frmQueueView(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_prompts(std::make_unique<CursorFreePrompts>(shell.prompts()))
    , m_exchange(shell.link(), *m_prompts)
{
    setObjectName(S("frmQueueView"));
    setWindowTitle(S("Queue View"));
    const double dpi = logicalDpiX();
    // A twip is 1/1440 inch, so at 96 dpi this is 705 by 369 pixels.
    resize(Twips::toPixels(10575, dpi), Twips::toPixels(5535, dpi));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(S("TabStrip1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(
        Twips::toPixels(60, dpi), Twips::toPixels(60, dpi), Twips::toPixels(60, dpi), Twips::toPixels(60, dpi));
    outer->addWidget(TabStrip1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(S("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmQueueView::Timer1_Timer);

    // The order of these three calls fixes the tab indexes 0, 1 and 2, which the Tab enum relies
    // on. All three must run before the start-up sequence, whose handlers use the widgets made
    // here.
    buildCurrentPage();
    buildHistoryPage();
    buildPrintPage();

    // The start-up sequence: the current queue is fetched before the window first shows.
    bFormLoading = true;
    // Setting the text can already run refreshTimerRule while chkRefresh is still unticked.
    // bFormLoading keeps that state from being stored over the saved Auto Refresh setting, which
    // is read two lines below.
    txtRefresh->setText(QueueView::storedRefreshTime());
    txtRefresh_Change(); // a change like any other, also when the text was already there
    chkRefresh->setChecked(QueueView::storedAutoRefresh());
    // The headings are set before the first fetch, so they are there even when that fetch fails.
    InitQueueGrid(gridCurrent);
    InitQueueGrid(gridHistory);
    TabStrip1->setCurrentIndex(CurrentTab);
    // Called directly because the Current tab is already the current one, so setting the index
    // signals no change. The connection follows afterwards, which keeps the start-up to a single
    // fetch.
    tabSwitch(CurrentTab);
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmQueueView::tabSwitch);
    bFormLoading = false;
}

// The exchange was given this same object, so its messages and the dialog's own both take the
// hourglass off.
Prompts &frmQueueView::prompts()
{
    return *m_prompts;
}

// Defined in this file because the unique_ptr needs the complete CursorFreePrompts to delete it,
// and the header only declares that class.
frmQueueView::~frmQueueView()
{
    Timer1->stop();
}

// For a visible dialog the base class turns the close into reject(), so the close box meets the
// same guard as Escape.
void frmQueueView::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QDialog::closeEvent(event);
}

void frmQueueView::reject()
{
    // When the guard puts the close off, the dialog stays open, so that the command still waiting
    // finds its grids and labels when the reply comes.
    if (m_guard.deferClose())
        return;
    QDialog::reject();
}

void frmQueueView::buildCurrentPage()
{
    const double dpi = logicalDpiX();
    fraCurrent = new QWidget;
    fraCurrent->setObjectName(S("fraCurrent"));
    labStatus = new QLabel(S("Queue Status"), fraCurrent);
    labStatus->setObjectName(S("labStatus"));
    gridCurrent = new QTableWidget(fraCurrent);
    gridCurrent->setObjectName(S("gridCurrent"));
    // The selection is the view's own (whole rows, by click, Ctrl and Shift), painted into
    // the cells; the grid keeps only its current cell.
    gridCurrent->setSelectionMode(QAbstractItemView::NoSelection);
    // The operator can drag the widths, but only until the next fill, which sets them anew.
    gridCurrent->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Both filters are needed: mouse presses arrive at the viewport, key presses at the grid
    // itself. eventFilter tells them apart by the watched object.
    gridCurrent->viewport()->installEventFilter(this);
    gridCurrent->installEventFilter(this);

    cmdRefreshCurrent = new QPushButton(S("&Refresh"), fraCurrent);
    cmdRefreshCurrent->setObjectName(S("cmdRefreshCurrent"));
    cmdDelete = new QPushButton(S("&Delete"), fraCurrent);
    cmdDelete->setObjectName(S("cmdDelete"));
    cmdPrint = new QPushButton(S("&Print"), fraCurrent);
    cmdPrint->setObjectName(S("cmdPrint"));
    chkRefresh = new QCheckBox(S("Auto Refresh"), fraCurrent);
    chkRefresh->setObjectName(S("chkRefresh"));
    txtRefresh = new QLineEdit(fraCurrent);
    txtRefresh->setObjectName(S("txtRefresh"));
    txtRefresh->setFixedWidth(Twips::toPixels(435, dpi));
    labRefresh = new QLabel(S("seconds (minimum 10)"), fraCurrent);
    labRefresh->setObjectName(S("labRefresh"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdRefreshCurrent, cmdDelete, cmdPrint }) {
        b->setMinimumWidth(Twips::toPixels(855, dpi));
        buttons->addWidget(b);
    }
    buttons->addSpacing(Twips::toPixels(120, dpi));
    buttons->addWidget(chkRefresh);
    buttons->addWidget(txtRefresh);
    buttons->addWidget(labRefresh);
    buttons->addStretch(1);
    auto *page = new QVBoxLayout(fraCurrent);
    page->addWidget(labStatus);
    page->addWidget(gridCurrent, 1);
    page->addLayout(buttons);
    TabStrip1->addTab(fraCurrent, S("&Current"));

    connect(cmdRefreshCurrent, &QPushButton::clicked, this, &frmQueueView::cmdRefreshCurrent_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmQueueView::cmdDelete_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmQueueView::cmdPrint_Click);
    // A tick and a changed text both end in refreshTimerRule, so the stored setting, the label and
    // the timer are brought up to date in one place.
    connect(chkRefresh, &QCheckBox::toggled, this, &frmQueueView::refreshTimerRule);
    connect(txtRefresh, &QLineEdit::textChanged, this, &frmQueueView::txtRefresh_Change);
}

void frmQueueView::buildHistoryPage()
{
    const double dpi = logicalDpiX();
    fraHistory = new QWidget;
    fraHistory->setObjectName(S("fraHistory"));
    gridHistory = new QTableWidget(fraHistory);
    gridHistory->setObjectName(S("gridHistory"));
    // Unlike the current queue, the history uses Qt's own selection, one whole row at a time;
    // cmdRequeue_Click asks the grid for it.
    gridHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    gridHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdRefreshHistory = new QPushButton(S("&Refresh"), fraHistory);
    cmdRefreshHistory->setObjectName(S("cmdRefreshHistory"));
    cmdRequeue = new QPushButton(S("Re&Queue"), fraHistory);
    cmdRequeue->setObjectName(S("cmdRequeue"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdRefreshHistory, cmdRequeue }) {
        b->setMinimumWidth(Twips::toPixels(855, dpi));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto *page = new QVBoxLayout(fraHistory);
    page->addWidget(gridHistory, 1);
    page->addLayout(buttons);
    TabStrip1->addTab(fraHistory, S("&History"));

    connect(cmdRefreshHistory, &QPushButton::clicked, this, &frmQueueView::cmdRefreshHistory_Click);
    connect(cmdRequeue, &QPushButton::clicked, this, &frmQueueView::cmdRequeue_Click);
}

// Only builds the controls. Their values are read in by loadPrintSetup each time the tab is shown.
void frmQueueView::buildPrintPage()
{
    fraPrint = new QWidget;
    fraPrint->setObjectName(S("fraPrint"));
    auto *columns = new QGroupBox(S("Print Columns"), fraPrint);
    columns->setObjectName(S("Frame1"));
    auto *grid = new QGridLayout(columns);
    // Seven down the left, seven down the right.
    for (int c = 0; c < QueuePrintout::kColumnCount; ++c) {
        // chkPrint has 14 places in the header, so kColumnCount cannot grow past 14 without it.
        chkPrint[c] = new QCheckBox(S(kPrintBoxes[c][1]), columns);
        chkPrint[c]->setObjectName(S(kPrintBoxes[c][0]));
        // Index 9, V Text #2, gives row 9 % 7 = 2 and column 9 / 7 = 1, the third box on the
        // right.
        grid->addWidget(chkPrint[c], c % 7, c / 7);
    }
    auto *font = new QGroupBox(S("Font"), fraPrint);
    font->setObjectName(S("Frame2"));
    auto *fontRow = new QHBoxLayout(font);
    auto *size = new QLabel(S("Size"), font);
    txtFontSize = new QLineEdit(font);
    txtFontSize->setObjectName(S("txtFontSize"));
    txtFontSize->setFixedWidth(Twips::toPixels(615, logicalDpiX()));
    fontRow->addWidget(size);
    fontRow->addWidget(txtFontSize);
    fontRow->addStretch(1);
    cmdSave = new QPushButton(S("&Save"), fraPrint);
    cmdSave->setObjectName(S("cmdSave"));

    auto *left = new QVBoxLayout;
    left->addWidget(columns);
    left->addWidget(font);
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(cmdSave);
    saveRow->addStretch(1);
    left->addLayout(saveRow);
    left->addStretch(1);
    auto *page = new QHBoxLayout(fraPrint);
    page->addLayout(left);
    page->addStretch(1);
    TabStrip1->addTab(fraPrint, S("&Print Setup"));

    connect(cmdSave, &QPushButton::clicked, this, &frmQueueView::cmdSave_Click);
}

// Empties a grid and gives it the headings and starting widths; fill calls it before each new set
// of rows.
void frmQueueView::InitQueueGrid(QTableWidget *grid)
{
    grid->setUpdatesEnabled(false);
    // clear() removes the headings along with the items, so the titles must be set after it.
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(QueueStatus::kColumnCount);
    grid->setHorizontalHeaderLabels(QueueStatus::columnTitles());
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    const double dpi = grid->logicalDpiX();
    for (int c = 0; c < QueueStatus::kColumnCount; ++c)
        grid->setColumnWidth(c, Twips::toPixels(QueueStatus::columnWidthTwips(c), dpi));
    grid->setUpdatesEnabled(true);
    // m_selection belongs to the current queue alone. It is reset together with the rows, or it
    // would go on naming rows that are gone.
    if (grid == gridCurrent)
        m_selection.reset(0);
}

// Replaces the whole grid by the reply. Each row of the reply must hold at least kColumnCount
// cells, since at() does not allow an index past the end.
void frmQueueView::fill(QTableWidget *grid, const QueueStatus::QueueStatusReply &reply)
{
    InitQueueGrid(grid);
    // InitQueueGrid has just switched updates on again, so they are switched off anew while the
    // items go in.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(reply.rows.size()));
    for (int r = 0; r < reply.rows.size(); ++r) {
        for (int c = 0; c < QueueStatus::kColumnCount; ++c) {
            // The grid takes ownership of the item in setItem, and an item it replaces or clears
            // is deleted by it.
            auto *item = new QTableWidgetItem(reply.rows.at(r).cells.at(c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid->setItem(r, c, item);
        }
    }
    // Every text readable at once: a column narrower than its texts widens to them.
    for (int c = 0; c < QueueStatus::kColumnCount; ++c) {
        // With a set width of 60 pixels, contents needing 85 give 85 and contents needing 40 leave
        // 60.
        const int width = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        grid->setColumnWidth(c, qMax(width, grid->columnWidth(c)));
    }
    grid->resizeRowsToContents();
    // No entry counts as the chosen one until the operator clicks it.
    grid->setCurrentCell(-1, -1);
    grid->clearSelection();
    grid->setUpdatesEnabled(true);
    // Comes last because the selection needs the new row count. The fresh items carry no highlight
    // and nothing is repainted here.
    if (grid == gridCurrent)
        m_selection.reset(grid->rowCount());
}

// Fetches one of the two lists and shows it; the buttons, the timer and the tab change all come
// through here.
void frmQueueView::RefreshQueue(bool history)
{
    // Held to the end of the method, so a close is put off until the grid has been filled as well.
    const auto running = m_guard.run();
    QueueExchange::Fetch fetch;
    {
        // The inner block ends the hourglass as soon as the exchange returns.
        WaitCursor wait;
        fetch = m_exchange.RefreshQueue(history);
    }
    // After a failed fetch the grid and the status text keep what they showed before.
    if (fetch.outcome != QueueExchange::Outcome::Done)
        return;
    // A history reply never touches the status label, and a current reply without a status leaves
    // the old text standing.
    if (!history && fetch.reply.hasStatus)
        labStatus->setText(S("Queue Status: ") + fetch.reply.status);
    fill(history ? gridHistory : gridCurrent, fetch.reply);
}

void frmQueueView::cmdRefreshCurrent_Click()
{
    RefreshQueue(false);
}

void frmQueueView::cmdRefreshHistory_Click()
{
    RefreshQueue(true);
    // Brings the last row into view. The item exists, because fill puts one into each cell; after
    // a failed fetch this works on the rows already there.
    if (gridHistory->rowCount() > 0)
        gridHistory->scrollToItem(gridHistory->item(gridHistory->rowCount() - 1, 0), QAbstractItemView::PositionAtTop);
}

void frmQueueView::Timer1_Timer()
{
    // A tick while an exchange waits for the controller is passed over; the next one comes.
    if (m_exchange.busy())
        return;
    RefreshQueue(false);
}

// Each change to the Current or History tab fetches that list anew, and Print Setup rereads its
// settings.
void frmQueueView::tabSwitch(int tab)
{
    switch (tab) {
    case CurrentTab:
        // The timer is set only after the fetch has returned, so the first tick comes a whole
        // interval after it.
        RefreshQueue(false);
        refreshTimerRule();
        break;
    case HistoryTab:
        // A tick fetches only the current queue, which is not on view here.
        Timer1->stop();
        cmdRefreshHistory_Click();
        break;
    case PrintSetupTab:
        Timer1->stop();
        loadPrintSetup();
        break;
    default:
        break;
    }
}

// Runs on each keystroke: typing 25 stores 2 first and then 25, and the timer's wait starts over
// each time.
void frmQueueView::txtRefresh_Change()
{
    QueueView::storeRefreshTime(txtRefresh->text());
    refreshTimerRule();
}

// Brings the stored Auto Refresh setting, the label and the timer into line with the check box,
// the text and the tab shown. It can be called at any time, as it works from the controls' present
// state.
void frmQueueView::refreshTimerRule()
{
    if (!bFormLoading)
        QueueView::storeAutoRefresh(chkRefresh->isChecked());
    const QueueView::RefreshInterval interval = QueueView::refreshInterval(txtRefresh->text());
    QPalette palette = labRefresh->palette();
    if (interval.valid) {
        labRefresh->setText(S("seconds (minimum 10)"));
        palette.setColor(QPalette::WindowText, Qt::black);
    } else {
        labRefresh->setText(S("Invalid refresh value (minimum 10)"));
        palette.setColor(QPalette::WindowText, Qt::red);
    }
    labRefresh->setPalette(palette);
    // Stopping first is also what switches the timer off when the box is unticked or another tab
    // shows, since it is then not started again.
    Timer1->stop();
    // QTimer counts milliseconds, so 10 seconds become 10000. The seconds are used even when the
    // text is invalid, so refreshInterval has to supply a usable number in that case too.
    Timer1->setInterval(interval.seconds * 1000);
    // Only while the current queue shows.
    if (chkRefresh->isChecked() && TabStrip1->currentIndex() == CurrentTab)
        Timer1->start();
}

// --- Selection of the current queue ------------------------------------------------------------

bool frmQueueView::eventFilter(QObject *watched, QEvent *event)
{
    // A left press on a cell is handled here and swallowed, so the grid does not act on it as
    // well. Other buttons and presses beside the rows go on to the grid.
    if (watched == gridCurrent->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = gridCurrent->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            currentClicked(index.row(), index.column(), mouse->modifiers());
            return true;
        }
        return false;
    }
    if (watched == gridCurrent && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
        // Only Shift with Up or Down extends the selection. Plain arrows go on to the grid and
        // move its current cell, leaving the selected rows alone.
        if (step != 0 && key->modifiers() == Qt::ShiftModifier && gridCurrent->rowCount() > 0) {
            // After a fill there is no current row, so -1 becomes 0 and Shift+Down goes from row 0
            // to row 1. On the last of five rows, Down gives 5, which is bounded back to 4.
            const int from = qMax(0, gridCurrent->currentRow());
            const int to = qBound(0, from + step, gridCurrent->rowCount() - 1);
            // Extending needs a row to start from; without one the starting row is first chosen as
            // a plain click would choose it.
            if (m_selection.currentRow() < 0)
                m_selection.click(from, QueueRowSelection::Modifier::None);
            m_selection.extendTo(to);
            paintSelection();
            gridCurrent->setCurrentCell(to, qMax(0, gridCurrent->currentColumn()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmQueueView::currentClicked(int row, int column, Qt::KeyboardModifiers modifiers)
{
    using M = QueueRowSelection::Modifier;
    // Exactly Ctrl or exactly Shift; other combinations select as a plain click does not:
    // they are passed over.
    M modifier = M::None;
    if (modifiers == Qt::ControlModifier)
        modifier = M::Ctrl;
    else if (modifiers == Qt::ShiftModifier)
        modifier = M::Shift;
    else if (modifiers != Qt::NoModifier)
        return;
    // m_selection decides which rows are chosen and paintSelection copies that into the cells.
    // Setting the current cell afterwards selects nothing, because the grid's selection mode is
    // NoSelection.
    m_selection.click(row, modifier);
    paintSelection();
    gridCurrent->setCurrentCell(row, column);
}

// Must run after each change to m_selection, since the grid does not know about that selection and
// shows only the colours set here.
void frmQueueView::paintSelection()
{
    // The Active colours are named below so that the chosen rows look the same when the window
    // loses the focus.
    const QPalette palette = gridCurrent->palette();
    gridCurrent->setUpdatesEnabled(false);
    for (int r = 0; r < gridCurrent->rowCount(); ++r) {
        const bool selected = m_selection.isSelected(r);
        for (int c = 0; c < gridCurrent->columnCount(); ++c) {
            QTableWidgetItem *item = gridCurrent->item(r, c);
            if (!item)
                continue;
            // An empty brush takes the item's own colour away, which returns the row to the grid's
            // normal look.
            item->setBackground(selected ? palette.brush(QPalette::Active, QPalette::Highlight) : QBrush());
            item->setForeground(selected ? palette.brush(QPalette::Active, QPalette::HighlightedText) : QBrush());
        }
    }
    gridCurrent->setUpdatesEnabled(true);
}

// The ID is the text of column 0. A selected row without an item there is left out.
QStringList frmQueueView::GetSelectedIds() const
{
    QStringList ids;
    for (int r : m_selection.selectedRows()) {
        if (const QTableWidgetItem *item = gridCurrent->item(r, 0))
            ids << item->text();
    }
    return ids;
}

void frmQueueView::cmdDelete_Click()
{
    // The IDs are copied before the question is asked, so a refresh while the box is open does not
    // change which entries will be deleted.
    const QStringList ids = GetSelectedIds();
    if (ids.isEmpty())
        return;
    // The queue shown may change with the reply being waited for: nothing is deleted now.
    if (m_exchange.busy()) {
        prompts().show(S("The queue is being read from the controller. Delete again once it is shown."));
        return;
    }
    // No is both the default and the Escape answer, so Enter or Escape pressed by habit deletes
    // nothing.
    if (prompts().message(S("Are you sure that you want to delete the selected job(s)?"), Prompts::Buttons::YesNo,
            Prompts::Icon::Question, {}, Prompts::Answer::No, Prompts::Answer::No)
        != Prompts::Answer::Yes)
        return;
    const auto running = m_guard.run();
    // The hourglass covers the whole exchange, and a message in the middle of it lifts the
    // hourglass through CursorFreePrompts.
    WaitCursor wait;
    // The callback shows the queue reply it is handed just as RefreshQueue does for the current
    // queue. It uses this dialog's widgets, which the guard's run above keeps from closing
    // meanwhile.
    m_exchange.DeleteQueueJobs(ids, [this](const QueueExchange::Fetch &fetch) {
        if (fetch.outcome != QueueExchange::Outcome::Done)
            return;
        if (fetch.reply.hasStatus)
            labStatus->setText(S("Queue Status: ") + fetch.reply.status);
        fill(gridCurrent, fetch.reply);
    });
}

// --- History -------------------------------------------------------------------------------------

QString frmQueueView::GetHistoryValue(const QString &title, int row) const
{
    // Looks the column up by its heading, so callers do not depend on the column order. The title
    // must match exactly; an unknown one gives an empty text and no error.
    for (int c = 0; c < gridHistory->columnCount(); ++c) {
        const QTableWidgetItem *heading = gridHistory->horizontalHeaderItem(c);
        if (heading && heading->text() == title) {
            const QTableWidgetItem *cell = gridHistory->item(row, c);
            return cell ? cell->text() : QString();
        }
    }
    return {};
}

// Takes the chosen history row, checks that it can be sent, asks for a count and queues it as a
// new entry.
void frmQueueView::cmdRequeue_Click()
{
    const int row = gridHistory->currentRow();
    // An entry is queued again only when the operator has chosen it.
    if (row < 0 || row >= gridHistory->rowCount() || gridHistory->selectedItems().isEmpty()) {
        prompts().show(S("Select a job of the history to queue again"));
        return;
    }
    if (m_exchange.busy())
        return;
    // Copied out of the grid before the input box opens, so the entry no longer depends on what
    // the grid shows later.
    QueueEntry entry = historyEntry(row);
    // A value that would not travel as one field (a variable text holding a comma) is refused,
    // naming the field, before a count is asked for: sent, it would shift into the next fields.
    entry.count = S("1");
    // historyEntry leaves the count empty, so it is 1 for this check and is overwritten once the
    // operator has answered.
    if (const Status fields = QueueAdd::CheckFields(entry); !fields.ok()) {
        prompts().show(S("This job cannot be queued again: ") + fields.error());
        return;
    }
    // Cancel gives no value and is passed on as an empty text. Any answer that wholeNumber reads
    // as less than 1 ends the command without a message.
    const int count = QueueView::wholeNumber(prompts().input(S("Enter count to queue up")).value_or(QString()));
    if (count < 1)
        return;
    entry.count = QString::number(count);
    requeue(entry);
}

QueueEntry frmQueueView::historyEntry(int row) const
{
    // Queued anew in the name of this computer and user; the row's ID, time, computer, user
    // and counts stay behind.
    QueueEntry entry;
    entry.computer = modMain::LocalComputerName();
    entry.user = modMain::LocalUserName();
    entry.fixture = GetHistoryValue(S("Fixture"), row);
    entry.job = GetHistoryValue(S("Job"), row);
    // The order matters: the four texts go into vtext by position, from #1 to #4.
    entry.vtext = { GetHistoryValue(S("V Text #1"), row), GetHistoryValue(S("V Text #2"), row),
        GetHistoryValue(S("V Text #3"), row), GetHistoryValue(S("V Text #4"), row) };
    // These are headings of the grid, not the Print Setup captions Before GCode and After GCode; a
    // title that matches no heading would leave the field empty.
    entry.before = GetHistoryValue(S("Before"), row);
    entry.after = GetHistoryValue(S("After"), row);
    return entry;
}

// Sends the entry as a list of one. The current queue is not fetched here; it is read again when
// its tab is next shown.
void frmQueueView::requeue(const QueueEntry &entry)
{
    const auto running = m_guard.run();
    QueueAdd::EnqueueOutcome outcome;
    {
        WaitCursor wait;
        outcome = QueueAdd::Enqueue(m_shell.link(), { entry });
    }
    // Shown after the inner block, when the hourglass has ended; an empty message means there is
    // nothing to tell.
    if (!outcome.message.isEmpty())
        prompts().show(outcome.message);
}

// --- Printing ------------------------------------------------------------------------------------

void frmQueueView::loadPrintSetup()
{
    // Ticks and a font size that were not saved are replaced by the stored values whenever the tab
    // is shown again.
    const QueuePrintout::PrintSettings settings = QueuePrintout::loadSettings();
    for (int c = 0; c < QueuePrintout::kColumnCount; ++c)
        chkPrint[c]->setChecked(settings.columns[c]);
    txtFontSize->setText(settings.fontSize);
}

void frmQueueView::cmdSave_Click()
{
    QueuePrintout::PrintSettings settings;
    for (int c = 0; c < QueuePrintout::kColumnCount; ++c)
        settings.columns[c] = chkPrint[c]->isChecked();
    // The size is stored as typed; it is turned into a point size only when printing.
    settings.fontSize = txtFontSize->text();
    const Status saved = QueuePrintout::saveSettings(settings);
    if (!saved)
        prompts().show(saved.error());
}

void frmQueueView::cmdPrint_Click()
{
    // Tested before the printer is chosen, so the operator is not asked for one in vain.
    if (gridCurrent->rowCount() == 0) {
        prompts().show(S("The queue holds no jobs to print."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintChoice::choose(printer, this, S("Queue")))
        return;
    // The result is not needed, because printTo reports its own printer errors to the operator.
    printTo(printer);
}

bool frmQueueView::printTo(QPrinter &printer)
{
    // Tested here too, because printTo is public and can be called without the button.
    if (gridCurrent->rowCount() == 0)
        return false;
    // The saved settings count, not the boxes as they stand: ticks not yet saved have no effect on
    // the print.
    const QueuePrintout::PrintSettings settings = QueuePrintout::loadSettings();
    QString text = QueuePrintout::header(m_shell.clock().now());
    // The printer belongs to the caller, so its orientation is remembered and put back on each way
    // out from here on.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();

    // A fixed pitch, so the columns line up: the first Courier there is, else the system's
    // fixed-pitch font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family.startsWith(S("Courier"))) {
            font = QFont(family);
            break;
        }
    }
    font.setPointSize(QueuePrintout::fontSize(settings.fontSize));
    // Has to come before begin(), so that the first page is already landscape and the widths below
    // are measured on the turned page.
    printer.setPageOrientation(QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setPageOrientation(orientation);
        prompts().show(S("The printer could not be started."));
        return false;
    }
    painter.setFont(font);
    // Measured for the printer: metrics for the screen would be in the screen's resolution and
    // give the wrong number of characters per line.
    const QFontMetricsF metrics(painter.font(), &printer);
    // The lines are as wide as the printable area, whole characters only, so that no column
    // runs into the margin.
    const double printable = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    // A printable width of 6400 and a character width of 60 give 106.67, so 106 characters. The
    // lower bound of 1 keeps the line length positive on a very narrow page.
    const int chars = qMax(1, int(std::floor(printable / metrics.horizontalAdvance(QLatin1Char('x')))));

    // The titles go in as the first row, ahead of the entries. All columns are handed over, and
    // body() is given the settings that say which to print.
    QList<QStringList> rows { QueueStatus::columnTitles() };
    for (int r = 0; r < gridCurrent->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < QueueStatus::kColumnCount; ++c) {
            // A missing item still adds an empty text, or the later columns of that row would move
            // left.
            const QTableWidgetItem *item = gridCurrent->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    text += QueuePrintout::body(rows, settings.columns, chars);

    // The painter's origin is the corner of the printable area, not of the paper, so the rectangle
    // is moved to start at 0, 0. Only its height is used below.
    const QRectF area = printer.pageLayout()
                            .paintRectPixels(printer.resolution())
                            .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const double step = metrics.lineSpacing();
    double y = 0;
    bool ok = true;
    // The text ends with a line end, so splitting leaves an empty piece at the end: two lines give
    // three pieces. Without the removal it would count as one more line and could start an empty
    // page.
    QStringList lines = text.split(S("\r\n"));
    lines.removeLast(); // behind the last line end
    for (const QString &line : std::as_const(lines)) {
        // With a height of 1000 and a step of 300, lines start at 0, 300 and 600; a fourth would
        // end at 1200, so it opens a new page. The test for y > 0 lets a line taller than the page
        // be drawn without a blank page before it.
        if (y + step > area.height() && y > 0) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            y = 0;
        }
        // drawText takes the baseline, so the ascent is added to keep the top of the letters at y.
        painter.drawText(QPointF(0, y + metrics.ascent()), line);
        y += step;
    }
    // Finishes the print job before the orientation is changed back, also after a failed page.
    painter.end();
    printer.setPageOrientation(orientation);
    if (!ok)
        prompts().show(S("The printer could not start a new page."));
    return ok;
}
