#pragma once

#include "decoder/scannercapture.h"
#include "symbols/programrunner.h"

#include <QImage>
#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTextEdit;
class Shell;

// The display of the decode window: the fitted image with the symbols' outlines over it,
// kept in an image between repaints.
class DecodePicture : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Empties the display to the widget's size.
    void clear();
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

// "Data Matrix Decode": reads Data Matrix symbols out of an image loaded from a file, pasted
// from the clipboard or acquired from a scanner or camera. The decoder program Orlidex reads
// the image; the window outlines every symbol it found and lists the decoded texts.
class frmDecode : public QWidget
{
    Q_OBJECT
public:
    frmDecode(Shell &shell, ProgramRunner run = defaultProgramRunner(), ScannerCapture capture = ScannerCapture(),
        QWidget *parent = nullptr);
    ~frmDecode() override;

    // Loads the image file into the window, fits it and decodes it; false when it could not be
    // loaded (the operator has been told why).
    bool showImage(const QString &path);
    // Runs the decoder on the image file and shows its result.
    void Decode(const QString &sFile);
    // Reads the result file, draws the outlines and lists the texts; afterRun after a decoder
    // run, false on a layout pass.
    void UpdateDecode(bool afterRun);

    // The result file and the images the window keeps in the Temp folder.
    static QString resultPath();
    static QString clipboardPath();
    static QString capturePath();

    void cmdLoad_Click();
    void cmdPaste_Click();
    void cmdCapture_Click();

    // Image pixels per display pixel, across and down, as the last layout pass set them.
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // The outlines drawn at the last reading, on the display.
    const QList<std::array<QPointF, 4>> &outlines() const { return m_outlines; }
    const QImage &loadedImage() const { return m_image; }
    // The display's size of the fitted image.
    QSize fittedSize() const { return m_fitted; }

    DecodePicture *Picture1;
    QGroupBox *fraDecoded;
    QTextEdit *txtDM;
    QFrame *fraButtons;
    QPushButton *cmdLoad;
    QPushButton *cmdPaste;
    QCheckBox *chkShowUI;
    QPushButton *cmdCapture;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int px(double twips) const;
    void layoutPass();
    void setBusy(bool busy);

    Shell &m_shell;
    ProgramRunner m_run;
    ScannerCapture m_capture;
    QImage m_image;
    QSize m_fitted;
    double m_scaleX = 1;
    double m_scaleY = 1;
    QList<std::array<QPointF, 4>> m_outlines;
};
