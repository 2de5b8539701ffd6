#pragma once

#include <QWidget>

class GridCellEditor;
class QCheckBox;
class QRadioButton;
class QTableWidget;
class SetupBinder;
namespace SetupChecks {
struct UnitCaptions;
}

// How the machine calibrates its tools: manual (probe thickness and commands) or automatic
// against a sensor, in one of three modes, with the calibration table of tools 1 to 32.
// Its controls carry the fields "ucCalibrateTool1.g_...".
class ucCalibrateTool : public QWidget
{
    Q_OBJECT
public:
    ucCalibrateTool(SetupBinder &binder, const SetupChecks::UnitCaptions &units, QWidget *parent = nullptr);

    QTableWidget *calibrationGrid() const { return grid; }

private:
    void chooseManual(bool manual);
    void modeChosen();
    void gridClick();

    SetupBinder &m_binder;
    QWidget *fraManual = nullptr;
    QWidget *fraAuto = nullptr;
    QRadioButton *optManual = nullptr;
    QRadioButton *optAuto = nullptr;
    QRadioButton *optXYZ = nullptr;
    QCheckBox *chkCalTool1Zero = nullptr;
    QCheckBox *chkSkipZ = nullptr;
    QTableWidget *grid = nullptr;
    GridCellEditor *m_editor = nullptr;
    bool m_created = false;
};
