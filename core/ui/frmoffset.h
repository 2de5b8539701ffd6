#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for an X, a Y and, for text jobs, a depth offset, and hands the three texts back as
// typed. OK refuses a box that holds no number (an empty one means no shift), naming it, and
// stays open. It changes no file itself.
//   frmOffset dlg(this); dlg.OffsetType = 2; dlg.exec();
//   if (dlg.bOffsetOk) apply(dlg.strOffsetX, dlg.strOffsetY, dlg.strOffsetDepth);
// Every showing starts with "0" in each box and bOffsetOk false; the texts of the last OK stay.
class frmOffset : public QDialog
{
    Q_OBJECT
public:
    explicit frmOffset(QWidget *parent = nullptr);

    // Set before showing.
    int OffsetType = 0; // 0 text job, 1 pallet file, anything else a G-code job
    bool bMultiSelection = false; // text job: more than one line is selected
    QString xObjectOffset; // G-code job: the boxes' texts when "Offset by object" is checked
    QString yObjectOffset;

    // Read after the dialog closed.
    QString strOffsetX;
    QString strOffsetY;
    QString strOffsetDepth;
    bool bOffsetOk = false; // closed with OK in this showing

    QLineEdit *txtX;
    QLineEdit *txtY;
    QLineEdit *txtDepth;
    QCheckBox *chkOffsetyByObject;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Load();
    void byObjectToggled(bool checked);
    void okClicked();

    QLabel *lblX;
    QLabel *lblY;
    QLabel *lblDepth;
};
