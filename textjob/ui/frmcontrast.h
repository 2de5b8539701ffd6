#pragma once

#include <QWidget>

#include <functional>

class QScrollBar;

// "Contrast Adjustment": one slider from -100 to 100 that sets the brightness of the job
// preview's background picture (modImage::backgroundContrast) and redraws the views. A level
// below 0 shows the picture unadjusted.
class frmContrast : public QWidget
{
    Q_OBJECT
public:
    explicit frmContrast(std::function<void()> refresh, QWidget *parent = nullptr);

    QScrollBar *HScroll1;

private:
    void HScroll1_Change(int value);

    std::function<void()> m_refresh;
};
