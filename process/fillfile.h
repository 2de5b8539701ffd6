#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"
#include "process/pumptable.h"

#include <QString>
#include <QStringList>

// One fill definition: which pump, how much and how fast, the depths, the pump's advance and
// retract, the commands around the fill, and the RS-232 pumps.
struct FillRecord
{
    QString PumpName;
    float Volume = 0;
    float Rate = 0;
    float StartDepth = 0;
    float EndDepth = 0;
    qint16 Advance = 0;
    qint16 Retract = 0;
    QString BeforeCommand;
    QString AfterCommand;
    QString PumpNumbers;
    bool Wait = false;
    bool operator==(const FillRecord &other) const = default;
};

// The fill file (.FIL): eleven lines, one field each in the order of the record; numbers in
// the general form, the flag as "True" or "False".
namespace FillFile {

// The eleven lines as fields, in record order, with the captions and controls the window
// shows them with: the pump, Volume, Rate, the starting and ending depths (numbers held as
// floats), Advance and Retract (16-bit whole numbers), the commands around the fill, the
// RS-232 pump numbers and the "Wait For Completion" flag. Every default is 0, "" or False.
const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape.
const KindSpec &kind();

// Reads from the defaults. A file ending early keeps the defaults of the lines it lacks,
// without error. Lines 2 to 7 are read leniently (0 without a number), lines 6 and 7 rounded
// halves to even; line 11 is "True"/"False" in any case or a number. A value out of the 16-bit
// range or a line 11 that is neither stops the read with an error, the fields read so far kept.
Loaded<FillRecord> read(const QByteArray &bytes);
// A missing file is an error (ErrorKind::NotFound) with the defaults.
Loaded<FillRecord> ReadFillFile(const QString &path);

// The eleven lines; a text holding a line break or a character the file cannot hold is refused.
Result<QByteArray> write(const FillRecord &fill);
Status WriteFillFile(const QString &path, const FillRecord &fill);

// The window's texts (table order) checked by the table as Save does: numbers read leniently
// ("1,5" is 1), Advance and Retract rounded halves to even, the flag "True"/"False" or a number.
// A whole number outside the 16-bit range fails (nothing must be written then).
Result<FillRecord> fromFields(const QStringList &fields);
// The record as stored texts in table order.
QStringList toFields(const FillRecord &fill);

// One entry of the fill editor's pump list.
struct PumpChoice
{
    QString name; // what Save writes as the fill's pump
    int pumpIndex = -1; // the pump's index in the pump table; -1 for a pump the table lacks
    bool operator==(const PumpChoice &other) const = default;

    bool missing() const { return pumpIndex < 0; }
    // What the list shows: the name, marked when the pump table lacks it.
    QString label() const;
};

struct PumpChoices
{
    QList<PumpChoice> entries; // sorted by name without regard to case
    int selected = -1; // index into entries; -1 when the list is empty
};

// The pump list of a fill whose pump is pumpName. The entry of that name (letter case counts)
// is selected. A pump the table lacks is kept as an extra entry, marked and selected, so that
// saving the fill writes its pump back unchanged unless the operator picks another; an empty
// name selects the first pump.
PumpChoices pumpChoices(const PumpList &pumps, const QString &pumpName);

} // namespace FillFile
