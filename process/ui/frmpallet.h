#pragma once

#include "process/ui/pointlistwindow.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Pallet": a standard grid or a custom point path with its commands, on the named-file shell.
class frmPallet : public PointListWindow
{
    Q_OBJECT
public:
    explicit frmPallet(Shell &shell, QWidget *parent = nullptr);

    PalletRecord &pallet() { return doc().record(); }
    // Moves every point by the offsets' leading numbers (the offset dialog's answer).
    void offsetPath(const QString &dx, const QString &dy);

    QRadioButton *optStandard, *optCustom;
    QLineEdit *txtBefore, *txtAfter, *txtBeforePos, *txtAfterPos, *txtRows, *txtRowDist, *txtCols, *txtColDist,
        *txtXOffset, *txtYOffset, *txtSkipInput, *txtSkipPos, *txtCurRow, *txtCurCol, *txtCurrentPos, *txtFirstPos;
    QGroupBox *fraStandard, *fraCustom;
    QPushButton *cmdOffsetPath;

protected:
    void showContent() override;
    void drawfixture() override;

private:
    PalletDocument &doc() { return static_cast<PalletDocument &>(document()); }
    void collect();
    void typeLayout();
    void askOffset();
};
