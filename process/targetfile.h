#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QString>
#include <QStringList>

// The two fiducial marks of a target: their positions and program numbers.
struct TargetRecord
{
    float Fid1X = 0;
    float Fid1Y = 0;
    float Fid2X = 0;
    float Fid2Y = 0;
    qint16 Program1 = 0;
    qint16 Program2 = 0;
    bool operator==(const TargetRecord &other) const = default;

    // What "<NEW>" shows: fiducial 1 at (1, 1), fiducial 2 at (2, 2), programs 0.
    static TargetRecord newTarget();
};

// The target file (.TGT): six lines in record order, numbers in the general form.
namespace TargetFile {

// The six lines as fields in record order, each in the frame of its fiducial: X and Y (floats)
// of fiducial 1 and 2, then the two program numbers (16-bit, one number a line). Defaults 0.
const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape.
const KindSpec &kind();

// Reads from all 0. Lines 1 to 4 leniently; lines 5 and 6 must each be one number (rounded
// halves to even into 16 bits): an empty line, text or an out-of-range number stops the read
// with an error, the fields read so far kept. A file ending early is no error.
Loaded<TargetRecord> read(const QByteArray &bytes);
// A missing file is an error (ErrorKind::NotFound) with all fields 0.
Loaded<TargetRecord> LoadTargetFile(const QString &path);

QByteArray write(const TargetRecord &target);
Status SaveTargetFile(const QString &path, const TargetRecord &target);

// The window's six texts checked by the table as Save does: lenient numbers, the programs
// rounded halves to even; a program outside the 16-bit range fails, and nothing is written.
Result<TargetRecord> fromFields(const QStringList &fields);
// The record as stored texts in table order.
QStringList toFields(const TargetRecord &target);

} // namespace TargetFile
