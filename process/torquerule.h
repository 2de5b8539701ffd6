#pragma once

#include <QString>

// The cap editor's torque box: a leading number above 100 makes the text "100"; the slider
// stands at the number rounded halves to even, within 0 to 100.
struct TorqueRule
{
    QString text;
    int slider = 0;

    static TorqueRule apply(const QString &typed);
};
