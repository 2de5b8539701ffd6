#pragma once

#include "symbols/graybitmap.h"
#include "symbols/programrunner.h"

#include <QDialog>
#include <QImage>

class Prompts;
class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

// The raster import: an image turned into 256 grey levels by a chosen method, shown beside
// the source, and handed to Fenwold as a raster file under a name the operator gives. The
// opener sets sFile, calls load() and shows the window modally.
class frmImportRaster : public QDialog
{
    Q_OBJECT
public:
    frmImportRaster(Prompts &prompts, ProgramRunner run, QWidget *parent = nullptr);

    QString sFile;
    int gType = 0;
    bool bNegative = false;

    // Reads sFile, converts it with Grayscale and shows both previews.
    void load();
    // The grey bitmap written again with the current method and read back.
    void ProcessImage();

    const QImage &source() const { return m_in; }
    const QImage &greyResult() const { return m_out; }

    QWidget *picInput;
    QWidget *picOutput;
    QFrame *Frame1;
    QList<QRadioButton *> optGraySelect;
    QCheckBox *chkNegative;
    QPushButton *cmdImport;

    void cmdImport_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int tw(int twips) const;
    void PaintPreviews();

    Prompts &m_prompts;
    ProgramRunner m_run;
    QImage m_in;
    QImage m_out;
};
