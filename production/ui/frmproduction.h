#pragma once

#include "core/ui/commandguard.h"
#include "production/productionfile.h"

#include <QDialog>
#include <QList>

class GridCellEditor;
class QGroupBox;
class QPushButton;
class QTableWidget;
class Shell;

// "Manage Production": the products of a production file in a grid of eight columns under a
// heading row, opened and saved locally, sent to the controller as DEFAULT.PRD alone or with
// every job and fixture it names, and fetched back from it. The grid holds the only copy of
// the edits: Exit, the close box, Open and Upload ask before they drop what was not saved.
class frmProduction : public QDialog
{
    Q_OBJECT
public:
    explicit frmProduction(Shell &shell, QWidget *parent = nullptr);
    ~frmProduction() override;

    // The grid's columns, in order.
    enum Column { Name, ScannerName, Job, Fixture, LinkName, X, Y, Pressure, ColumnCount };

    // Sets the grid up (headings, widths, the heading row alone) and, for a path that is not
    // empty, appends one row per line of that file. A read failure is shown; rows read stay.
    void LoadProductionFile(const QString &path);
    // Writes the data rows to path; a failure is shown and nothing is written. False on failure.
    bool SaveProductionFile(const QString &path);

    // The data rows, as the grid shows them.
    QList<ProductRecord> products() const;

    // The cell editing of the current cell: the heading row gives way to row 1, Job and Fixture
    // open the list of local files, every other column the text box.
    void cellClick();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdLoad_Click();
    void cmdSaveAs_Click();
    void cmdDownload_Click();
    void Command1_Click();
    void cmdUpload_Click();

    QTableWidget *grid;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QGroupBox *fraDownload;
    QPushButton *cmdDownload;
    QPushButton *Command1;
    QPushButton *cmdUpload;
    QGroupBox *fraButtons;
    QPushButton *cmdLoad;
    QPushButton *cmdSaveAs;
    QPushButton *cmdCancel;

    GridCellEditor &cells() { return *m_cells; }
    // Rows edited, added or deleted since the last load, save or upload.
    bool changed() const { return m_changed; }
    // Before the rows are replaced or closed: the save question with Yes, No and Cancel;
    // Yes saves through the save dialog. True to go on.
    bool mayDiscard();
    // Escape, Exit and the close box: refused while a transfer runs or the edits are kept.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCaptionPath(const QString &path);
    void appendRow(const ProductRecord &product);
    int px(int twips) const;
    // The width of a frame holding these buttons in a row.
    int frameWidth(const QList<QPushButton *> &buttons) const;

    Shell &m_shell;
    GridCellEditor *m_cells;
    bool m_changed = false;
    bool m_loadingGrid = false;
    CommandGuard m_guard { this };
};
