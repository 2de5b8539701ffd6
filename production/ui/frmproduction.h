#pragma once

#include "core/ui/commandguard.h"
#include "production/productiondocument.h"

#include <QDialog>
#include <QList>

class GridCellEditor;
class QGroupBox;
class QPushButton;
class QTableView;
class SaveGuard;
class Shell;
class TableModel;

// "Manage Production": the products of a production file in a grid of eight columns under a
// heading row, opened and saved locally, sent to the controller as DEFAULT.PRD alone or with
// every job and fixture it names, and fetched back from it. The window is a view of its
// production document: the grid shows the document's rows through a table model, every edit
// lands in the document at once, and Exit, Escape, the close box, Open and Upload ask before
// they drop what was not saved.
class frmProduction : public QDialog
{
    Q_OBJECT
public:
    explicit frmProduction(Shell &shell, QWidget *parent = nullptr);
    ~frmProduction() override;

    // The grid's columns, in order.
    enum Column { Name, ScannerName, Job, Fixture, LinkName, X, Y, Pressure, ColumnCount };

    // The document opens path ("" for no file); the grid shows its products under the
    // heading row. A read failure is shown.
    void LoadProductionFile(const QString &path);
    // Open Production File without its dialog: path opened once the edits shown may go (the
    // save question). False when they stay.
    bool openFile(const QString &path);
    // The document saved to path; a failure is shown and nothing is written. False on failure.
    bool SaveProductionFile(const QString &path);

    // The products, as the document holds them.
    QList<ProductRecord> products() const { return m_document.products(); }
    ProductionDocument &document() { return m_document; }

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

    QTableView *grid;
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
    bool changed() const { return m_document.changed(); }
    // Escape: refused while a transfer runs or the edits are kept.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The save dialog, then the save; true when the products were written.
    bool saveWithDialog();
    void showCaption();
    int px(int twips) const;
    // The width of a frame holding these buttons in a row.
    int frameWidth(const QList<QPushButton *> &buttons) const;

    Shell &m_shell;
    ProductionDocument m_document;
    TableModel *m_products;
    GridCellEditor *m_cells;
    SaveGuard *m_saveGuard = nullptr;
    // A close the save guard has let through: reject() asks nothing again.
    bool m_closing = false;
    CommandGuard m_guard { this };
};
