// The transfer commands as the operator reaches them: the main window's menu items, with the
// real picker and wait window, against the simulator.
#include "transfertest.h"

#include "core/ui/frmuploadfiles.h"
#include "core/ui/frmwait.h"
#include "mainwindow/ui/busymenus.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmrungcode.h"
#include "mainwindow/ui/mainwiring.h"
#include "mainwindow/ui/transfermenus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Takes the addresses QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    // Has to be a slot, because QDesktopServices calls the handler by its name, through the
    // meta-object.
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

namespace {

// Puts a real main window, with only the transfer menus connected, in front of the simulator. A
// test queues the dialog answers or arms onPicker, triggers a menu action, then checks the
// commands, files and messages. The order is fixed by the modal picker: trigger() does not return
// until it closes, so whatever is to act on it must be prepared beforehand.
class Menus : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        main = std::make_unique<frmMain>(false);
        main->load();
        connectTransferMenus(*main);
    }
    void TearDown() override { main.reset(); }

    // Acts on the next picker as soon as it is shown modally.
    void onPicker(std::function<void(frmUploadFiles &)> act)
    {
        // The timer belongs to the main window, so it is deleted with it even if no picker ever
        // appears.
        auto *timer = new QTimer(main.get());
        timer->setInterval(10);
        // The picker's modal loop runs inside trigger() and still delivers timeouts, which is how
        // this code gets to run while the test itself is blocked. Both captures are copies, since
        // onPicker has returned long before the first timeout.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *picker = qobject_cast<frmUploadFiles *>(w);
                if (picker && picker->isVisible()) {
                    // Stopped before acting, because the action may process events itself, and
                    // another timeout would then act on the same picker a second time. One call of
                    // onPicker therefore serves one picker.
                    timer->stop();
                    timer->deleteLater();
                    act(*picker);
                    return;
                }
            }
        });
        timer->start();
    }
    // Clicks the one entry with exactly this name. The ASSERT inside leaves only this helper, so
    // the test goes on after a failed click.
    static void click(frmUploadFiles &picker, const QString &name, Qt::KeyboardModifiers mods = {})
    {
        const QList<QListWidgetItem *> items = picker.List1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(1, items.size()) << name.toStdString();
        // visualItemRect gives viewport coordinates, and the viewport is the widget that receives
        // a list's mouse events. A plain click replaces the selection; passing the Control
        // modifier adds to it.
        QTest::mouseClick(
            picker.List1->viewport(), Qt::LeftButton, mods, picker.List1->visualItemRect(items.first()).center());
    }

    std::unique_ptr<frmMain> main;
};

TEST_F(Menus, FileDownloadSendsEveryChosenJobThenCompletes)
{
    home.write("A.TJB", "a\r\n");
    home.write("B.TJB", "b\r\n");
    prompts.chooseFiles({ home.file("A.TJB"), home.file("B.TJB") });
    main->mnuFileDownload->trigger();
    // The simulator may still be working on the last command when trigger() returns, so the log is
    // compared only once both have been handled.
    ASSERT_TRUE(settleCommands(2));
    EXPECT_EQ((QStringList { "ZX9100DFILE A.TJB", "ZX9100DFILE B.TJB" }), commands());
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    // The file dialog comes before the closing message in the record of prompts, so the first
    // entry is the request for files.
    const Prompts::FileRequest asked = prompts.shown().first().request;
    EXPECT_EQ("Download File(s)", asked.title);
    EXPECT_EQ("TJB Files|*.TJB", asked.filter);
    EXPECT_EQ("b\r\n", sim.file("B.TJB"));
    EXPECT_FALSE(main->waitWindow().isVisible());
}

// One row for each download item. The menu action is given as a pointer to member, because the
// table is built before any main window exists; the test applies it to its own window.
struct DownloadCase
{
    const char *name;
    QAction *MainMenus::*item;
    QStringList files;
    QStringList expected; // command lines, up to the first ","
    const char *filter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DownloadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DownloadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the menu fixture with the table, so each row runs with a fresh window and simulator.
class MenuDownloads : public Menus, public ::testing::WithParamInterface<DownloadCase>
{
};

TEST_P(MenuDownloads, SendsUnderTheRightNameAndCarrier)
{
    const DownloadCase &c = GetParam();
    QStringList paths;
    for (const QString &f : c.files) {
        // Each file holds its own name.
        home.write(f, f.toLatin1() + "\r\n");
        paths << home.file(f);
    }
    prompts.chooseFiles(paths);
    ((*main).*(c.item))->trigger();
    ASSERT_TRUE(settleCommands(int(c.files.size())));
    // Only the part before the first comma is compared, which covers the command and the file name
    // and leaves out any parameters after them.
    QStringList sent;
    for (const QString &line : commands())
        sent << line.section(',', 0, 0);
    // The list is compared whole, so a missing, extra or misplaced command fails the case as much
    // as a wrong name does.
    EXPECT_EQ(c.expected, sent);
    EXPECT_EQ(QString(c.filter), prompts.shown().first().request.filter);
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());
    EXPECT_TRUE(sim.complaints().isEmpty()) << sim.complaints().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items, MenuDownloads,
    ::testing::Values(DownloadCase { "Cap", &MainMenus::mnuCapDownload, { "x.cap", "y.cap" },
                          { "ZX9100DFILE Default.cap", "ZX9100DFILE Default.cap" }, "Cap Files|*.cap" },
        DownloadCase {
            "Scale", &MainMenus::mnuScaleDownload, { "s.sca" }, { "ZX9100DFILE Default.sca" }, "Scale Files|*.sca" },
        DownloadCase {
            "Raster", &MainMenus::mnuRasterDownload, { "LOGO.RAS" }, { "ZX9100DLBIN LOGO.RAS" }, "Raster Files|*.RAS" },
        DownloadCase { "DataMatrix", &MainMenus::mnuDataMatrixDownload, { "P.DM" }, { "ZX9100DFILE P.DM" },
            "Data Matrix Files|*.DM" },
        DownloadCase {
            "Fixture", &MainMenus::mnuFixtureDownload, { "F1.FIX" }, { "ZX9100DFILE F1.FIX" }, "Fixture Files|*.fix" },
        DownloadCase { "Fill", &MainMenus::mnuFillDownload, { "F.FIL" }, { "ZX9100DFILE F.FIL" }, "Fill Files|*.FIL" },
        DownloadCase {
            "Pallet", &MainMenus::mnuPalletDownload, { "P.PAL" }, { "ZX9100DFILE P.PAL" }, "Pallet Files|*.PAL" },
        DownloadCase {
            "Pressure", &MainMenus::mnuPressureDownload, { "P.PRE" }, { "ZX9100DFILE P.PRE" }, "Pressure Files|*.pre" },
        DownloadCase {
            "Panel", &MainMenus::mnuPanelDownload, { "P.PAN" }, { "ZX9100DFILE P.PAN" }, "Panel Files|*.pan" },
        DownloadCase {
            "Target", &MainMenus::mnuTargetDownload, { "T.TGT" }, { "ZX9100DFILE T.TGT" }, "Target Files|*.TGT" },
        DownloadCase {
            "Font", &MainMenus::mnuFontDownload, { "ROMAN.fnt" }, { "ZX9100DFILE ROMAN.fnt" }, "Font Files|*.fnt" },
        DownloadCase { "Software", &MainMenus::mnuSetupDownloadSoftware, { "CTRL.EXE" }, { "ZX9100DLBIN CTRL.EXE" },
            "Programs|*.EXE|All Files|*.*" },
        DownloadCase { "BackupDownload", &MainMenus::mnuBackupDownload, { "A.JOB", "S.SET" },
            { "ZX9100DFILE A.JOB", "ZX9100DFILE S.SET" },
            "All Files|*.JOB;*.TJB;*.PAN;*.TOL;*.SET;*.FIX;*.CSV;*.TGT;*.DM" }),
    [](const ::testing::TestParamInfo<DownloadCase> &info) { return std::string(info.param.name); });

TEST_F(Menus, UploadListsThePatternOfTheItem)
{
    struct Case
    {
        QAction *MainMenus::*item;
        const char *listing;
    };
    // The patterns are compared in the exact case in which they are sent, so "*.pre" and "*.fnt"
    // stay lower case while the others are upper case.
    const Case cases[] = {
        { &MainMenus::mnuFileUpload, "ZX9100FILES *.TJB" },
        { &MainMenus::mnuDataMatrixUpload, "ZX9100FILES *.DM" },
        { &MainMenus::mnuFixtureUpload, "ZX9100FILES *.FIX" },
        { &MainMenus::mnuFillUpload, "ZX9100FILES *.FIL" },
        { &MainMenus::mnuPalletUpload, "ZX9100FILES *.PAL" },
        { &MainMenus::mnuPressureUpload, "ZX9100FILES *.pre" },
        { &MainMenus::mnuPanelUpload, "ZX9100FILES *.PAN" },
        { &MainMenus::mnuTargetUpload, "ZX9100FILES *.TGT" },
        { &MainMenus::mnuFontUpload, "ZX9100FILES *.fnt" },
    };
    for (const Case &c : cases) {
        sim.clearLog();
        // Armed anew in each round, because one onPicker acts only once. Cancelling leaves the
        // listing as the only command of the round.
        onPicker([](frmUploadFiles &picker) { picker.cmdCancel->click(); });
        ((*main).*(c.item))->trigger();
        EXPECT_EQ(QStringList { c.listing }, commands());
    }
    EXPECT_TRUE(prompts.messages().isEmpty()) << "a cancelled picker ends silently";
}

TEST_F(Menus, FileUploadFetchesThePickedJobsInListOrder)
{
    for (const char *name : { "A.TJB", "B.TJB", "C.TJB" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    QString caption;
    // Capturing the test's variables by reference works because the picker is closed before
    // trigger() returns, while they still exist.
    onPicker([&](frmUploadFiles &picker) {
        caption = picker.windowTitle();
        click(picker, "B.TJB");
        // B is clicked first and A is added with Control, so the selection was made in the
        // opposite order to the list. The commands and strUploadFile below still have A first.
        click(picker, "A.TJB", Qt::ControlModifier);
        QTest::mouseClick(picker.cmdUpload, Qt::LeftButton);
    });
    main->mnuFileUpload->trigger();
    EXPECT_EQ("Select File to Upload", caption);
    // The chosen names are kept in one string, joined by blanks.
    EXPECT_EQ("A.TJB B.TJB", main->strUploadFile);
    EXPECT_EQ((QStringList { "ZX9100FILES *.TJB", "ZX9100FILE A.TJB", "ZX9100FILE B.TJB" }), commands());
    EXPECT_EQ((QStringList { "A.TJB", "B.TJB" }), localFiles());
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
    EXPECT_FALSE(main->waitWindow().isVisible());
}

TEST_F(Menus, UploadFilesServesOtherWindowsWithoutAMenuItem)
{
    // The fill editor's Upload button calls the main window itself with its own pattern.
    for (const char *name : { "F1.FIL", "F2.FIL" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    onPicker([&](frmUploadFiles &picker) {
        click(picker, "F2.FIL");
        QTest::mouseClick(picker.cmdUpload, Qt::LeftButton);
    });
    // Called directly rather than through an action; the picker, the fetch and the closing message
    // must work just as they do from the menu.
    main->UploadFiles("*.FIL");
    EXPECT_EQ((QStringList { "ZX9100FILES *.FIL", "ZX9100FILE F2.FIL" }), commands());
    EXPECT_EQ(QStringList { "F2.FIL" }, localFiles());
    EXPECT_EQ(QStringList { "Upload Complete" }, prompts.messages());
}

TEST_F(Menus, DeletePickerCaptionDoesNotCarryOver)
{
    for (const char *name : { "A.TJB", "B.JOB", "DETAIL.TXT", "SETUP.SET" })
        sim.putFile(name, "x\r\n");
    QStringList offered;
    QString caption, button;
    onPicker([&](frmUploadFiles &picker) {
        // Taken while the picker is open, since its list and texts are to be compared after it has
        // closed.
        offered = picker.entries();
        caption = picker.windowTitle();
        button = picker.cmdUpload->text();
        picker.List1->selectAll();
        picker.cmdUpload->click();
    });
    main->mnuBackupDelete->trigger();
    // SETUP.SET is on the controller but not offered for deletion. Selecting everything in the
    // list therefore cannot remove it, and it is the one file left on the simulator below.
    EXPECT_EQ((QStringList { "A.TJB", "B.JOB", "DETAIL.TXT" }), offered);
    EXPECT_EQ("Select File to Delete", caption);
    EXPECT_EQ("&Delete", button);
    ASSERT_TRUE(settle([&] { return sim.list("*.*") == QStringList { "SETUP.SET" }; }));
    EXPECT_EQ("Delete Complete", prompts.lastMessage());

    // The second picker must show the upload texts again, although the one before it was set up
    // for deleting.
    onPicker([&](frmUploadFiles &picker) {
        caption = picker.windowTitle();
        button = picker.cmdUpload->text();
        picker.cmdCancel->click();
    });
    main->mnuBackupUpload->trigger();
    EXPECT_EQ("Select File to Upload", caption);
    EXPECT_EQ("&Upload", button);
}

TEST_F(Menus, BackupAndRestoreThroughTheMenu)
{
    for (const char *name : { "COMMAND.COM", "CONFIG.SYS", "IO.SYS", "A.TJB" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    const QString folder = home.file("Saved");
    QDir().mkpath(folder);
    prompts.chooseFile(folder);
    main->mnuBackupBackup->trigger();
    // Of the four files, COMMAND.COM and IO.SYS are left out of the backup. CONFIG.SYS is kept, so
    // the rule is not simply the .SYS extension.
    EXPECT_EQ((QStringList { "A.TJB", "CONFIG.SYS" }), QDir(folder).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QStringList { "Backup Complete" }, prompts.messages());

    sim.clearLog();
    prompts.clear();
    // Reset together with the log and the messages, so that the wait for one command below starts
    // counting from zero for the restore.
    handled = 0;
    // The lower-case name goes out as A.TJB.
    home.write("Restore/a.tjb", "job\r\n");
    // A program file in the folder is neither sent nor passed over in silence: the closing message
    // names it.
    home.write("Restore/PROG.EXE", "MZ");
    prompts.chooseFile(home.file("Restore"));
    main->mnuBackupRestore->trigger();
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(QStringList { "ZX9100DFILE A.TJB" }, commands());
    EXPECT_EQ(QStringList { "Restore Complete\r\n\r\nNot sent (program files): PROG.EXE" }, prompts.messages());
}

TEST_F(Menus, SetupCommands)
{
    // The fixed time makes the command predictable: 31 December 2012 becomes 12/31/12, month first
    // with a two-digit year, followed by the time in 24-hour form.
    clock.setNow(QDateTime(QDate(2012, 12, 31), QTime(23, 59, 58)));
    main->mnuSetupDownloadDateTime->trigger();
    ASSERT_TRUE(settle([&] { return !sim.clock().isEmpty(); }));
    EXPECT_EQ(QStringList { "ZX9100DATE 12/31/12 23:59:58" }, commands());
    EXPECT_EQ("12/31/12 23:59:58", sim.clock());

    sim.clearLog();
    prompts.clear();
    sim.putFile("DEFAULT.SET", "setup\r\n");
    main->mnuSetupAutoTest->trigger();
    // The three commands appear once each, and the message names cycle 1: the failed run ends the
    // test instead of starting another cycle.
    EXPECT_EQ((QStringList { "ZX9100UPLOAD", "ZX9100DOWNLOAD", "ZX9100RUNWAIT TRAYMARK.TJB" }), commands());
    EXPECT_EQ(QStringList { "Auto Test Error Running cycle=1" }, prompts.messages());
}

TEST_F(Menus, OpenFtpHandsTheAddressToTheDesktop)
{
    UrlCatcher catcher;
    // The handler is registered for the whole process, so it is removed straight after the
    // trigger, before catcher goes out of scope.
    QDesktopServices::setUrlHandler("ftp", &catcher, "open");
    setSetting("IP", "192.168.4.20");
    main->mnuBackupFtp->trigger();
    QDesktopServices::unsetUrlHandler("ftp");
    EXPECT_EQ((QList<QUrl> { QUrl("ftp://192.168.4.20") }), catcher.urls);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Menus, RunGcodeWindowIsOneAndSends)
{
    main->mnuGraphicRunGCode->trigger();
    // The second trigger must bring back the window of the first one; otherwise two would be found
    // below.
    main->mnuGraphicRunGCode->trigger();
    const QList<frmRunGcode *> windows = main->findChildren<frmRunGcode *>();
    ASSERT_EQ(1, windows.size());
    frmRunGcode *window = windows.first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ("Run G-Code", window->windowTitle());
    // Typed in lower case and expected in upper case, so the conversion lies between the input
    // field and the command that is sent.
    QTest::keyClicks(window->cmdGcode, "g01x1.5");
    window->send();
    ASSERT_TRUE(settle([&] { return !sim.gcodeLines().isEmpty(); }));
    EXPECT_EQ(QStringList { "ZX9100GCODE G01X1.5" }, commands());
}

TEST_F(Menus, ItemsAreEnabledOnceAndModifyItemsWaitForTheirEditors)
{
    // One trigger afterwards must still give exactly one command and one closing message.
    connectTransferMenus(*main); // a second call connects nothing twice
    home.write("A.TJB", "a\r\n");
    prompts.chooseFiles({ home.file("A.TJB") });
    main->mnuFileDownload->trigger();
    ASSERT_TRUE(settleCommands(1));
    EXPECT_EQ(QStringList { "ZX9100DFILE A.TJB" }, commands());
    EXPECT_EQ(QStringList { "Download Complete" }, prompts.messages());

    for (QAction *item : { main->mnuFileUpload, main->mnuCapUpload, main->mnuScaleUpload, main->mnuBackupFtp,
             main->mnuSetupDownloadDateTime, main->mnuSetupDownloadSoftware })
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    // These items open editors, which connectTransferMenus does not connect. They stay disabled
    // rather than being selectable without effect.
    for (QAction *item : { main->mnuCapModify, main->mnuFillModify, main->mnuFillEditPumps, main->mnuTargetModify })
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(Menus, AfterFullWiringOnlyItemsWhoseWindowIsMissingStayDisabled)
{
    // In developer mode, so that the service items are shown (a hidden item is disabled too).
    main.reset();
    main = std::make_unique<frmMain>(true);
    main->load();
    connectMainWindow(*main);
    // The graphic, queue, production and process editors and the setup editors come with the
    // windows of other parts; Data Matrix > Decode stays hidden.
    const QStringList waiting {
        "mnuFilePrint",
        "mnuDataMatrixDecode",
        "mnuSetupDownload",
        "mnuSetupUpload",
    };
    // Separators, submenu titles and actions without an object name are passed over, since the
    // list above can only speak about named commands.
    for (const QAction *a : main->findChildren<QAction *>()) {
        if (!a->isSeparator() && !a->menu<QMenu *>() && !a->objectName().isEmpty()) {
            // Compared both ways: an item in the list that has become enabled fails just as an
            // unlisted one that is disabled. Whoever connects one of the waiting items must also
            // take its name off the list.
            EXPECT_EQ(waiting.contains(a->objectName()), !a->isEnabled()) << a->objectName().toStdString();
        }
    }
}

// While a backup runs, the items that would start another exchange are disabled, so the
// operator meets no refusal in the middle of it; they come back afterwards.
TEST_F(Menus, ControllerItemsAreDisabledWhileAnExchangeRuns)
{
    // Needed in addition to the wiring from SetUp, which connects the commands but not the
    // disabling during an exchange.
    connectBusyMenus(*main);
    for (const char *name : { "A.TJB", "B.TJB" })
        sim.putFile(name, QByteArray(name) + "\r\n");
    const QString folder = home.file("Saved");
    QDir().mkpath(folder);
    prompts.chooseFile(folder);
    // Whether Open is enabled in this partly wired window is not the point; what counts is that
    // the backup does not change it, so the samples are compared with this value.
    const bool openBefore = main->mnuFileOpen->isEnabled();
    QList<bool> restoreEnabled;
    QList<bool> fileOpenEnabled;
    // The backup runs entirely inside trigger(), so the menu can only be observed from a signal
    // that is raised during the exchange. Each arrival of data adds one sample to both lists.
    QObject::connect(&main->link(), &ControllerLink::dataArrived, main.get(), [&] {
        restoreEnabled << main->mnuBackupRestore->isEnabled();
        fileOpenEnabled << main->mnuFileOpen->isEnabled();
    });
    ASSERT_TRUE(main->mnuBackupRestore->isEnabled());
    main->mnuBackupBackup->trigger();
    // Without at least one sample the two checks below would pass without having tested anything.
    ASSERT_FALSE(restoreEnabled.isEmpty());
    EXPECT_FALSE(restoreEnabled.contains(true)) << "Restore is disabled during every exchange of the backup";
    EXPECT_FALSE(fileOpenEnabled.contains(!openBefore)) << "items that stay on this computer are left alone";
    // Read after trigger() has returned: the items must be enabled again once the backup is over.
    EXPECT_TRUE(main->mnuBackupRestore->isEnabled());
    EXPECT_TRUE(main->mnuBackupBackup->isEnabled());
    EXPECT_TRUE(main->mnuBackupFtp->isEnabled());
    EXPECT_EQ(QStringList { "Backup Complete" }, prompts.messages());
}

} // namespace

#include "menus_test.moc"
