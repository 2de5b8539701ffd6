#pragma once

#include "gcode/patterns.h"

#include <QDialog>
#include <QString>

#include <functional>

class Prompts;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

// "Generate Graphic": writes a fill, serpentine, line, dot or radial pattern as a new G-code
// job, then hands it to showGenerated (tool viewer or graphic editor) unless "Don't Display"
// is chosen, and closes. Modeless; it closes after every Generate that passed the checks.
class frmGenerate : public QDialog
{
    Q_OBJECT
public:
    explicit frmGenerate(Prompts &prompts, QWidget *parent = nullptr);

    // Shows a written job: in the tool viewer when the flag is set, else in the graphic editor.
    std::function<void(const QString &path, bool toolViewer)> showGenerated;

    QTabBar *TabStrip1;
    QGroupBox *fraFill;
    QGroupBox *fraDots;
    QGroupBox *fraRadial;
    QLineEdit *txtLength, *txtHeight, *txtSpacing, *txtCount;
    QRadioButton *optHeight, *optSpacing, *optCount;
    QLineEdit *txtRows, *txtCols, *txtRowDist, *txtColDist;
    QLineEdit *txtCX, *txtCY, *txtRadius, *txtSkip, *txtStartA, *txtEndA, *txtDegrees, *txtRadialCount;
    QRadioButton *optToolViewer, *optEditor, *optNone;
    QPushButton *cmdGenerate, *cmdCancel;

    Patterns::Values values() const;
    Patterns::Kind kind() const;

private:
    void SetFillOption();
    void ComputeFillOption();
    void TabStrip1_Click();
    void cmdGenerate_Click();
    // The boxes the chosen pattern reads, each a number; false after saying which is not, with
    // that box focused and its text selected.
    bool typedNumbersAreNumbers();
    QLineEdit *computedBox() const;

    Prompts &m_prompts;
};
