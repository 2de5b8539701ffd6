#pragma once

#include "gcode/arcedit.h"

#include <QDialog>
#include <QString>

#include <functional>

class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edit Arc": changes the radius of the job editor's current arc line.
//   frmEditArc dlg(prompts, editor);
//   dlg.arc.sa = …; dlg.arc.strCmd = line.left(4);   // start, end, centre and command
//   dlg.setLine = [&](const QString &line) { replace the current line; redraw; };
//   dlg.ShowData(); dlg.exec();
// Apply (and OK) hands the rewritten line, ended by CR LF, to setLine; Cancel closes. What an
// earlier Apply changed stays changed. A refused radius is named in a message and stays in
// the box, selected; OK then leaves the dialog open.
class frmEditArc : public QDialog
{
    Q_OBJECT
public:
    explicit frmEditArc(Prompts &prompts, QWidget *parent = nullptr);

    ArcEdit arc;
    std::function<void(const QString &line)> setLine;

    // Works out and shows the radius and the minimum of the arc set in `arc`.
    void ShowData();

    QLineEdit *txtRadius;
    QLabel *labMin;
    QPushButton *cmdOK;
    QPushButton *cmdApply;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Applies the typed radius; false after the refusal was shown.
    bool applyRadius();
    void cmdApply_Click();
    void cmdOk_Click();

    Prompts &m_prompts;
};
