#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

// The drawing surface of the font viewer and editor: an image that the window draws into and
// this widget shows; presses and moves are passed on in pixels with the keys held.
class FontCellView : public QWidget
{
    Q_OBJECT
public:
    explicit FontCellView(QWidget *parent = nullptr);

    // The image sized to the widget, for the next drawing.
    QImage &surface();

signals:
    void pressed(QPointF at, Qt::KeyboardModifiers keys);
    void moved(QPointF at, Qt::KeyboardModifiers keys);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

// The face the font and raster windows were laid out for: 8 points at 96 dots per inch, so that
// captions fit the places given to their controls.
QFont designFont();
