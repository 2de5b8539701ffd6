#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QString>
#include <QStringList>

// The target file (.TGT): the two fiducial marks of a target, their positions and program
// numbers, six lines, numbers in the general form. Read and written by its kind
// (kind().read/write): lines 1 to 4 leniently; lines 5 and 6 must each be one number (rounded
// halves to even into 16 bits): an empty line, text or an out-of-range number stops the read
// with an error, the fields read so far kept. A file ending early is no error.
namespace TargetFile {

// The six lines as fields, each in the frame of its fiducial: X and Y (floats)
// of fiducial 1 and 2, then the two program numbers (16-bit, one number a line). Defaults 0.
const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape.
const KindSpec &kind();

// What "<NEW>" shows: fiducial 1 at (1, 1), fiducial 2 at (2, 2), programs 0.
QStringList newTarget();

} // namespace TargetFile
