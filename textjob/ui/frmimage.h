#pragma once

#include "textjob/imagesizer.h"

#include <QDialog>
#include <QImage>
#include <QString>

class Prompts;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Background Image Sizer": shows a picture, lets the operator select a part of it with the
// mouse and type the size it is to have on the job, then saves that part as a Windows bitmap
// in the installation folder under a name no file there has yet.
class frmImage : public QDialog
{
    Q_OBJECT
public:
    // Loads filename; check loaded() before showing it.
    frmImage(Prompts &prompts, const QString &filename, QWidget *owner = nullptr);

    bool loaded() const { return !m_picture.isNull(); }
    // The selection in the picture's pixels.
    ImageSizer::Selection &selection() { return m_selection; }
    // The picture's pixel under a point of picInput, and back.
    QPointF toPicture(QPointF widgetPoint) const;
    QPointF toWidget(QPointF picturePoint) const;

    void cmdImport_Click();
    void cmdCancel_Click();

    QString filename;
    bool bCancelled = true;
    QString newname;
    double newwidth = 0;
    double newheight = 0;

    QWidget *picInput;
    QFrame *Frame1;
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *txtWidth, *txtHeight;
    QPushButton *cmdImport, *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Draws the picture fitted into picInput, the selection and the crosshair.
    void FitPicture();
    double unitsToPixels() const;

    Prompts &m_prompts;
    QImage m_picture;
    QImage m_view;
    ImageSizer::Selection m_selection;
    QPointF m_crosshair;
    quint32 m_crossColour = 0xFF0000;
    quint32 m_rectColour = 0xFFFF00;
    double m_lineWidth = 2;
};
