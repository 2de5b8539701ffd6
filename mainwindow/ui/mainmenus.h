#pragma once

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The main window's menu bar, item by item, under the names the rest of the program
// connects to. Every item is built here with its caption, access key and shortcut; an item
// whose command is not wired up stays disabled, so the bar shows the whole program.
struct MainMenus
{
    // Builds the bar left to right; actions are owned by parent.
    void buildMenus(QMenuBar *bar, QObject *parent);
    // Connects an item to its command and enables it: items are built disabled and come
    // alive as their windows and commands are connected.
    static void connectItem(QAction *item, QObject *context, std::function<void()> command);

    QMenu *mnuFile = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileEdit = nullptr;
    QAction *mnuFileOffset = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuFileSave = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFileDownload = nullptr;
    QAction *mnuFileUpload = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFilePrintSeparator = nullptr;
    QAction *mnuFileExit = nullptr;

    QMenu *mnuProduction = nullptr;
    QAction *mnuProductionSelect = nullptr;
    QAction *mnuProductionManage = nullptr;

    QMenu *mnuGraphic = nullptr;
    QAction *mnuGraphicDownload = nullptr;
    QAction *mnuGraphicUpload = nullptr;
    QAction *mnuGraphicImport = nullptr;
    QAction *mnuGraphicOptimize = nullptr;
    QAction *mnuGraphicGenerate = nullptr;
    QAction *mnuGraphicView = nullptr;
    QAction *mnuGraphicEditCode = nullptr;
    QAction *mnuGraphicNewCode = nullptr;
    QAction *mnuGraphicJogAndTeach = nullptr;
    QAction *mnuGraphicCheckMeasurements = nullptr;
    QAction *mnuGraphicRunGCode = nullptr;
    QAction *mnuGraphicOpenLastJob = nullptr;
    QAction *mnuGraphicUploadLastJob = nullptr;

    QMenu *mnuRaster = nullptr;
    QAction *mnuRasterDownload = nullptr;
    QAction *mnuRasterImport = nullptr;

    QMenu *mnuQueue = nullptr;
    QAction *mnuQueueAdd = nullptr;
    QAction *mnuQueueView = nullptr;

    QMenu *mnuDataMatrix = nullptr;
    QAction *mnuDataMatrixNew = nullptr;
    QAction *mnuDataMatrixEdit = nullptr;
    QAction *mnuDataMatrixDownload = nullptr;
    QAction *mnuDataMatrixUpload = nullptr;
    QAction *mnuDataMatrixDecode = nullptr;

    QMenu *mnuFont = nullptr;
    QAction *mnuFontDownload = nullptr;
    QAction *mnuFontUpload = nullptr;
    QAction *mnuFontView = nullptr;
    QAction *mnuFontEdit = nullptr;
    QAction *mnuFontCreate = nullptr;

    QMenu *mnuView = nullptr;
    QAction *mnuViewHistory = nullptr;
    QAction *mnuViewDetailedHistory = nullptr;
    QAction *mnuViewOptions = nullptr;
    QAction *mnuViewToolPath = nullptr;
    QAction *mnuViewGridLines = nullptr;
    QAction *mnuViewReferenceMarks = nullptr;
    QAction *mnuViewBackgroundImage = nullptr;
    QAction *mnuViewFixture = nullptr;
    QAction *mnuViewRefresh = nullptr;

    QMenu *mnuFixture = nullptr;
    QAction *mnuFixtureModify = nullptr;
    QAction *mnuFixtureDownload = nullptr;
    QAction *mnuFixtureUpload = nullptr;

    QMenu *mnuFill = nullptr;
    QAction *mnuFillModify = nullptr;
    QAction *mnuFillDownload = nullptr;
    QAction *mnuFillUpload = nullptr;
    QAction *mnuFillEditPumps = nullptr;

    QMenu *mnuCap = nullptr;
    QAction *mnuCapModify = nullptr;
    QAction *mnuCapDownload = nullptr;
    QAction *mnuCapUpload = nullptr;

    QMenu *mnuScale = nullptr;
    QAction *mnuScaleModify = nullptr;
    QAction *mnuScaleDownload = nullptr;
    QAction *mnuScaleUpload = nullptr;

    QMenu *mnuPallet = nullptr;
    QAction *mnuPalletModify = nullptr;
    QAction *mnuPalletDownload = nullptr;
    QAction *mnuPalletUpload = nullptr;

    QMenu *mnuPressure = nullptr;
    QAction *mnuPressureModify = nullptr;
    QAction *mnuPressureDownload = nullptr;
    QAction *mnuPressureUpload = nullptr;

    QMenu *mnuPanel = nullptr;
    QAction *mnuPanelModify = nullptr;
    QAction *mnuPanelDownload = nullptr;
    QAction *mnuPanelUpload = nullptr;

    QMenu *mnuTarget = nullptr;
    QAction *mnuTargetModify = nullptr;
    QAction *mnuTargetDownload = nullptr;
    QAction *mnuTargetUpload = nullptr;

    QMenu *mnuDataServer = nullptr;
    QAction *mnuDataServerConfig = nullptr;
    QAction *mnuDataServerStart = nullptr;
    QAction *mnuDataServerStop = nullptr;
    QAction *mnuDataServerRefresh = nullptr;

    // Commands on the bar itself.
    QAction *mnuRemote = nullptr;
    QAction *mnuRemoteDiag = nullptr;

    QMenu *mnuSetup = nullptr;
    QAction *mnuSetupDownload = nullptr;
    QAction *mnuSetupUpload = nullptr;
    QAction *mnuSetupModify = nullptr;
    QAction *mnuSetupTools = nullptr;
    QAction *mnuSetupSecurity = nullptr;
    QAction *mnuSetupPeriodicEvents = nullptr;
    QAction *mnuSetupShifts = nullptr;
    QAction *mnuSetupDownloadSoftware = nullptr;
    QAction *mnuSetupDownloadDateTime = nullptr;
    QAction *mnuSetupRebootMachine = nullptr;
    QAction *mnuSetupAutoTest = nullptr;

    QMenu *mnuBackup = nullptr;
    QAction *mnuBackupBackup = nullptr;
    QAction *mnuBackupRestore = nullptr;
    QAction *mnuBackupUpload = nullptr;
    QAction *mnuBackupDownload = nullptr;
    QAction *mnuBackupDelete = nullptr;
    QAction *mnuBackupFtp = nullptr;

    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpSendDiagnostics = nullptr;
    QAction *mnuHelpAbout = nullptr;

    // The five view switches in the order they are restored from the settings.
    QAction *viewSwitch(int i) const;
};
