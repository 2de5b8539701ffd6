#pragma once

#include "core/result.h"

#include <QString>
#include <QStringList>

// One object line of a text job (.TJB): thirty columns joined by ",", except that the free
// texts Text (column 10) and Prompt (column 16) end with "@@," so that they may hold commas.
// The controller and the data server read the same lines, so the column order, the "@@,"
// terminators and the defaults are fixed.

// Codes of JobObject::Type; JobTypeNames() holds their labels in this order.
enum JobObjectType : qint32 {
    JobNormal = 0,
    JobSerial = 1,
    JobGraphic = 2,
    JobDateCode = 3,
    JobMove = 4,
    JobPanel = 5,
    JobDataMatrix = 6,
    JobFill = 7,
    JobVariable = 8,
    JobImage = 9,
    JobCap = 10,
    JobScale = 11,
    JobStartPosition = 12,
    JobClosedPath = 13,
    JobPressure = 14,
    JobParkPath = 15,
    JobRaster = 16,
};

// The parsed form of one job line, a plain value. Defaults are those of an empty line.
struct JobObject
{
    qint32 Type = 0;
    float XPos = 0;
    float YPos = 0;
    float Height = 0;
    float Compress = 1;
    QString Font;
    QString Text;
    qint32 Style = 0;
    float Angle = 0;
    float Radius = 0;
    float Incr = 0;
    qint16 Side = 1;
    qint16 Tool = 1;
    float Depth = 0;
    float Depth2 = 0; // 0 = no second depth
    qint32 Justify = 0;
    QString Prompt;
    float ScaleX = 1;
    float ScaleY = 1;
    float Rotate = 0;
    qint32 Location = 0;
    float LateStart = 0;
    float LateEnd = 0;
    float EarlyShut = 0;
    float Overlap = 0;
    float OverlapHt = 0;
    qint16 KeepRatio = 1;
    float Width = 0;
    float Margin = 0;
    float Backlash = 0;
    float Spacing = 0;

    bool operator==(const JobObject &) const = default;
};

// Parses entry index of lines; an index outside the list reads as an empty line (all defaults).
// Never fails: short lines, empty columns and text in number columns read leniently.
JobObject ParseJobLine(int index, const QStringList &lines);
JobObject ParseJobLine(const QString &line);

// The line of a record, without line end. Depth is written with the units format
// (GetUnitsFormat(), read at every call), every other number in the general form with ".".
// Fails, writing nothing, when Text or Prompt holds "@@," or a line break, or Font holds ",",
// or a line break: any of these would shift the columns that follow; also for a character
// the 8-bit file cannot hold.
Result<QString> FormatJobLine(const JobObject &object);
Result<QString> FormatJobLine(const JobObject &object, const QString &unitsFormat);

// "" when the text can stand in the Text or Prompt column, else why not (for a message).
QString JobTextProblem(const QString &text);

// Label tables, indexed by code.
const QStringList &JobTypeNames(); // "Normal", "Serial", ... "Raster"
const QStringList &StyleNames(); // "Regular", "ArcText", "Angular", "RadiusText"
const QStringList &JustifyNames(); // "Left", "Center", "Right"
const QStringList &LocationNames(); // "Outside", "Inside"
const QStringList &YesNoNames(); // "No", "Yes"

// The code of the first entry equal to the label (case-sensitive); 0 when none is.
qint16 JobTypeFromName(const QString &label);
qint16 StyleFromName(const QString &label);
qint16 JustifyFromName(const QString &label);
qint16 LocationFromName(const QString &label);
qint16 YesNoFromName(const QString &label);

// Whether the reader upper-cases Text for this type (the types that name a G-code, panel,
// Data Matrix, fill or raster file).
bool JobTypeTextUpperCased(qint32 type);
// The lower-case extension of the file the Text names (".job", ".pan", ".dm", ".fil", ".pre",
// ".ras"); "" for types whose Text names no file.
QString JobTypeFileExtension(qint32 type);
