#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"
#include "process/pumptable.h"

#include <QString>
#include <QStringList>

// The fill file (.FIL): eleven lines, one field each; numbers in the general form, the flag as
// "True" or "False". Read and written by its kind (kind().read/write): lines 2 to 7 are read
// leniently (0 without a number), lines 6 and 7 rounded halves to even; line 11 is
// "True"/"False" in any case or a number. A value out of the 16-bit range or a line 11 that is
// neither stops the read with an error, the fields read so far kept.
namespace FillFile {

// The eleven lines as fields, in record order, with the captions and controls the window
// shows them with: the pump, Volume, Rate, the starting and ending depths (numbers held as
// floats), Advance and Retract (16-bit whole numbers), the commands around the fill, the
// RS-232 pump numbers and the "Wait For Completion" flag. Every default is 0, "" or False.
const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape.
const KindSpec &kind();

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
