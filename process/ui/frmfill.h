#pragma once

#include "core/ui/namedfilewindow.h"
#include "process/processdocuments.h"

class FieldRows;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Fill": a fill definition (pump, volume and rate, depths, advance and retract, the commands
// around the fill, the RS-232 pumps) on the named-file shell. The pump list comes from the
// local pump table; a fill whose pump the table lacks keeps it, marked missing. Its rows come
// from the fill file's field table; the pump list is the window's own control of the pump.
class frmFill : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmFill(Shell &shell, QWidget *parent = nullptr);

    QComboBox *cmbPumps;
    QLabel *lblQuantity;
    QLabel *lblRate;
    QLineEdit *txtQuantity;
    QLineEdit *txtRate;
    QLineEdit *txtEndingDepth;
    QLineEdit *txtStartingDepth;
    QLineEdit *txtAdvance;
    QLineEdit *txtRetract;
    QLineEdit *txtBefore;
    QLineEdit *txtAfter;
    QLineEdit *txtPumpNumbers;
    QCheckBox *chkWait;

    const QStringList &fields() { return doc().record(); }
    FieldsDocument &doc() { return static_cast<FieldsDocument &>(document()); }

protected:
    void showContent() override;
    void upload() override;

private:
    void LoadPumpList(const QString &pumpName);
    void showPumpUnits();

    PumpList m_pumps;
    FillFile::PumpChoices m_choices;
    FieldRows *m_rows = nullptr;
};
