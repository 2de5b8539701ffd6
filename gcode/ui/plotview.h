#pragma once

#include <QImage>
#include <QWidget>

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

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitImage();

    QImage m_image;
    quint32 m_background = 0xffffff;
};
