#pragma once

#include <QImage>
#include <QWidget>

class JobPreview;
class TextJob;

// The text-job editor's picture: keeps the preview's drawing in an image, paints it, redraws
// on resize and turns a left click into a pick. A redraw asked for while one runs (window
// events run while Gemlar or Fenwold work) is made once the running one is through.
class JobPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    JobPreviewWidget(JobPreview &preview, QWidget *parent = nullptr);

    // The job whose lines are drawn and whose selection a click changes.
    void setJob(TextJob *job);
    // Redraws now (or as soon as the running redraw is through).
    void redraw();
    const QImage &picture() const { return m_image; }
    // Picks the line nearest to a point in job units (the editor's click), redraws and returns
    // the line (-1: none).
    int pick(QPointF jobPoint, bool toggle);
    // Whether a left click picks by itself (off when a window watching the mouse picks).
    void setClickPicks(bool picks) { m_clickPicks = picks; }

signals:
    // After every redraw: the window refills its line list from the preview.
    void redrawn();
    // A click picked line (toggle: Ctrl was held); the selection is already changed and drawn.
    void picked(int line, bool toggle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void finish();

    JobPreview &m_preview;
    TextJob *m_job = nullptr;
    QImage m_image;
    bool m_drawing = false;
    bool m_again = false;
    bool m_clickPicks = true;
};
