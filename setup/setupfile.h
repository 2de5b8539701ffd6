#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The controller's machine setup: 606 lines in a fixed order, one value a line (the
// edge-finder program lines carry eight). The layout below declares every field once, by the
// name of the control or page property that shows it, so the setup window builds, loads and
// saves its controls from it and the reader and writer agree line for line.
namespace SetupFile {

inline constexpr int LineCount = 606;
// frmCheckMeasurements takes the probe tolerance from this line.
inline constexpr int ProbeToleranceLine = 373;

// The fields are the core field table's: a Text holds its text, a Check a check state (0, 1,
// 2), a List a list position (-1 none, else 0 to items - 1), an Option the index of the chosen
// option button of its group (-1 none). A field's defaultValue is what a freshly loaded window
// shows, its readDefault what every read sets first.
using Field = ::Field;

// One line of the file and the fields it carries: one, eight for an edge-finder program, or
// none for a line written with a fixed text. Lines 259 to 270 are written blank and read into
// the calibration fields of tools 1 and 2, which lines 273 to 284 store again.
struct Line
{
    int number = 0;
    QList<int> fields; // indexes into fields(), in the order of their parts
    QString fixed; // what a line without its own field is written as
};

// The whole layout: fields, line forms and fixed lines.
const FieldTable &table();
// The setup as a kind: the layout, the machine-file editor's declaration, LF-ended lines.
const KindSpec &kind();
// Every field, in the order of their first line; every line, 1 to 606.
const QList<Field> &fields();
const QList<Line> &lines();
// The index of the field with that key, -1 when there is none.
int fieldIndex(const QString &key);

} // namespace SetupFile

// The values of every setup field, in the order of SetupFile::fields(). Whole numbers are kept
// as their decimal text.
class SetupRecord
{
public:
    // What a freshly loaded setup window shows: empty boxes, lists at their first item, the
    // design-time marks.
    static SetupRecord initial();
    // initial() with the read defaults applied: what an empty file loads as.
    static SetupRecord defaults();

    QString text(const QString &key) const;
    int number(const QString &key) const;
    // Sets a field as the window's control would take it: a text is cut to the box's limit,
    // a whole number must be one the field accepts (a check state 0 to 2, a list position
    // -1 to items - 1, an option index). The failure says why; the field keeps its value.
    Status set(const QString &key, const QString &value);
    Status setNumber(const QString &key, int value);

    const QStringList &values() const { return m_values; }
    QString value(int index) const { return m_values.value(index); }
    Status setValue(int index, const QString &value);

    bool operator==(const SetupRecord &other) const = default;

    // A record holding values as they stand, one a field.
    static SetupRecord of(QStringList values);

private:
    QStringList m_values;
};

namespace SetupFile {

// Called after each field is stored while reading, as the window's change check of that field
// would run after the operator's change; it may change the record (the park-time check empties
// a time above 60). The read goes on afterwards.
using StoreHook = std::function<void(int fieldIndex, SetupRecord &record)>;

// ReadLine's rule: a line is the characters up to a line feed, every carriage return dropped;
// a last line without a line feed is not a line.
QStringList ReadLines(const QByteArray &bytes);

// Reads a setup file into record: the read defaults first, then lines 1 to 606 in order.
// A file that ends early stops the read without error; lines after 606 are never read. A line
// that cannot be stored (a number that is none or out of range, a list position the list
// lacks) stops the read with an error naming the line; the lines before it stay stored.
Loaded<SetupRecord> read(const QByteArray &bytes, SetupRecord record, const StoreHook &hook = {});
// The same from a file; a file that cannot be read is an error and gives record unchanged.
Loaded<SetupRecord> LoadFile(const QString &path, const SetupRecord &record, const StoreHook &hook = {});

// The 606 lines, each ended by CR LF. A value holding a line break is refused: it would
// move every later line.
Result<QByteArray> write(const SetupRecord &record);
// Written whole or not at all: a failure leaves the old file as it was and nothing partial
// reaches the machine.
Status SaveFile(const QString &path, const SetupRecord &record);

// The probe tolerance of a setup file as frmCheckMeasurements takes it: line 373 (LF rule).
std::optional<QString> probeToleranceLine(const QByteArray &bytes);

// Whether a park time may stay in its box: a time that rounds above 60 seconds, or that does
// not fit a whole number, is not allowed and the box is emptied. Texts that are no number stay.
bool parkTimeAllowed(const QString &text);
inline constexpr const char *ParkTimeMessage = "Park Time greater than 60 is not allowed!";

} // namespace SetupFile
