#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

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
