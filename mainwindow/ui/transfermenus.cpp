/*
 * Connects the transfer, backup, setup and G-code run items of the main window to the classes that
 * talk to the controller. One TransferCommands object, a child of the main window, stands behind
 * the connections and supplies the link and the screens. The download and upload items come from
 * two tables that pair a menu item with a file kind, and the texts for a kind are looked up when
 * the item is clicked. MainTransferScreens is the other direction: through it a running transfer
 * reaches the wait window, the file picker and the desktop.
 */
#include "mainwindow/ui/transfermenus.h"

#include "core/filekind.h"
#include "core/ui/frmuploadfiles.h"
#include "core/ui/frmwait.h"
#include "mainwindow/backup.h"
#include "mainwindow/setupcommands.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmrungcode.h"

#include <QAction>
#include <QDesktopServices>
#include <QPointer>

void MainTransferScreens::showWait(const QString &action)
{
    m_main.waitWindow().showWait(action);
}

void MainTransferScreens::closeWait()
{
    m_main.waitWindow().closeWait();
}

QStringList MainTransferScreens::pickControllerFiles(const Picker &picker)
{
    return frmUploadFiles::pick(picker, m_main.strUploadFile, m_main.viewer, &m_main);
}

bool MainTransferScreens::openUrl(const QUrl &url)
{
    // True means that the desktop accepted the request, not that the address could be reached.
    return QDesktopServices::openUrl(url);
}

namespace {

// The commands' shared state: the screens live as long as the main window.
class TransferCommands : public QObject
{
public:
    // As a child of the main window the object is deleted with it and can be found by name. In the
    // initialisers main is the parameter, which hides the member of the same name.
    explicit TransferCommands(frmMain &main)
        : QObject(&main)
        , main(main)
        , screens(main.transferScreens())
    { }

    // These three build a new object for each command, so nothing held in such an object carries
    // over from one click to the next. Whatever has to last between clicks belongs in
    // TransferCommands itself.
    ControllerTransfers transfers() { return ControllerTransfers(main.link(), screens); }
    ControllerBackup backup() { return ControllerBackup(main.link(), screens, main.bDeveloper()); }
    SetupCommands setup() { return SetupCommands(main.link(), screens); }

    void showRunGcode()
    {
        // The pointer becomes null when closing deletes the window, so a later click builds a new
        // one, while a click with the window still open just brings it forward.
        if (!runGcode) {
            runGcode = new frmRunGcode(main.link(), &main);
            runGcode->setAttribute(Qt::WA_DeleteOnClose);
        }
        runGcode->show();
        runGcode->raise();
        runGcode->activateWindow();
    }

    frmMain &main;
    TransferScreens &screens;
    QPointer<frmRunGcode> runGcode;
};

// A per-type menu item and the kind of file it moves; its texts come from the file-kind table.
struct KindItem
{
    // A pointer to a member, not to an action: the static tables stay independent of a particular
    // main window, and main.*(item) yields the action for the window being wired.
    QAction *MainMenus::*item;
    FileKind kind;
};

} // namespace

void connectTransferMenus(frmMain &main)
{
    // Connected once, whoever calls first.
    if (main.findChild<QObject *>(QStringLiteral("transferCommands"), Qt::FindDirectChildrenOnly))
        return;
    auto *commands = new TransferCommands(main);
    // The check at the top looks for this name. Without it a second call would connect the items
    // again, and one click would start its command twice.
    commands->setObjectName(QStringLiteral("transferCommands"));

    // The two tables are not mirror images: Raster is listed for download but has no row among the
    // uploads.
    static const KindItem downloads[] = {
        { &MainMenus::mnuFileDownload, FileKind::TextJob },
        { &MainMenus::mnuDataMatrixDownload, FileKind::DataMatrix },
        { &MainMenus::mnuFixtureDownload, FileKind::Fixture },
        { &MainMenus::mnuFillDownload, FileKind::Fill },
        { &MainMenus::mnuCapDownload, FileKind::Cap },
        { &MainMenus::mnuScaleDownload, FileKind::Scale },
        { &MainMenus::mnuPalletDownload, FileKind::Pallet },
        { &MainMenus::mnuPressureDownload, FileKind::Pressure },
        { &MainMenus::mnuPanelDownload, FileKind::Panel },
        { &MainMenus::mnuTargetDownload, FileKind::Target },
        { &MainMenus::mnuRasterDownload, FileKind::Raster },
        { &MainMenus::mnuFontDownload, FileKind::Font },
    };
    for (const KindItem &d : downloads) {
        // The lambda copies the kind instead of keeping a reference to the loop's row, and fetches
        // the rest through FileKinds::info at click time.
        MainMenus::connectItem(main.*(d.item), commands, [commands, kind = d.kind] {
            const FileKindInfo &k = FileKinds::info(kind);
            // A machine file goes under its fixed name whatever the local file is called.
            commands->transfers().DownloadSelectedFiles(k.downloadExt, k.downloadFilter, k.fixedName, k.binary);
        });
    }

    static const KindItem uploads[] = {
        { &MainMenus::mnuFileUpload, FileKind::TextJob },
        { &MainMenus::mnuDataMatrixUpload, FileKind::DataMatrix },
        { &MainMenus::mnuFixtureUpload, FileKind::Fixture },
        { &MainMenus::mnuFillUpload, FileKind::Fill },
        { &MainMenus::mnuPalletUpload, FileKind::Pallet },
        { &MainMenus::mnuPressureUpload, FileKind::Pressure },
        { &MainMenus::mnuPanelUpload, FileKind::Panel },
        { &MainMenus::mnuTargetUpload, FileKind::Target },
        { &MainMenus::mnuCapUpload, FileKind::Cap },
        { &MainMenus::mnuScaleUpload, FileKind::Scale },
        { &MainMenus::mnuFontUpload, FileKind::Font },
    };
    for (const KindItem &u : uploads) {
        MainMenus::connectItem(main.*(u.item), commands, [commands, kind = u.kind] {
            const FileKindInfo &k = FileKinds::info(kind);
            // A machine file is fetched by its fixed name to a path of the operator's choice;
            // other kinds are listed and picked.
            if (!k.fixedName.isEmpty())
                commands->transfers().UploadNamedFile(k.defaultExt, k.filter, k.fixedName);
            else
                commands->main.UploadFiles(k.listPattern);
        });
    }

    MainMenus::connectItem(main.mnuBackupBackup, commands, [commands] { commands->backup().backupController(); });
    MainMenus::connectItem(main.mnuBackupRestore, commands, [commands] { commands->backup().restoreController(); });
    MainMenus::connectItem(main.mnuBackupUpload, commands, [commands] { commands->backup().uploadFiles(); });
    MainMenus::connectItem(main.mnuBackupDownload, commands, [commands] { commands->backup().downloadFiles(); });
    MainMenus::connectItem(main.mnuBackupDelete, commands, [commands] { commands->backup().deleteFiles(); });
    MainMenus::connectItem(main.mnuBackupFtp, commands, [commands] { commands->backup().openFtp(); });

    MainMenus::connectItem(
        main.mnuSetupDownloadSoftware, commands, [commands] { commands->setup().downloadSoftware(); });
    MainMenus::connectItem(
        main.mnuSetupDownloadDateTime, commands, [commands] { commands->setup().downloadDateTime(); });
    MainMenus::connectItem(main.mnuSetupRebootMachine, commands, [commands] { commands->setup().rebootMachine(); });
    MainMenus::connectItem(main.mnuSetupAutoTest, commands, [commands] { commands->setup().autoTest(); });

    // This goes to a method of TransferCommands because the window has to be remembered between
    // clicks, unlike the short-lived command objects above.
    MainMenus::connectItem(main.mnuGraphicRunGCode, commands, [commands] { commands->showRunGcode(); });
}

// The leading :: is needed: a plain UploadFiles would find this member first, which does not take
// the window as an argument.
void frmMain::UploadFiles(const QString &pattern)
{
    ::UploadFiles(*this, pattern);
}
