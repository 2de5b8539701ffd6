#pragma once

#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"
#include "setup/setupeditor.h"

#include <QHash>
#include <QPainter>
#include <QWidget>

#include <memory>

class GridCellEditor;
class QPrinter;
class QPushButton;
class QTimer;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class SetupBinder;
class Shell;

// The machine setup window: the controller's setup over 17 tabs, with buttons that fetch it
// from the controller, send it back, open and save local copies and print every tab. The
// values live in the editor's record; the controls show it and report every change.
class frmSetup : public QWidget
{
    Q_OBJECT
public:
    explicit frmSetup(Shell &shell, QWidget *parent = nullptr);
    ~frmSetup() override;

    // The window's load: lists at their first item, tab 1, then the controller's setup
    // fetched (whatever the outcome, the caption reads "Setup - Default").
    void load();

    SetupEditor &editor() { return m_editor; }
    // The selected tab, 1 to 17.
    int selectedTab() const;
    // Selects a tab as the operator's click does (the Advanced tab warns).
    void selectTab(int index);

    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdLoad_Click();
    // The Save button; also the save question's Yes. True when the content was saved.
    bool cmdSaveAs_Click();
    // Prints every tab on the default printer, one landscape page each.
    void cmdPrint_Click();

    // Prints every tab on printer, one landscape page a tab in tab order, one tab per tick of
    // the print timer so each tab is painted before its picture is taken; the tab selected
    // before is selected again at the end. The printer must live until printFinished.
    void printTo(QPrinter &printer);
    bool printing() const;
    // The pace of the print timer (100 ms).
    void setPrintInterval(int ms);

signals:
    void printFinished();

private:
    void buildTabs();
    QWidget *tabPage(int index);
    void addFrame(int tab, QWidget *frame, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void showTab(int index);
    void gridClick();
    void showRecord();
    // After a refused Save or Download: the refused number box, on its tab, with the focus.
    void showRefused();
    void tmrPrint_Timer();
    void stopPrinting(const QString &why);

    QWidget *speedsTab();
    QWidget *settingsFrame();
    QWidget *toolChangeFrame();
    QWidget *visionFrame();
    QWidget *rotaryValveFrame();
    QWidget *functionKeyFrames(QWidget **lists);
    QWidget *gpioFrame();

    Shell &m_shell;
    SetupEditor m_editor;
    // The transfers let events run: a close asked meanwhile waits for them.
    CommandGuard m_guard { this };
    // Every way out and every Upload or Open over changed work asks the save question.
    SaveGuard *m_saveGuard = nullptr;
    SetupBinder *m_binder;
    SetupChecks::UnitCaptions m_units;
    QTabBar *TabStrip1 = nullptr;
    QStackedWidget *m_area = nullptr;
    QList<QWidget *> m_tabPages;
    QHash<QString, QWidget *> m_frames; // every frame and page that a tab shows, by name
    QTableWidget *grid = nullptr;
    GridCellEditor *m_gridEditor = nullptr;
    QPushButton *cmdDownload = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdSaveAs = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdPrint = nullptr;
    QTimer *tmrPrint = nullptr;
    int printReturnTab = 1;
    QPrinter *m_printer = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPainter m_painter;
};
