#pragma once

#include "dataserver/dsconfigsave.h"

#include <QWidget>

#include <array>

class GridCellEditor;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Configure Data Server": the data server's switches, its start-up entry and the variable-text
// file of the chosen job (or Global.csv), one line of four texts or a grid of lines. Every change
// of mode, layout, global box or job reads the file anew; Save writes everything and restarts the
// server (DsConfigSave).
class frmDataServer : public QWidget
{
    Q_OBJECT
public:
    // program: the data server's path, for the start-up entry.
    frmDataServer(Prompts &prompts, DsServerSwitch &server, const QString &program, QWidget *parent = nullptr);
    ~frmDataServer() override;

    // Empties the grid and lays it out for the count box's layout: "Line" and the texts.
    void InitVarGrid();
    // Reads the variable-text file of the current choice into the editor of its mode.
    void RefreshVarFile();
    // Switches or texts changed since they were read or saved.
    bool edited() const;

    // What the controls show now.
    DsConfigChoice choice() const;
    DsConfigFile::Contents contents() const;
    const DsConfigSave &saver() const { return m_save; }
    GridCellEditor *cellEditor() const { return m_cellEditor; }
    // The edit box laid over a grid cell.
    QLineEdit *txtSelect() const;

    QCheckBox *chkStartupDS = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optSingle = nullptr;
    QRadioButton *optMultiple = nullptr;
    QCheckBox *chkGlobal = nullptr;
    QCheckBox *chkCount = nullptr;
    QLabel *labJob = nullptr;
    QComboBox *cmbJob = nullptr;
    QGroupBox *fraSingle = nullptr;
    std::array<QLabel *, 4> labText {};
    std::array<QLineEdit *, 4> txtData {};
    std::array<QLabel *, 4> labProcessed {};
    QGroupBox *fraMultiple = nullptr;
    QTableWidget *grid = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The grid's width in twips, which the column widths divide.
    static constexpr int GridWidth = 10635;

private:
    void buildControls();
    void load();
    void LoadFile(const DsConfigFile::Contents &contents);
    void showMode();
    void chkGlobal_Click();
    void chkCount_Click();
    void cmdImport_Click();
    void cmdSave_Click();
    // Saves; true when nothing the operator typed is left unsaved by choice or failure (Saved,
    // or Kept: the operator kept the file the server had changed).
    bool saveAll();
    void cmdClear_Click();
    void cmdDelete_Click();
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    int px(int twips) const;
    void place(QWidget *w, int left, int top, int width, int height) const;
    // The switches as the settings keep them: the choice without its job.
    DsConfigChoice switches() const;

protected:
    // Exit and the close box: edits are asked about first (Cancel keeps the window).
    void closeEvent(QCloseEvent *event) override;

private:
    Prompts &m_prompts;
    QString m_program;
    DsConfigSave m_save;
    GridCellEditor *m_cellEditor = nullptr;
    bool m_loading = false;
    // What was last read or saved, to tell edits from it.
    DsConfigChoice m_keptSwitches;
    DsConfigFile::Contents m_keptContents;
};
