#pragma once

#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One tool of the controller's tool table. Every field but Pause is text as read or typed.
struct ToolRecord
{
    QString Name;
    QString LowSpeed;
    QString HighSpeed;
    QString Accel;
    QString ZFeedPct;
    QString DepthPerPass;
    QString Depth;
    QString Power;
    QString Dwell;
    qint16 Pause = 0;
    QString AFOut;
    QString DispRate;
    QString EShutoff;
    QString Clear;
    QString ZModifier;
    QString XModifier;
    QString YModifier;
    bool operator==(const ToolRecord &other) const = default;
};

// The 32 tools, tool 1 at index 0.
using ToolTable = std::array<ToolRecord, 32>;

// The tool file (.tol, the controller's DEFAULT.TOL): 32 blocks of seven lines, tool 1 first:
// Name, LowSpeed, HighSpeed, Accel, DepthPerPass, Depth, then
// "Power,Pause,Dwell,ZFeedPct,AFOut,DispRate,EShutoff,Clear,ZModifier,XModifier,YModifier".
namespace ToolFile {

inline constexpr int Tools = 32;
inline constexpr int LinesPerTool = 7;

// Reads over table field by field. Pause is 1 only for exactly "1"; empty Dwell, ZFeedPct,
// AFOut and Clear read as "0", "100", "0" and "0"; everything after the tenth comma is
// YModifier. A file that ends before its 224th line is an error: earlier tools carry the new
// values, the tool being read the fields read so far, later tools what they had.
Loaded<ToolTable> read(const QByteArray &bytes, ToolTable table);
Loaded<ToolTable> LoadToolFile(const QString &path, const ToolTable &table);

// The 224 lines; an empty AFOut is written as "0". A value holding a line break is refused.
Result<QByteArray> write(const ToolTable &table);
// Sets every empty AFOut of table to "0", as the file will hold, then writes the file whole.
Status SaveToolFile(const QString &path, ToolTable &table);

// The tool-table grid: 19 columns, the tool number in column 0 and the computed passes in
// column 9; the other columns in the grid's own order (Depth and Clear before DepthPerPass).
inline constexpr int GridColumns = 19;
inline constexpr int PassColumn = 9;
inline constexpr int PauseColumn = 12;
QStringList gridHeadings();
QStringList toGridRow(int tool, const ToolRecord &record);
// Copies the 32 grid rows (each of GridColumns cells; the number and pass columns ignored)
// into a table. A Pause cell that is not a 16-bit whole number (rounded halves to even) fails
// naming its tool, and then nothing is copied: a download stops with the table unchanged.
Result<ToolTable> fromGrid(const QList<QStringList> &rows);

// How many passes reach depth in steps of depthPerPass: 1 when either is no number, 0 when
// depthPerPass is 0 or the count leaves 16 bits; computed with 32-bit floats.
qint16 PassCount(const QString &depth, const QString &depthPerPass);

} // namespace ToolFile
