#pragma once

#include "core/ui/editorregistry.h"
#include "core/ui/frmwait.h"
#include "core/ui/shell.h"
#include "mainwindow/ui/mainmenus.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <memory>

class ControllerLink;
class DataServerControl;
class MainStatusBar;
class MainTransferScreens;
class QMdiArea;
class QMdiSubWindow;

// The main program's multiple-document window: the menu bar, the child windows and the
// status bar. It owns the controller link (the serial port and the socket) and the wait
// window. Placement and the five view switches live in Torvane.ini, in twips. Editors and
// tool windows see it as their Shell.
class frmMain : public QMainWindow, public MainMenus, public Shell
{
    Q_OBJECT
public:
    explicit frmMain(bool developer, QWidget *parent = nullptr);
    ~frmMain() override;

    // What happens when start-up loads the window, before it is shown: the Temp folder made
    // and emptied, service items shown in developer mode, placement and view switches
    // restored, caption set, abort cleared.
    void load();
    // The caption with the version, and the Production menu shown when it is enabled.
    void UpdateTitleAndMenus();
    // View > Refresh: Production menu, the job editor's preview and the connection panel.
    void mnuViewRefresh_Click();
    // Data Server > Refresh (the data-server configuration calls it after saving).
    void mnuDataServerRefresh_Click();
    // Lists the pattern on the controller, lets the operator pick, and fetches the picked
    // files into the installation folder; editors reach it as UploadFiles(Shell &, pattern).
    void UploadFiles(const QString &pattern);

    // The Shell.
    ControllerLink &link() override { return *m_link; }
    frmWait &waitWindow() override { return *m_wait; }
    TransferScreens &transferScreens() override;
    // The program's installed prompts and clock (tests install their own).
    Prompts &prompts() override;
    Clock &clock() override;
    void addChild(QWidget *window) override;
    QWidget *mainWidget() override { return this; }
    bool bDeveloper() const override { return m_developer; }
    void refreshViews() override { mnuViewRefresh_Click(); }
    EditorRegistry &editors() override { return m_editors; }

    // The placement in twips, as it would be saved now.
    struct TwipsPlacement
    {
        long long left, top, width, height;
    };
    TwipsPlacement placementTwips() const;

    QMdiArea *mdiArea;
    MainStatusBar *sbStatusBar;

    // Names picked in the controller file picker, joined by blanks; "" when cancelled.
    QString strUploadFile;
    // How a picked G-code job is shown: 0 not at all, 1 tool viewer, 2 graphic editor.
    qint16 viewer = 0;
    // The entry chosen in frmSelect; "" when nothing was chosen.
    QString strSelect;

signals:
    // View > Background Image was switched by the operator (not when restored at load).
    void backgroundImageSwitched(bool on);
    // The window has run its unload steps; the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectCommands();
    void connectSubsystemMenus();
    void applyPlacement();
    void placeAt(const TwipsPlacement &twips);
    void applyMinimumSize();
    void viewSwitchChosen(QAction *item);
    void statusPanelClicked(int panel);
    void closeOtherWindows();
    // Grows the main window (within the screen) until the document area holds sub whole.
    void makeRoomFor(QMdiSubWindow *sub);
    void showAbout();
    double dpiX() const;
    double dpiY() const;

    bool m_developer;
    // The placement last set from twips and the pixels it gave, so that a window the
    // operator did not move or size saves exactly what it was given.
    TwipsPlacement m_appliedTwips {};
    QRect m_appliedPixels;
    bool m_unloading = false;
    std::unique_ptr<ControllerLink> m_link;
    std::unique_ptr<frmWait> m_wait;
    std::unique_ptr<MainTransferScreens> m_transferScreens;
    EditorRegistry m_editors;
    DataServerControl *m_dataServer;
};
