#pragma once

#include "core/result.h"

#include <QString>

// Changing the radius of one arc line of a G-code job ("G02X…Y…I…J…" or "G03X…"). The arc
// keeps its start, end and direction code; a new radius moves the centre. The radius is
// signed: its sign tells on which side of the chord the centre lies (positive: on the left of
// the chord turned a quarter from +X toward +Y).
class ArcEdit
{
public:
    // Set by the caller before showData(): the arc's start and end points, its centre, and
    // the first four characters of its line ("G02X" or "G03X").
    float sa = 0;
    float sb = 0;
    float ea = 0;
    float eb = 0;
    float ca = 0;
    float cb = 0;
    QString strCmd = QStringLiteral("G02X");

    // Worked out by showData(); r and the centre also by apply().
    float r = 0;
    float Min = 0; // half the chord: the smallest radius the arc can have
    bool bCircle = false; // start and end coincide

    static QString centreError() { return QStringLiteral("Error calculating center point!"); }

    // Works out the signed radius, the minimum and the full-circle flag of the arc as set.
    // Min and bCircle are set from the chord first, so they always belong to this arc even when
    // the centre cannot be worked out (then the failure is the centre message).
    Status showData();
    // What the dialog shows after showData(): the radius box and the minimum label.
    QString radiusText(const QString &unitsFormat) const;
    QString minText(const QString &unitsFormat) const;

    // The outcome of applying a typed radius; a text that is no number is refused, naming the
    // Radius, and changes nothing.
    struct Applied
    {
        bool changed = false; // the centre moved and line holds the new arc line
        QString line; // the whole new line, ended by CR LF
        QString message; // what to tell the operator, when not changed; it names the radius
    };
    Applied apply(const QString &typed, const QString &unitsFormat);

    // The centre of the arc from the start to the end with the signed radius; false (and the
    // outputs untouched) when there is none.
    bool ComputeArcCenter(float radius, float &cx, float &cy) const;

private:
    bool m_shown = false; // showData() found a centre, so the radius box holds r
};
