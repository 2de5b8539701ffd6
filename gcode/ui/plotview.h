#pragma once

#include "core/canvascalls.h"
#include "gcode/plotscale.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

// A drawing surface that keeps its picture: the owner draws onto image() and calls update();
// covering and uncovering the window costs no drawing. The image follows the widget's size.
class PlotView : public QWidget
{
    Q_OBJECT
public:
    explicit PlotView(QWidget *parent = nullptr);

    // The picture, as large as the widget is now.
    QImage &image();
    const QImage &image() const { return m_image; }
    // Fills the picture with the colour (0xRRGGBB) and keeps it as the background.
    void clear(quint32 rgb);

    // Paints the calls (from a clear surface on) onto the picture. While the picture holds the
    // calls shown last, only the areas in which these paint differently are painted again, which
    // gives the pixels of painting them all; else the whole picture is painted. The calls are
    // drawn at scale: at another scale than those shown last every shape has moved, and the whole
    // picture is painted without looking for the differences.
    void show(std::unique_ptr<CanvasCalls> calls, const PlotScale &scale);
    // The picture no longer holds the calls shown last: the owner paints onto image() itself.
    void forgetCalls() { m_shown.reset(); }
    // The areas the last show() painted (the whole picture when it painted everything).
    const std::vector<PixelArea> &shownAreas() const { return m_shownAreas; }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitImage();

    QImage m_image;
    quint32 m_background = 0xffffff;
    std::unique_ptr<CanvasCalls> m_shown; // the calls the picture holds
    PlotScale m_shownScale; // and the scale they were drawn at
    std::vector<PixelArea> m_shownAreas;
};
