#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Optimize Parameters": the main window's Graphic > Optimize asks here whether touching end
// points are used and where the result is shown. A new dialog for every use, so each starts
// with end points off and the graphic editor chosen.
//   frmOptimize dlg(main); dlg.Label1->setText("Filename: " + path); dlg.exec();
//   if (dlg.bOptimizeOk) optimise with dlg.bUseEndpoints, show in dlg.bUseToolViewer ? viewer : editor
class frmOptimize : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptimize(QWidget *parent = nullptr);

    bool bOptimizeOk = false; // closed with its button
    bool bUseEndpoints = false;
    bool bUseToolViewer = false;

    QLabel *Label1;
    QCheckBox *chkUseEndpoints;
    QPushButton *cmdOptimize;
    QRadioButton *optToolViewer;
    QRadioButton *optEditor;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdOptimize_Click();
};

// "Optimize Select": the graphic job editor's Optimize. Modeless: while it is open
// (bSelectStartPoint) the editor takes a left click in its drawing, in Select/Edit mode, as
// the start point and calls takeStartPoint(). It ends by its button (optimise from (0, 0)), by
// that click (from the point), or by its close box (nothing); `ended` is emitted in every case.
class frmOptimizeSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptimizeSelect(QWidget *parent = nullptr);

    bool bSelectStartPoint = false;
    bool bOptimizeSelectOk = false;
    bool bUseEndpoints = false;

    // The editor's start-point click: end points from the check box, ok, close.
    void takeStartPoint();

    QCheckBox *chkUseEndpoints;
    QPushButton *cmdOptimize;
    QLabel *Label1;

signals:
    void ended();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void cmdOptimize_Click();
};
