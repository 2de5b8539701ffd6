#pragma once

#include <QWidget>

class QLabel;

// The splash window: no border, caption or task-bar button, centred on the screen,
// 8850 by 6705 twips. Its 640 by 480 picture sits 30 pixels left of and 16 pixels above
// the window's corner, so the middle of the picture fills the window.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // The splash picture, 640 by 480 pixels.
    static QPixmap picture();

    QLabel *picSplash;
};
