// The queue view window: its grids, selection, deletion, refresh timer and print setup,
// against the controller simulator.
#include "core/files.h"
#include "core/settings.h"
#include "queueviewtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Runs each queue view test twice, once over TCP and once over serial, and compares what the
// window shows with what the simulator received. A test picks the carrier first and then sets up
// queue entries and settings before open(), because the window reads them while loading. After
// that it works the widgets and checks grids, prompts and the simulator's command history. Where
// nothing may have been sent, sentinel() puts a known command behind the action, so that a stray
// command would show up ahead of it in the history.
class QueueViewWindow : public QueueViewTest, public ::testing::WithParamInterface<bool>
{
protected:
    // True means TCP, false serial. The return type has to be void because ASSERT_TRUE leaves the
    // function with a plain return.
    void useCarrier()
    {
        use(GetParam() ? Carrier::Tcp : Carrier::Serial);
        // On the serial line too, the sentinel's own way in.
        if (!GetParam()) {
            ASSERT_TRUE(sim.listen());
        }
    }
    // Reads the stored value rather than the widget, so a test can tell what was saved from what
    // is merely shown.
    static QString queueSetting(const char *key) { return modMain::ReadSetting("QueueSettings", key); }
};

} // namespace

TEST_P(QueueViewWindow, OpensOnTheCurrentQueueWithItsStatus)
{
    useCarrier();
    queueEntries(3);
    sim.queueState().running = true;
    open();
    EXPECT_EQ("Queue View", view->windowTitle());
    EXPECT_EQ("Queue Status: Running", view->labStatus->text());
    EXPECT_EQ((QStringList { "1", "2", "3" }), column(view->gridCurrent, 0));
    // Column 8 holds V Text #1, which the queue lines carry in double quotes.
    EXPECT_EQ((QStringList { "A1", "A2", "A3" }), column(view->gridCurrent, 8)) << "quotes gone";
    EXPECT_EQ("Date / Time", view->gridCurrent->horizontalHeaderItem(1)->text());
    EXPECT_EQ(QStringList { "ZX9100QSTATUS" }, sim.history()) << "fetched once while loading";
    // Nothing in this test writes RefreshTime, so the stored 30 can only come from the window
    // filling its own box.
    EXPECT_EQ("30", queueSetting("RefreshTime")) << "the interval box's first change is stored too";
    EXPECT_FALSE(view->Timer1->isActive());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(QueueViewWindow, ClickSelectionsAndDeleteAsksAboutThem)
{
    useCarrier();
    queueEntries(9);
    open();
    auto *grid = view->gridCurrent;
    // Rows counted from 1 as the operator sees them: row 3 is index 2.
    click(grid, 2);
    // The plain click selected index 2, Ctrl adds index 4, and a second Ctrl click on index 2
    // takes it out again. Only index 4 is left, which is ID 5.
    click(grid, 4, Qt::ControlModifier);
    click(grid, 2, Qt::ControlModifier);
    EXPECT_EQ(QStringList { "5" }, view->GetSelectedIds());
    const QBrush highlight = grid->palette().brush(QPalette::Active, QPalette::Highlight);
    // The highlight is the background of the individual items, so a cell far from column 0 is
    // checked: colouring the first cell alone would not pass.
    EXPECT_EQ(highlight, grid->item(4, 13)->background()) << "the whole row shows it";
    EXPECT_NE(highlight, grid->item(2, 0)->background());

    // The plain click drops ID 5 and sets the start of the range. Shift on index 5 then covers
    // indexes 1 to 5, IDs 2 to 6.
    click(grid, 1);
    click(grid, 5, Qt::ShiftModifier);
    EXPECT_EQ((QStringList { "2", "3", "4", "5", "6" }), view->GetSelectedIds());
    // The range runs from the row clicked last, index 5, to index 7. A start that stayed at index
    // 1 would give IDs 2 to 8 instead.
    click(grid, 7, Qt::ShiftModifier);
    EXPECT_EQ((QStringList { "6", "7", "8" }), view->GetSelectedIds()) << "the next Shift starts at the last row";
    // Shift with an arrow key follows the same rule: from index 7 one row down to index 8, so IDs
    // 8 and 9.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ((QStringList { "8", "9" }), view->GetSelectedIds());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ((QStringList { "8", "9" }), view->GetSelectedIds()) << "keys alone select nothing";

    // Enter takes the default button, so this pass shows that confirming without reading deletes
    // nothing.
    prompts.pressEnter();
    view->cmdDelete_Click();
    EXPECT_EQ(QStringList { "Are you sure that you want to delete the selected job(s)?" }, prompts.messages());
    EXPECT_EQ(Prompts::Answer::No, prompts.shown().last().defaultButton);
    EXPECT_EQ(Prompts::Answer::No, prompts.shown().last().escapeButton);
    // The sentinel must directly follow the QSTATUS of loading. A QDEL sent in spite of the No
    // would stand between them.
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100QSTATUS", kSentinel }), sim.history()) << "Enter (No) sends nothing";

    prompts.clear();
    prompts.answer(Prompts::Answer::Yes);
    // Answering No left the selection alone, so the same two jobs are asked about again without
    // another click.
    view->cmdDelete_Click();
    EXPECT_EQ(
        (QStringList { "Are you sure that you want to delete the selected job(s)?", "Job(s) successfully deleted" }),
        prompts.messages());
    // mid(2) skips the QSTATUS of loading and the sentinel. Each job gets its own QDEL, and the
    // queue is read once after the last of them, not once per job.
    EXPECT_EQ((QStringList { "ZX9100QDEL 8", "ZX9100QDEL 9", "ZX9100QSTATUS" }), sim.history().mid(2));
    EXPECT_EQ((QStringList { "1", "2", "3", "4", "5", "6", "7" }), column(grid, 0)) << "refreshed";
    EXPECT_TRUE(view->GetSelectedIds().isEmpty()) << "a refresh clears the selection";
}

TEST_P(QueueViewWindow, DeleteWithNothingSelectedAsksNothing)
{
    useCarrier();
    queueEntries(2);
    open();
    view->cmdDelete_Click();
    EXPECT_TRUE(prompts.shown().isEmpty());
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100QSTATUS", kSentinel }), sim.history());
}

TEST_P(QueueViewWindow, DeletingThreeWhereOneFailsSaysHowManyWent)
{
    useCarrier();
    queueEntries(9);
    // The simulator answers the deletion of ID 7 with an error and leaves that entry in its queue.
    sim.queueState().deleteReplies = { { 7, "E5" } };
    open();
    // Indexes 2, 6 and 8 are IDs 3, 7 and 9. The refusal of 7 must not stop the run: 9 comes after
    // it and is gone too, which makes 2 of 3.
    click(view->gridCurrent, 2);
    click(view->gridCurrent, 6, Qt::ControlModifier);
    click(view->gridCurrent, 8, Qt::ControlModifier);
    view->cmdDelete_Click();
    EXPECT_EQ("Deleted 2 of 3 job(s)", prompts.lastMessage());
    EXPECT_EQ((QStringList { "1", "2", "4", "5", "6", "7", "8" }), column(view->gridCurrent, 0));
}

TEST_P(QueueViewWindow, RefreshIntervalAndTimer)
{
    useCarrier();
    // Both settings are written before open() because the window takes them over while loading.
    modMain::WriteSetting("QueueSettings", "AutoRefresh", "1");
    modMain::WriteSetting("QueueSettings", "RefreshTime", "45");
    open();
    EXPECT_TRUE(view->chkRefresh->isChecked());
    EXPECT_EQ("45", view->txtRefresh->text());
    EXPECT_TRUE(view->Timer1->isActive());
    EXPECT_EQ(45000, view->Timer1->interval());
    struct Case
    {
        const char *typed;
        int ms;
        bool valid;
    };
    // Text that is no number, or is below 10, falls back to 10 seconds and turns the label into a
    // red warning. A half rounds to the even neighbour, so 12.5 gives 12 seconds and 13.5 gives
    // 14.
    const Case cases[] = {
        { "9", 10000, false },
        { "", 10000, false },
        { "abc", 10000, false },
        { "12.5", 12000, true },
        { "13.5", 14000, true },
        { "45", 45000, true },
    };
    for (const Case &c : cases) {
        // Setting the text is enough to trigger the change handling; no button or focus change is
        // needed. The timer keeps running even for refused text.
        view->txtRefresh->setText(c.typed);
        EXPECT_EQ(c.ms, view->Timer1->interval()) << c.typed;
        EXPECT_TRUE(view->Timer1->isActive()) << c.typed;
        EXPECT_EQ(c.valid ? "seconds (minimum 10)" : "Invalid refresh value (minimum 10)", view->labRefresh->text())
            << c.typed;
        EXPECT_EQ(
            c.valid ? QColor(Qt::black) : QColor(Qt::red), view->labRefresh->palette().color(QPalette::WindowText))
            << c.typed;
        EXPECT_EQ(c.typed, queueSetting("RefreshTime")) << "stored as typed, at once";
        EXPECT_EQ(c.typed, view->txtRefresh->text()) << "the box keeps what was typed";
    }

    // Remembers the history length, so that only the commands caused by the two tab switches are
    // compared.
    const int before = int(sim.history().size());
    view->TabStrip1->setCurrentIndex(frmQueueView::HistoryTab);
    EXPECT_FALSE(view->Timer1->isActive()) << "no refreshes while the history shows";
    view->TabStrip1->setCurrentIndex(frmQueueView::CurrentTab);
    EXPECT_TRUE(view->Timer1->isActive());
    EXPECT_EQ((QStringList { "ZX9100QHSTATUS", "ZX9100QSTATUS" }), sim.history().mid(before))
        << "coming back refreshes at once";

    view->chkRefresh->setChecked(false);
    EXPECT_FALSE(view->Timer1->isActive());
    EXPECT_EQ("0", queueSetting("AutoRefresh"));
    view->Timer1_Timer();
    EXPECT_EQ("ZX9100QSTATUS", sim.history().last()) << "a tick refreshes the current queue";
}

TEST_P(QueueViewWindow, NoSecondExchangeWhileOneWaits)
{
    useCarrier();
    queueEntries(3);
    open();
    // A row is selected so that the Delete click below has something to delete. With no selection
    // it would be silent anyway and the message could not be tested.
    click(view->gridCurrent, 0);
    // Everything that can arrive while the refresh waits for the controller's reply: the
    // timer's tick, the buttons and a tab switch.
    bool tried = false;
    // The handler runs when the simulator has handled the command, while cmdRefreshCurrent_Click
    // has not yet returned. This puts the clicks in the middle of an exchange.
    QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [&](const QString &line) {
        if (tried || line != "ZX9100QSTATUS")
            return;
        // Set before the actions, because a second QSTATUS started by one of them would enter this
        // handler again.
        tried = true;
        view->Timer1_Timer();
        view->cmdRefreshCurrent->click();
        view->cmdDelete->click();
        // Showing the history normally sends QHSTATUS and coming back sends QSTATUS. Neither may
        // appear in the history while the first exchange is open.
        view->TabStrip1->setCurrentIndex(frmQueueView::HistoryTab);
        view->TabStrip1->setCurrentIndex(frmQueueView::CurrentTab);
    });
    const int before = int(sim.history().size());
    view->cmdRefreshCurrent_Click();
    EXPECT_TRUE(tried);
    ASSERT_TRUE(sentinel());
    EXPECT_EQ((QStringList { "ZX9100QSTATUS", kSentinel }), sim.history().mid(before));
    EXPECT_EQ(QStringList { "The queue is being read from the controller. Delete again once it is shown." },
        prompts.messages())
        << "the Delete click said why, asked nothing and sent nothing";
}

TEST_P(QueueViewWindow, ACloseWhileTheQueueIsReadFollowsTheReply)
{
    useCarrier();
    queueEntries(2);
    open();
    // The close box and Escape while the refresh waits for the controller's reply.
    bool tried = false;
    // Both flags start at the opposite of what is expected, so they pass only if the handler
    // really set them.
    bool closedAtOnce = true;
    bool shownAfterEscape = false;
    QObject::connect(&sim, &ControllerSimulator::commandHandled, &sim, [&](const QString &line) {
        if (tried || line != "ZX9100QSTATUS")
            return;
        tried = true;
        closedAtOnce = view->close();
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the focused widget, as a real key press would. Without a focused widget
        // it goes to the window itself.
        QTest::keyClick(focus ? focus : view.get(), Qt::Key_Escape);
        shownAfterEscape = view->isVisible();
    });
    view->cmdRefreshCurrent_Click();
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closedAtOnce) << "the close is put off while the exchange runs";
    EXPECT_TRUE(shownAfterEscape);
    EXPECT_EQ(2, view->gridCurrent->rowCount()) << "the reply was still shown";
    // The close is carried out after the refresh has ended, so events have to be processed until
    // the window is hidden.
    EXPECT_TRUE(settle([&] { return !view->isVisible(); })) << "the put-off close follows";
}

TEST_P(QueueViewWindow, SerialSilenceSaysNoReply)
{
    useCarrier();
    queueEntries(2);
    open();
    // Set only after open(), since loading needs a reply to fill the grid whose rows are checked
    // below.
    sim.faults().silent = true;
    view->cmdRefreshCurrent_Click();
    EXPECT_EQ((QStringList { "1", "2" }), column(view->gridCurrent, 0)) << "the grid keeps its rows";
    // Exactly one message on either carrier: over TCP the link reports the timeout and the window
    // adds no second one.
    ASSERT_EQ(1, prompts.messages().size());
    if (GetParam()) {
        EXPECT_TRUE(prompts.lastMessage().startsWith("Timeout waiting for controller")) << "the link's own report";
    } else {
        EXPECT_EQ("Queue Error: no reply from controller", prompts.lastMessage());
    }
}

TEST_P(QueueViewWindow, PrintSetupLoadsOnEverySwitchAndSavesWhatIsTicked)
{
    useCarrier();
    // The key is "Print" followed by the column's heading. Job is column 7, so this clears
    // chkPrint[7] below.
    modMain::WriteSetting("QueueSettings", "PrintJob", "0");
    modMain::WriteSetting("QueueSettings", "PrintFontSize", "12");
    open();
    view->TabStrip1->setCurrentIndex(frmQueueView::PrintSetupTab);
    EXPECT_FALSE(view->Timer1->isActive());
    EXPECT_TRUE(view->chkPrint[0]->isChecked()) << "missing keys print";
    EXPECT_FALSE(view->chkPrint[7]->isChecked());
    EXPECT_EQ("Before GCode", view->chkPrint[12]->text());
    EXPECT_EQ("12", view->txtFontSize->text());

    view->chkPrint[1]->setChecked(false);
    // The font size is saved as typed, without a check that it is a number.
    view->txtFontSize->setText("huge");
    view->cmdSave->click();
    EXPECT_EQ("0", queueSetting("PrintDate / Time"));
    EXPECT_EQ("huge", queueSetting("PrintFontSize"));
    EXPECT_EQ("1", queueSetting("PrintAfter"));

    // Left unsaved on purpose: the page reads the stored settings again when it is shown, so the
    // tick must come back.
    view->chkPrint[2]->setChecked(false);
    view->TabStrip1->setCurrentIndex(frmQueueView::HistoryTab);
    view->TabStrip1->setCurrentIndex(frmQueueView::PrintSetupTab);
    EXPECT_TRUE(view->chkPrint[2]->isChecked()) << "what was not saved is gone";
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}

TEST_P(QueueViewWindow, RequeueNeedsAChosenHistoryRowAndACountOfOneOrMore)
{
    useCarrier();
    queueEntries(2);
    // Moves one of the two entries into the history, which gives the history grid its single row.
    sim.finishQueueEntry();
    open();
    view->TabStrip1->setCurrentIndex(frmQueueView::HistoryTab);
    ASSERT_EQ(1, view->gridHistory->rowCount());
    view->cmdRequeue_Click();
    EXPECT_EQ(QStringList { "Select a job of the history to queue again" }, prompts.messages())
        << "no row is chosen after a refresh";
    EXPECT_TRUE(prompts.shown().size() == 1) << "no count is asked for";

    click(view->gridHistory, 0);
    prompts.clear();
    // Zero, a negative number, a word and no text at all. Each asks for the count once and then
    // ends quietly, which makes four prompts and no message.
    for (const std::optional<QString> &typed : { std::optional<QString>("0"), std::optional<QString>("-1"),
             std::optional<QString>("abc"), std::optional<QString>() }) {
        prompts.typeText(typed);
        view->cmdRequeue_Click();
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << "refused counts say nothing";
    ASSERT_EQ(4, prompts.shown().size());
    EXPECT_EQ("Enter count to queue up", prompts.shown().first().text);
    EXPECT_EQ("", prompts.shown().first().defaultText);
    ASSERT_TRUE(sentinel());
    EXPECT_FALSE(sim.history().join(' ').contains("ENQUEUE")) << "and send nothing";

    // Refreshing drops the chosen row, so the next attempt asks for a row again, not for a count.
    view->cmdRefreshHistory_Click();
    prompts.clear();
    view->cmdRequeue_Click();
    EXPECT_EQ(QStringList { "Select a job of the history to queue again" }, prompts.messages());
}

TEST_P(QueueViewWindow, RequeueSendsTheChosenRowAnewInOurName)
{
    useCarrier();
    // The first entry has a fixture and empty texts, the second no fixture and every text filled.
    // Empty fields must keep their places in the line that is sent.
    sim.addQueueEntry("PC9,someone,4,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"");
    sim.addQueueEntry("PC9,someone,1,,PART2.TJB,\"B\",\"C\",\"D\",\"E\",\"G0 X0\",\"M5\"");
    sim.finishQueueEntry();
    sim.finishQueueEntry();
    open();
    view->TabStrip1->setCurrentIndex(frmQueueView::HistoryTab);
    ASSERT_EQ(2, view->gridHistory->rowCount());
    // The new line names this computer and user, not the PC9 and someone of the finished job.
    const QByteArray us = modMain::LocalComputerName().toLatin1() + ',' + modMain::LocalUserName().toLatin1();
    struct Case
    {
        int row;
        const char *count; // as typed
        QByteArray line; // behind computer and user
    };
    // The typed count replaces the old one: row 0 ran with 4 and is sent with 3. A fraction is
    // sent as a whole number, 2.5 as 2.
    const Case cases[] = {
        { 0, "3", ",3,PLATE.FIX,PART1.TJB,\"A1\",\"\",\"\",\"\",\"\",\"\"\r\n" },
        { 1, "2.5", ",2,,PART2.TJB,\"B\",\"C\",\"D\",\"E\",\"G0 X0\",\"M5\"\r\n" },
    };
    for (const Case &c : cases) {
        // Emptied on each pass, so that a size of 1 means this click sent exactly one block.
        sim.queueState().blocks.clear();
        prompts.clear();
        click(view->gridHistory, c.row);
        prompts.typeText(QString::fromLatin1(c.count));
        view->cmdRequeue_Click();
        ASSERT_EQ(1, sim.queueState().blocks.size()) << c.count;
        EXPECT_EQ(us + c.line, sim.queueState().blocks.first()) << "the count as a plain number";
        // The complete exchange byte for byte: the command, the job line, ENDFILE and an empty
        // line, each ended by CR LF.
        EXPECT_EQ("ZX9100ENQUEUE\r\n" + us + c.line + "ENDFILE\r\n\r\n", sim.exchanges().last().received);
        EXPECT_EQ((QStringList { "Enter count to queue up", "Job(s) successfully queued" }),
            QStringList({ prompts.shown().first().text, prompts.lastMessage() }));
    }
    EXPECT_EQ(2, sim.queue().size());
    EXPECT_EQ(2, view->gridHistory->rowCount()) << "neither grid is refreshed";
    // The simulator now holds two jobs, but the grid still shows the empty queue it read while
    // loading.
    EXPECT_EQ(0, view->gridCurrent->rowCount());

    // Row 1 is still chosen from the loop. The controller's text is shown unchanged behind the
    // prefix.
    sim.queueState().enqueueReply = "Queue full";
    prompts.clear();
    prompts.typeText(QStringLiteral("1"));
    view->cmdRequeue_Click();
    EXPECT_EQ(QStringList { "Queue Error: Queue full" }, prompts.messages());
}

// A history entry whose variable text held a comma reads back as one value, and ReQueue
// refuses it naming the field: sent, "x,y" would arrive as "x" and "y" in two fields.
TEST_P(QueueViewWindow, RequeueOfATextHoldingACommaIsRefusedNamingTheField)
{
    useCarrier();
    // The comma stands inside the quotes. Splitting at every comma would put y in column 9 and
    // push B to column 10.
    sim.addQueueEntry("PC9,someone,4,PLATE.FIX,PART1.TJB,\"x,y\",\"B\",\"\",\"\",\"\",\"\"");
    sim.finishQueueEntry();
    open();
    // The Alt keys below are sent to the focused widget, and there is one only while the window is
    // active.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(frmQueueView::HistoryTab, view->TabStrip1->currentIndex());
    ASSERT_EQ(1, view->gridHistory->rowCount());
    EXPECT_EQ("x,y", column(view->gridHistory, 8).first());
    EXPECT_EQ("B", column(view->gridHistory, 9).first()) << "the next field stays in its column";

    click(view->gridHistory, 0);
    // A valid count is ready, so a refusal can only come from the text, not from a missing answer.
    prompts.typeText(QStringLiteral("2"));
    // A button's key presses it as a click does, the release following a moment later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.shown().isEmpty(); }));
    EXPECT_EQ(QStringList { "This job cannot be queued again: V Text #1 holds \",\", which would split it into "
                            "the next field" },
        prompts.messages());
    EXPECT_EQ(1, prompts.shown().size()) << "no count is asked for";
    ASSERT_TRUE(sentinel());
    EXPECT_FALSE(sim.history().join(' ').contains("ENQUEUE")) << "nothing is sent";
    EXPECT_TRUE(sim.queueState().blocks.isEmpty());
    EXPECT_TRUE(sim.queue().isEmpty());
}

// Bool() supplies false and true. The generator puts the carrier's name into the test names in
// place of a bare index.
INSTANTIATE_TEST_SUITE_P(Carriers, QueueViewWindow, ::testing::Bool(),
    [](const auto &info) { return std::string(carrierName(info.param)); });
