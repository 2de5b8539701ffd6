#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Types text as a keyboard sends it. QTest::keyClicks takes ASCII alone; any other character
// ("Ω", "€" from another layout or an input method) arrives as a key press carrying its text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Replaces what box holds, as the operator does once it has the focus: its text selected,
// Delete, then the new text, each key to the focus widget.
inline void retype(QLineEdit *box, const QString &text)
{
    ASSERT_EQ(box, QApplication::focusWidget());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}
