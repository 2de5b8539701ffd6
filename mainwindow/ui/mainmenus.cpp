/*
 * Builds the main window's menu bar and gives other files a way to switch its items on. buildMenus
 * fills the public pointers of MainMenus from left to right through small helpers, which name each
 * object after its member and leave each command disabled. connectItem later attaches a command to
 * such an item and enables it, so buildMenus has to run first: until then the pointers are null. A
 * proxy style and a reduced font make the bar narrower.
 */
#include "mainwindow/ui/mainmenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include <algorithm>

namespace {

// Twenty-two menus have to fit the bar of a window at its smallest width (15000 twips), so
// the bar's items sit a little closer and in a slightly smaller type than the window's.
class CompactMenuBarStyle : public QProxyStyle
{
public:
    // Takes 3 pixels off the base style's width for a bar item but keeps it at least 2 wider than
    // its content. With content 40 wide, a base width of 52 gives 49, while a base width of 43
    // gives 42 rather than 40. The height and other content types pass through unchanged.
    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem)
            s.setWidth(std::max(size.width() + 2, s.width() - 3));
        return s;
    }
    // Sets the gap between neighbouring bar items to 1 pixel. Other metrics must go on to the base
    // style, since layout and drawing ask for them through this same method.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_MenuBarItemSpacing)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Items start disabled; the window enables each as it connects a command to it.
QAction *item(QMenu *menu, QObject *parent, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // A disabled action ignores its shortcut too, so Ctrl+E and Ctrl+S do nothing until their
    // items are connected.
    action->setEnabled(false);
    // The menu lists the action without owning it; the parent given above deletes it.
    menu->addAction(action);
    return action;
}

// Unlike the items, a menu belongs to the bar that creates it. The menu and the action that stands
// for it in the bar carry the same object name, so a lookup by name works for either type.
QMenu *menu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

} // namespace

// Connections add up: a second call for the same item makes one click run both commands. The
// connection ends when context is destroyed, so whatever the command captures must live at least
// as long as context.
void MainMenus::connectItem(QAction *item, QObject *context, std::function<void()> command)
{
    // triggered also passes the checked state, which is dropped here; a command for a checkable
    // item has to read it from the action.
    QObject::connect(item, &QAction::triggered, context, [command = std::move(command)] { command(); });
    item->setEnabled(true);
}

// Maps 0 to 4 to a view switch and gives nullptr for other indexes. The order is not the menu's: 2
// is Background Image and 4 is Reference Marks, while the menu lists Reference Marks third among
// the five. Moving an entry changes which switch a restored setting reaches.
QAction *MainMenus::viewSwitch(int i) const
{
    // The order in which the window restores them from the settings.
    QAction *const switches[]
        = { mnuViewToolPath, mnuViewGridLines, mnuViewBackgroundImage, mnuViewFixture, mnuViewReferenceMarks };
    return i >= 0 && i < 5 ? switches[i] : nullptr;
}

// Meant for one run per bar: a second would append another set of menus and point the members at
// new, disabled actions. The order of the calls is the order on screen.
void MainMenus::buildMenus(QMenuBar *bar, QObject *p)
{
    const auto S = [](const char *text) { return QString::fromLatin1(text); };

    // setStyle does not take ownership, so the bar is made the style's parent and deletes it along
    // with itself.
    auto *style = new CompactMenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    QFont font = bar->font();
    // A 9 point font becomes 8.5 point and a 12 point one about 11.3; the floating-point calls
    // keep the fraction that whole points would lose.
    font.setPointSizeF(font.pointSizeF() * 8.5 / 9.0);
    bar->setFont(font);

    mnuFile = menu(bar, "mnuFile", S("&File"));
    mnuFileOpen = item(mnuFile, p, "mnuFileOpen", S("&Open"));
    mnuFile->addSeparator();
    mnuFileEdit = item(mnuFile, p, "mnuFileEdit", S("&Edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuFileOffset = item(mnuFile, p, "mnuFileOffset", S("&Offset"));
    mnuFileClose = item(mnuFile, p, "mnuFileClose", S("&Close"));
    mnuFile->addSeparator();
    mnuFileSave = item(mnuFile, p, "mnuFileSave", S("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSaveAs = item(mnuFile, p, "mnuFileSaveAs", S("Save &As..."));
    mnuFile->addSeparator();
    mnuFileDownload = item(mnuFile, p, "mnuFileDownload", S("&Download"));
    mnuFileUpload = item(mnuFile, p, "mnuFileUpload", S("&Upload"));
    mnuFile->addSeparator();
    mnuFilePrint = item(mnuFile, p, "mnuFilePrint", S("&Print"));
    // Hidden as well as disabled. connectItem only enables, so giving Print a command would still
    // leave it out of sight until it and the separator below are made visible.
    mnuFilePrint->setVisible(false);
    mnuFilePrintSeparator = mnuFile->addSeparator();
    mnuFilePrintSeparator->setVisible(false);
    mnuFileExit = item(mnuFile, p, "mnuFileExit", S("E&xit"));

    mnuProduction = menu(bar, "mnuProduction", S("&Production"));
    mnuProductionSelect = item(mnuProduction, p, "mnuProductionSelect", S("&Select"));
    mnuProductionManage = item(mnuProduction, p, "mnuProductionManage", S("&Manage"));

    mnuGraphic = menu(bar, "mnuGraphic", S("&Graphic"));
    mnuGraphicDownload = item(mnuGraphic, p, "mnuGraphicDownload", S("&Download"));
    mnuGraphicUpload = item(mnuGraphic, p, "mnuGraphicUpload", S("&Upload"));
    mnuGraphicImport = item(mnuGraphic, p, "mnuGraphicImport", S("&Import"));
    mnuGraphicOptimize = item(mnuGraphic, p, "mnuGraphicOptimize", S("&Optimize"));
    mnuGraphicGenerate = item(mnuGraphic, p, "mnuGraphicGenerate", S("&Generate"));
    mnuGraphicView = item(mnuGraphic, p, "mnuGraphicView", S("&View"));
    mnuGraphicEditCode = item(mnuGraphic, p, "mnuGraphicEditCode", S("&Edit Code"));
    mnuGraphicNewCode = item(mnuGraphic, p, "mnuGraphicNewCode", S("&New Code"));
    mnuGraphicJogAndTeach = item(mnuGraphic, p, "mnuGraphicJogAndTeach", S("&Jog and Teach Viewer"));
    mnuGraphicCheckMeasurements = item(mnuGraphic, p, "mnuGraphicCheckMeasurements", S("&Check Measurements"));
    mnuGraphicRunGCode = item(mnuGraphic, p, "mnuGraphicRunGCode", S("&Run G-Code"));
    mnuGraphicOpenLastJob = item(mnuGraphic, p, "mnuGraphicOpenLastJob", S("Open &TEXTJOB.JOB"));
    mnuGraphicUploadLastJob = item(mnuGraphic, p, "mnuGraphicUploadLastJob", S("Upload &TEXTJOB.JOB"));

    mnuRaster = menu(bar, "mnuRaster", S("&Raster"));
    mnuRasterDownload = item(mnuRaster, p, "mnuRasterDownload", S("&Download"));
    mnuRasterImport = item(mnuRaster, p, "mnuRasterImport", S("&Import"));

    mnuQueue = menu(bar, "mnuQueue", S("&Queue"));
    mnuQueueAdd = item(mnuQueue, p, "mnuQueueAdd", S("&Add Job(s)"));
    mnuQueueView = item(mnuQueue, p, "mnuQueueView", S("&View"));

    mnuDataMatrix = menu(bar, "mnuDataMatrix", S("&Data Matrix"));
    mnuDataMatrixNew = item(mnuDataMatrix, p, "mnuDataMatrixNew", S("&New"));
    mnuDataMatrixEdit = item(mnuDataMatrix, p, "mnuDataMatrixEdit", S("&Edit"));
    mnuDataMatrixDownload = item(mnuDataMatrix, p, "mnuDataMatrixDownload", S("&Download"));
    mnuDataMatrixUpload = item(mnuDataMatrix, p, "mnuDataMatrixUpload", S("&Upload"));
    mnuDataMatrixDecode = item(mnuDataMatrix, p, "mnuDataMatrixDecode", S("De&code"));
    mnuDataMatrixDecode->setVisible(false);

    mnuFont = menu(bar, "mnuFont", S("&Font"));
    mnuFontDownload = item(mnuFont, p, "mnuFontDownload", S("&Download"));
    mnuFontUpload = item(mnuFont, p, "mnuFontUpload", S("&Upload"));
    mnuFontView = item(mnuFont, p, "mnuFontView", S("&View"));
    mnuFontEdit = item(mnuFont, p, "mnuFontEdit", S("&Edit"));
    mnuFontCreate = item(mnuFont, p, "mnuFontCreate", S("&Create"));

    mnuView = menu(bar, "mnuView", S("&View"));
    mnuViewHistory = item(mnuView, p, "mnuViewHistory", S("&History"));
    mnuViewDetailedHistory = item(mnuView, p, "mnuViewDetailedHistory", S("&Detailed History"));
    mnuView->addSeparator();
    mnuViewOptions = item(mnuView, p, "mnuViewOptions", S("&Options..."));
    mnuViewToolPath = item(mnuView, p, "mnuViewToolPath", S("&Tool Path"));
    mnuViewGridLines = item(mnuView, p, "mnuViewGridLines", S("&Grid Lines"));
    mnuViewReferenceMarks = item(mnuView, p, "mnuViewReferenceMarks", S("Reference &Marks"));
    mnuViewBackgroundImage = item(mnuView, p, "mnuViewBackgroundImage", S("&Background Image"));
    mnuViewFixture = item(mnuView, p, "mnuViewFixture", S("&Fixture"));
    // viewSwitch reads the members assigned just above, so this loop cannot move up: an earlier
    // call would return nullptr. The items become checkable but start unchecked.
    for (int i = 0; i < 5; ++i)
        viewSwitch(i)->setCheckable(true);
    mnuView->addSeparator();
    mnuViewRefresh = item(mnuView, p, "mnuViewRefresh", S("&Refresh"));

    // Builds a menu with Modify, Download and Upload and writes the three actions into the members
    // through the reference parameters. Object names are the menu's name plus a suffix, so mnuFill
    // and Modify give mnuFillModify. The menu is returned so that further items can be appended,
    // as Fill does with Edit Pumps.
    const auto fileMenu
        = [&](const char *name, const QString &caption, QAction *&modify, QAction *&download, QAction *&upload) {
              QMenu *m = menu(bar, name, caption);
              const QString base = QLatin1String(name);
              // The temporary Latin-1 bytes live until the call to item ends, which is long enough
              // because item copies the name into a QString.
              modify = item(m, p, (base + QLatin1String("Modify")).toLatin1().constData(), S("&Modify"));
              download = item(m, p, (base + QLatin1String("Download")).toLatin1().constData(), S("&Download"));
              upload = item(m, p, (base + QLatin1String("Upload")).toLatin1().constData(), S("&Upload"));
              return m;
          };
    mnuFixture = fileMenu("mnuFixture", S("&Fixture"), mnuFixtureModify, mnuFixtureDownload, mnuFixtureUpload);
    mnuFill = fileMenu("mnuFill", S("&Fill"), mnuFillModify, mnuFillDownload, mnuFillUpload);
    mnuFillEditPumps = item(mnuFill, p, "mnuFillEditPumps", S("&Edit Pumps"));
    mnuCap = fileMenu("mnuCap", S("&Cap"), mnuCapModify, mnuCapDownload, mnuCapUpload);
    mnuScale = fileMenu("mnuScale", S("Sca&le"), mnuScaleModify, mnuScaleDownload, mnuScaleUpload);
    mnuPallet = fileMenu("mnuPallet", S("P&allet"), mnuPalletModify, mnuPalletDownload, mnuPalletUpload);
    mnuPressure = fileMenu("mnuPressure", S("&Pressure"), mnuPressureModify, mnuPressureDownload, mnuPressureUpload);
    mnuPanel = fileMenu("mnuPanel", S("&Panel"), mnuPanelModify, mnuPanelDownload, mnuPanelUpload);
    mnuTarget = fileMenu("mnuTarget", S("&Target"), mnuTargetModify, mnuTargetDownload, mnuTargetUpload);

    mnuDataServer = menu(bar, "mnuDataServer", S("&Data Server"));
    mnuDataServerConfig = item(mnuDataServer, p, "mnuDataServerConfig", S("&Configure"));
    mnuDataServerStart = item(mnuDataServer, p, "mnuDataServerStart", S("&Start"));
    mnuDataServerStop = item(mnuDataServer, p, "mnuDataServerStop", S("&Stop"));
    mnuDataServerRefresh = item(mnuDataServer, p, "mnuDataServerRefresh", S("&Refresh"));

    // Remote and Remote Diag sit on the bar without a drop-down, so item, which needs a menu,
    // cannot build them. Their names and disabled start are set by hand to match it, and
    // connectItem works on them in the same way.
    mnuRemote = new QAction(S("&Remote"), p);
    mnuRemote->setObjectName(QStringLiteral("mnuRemote"));
    mnuRemote->setEnabled(false);
    bar->addAction(mnuRemote);
    mnuRemoteDiag = new QAction(S("&Remote Diag"), p);
    mnuRemoteDiag->setObjectName(QStringLiteral("mnuRemoteDiag"));
    mnuRemoteDiag->setEnabled(false);
    bar->addAction(mnuRemoteDiag);

    mnuSetup = menu(bar, "mnuSetup", S("&Setup"));
    mnuSetupDownload = item(mnuSetup, p, "mnuSetupDownload", S("&Download"));
    mnuSetupDownload->setVisible(false);
    mnuSetupUpload = item(mnuSetup, p, "mnuSetupUpload", S("&Upload"));
    mnuSetupUpload->setVisible(false);
    mnuSetupModify = item(mnuSetup, p, "mnuSetupModify", S("&Modify"));
    // This item and the next three are connected in connectMachineFileMenus, where each raises its
    // open window instead of making another.
    mnuSetupTools = item(mnuSetup, p, "mnuSetupTools", S("&Tools"));
    mnuSetupSecurity = item(mnuSetup, p, "mnuSetupSecurity", S("Se&curity"));
    mnuSetupPeriodicEvents = item(mnuSetup, p, "mnuSetupPeriodicEvents", S("&Periodic Events"));
    mnuSetupShifts = item(mnuSetup, p, "mnuSetupShifts", S("&Shifts"));
    mnuSetupDownloadSoftware = item(mnuSetup, p, "mnuSetupDownloadSoftware", S("Download &Software"));
    mnuSetupDownloadDateTime = item(mnuSetup, p, "mnuSetupDownloadDateTime", S("Download Date/&Time"));
    mnuSetupRebootMachine = item(mnuSetup, p, "mnuSetupRebootMachine", S("&Reboot Machine"));
    mnuSetupAutoTest = item(mnuSetup, p, "mnuSetupAutoTest", S("&Auto Test"));

    mnuBackup = menu(bar, "mnuBackup", S("&Backup"));
    mnuBackupBackup = item(mnuBackup, p, "mnuBackupBackup", S("&Backup Controller"));
    mnuBackupRestore = item(mnuBackup, p, "mnuBackupRestore", S("&Restore Controller"));
    mnuBackupUpload = item(mnuBackup, p, "mnuBackupUpload", S("&Upload Files"));
    mnuBackupDownload = item(mnuBackup, p, "mnuBackupDownload", S("&Download Files"));
    mnuBackupDelete = item(mnuBackup, p, "mnuBackupDelete", S("&Delete Controller File"));
    mnuBackupFtp = item(mnuBackup, p, "mnuBackupFtp", S("Open &FTP for Upload"));

    mnuHelp = menu(bar, "mnuHelp", S("&Help"));
    mnuHelpSendDiagnostics = item(mnuHelp, p, "mnuHelpSendDiagnostics", S("&Send Diagnostics Info To Torvane..."));
    mnuHelpAbout = item(mnuHelp, p, "mnuHelpAbout", S("&About Torvane..."));
}
