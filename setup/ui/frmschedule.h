#pragma once

#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"
#include "setup/scheduleeditor.h"

#include <QWidget>

class GridCellEditor;
class QCheckBox;
class QLineEdit;
class QTableView;
class Shell;

// "Periodic Events" and "Shifts": the twin editors of the controller's schedule files, a grid
// of quoted rows with its Up, Down, Add and Delete buttons; the events add their upper frame.
class frmSchedule : public QWidget
{
    Q_OBJECT
public:
    frmSchedule(ScheduleEditor::Kind kind, Shell &shell, QWidget *parent = nullptr);

    // Opens empty: nothing is fetched.
    void load() { }
    ScheduleEditor &editor() { return m_editor; }
    QTableView *table() const { return grid; }

    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdLoad_Click();
    // The Save button; also the save question's Yes. True when the content was saved.
    bool cmdSaveAs_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    // Up and Down: the current row swaps with its neighbour and the editor follows it.
    void moveRow(ScheduleRow::Direction direction);

private:
    void showRecord();
    void takeFields();
    void place();

    ScheduleEditor m_editor;
    // The transfers let events run: a close asked meanwhile waits for them.
    CommandGuard m_guard { this };
    // Every way out and every Upload or Open over changed work asks the save question.
    SaveGuard *m_saveGuard = nullptr;
    bool m_showing = false;
    QTableView *grid = nullptr;
    GridCellEditor *m_cellEditor = nullptr;
    QCheckBox *chkEnablePeriodicEvents = nullptr;
    // txtMessage1, txtMessage2, txtRunCount, txtPassword and txtTimes, by the field each shows.
    QLineEdit *m_texts[EventFile::Fields] = {};
};

// Setup > Periodic Events and Setup > Shifts.
class frmPeriodicEvents : public frmSchedule
{
    Q_OBJECT
public:
    explicit frmPeriodicEvents(Shell &shell, QWidget *parent = nullptr)
        : frmSchedule(ScheduleEditor::Kind::Events, shell, parent)
    { }
};

class frmShifts : public frmSchedule
{
    Q_OBJECT
public:
    explicit frmShifts(Shell &shell, QWidget *parent = nullptr)
        : frmSchedule(ScheduleEditor::Kind::Shifts, shell, parent)
    { }
};
