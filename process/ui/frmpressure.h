#pragma once

#include "core/ui/namedfilewindow.h"
#include "process/processdocuments.h"

class GridCellEditor;
class QChart;
class QChartView;
class QLineEdit;
class QLineSeries;
class QTableView;
class QValueAxis;

// "Pressure File": a pressure profile's points in a grid edited in place (a view of the
// document's points through PressurePointModel), the same points in
// an XY chart, Add, Delete and Adjust All, and the maximum time, on the named-file shell.
class frmPressure : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmPressure(Shell &shell, QWidget *parent = nullptr);

    const PressureProfile &profile() { return doc().record(); }
    // The chart's points as drawn.
    QList<QPointF> chartPoints() const;

    QChartView *MSChart1;
    QTableView *grid;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QLineEdit *txtAdjust;
    QPushButton *cmdAdjust;
    QLineEdit *txtMax;
    GridCellEditor *cellEditor;

protected:
    void showContent() override;
    // The typed maximum time and cells checked before anything is written: the first that is
    // no number is named and gets the focus, its text selected.
    bool fieldsMayBeWritten() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PressureDocument &doc() { return static_cast<PressureDocument &>(document()); }
    // The chart follows the document.
    void ShowProfile();
    void endCellEdit();

    QLineSeries *m_series;
    QValueAxis *m_x;
    QValueAxis *m_y;
};
