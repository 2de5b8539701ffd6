#pragma once

#include "gcode/simpleviewer.h"

#include <QImage>
#include <QWidget>

class Prompts;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Job Viewer": the straight moves of a job on a fixed scale, zoomed by twos and panned by
// whole picture widths. Every zoom, pan, resize and tick reads and draws the file again.
//   auto *v = new frmViewer(prompts); v->filename = path; v->show();
class frmViewer : public QWidget
{
    Q_OBJECT
public:
    explicit frmViewer(Prompts &prompts, QWidget *parent = nullptr);

    QString filename;

    // Draws the file at path; an empty path draws nothing and clears nothing.
    void DrawViewerFile(const QString &path);

    const SimpleViewerDrawing &drawing() const { return m_drawing; }
    const QImage &picture() const { return m_image; }

    QLineEdit *txtFilename;
    QPushButton *cmdZoomIn, *cmdZoomOut, *cmdLeft, *cmdRight;
    QCheckBox *chkPenup;
    QWidget *pic;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();

    Prompts &m_prompts;
    SimpleViewerDrawing m_drawing;
    QImage m_image;
    bool m_loaded = false;
};
