#pragma once

#include "mainwindow/ui/mainmenus.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <memory>

class ControllerLink;
class DataServerControl;
class MainStatusBar;
class QMdiArea;
class frmWait;

// The main program's multiple-document window: the menu bar, the child windows and the
// status bar. It owns the controller link (the serial port and the socket) and the wait
// window. Placement and the five view switches live in Torvane.ini, in twips.
class frmMain : public QMainWindow, public MainMenus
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
    // files into the installation folder; the fill editor's Upload calls it too.
    void UploadFiles(const QString &pattern);

    bool bDeveloper() const { return m_developer; }

    // The placement in twips, as it would be saved now.
    struct TwipsPlacement
    {
        long long left, top, width, height;
    };
    TwipsPlacement placementTwips() const;

    ControllerLink &link() { return *m_link; }
    frmWait &waitWindow() { return *m_wait; }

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
    void applyPlacement();
    void placeAt(const TwipsPlacement &twips);
    void applyMinimumSize();
    void viewSwitchChosen(QAction *item);
    void statusPanelClicked(int panel);
    void closeOtherWindows();
    void showAbout();
    double dpiX() const;
    double dpiY() const;

    bool m_developer;
    // The placement last set from twips and the pixels it gave, so that a window the
    // operator did not move or size saves exactly what it was given.
    TwipsPlacement m_appliedTwips{};
    QRect m_appliedPixels;
    bool m_unloading = false;
    std::unique_ptr<ControllerLink> m_link;
    std::unique_ptr<frmWait> m_wait;
    DataServerControl *m_dataServer;
};
