#pragma once

#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"
#include "setup/tooleditor.h"

#include <QWidget>

class GridCellEditor;
class QFrame;
class QPushButton;
class QTableView;
class Shell;

// "Tool Setup": the 32 tools of the shared tool table, one row each, with the passes each
// tool makes computed beside its depths. The grid is a view of the editor's document; the
// table takes the document's rows on Save and Download only.
class frmToolGrid : public QWidget
{
    Q_OBJECT
public:
    explicit frmToolGrid(Shell &shell, QWidget *parent = nullptr);

    // The window's load: the controller's table fetched before the window is shown.
    void load();

    ToolEditor &editor() { return m_editor; }
    QTableView *table() const { return grid; }
    GridCellEditor *cellEditor() const { return m_cellEditor; }
    // A click on swatch n (0 to 15): the Name cell of tool n + 1.
    void swatchClick(int index);

    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdLoad_Click();
    // The Save button; also the save question's Yes. True when the content was saved.
    bool cmdSaveAs_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The first showing centres the window on the screen, at the size it is shown at.
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
    void showGrid();
    void openCell();
    // The cell a Save or Download refused gets the cell editor, its text selected.
    void showRefusedCell();

    ToolEditor m_editor;
    // The transfers let events run: a close asked meanwhile waits for them.
    CommandGuard m_guard { this };
    // Every way out and every Upload or Open over changed work asks the save question.
    SaveGuard *m_saveGuard = nullptr;
    QTableView *grid = nullptr;
    GridCellEditor *m_cellEditor = nullptr;
    QList<QFrame *> picColor;
    QWidget *m_swatchTop = nullptr;
    QPushButton *cmdDownload = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdSaveAs = nullptr;
    QPushButton *cmdCancel = nullptr;
};
