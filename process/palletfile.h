#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"
#include "process/fieldtext.h"

#include <QString>
#include <QStringList>

// A pallet: a standard grid of rows and columns, or a custom path of free points. The record
// holds the fields of both kinds; the file holds those of its kind.
struct PalletRecord
{
    bool Custom = false;
    QString BeforePallet;
    QString AfterPallet;
    QString BeforePosition;
    QString AfterPosition;
    qint16 Rows = 1;
    float RowDist = 1;
    qint16 Cols = 1;
    float ColDist = 1;
    float XOffset = 0;
    float YOffset = 0;
    qint16 SkipInput = 0;
    QString SkipPositions;
    qint16 CurRow = 1;
    qint16 CurCol = 1;
    qint16 CurrentPos = 0;
    // The custom path in order, "x,y" each; never longer than MaxPoints, never an empty entry.
    QStringList Points;
    bool operator==(const PalletRecord &other) const = default;

    static constexpr int MaxPoints = 8001;
};

// The pallet file (.PAL). Lines 1 to 5: "True"/"False" for custom, then the four commands.
// Standard: lines 6 to 15 Rows, RowDist, Cols, ColDist, XOffset, YOffset, SkipInput,
// SkipPositions, CurRow, CurCol. Custom: line 6 CurrentPos, then one point a line (at most
// 8001), ending at the file's end; an empty line ends the path.
namespace PalletFile {

// The fields in the window's order: the type (line 1, the window's own option buttons), the four
// commands (frame "Commands"), the grid of a standard pallet (frame "Standard", in the file only
// while the type is "False") and the current position of a custom one (only while "True").
const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape. Its reader
// and writer cover the table's lines; the points follow them (readFields/writeFields).
const KindSpec &kind();
// The index of the type field, whose "True" makes a custom pallet.
constexpr int CustomField = 0;
// A custom pallet's file holds points after its lines.
bool holdsPoints(const QStringList &values);

// The fields as stored texts and the points of a custom pallet. A file ending early keeps the
// defaults of what it lacks, without error. Numbers are read leniently, whole numbers rounded
// halves to even; line 1 must be "True"/"False" in any case or a number, and a whole number must
// fit 16 bits, or the read stops with an error and the fields read so far kept. Points after
// the 8001st are not read.
Loaded<FieldsAndPoints> readFields(const QByteArray &bytes);
// The lines of the pallet's kind from what the window holds; a number box that is no number,
// a whole number beyond 16 bits, a text holding a line break or a character the file cannot
// hold is refused, naming the field, and nothing is written.
Result<QByteArray> writeFields(const FieldsAndPoints &pallet);

// The record over the same reader and writer.
Loaded<PalletRecord> read(const QByteArray &bytes);
// A missing file is an error (ErrorKind::NotFound) with the defaults.
Loaded<PalletRecord> ReadPalletFile(const QString &path);

// The lines of the record's kind; a custom path stops at its first empty point or after 8001.
// A text holding a line break is refused.
Result<QByteArray> write(const PalletRecord &pallet);
Status WritePalletFile(const QString &path, const PalletRecord &pallet);

} // namespace PalletFile
