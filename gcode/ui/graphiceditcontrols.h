#pragma once

#include "gcode/graphicedit.h"

#include <QList>
#include <QString>

struct GcodeState;
class JobDocument;
class JobTextView;
class PlotView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
class Splitter;

// The job editor's controls as designed, at their designed places in twips (widened where the
// platform's font needs more room): the rows of switches and buttons, the drawing with its
// scroll bars and splitter, the text box on the job and the status panel. The window builds
// them once, wires them to its commands and places them whenever its size changes.
struct GraphicEditControls
{
    QCheckBox *chkPenup = nullptr;
    QCheckBox *chkBackgroundImage = nullptr;
    QComboBox *cmbZoom = nullptr;
    QCheckBox *chkVP = nullptr;
    QLineEdit *txtLineWidth = nullptr;
    QLabel *labOrtho = nullptr;
    QPushButton *cmdPrint = nullptr;
    QLabel *labLine = nullptr;
    QLineEdit *txtLine = nullptr;
    QRadioButton *optSelect = nullptr;
    QRadioButton *optDraw = nullptr;
    QFrame *fraButtons = nullptr;
    QPushButton *cmdPlay = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdOptimize = nullptr;
    QPushButton *cmdOffsetFile = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDownload = nullptr;
    QPushButton *cmdSaveAs = nullptr;
    QPushButton *cmdSave = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    Splitter *Splitter1 = nullptr;
    PlotView *pic = nullptr;
    JobTextView *txtJob = nullptr; // a view of the window's job
    QFrame *fraStatus = nullptr;
    QList<QLabel *> picOutput; // the eight output lamps
    QLabel *labSpeed = nullptr;
    QLabel *labPosition = nullptr;
    QLabel *labCursor = nullptr;
    QLabel *labHelp = nullptr; // the drawing's mouse bindings in the present mode
    QLineEdit *txtDelay = nullptr; // play's milliseconds a line

    // Makes the controls on window, the text box a view of job, and gives window its designed size.
    void buildControls(QWidget *window, JobDocument &job);
    // Places the panes with the splitter at splitFraction of the width (kept within 10 to 90 %);
    // false when the window was too small and was made larger instead (a resize follows).
    bool placeControls(QWidget *window, double &splitFraction);

    // The status panel: outputs, position and speeds after a line, in the units format.
    void showStatus(const GcodeState &state, const QString &format);
    // The mouse's place in the drawing.
    void showCursor(EditPoint at, const QString &format);
    void showMouseHelp(bool drawMode);
};
