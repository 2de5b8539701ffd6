#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"
#include "process/fieldtext.h"

#include <QString>
#include <QStringList>

// The pallet file (.PAL): a standard grid of rows and columns, or a custom path of free points;
// the file holds the fields of its kind. Lines 1 to 5: "True"/"False" for custom, then the four commands.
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
// The longest custom path; an empty entry ends it.
constexpr int MaxPoints = 8001;
// A custom pallet's file holds points after its lines.
bool holdsPoints(const QStringList &values);

// The kind's fields (kind().read) and the points of a custom pallet. A file ending early keeps
// the defaults of what it lacks, without error. Numbers are read leniently, whole numbers
// rounded halves to even; line 1 must be "True"/"False" in any case or a number, and a whole
// number must fit 16 bits, or the read stops with an error and the fields read so far kept.
// Points after the 8001st are not read.
Loaded<FieldsAndPoints> readFields(const QByteArray &bytes);
// The lines of the pallet's kind from what the window holds (kind().write: a number box that
// is no number, a whole number beyond 16 bits, a text holding a line break or a character the
// file cannot hold is refused, naming the field, and nothing is written), then the points of a
// custom pallet up to the first empty one.
Result<QByteArray> writeFields(const FieldsAndPoints &pallet);

} // namespace PalletFile
