#pragma once

// Look-only tests, for a picture of a window rather than a check: each is named DISABLED_Show...
// (the plain run passes it over), stands apart from the tests that assert, asserts nothing, and
// ends by showing its window for TORVANE_SHOW_SECONDS seconds so that the shot tool can take it:
//
//   QT_QPA_PLATFORM=xcb TORVANE_SHOW_SECONDS=8 shot OUT.png 6 build/tests/<folder>/test_<folder>
//       --gtest_also_run_disabled_tests --gtest_filter='*Show*'

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

// Shows window (when given) and lets events run for TORVANE_SHOW_SECONDS seconds.
inline void showForScreenshot(QWidget *window = nullptr)
{
    if (window)
        window->show();
    const int seconds = qEnvironmentVariableIntValue("TORVANE_SHOW_SECONDS");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}
