#pragma once

#include "process/ui/pointlistwindow.h"

class FieldRows;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Pallet": a standard grid or a custom point path with its commands, on the named-file shell.
// Its rows come from the pallet's field table.
class frmPallet : public PointListWindow
{
    Q_OBJECT
public:
    explicit frmPallet(Shell &shell, QWidget *parent = nullptr);

    // The fields as the window holds them, in table order, and the custom path.
    const FieldsAndPoints &pallet() { return doc().record(); }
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
    void chooseType();
    void typeLayout();
    void askOffset();

    FieldRows *m_rows;
};
