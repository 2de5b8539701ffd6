#pragma once

#include "gcode/importpasses.h"

#include <QDialog>

class Prompts;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Import Parameters": the settings of an HPGL or DXF import. A new dialog for every use.
//   frmImport dlg(prompts, owner); dlg.Label1->setText("Filename: " + path); dlg.chkY->setChecked(true);
//   dlg.exec(); if (dlg.bImportOk) import with dlg.settings, show in dlg.bUseToolViewer ? viewer : editor
class frmImport : public QDialog
{
    Q_OBJECT
public:
    explicit frmImport(Prompts &prompts, QWidget *parent = nullptr);

    bool bImportOk = false;
    bool bUseToolViewer = false;
    ImportSettings settings; // set by the Import button

    QLabel *Label1;
    QLabel *labPlotterSteps;
    QLineEdit *txtSteps;
    QRadioButton *optToolViewer, *optEditor;
    QCheckBox *chkX, *chkXtext, *chkY, *chkYtext, *chkImportAll;
    QPushButton *cmdImport;

private:
    void cmdImport_Click();

    Prompts &m_prompts;
};
