#pragma once

#include "support/fakeshell.h"
#include "support/qtprinters.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Shows a window for a while when TORVANE_SHOW_SECONDS is set, so that a screenshot can be
// taken of it (scripts/ and the shot tool run the disabled Show tests).
void showForScreenshot(QWidget &window);

// Types into every box of a named-file window, each time on a fresh "<NEW>", and checks that
// the edit counts as a change (closing would ask), except for the boxes given.
template <typename Window> void expectEveryBoxMarksChanged(Window &window, const QList<QLineEdit *> &except = {})
{
    for (QLineEdit *box : window.template findChildren<QLineEdit *>()) {
        if (except.contains(box))
            continue;
        window.openOn(QStringLiteral("<NEW>"));
        ASSERT_FALSE(window.document().changed());
        QTest::keyClicks(box, QStringLiteral("5"));
        EXPECT_TRUE(window.document().changed()) << box->objectName().toStdString();
    }
}
