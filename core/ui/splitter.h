#pragma once

#include <QWidget>

// A vertical bar that the operator drags to share a window's width between two panes.
// The host sizes and places it; on release it reports where the dividing line is to go.
class Splitter : public QWidget
{
    Q_OBJECT
public:
    explicit Splitter(QWidget *parent = nullptr);
    ~Splitter() override;

signals:
    // x: the new dividing position in pixels, relative to the bar's left edge (the last
    // pointer position while the left button was held). Raised on release of the left button
    // after it was dragged; a plain click moves nothing.
    void Moved(int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void endDrag();

    int m_x = 0;
    bool m_pressed = false;
    bool m_moved = false;
};
