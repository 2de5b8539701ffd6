#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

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
