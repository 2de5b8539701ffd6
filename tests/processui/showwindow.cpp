/*
 * Shows a widget and pumps events for the seconds set in the environment; with the variable unset
 * it returns at once.
 */
#include "fakeshell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void showForScreenshot(QWidget &window)
{
    const int seconds = qEnvironmentVariableIntValue("TORVANE_SHOW_SECONDS");
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}
