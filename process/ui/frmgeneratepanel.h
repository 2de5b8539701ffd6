#pragma once

#include <QDialog>

class CanvasPicture;
class frmPanel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Generate Panel": a linear ramp or a piece of a sine curve written into the levels of the
// panel editor that opened it.
class frmGeneratePanel : public QDialog
{
    Q_OBJECT
public:
    explicit frmGeneratePanel(frmPanel &owner);

    QTabWidget *TabStrip1;
    QLineEdit *txtStartingPower;
    QLineEdit *txtEndingPower;
    CanvasPicture *picLine;
    QLineEdit *txtPower;
    QLineEdit *txtStartingAngle;
    QLineEdit *txtEndingAngle;
    CanvasPicture *picSine;
    QPushButton *cmdApply;
    QPushButton *cmdCancel;

    void apply();

private:
    frmPanel &m_owner;
};
