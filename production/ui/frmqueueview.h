#pragma once

#include "core/ui/commandguard.h"
#include "production/queueentry.h"
#include "production/queueexchange.h"
#include "production/queueview.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class Shell;

// Queue View: the controller's current queue with its status text (select entries, delete
// them, refresh on a timer, print the list), the history (queue an entry again) and the print
// setup. The grids hold the fetched entries and nothing else does.
class frmQueueView : public QDialog
{
    Q_OBJECT
public:
    enum Tab { CurrentTab, HistoryTab, PrintSetupTab };

    explicit frmQueueView(Shell &shell, QWidget *parent = nullptr);
    ~frmQueueView() override;

    // The controls, under the names the operator's manual uses.
    QTabWidget *TabStrip1;
    QWidget *fraCurrent;
    QWidget *fraHistory;
    QWidget *fraPrint;
    QLabel *labStatus;
    QTableWidget *gridCurrent;
    QTableWidget *gridHistory;
    QPushButton *cmdRefreshCurrent;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;
    QCheckBox *chkRefresh;
    QLineEdit *txtRefresh;
    QLabel *labRefresh;
    QPushButton *cmdRefreshHistory;
    QPushButton *cmdRequeue;
    QCheckBox *chkPrint[14]; // chkID ... chkAfter, in the grids' column order
    QLineEdit *txtFontSize;
    QPushButton *cmdSave;
    QTimer *Timer1;

    // What the controls' events run; tests call them as the events would.
    void cmdRefreshCurrent_Click();
    void cmdRefreshHistory_Click();
    void cmdDelete_Click();
    void cmdRequeue_Click();
    void cmdPrint_Click();
    void cmdSave_Click();
    void Timer1_Timer();

    // Prints the current queue on printer; false when nothing was printed.
    bool printTo(QPrinter &printer);

    // The selection of the current queue, rows from 0.
    const QueueRowSelection &selection() const { return m_selection; }
    // The IDs of the selected entries, top to bottom.
    QStringList GetSelectedIds() const;
    // The text of the history's row under the column with that title; "" for none.
    QString GetHistoryValue(const QString &title, int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape, as the close box, is put off while an exchange runs.
    void reject() override;

private:
    void buildCurrentPage();
    void buildHistoryPage();
    void buildPrintPage();
    void InitQueueGrid(QTableWidget *grid);
    void RefreshQueue(bool history);
    void fill(QTableWidget *grid, const QueueStatus::QueueStatusReply &reply);
    void tabSwitch(int tab);
    void refreshTimerRule();
    void txtRefresh_Change();
    void loadPrintSetup();
    void paintSelection();
    void currentClicked(int row, int column, Qt::KeyboardModifiers modifiers);
    // The history row's entry in the name of this computer and user, without a count.
    QueueEntry historyEntry(int row) const;
    // Queues the entry again: one enqueue exchange.
    void requeue(const QueueEntry &entry);

    Shell &m_shell;
    class CursorFreePrompts;
    Prompts &prompts();
    std::unique_ptr<CursorFreePrompts> m_prompts;
    QueueExchange m_exchange;
    QueueRowSelection m_selection;
    bool bFormLoading = false;
    CommandGuard m_guard { this };
};
