#include "mainwindow/ui/transfermenus.h"

#include "core/ui/frmuploadfiles.h"
#include "core/ui/frmwait.h"
#include "mainwindow/backup.h"
#include "mainwindow/setupcommands.h"
#include "mainwindow/ui/frmmain.h"
#include "mainwindow/ui/frmrungcode.h"

#include <QAction>
#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>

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
    frmUploadFiles dialog(m_main.strUploadFile, m_main.viewer, &m_main);
    if (picker.offer)
        dialog.removeEntries(picker.offer);
    if (!picker.caption.isEmpty())
        dialog.setWindowTitle(picker.caption);
    if (!picker.confirmText.isEmpty())
        dialog.cmdUpload->setText(picker.confirmText);
    dialog.exec();
    return dialog.pickedNames();
}

bool MainTransferScreens::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

// The commands' shared state: the screens live as long as the main window.
class TransferCommands : public QObject
{
public:
    explicit TransferCommands(frmMain &main) : QObject(&main), main(main), screens(main.transferScreens()) {}

    ControllerTransfers transfers() { return ControllerTransfers(main.link(), screens); }
    ControllerBackup backup() { return ControllerBackup(main.link(), screens, main.bDeveloper()); }
    SetupCommands setup() { return SetupCommands(main.link(), screens); }

    void showRunGcode()
    {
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

struct DownloadItem
{
    QAction *MainMenus::*item;
    const char *defaultExt;
    const char *filter;
    const char *controllerName;
    bool bytes;
};

struct UploadItem
{
    QAction *MainMenus::*item;
    const char *pattern;
};

} // namespace

void connectTransferMenus(frmMain &main)
{
    // Connected once, whoever calls first.
    if (main.findChild<QObject *>(QStringLiteral("transferCommands"), Qt::FindDirectChildrenOnly))
        return;
    auto *commands = new TransferCommands(main);
    commands->setObjectName(QStringLiteral("transferCommands"));

    static const DownloadItem downloads[] = {
        {&MainMenus::mnuFileDownload, "tjb", "TJB Files|*.TJB", "", false},
        {&MainMenus::mnuDataMatrixDownload, "DM", "Data Matrix Files|*.DM", "", false},
        {&MainMenus::mnuFixtureDownload, "fix", "Fixture Files|*.fix", "", false},
        {&MainMenus::mnuFillDownload, "fil", "Fill Files|*.FIL", "", false},
        {&MainMenus::mnuCapDownload, "cap", "Cap Files|*.cap", "Default.cap", false},
        {&MainMenus::mnuScaleDownload, "sca", "Scale Files|*.sca", "Default.sca", false},
        {&MainMenus::mnuPalletDownload, "pal", "Pallet Files|*.PAL", "", false},
        {&MainMenus::mnuPressureDownload, "pre", "Pressure Files|*.pre", "", false},
        {&MainMenus::mnuPanelDownload, "pan", "Panel Files|*.pan", "", false},
        {&MainMenus::mnuTargetDownload, "tgt", "Target Files|*.TGT", "", false},
        {&MainMenus::mnuRasterDownload, "RAS", "Raster Files|*.RAS", "", true},
    };
    for (const DownloadItem &d : downloads) {
        MainMenus::connectItem(main.*(d.item), commands, [commands, d] {
            commands->transfers().DownloadSelectedFiles(QLatin1String(d.defaultExt), QLatin1String(d.filter),
                                                        QLatin1String(d.controllerName), d.bytes);
        });
    }

    static const UploadItem uploads[] = {
        {&MainMenus::mnuFileUpload, "*.TJB"},    {&MainMenus::mnuDataMatrixUpload, "*.DM"},
        {&MainMenus::mnuFixtureUpload, "*.FIX"}, {&MainMenus::mnuFillUpload, "*.FIL"},
        {&MainMenus::mnuPalletUpload, "*.PAL"},  {&MainMenus::mnuPressureUpload, "*.pre"},
        {&MainMenus::mnuPanelUpload, "*.PAN"},   {&MainMenus::mnuTargetUpload, "*.TGT"},
    };
    for (const UploadItem &u : uploads) {
        MainMenus::connectItem(main.*(u.item), commands,
                               [commands, u] { commands->main.UploadFiles(QLatin1String(u.pattern)); });
    }
    MainMenus::connectItem(main.mnuCapUpload, commands, [commands] {
        commands->transfers().UploadNamedFile(QStringLiteral("cap"), QStringLiteral("Cap Files|*.cap|All Files|*.*"),
                                              QStringLiteral("Default.cap"));
    });
    MainMenus::connectItem(main.mnuScaleUpload, commands, [commands] {
        commands->transfers().UploadNamedFile(QStringLiteral("sca"), QStringLiteral("Scale Files|*.sca|All Files|*.*"),
                                              QStringLiteral("Default.sca"));
    });

    MainMenus::connectItem(main.mnuBackupBackup, commands, [commands] { commands->backup().backupController(); });
    MainMenus::connectItem(main.mnuBackupRestore, commands, [commands] { commands->backup().restoreController(); });
    MainMenus::connectItem(main.mnuBackupUpload, commands, [commands] { commands->backup().uploadFiles(); });
    MainMenus::connectItem(main.mnuBackupDownload, commands, [commands] { commands->backup().downloadFiles(); });
    MainMenus::connectItem(main.mnuBackupDelete, commands, [commands] { commands->backup().deleteFiles(); });
    MainMenus::connectItem(main.mnuBackupFtp, commands, [commands] { commands->backup().openFtp(); });

    MainMenus::connectItem(main.mnuSetupDownloadSoftware, commands, [commands] { commands->setup().downloadSoftware(); });
    MainMenus::connectItem(main.mnuSetupDownloadDateTime, commands, [commands] { commands->setup().downloadDateTime(); });
    MainMenus::connectItem(main.mnuSetupRebootMachine, commands, [commands] { commands->setup().rebootMachine(); });
    MainMenus::connectItem(main.mnuSetupAutoTest, commands, [commands] { commands->setup().autoTest(); });

    MainMenus::connectItem(main.mnuGraphicRunGCode, commands, [commands] { commands->showRunGcode(); });
}

void frmMain::UploadFiles(const QString &pattern)
{
    ::UploadFiles(*this, pattern);
}
