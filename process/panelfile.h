#pragma once

#include "core/fieldtable.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// A panel (.PAN): the panel's size and travel and the power level of its 100 positions.
// The controller reads the same file, so the 112 lines and their order are fixed.
struct PanelRecord
{
    float Width = 48;
    float Height = 96;
    float Spacing = 0.1f;
    float XLow = 0.5f;
    float XHigh = 5;
    float XAccel = 10;
    float YLow = 0.5f;
    float YHigh = 5;
    float YAccel = 10;
    float Margin = 0;
    float Backlash = 0;
    std::array<qint16, 100> Levels {};
    // Positions 50 to 99 repeat positions 49 down to 0.
    bool Mirror = true;
    // The eleven number boxes as the operator typed them since the load ("" where untouched),
    // so that a text that reads as the number held ("abc" over 0, "1,5" over 1) is still an edit
    // to be asked about; never written (the numbers above are).
    QStringList typedNumbers;

    bool operator==(const PanelRecord &) const = default;
};

// What a read gave: the record as far as it was read (defaults for the rest) and whether the
// reading stopped on an error. Running out of lines is no error.
struct PanelLoad
{
    PanelRecord record;
    Status status;
};

// Reads the bytes of a panel file (lines end at CR LF, LF or CR).
PanelLoad ReadPanel(const QByteArray &bytes);
// The 112 lines, each ended by CR LF, numbers in the general form.
QByteArray WritePanel(const PanelRecord &record);

// A bare name refers to the installation folder. A missing file is an error (defaults kept).
PanelLoad LoadPanelFile(const QString &path);
// Replaces the file whole or not at all.
Status SavePanelFile(const QString &path, const PanelRecord &record);

// What the window holds, checked before a Save, Save As or Download writes it: each of the
// eleven boxes (numbers, in the record's order) must hold a number a 32-bit float holds, and each
// level cell shown (levels, from position 0) a number from 0 to 100; an empty one is refused
// too, as it would be written as 0. The refusal names the box or the position and the range:
// "X Low Speed must be a number; "abc" is not.", "Position 5 Power Level must be a number from
// 0 to 100; "abc" is not.". refused, when given, gets the index of the box
// refused (0 to 10), or 11 and on for the position 0 and on; -1 when nothing is.
namespace PanelFile {
// The eleven number boxes, in the record's order: their captions and controls.
const FieldTable &boxes();
// The captions of the eleven boxes, in the record's order.
QStringList numberLabels();
Status checkTyped(const QStringList &numbers, const QStringList &levels, int *refused = nullptr);
} // namespace PanelFile
