#pragma once

#include "core/ui/namedfilewindow.h"
#include "process/pointdocuments.h"
#include "process/pointpath.h"

class PointPicture;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Pallet": a standard grid or a custom point path with its commands, on the named-file shell.
class frmPallet : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmPallet(Shell &shell, QWidget *parent = nullptr);

    PalletRecord &pallet() { return doc().record(); }
    bool manualPath() const { return m_manual; }
    // Moves every point by the offsets' leading numbers (the offset dialog's answer).
    void offsetPath(const QString &dx, const QString &dy);

    QRadioButton *optStandard, *optCustom;
    QLineEdit *txtBefore, *txtAfter, *txtBeforePos, *txtAfterPos, *txtRows, *txtRowDist, *txtCols, *txtColDist,
        *txtXOffset, *txtYOffset, *txtSkipInput, *txtSkipPos, *txtCurRow, *txtCurCol, *txtCurrentPos, *txtFirstPos;
    QGroupBox *fraStandard, *fraCustom;
    QCheckBox *chkShowPath;
    PointPicture *pic;
    QLabel *lblCustom;
    QPushButton *cmdManualPath, *cmdOffsetPath, *cmdUndo, *cmdCancelPath;

protected:
    void showContent() override;

private:
    PalletDocument &doc() { return static_cast<PalletDocument &>(document()); }
    void collect();
    void typeLayout();
    void drawfixture();
    void ManualPathMode(bool enable);
    void applyPathBeforeSave();

    PointPaths::ManualPath m_path;
    bool m_manual = false;
    int m_lineWidth = 2;
};
