#pragma once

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

// What a field holds. Check and List fields hold a whole number: a check state (0, 1, 2) or a
// list position (-1 none, else 0 to items - 1). An Option field holds the index of the chosen
// option button of its group (-1 none).
enum class FieldKind { Text, Check, List, Option };

struct OptionChoice
{
    QString control; // the option button, e.g. "optV3"
    QString fileText; // what the line holds when it is chosen, e.g. "9"
};

struct Field
{
    QString key; // control or page property, e.g. "ucAdvanced1.g_txtSettings(0)"
    FieldKind kind = FieldKind::Text;
    int items = 0; // List: the number of items
    int maxLength = 0; // Text: the box's length limit, 0 for none; a longer text is cut
    QString initial; // what a freshly loaded window shows, before any file
    std::optional<QString> loadDefault; // set before every read; none: the field keeps its value
    QList<OptionChoice> options; // Option: the group, in order
    int otherOption = 0; // Option: chosen when the line matches no option's text exactly
    bool fiveReadsAsFour = false; // F1/F2 function lists: the reserved entry 5 reads as 4
    bool nonZeroReadsAsOne = false; // a check box that any value but 0 ticks
    int line = 0; // the line (1 to 606) that carries the field's value
};

// How a line is written and read.
enum class LineForm {
    Text, // the field's text unchanged
    Plain, // a whole number in plain decimal ("0", "-1")
    Print, // a whole number in number print form (" 0 ", "-1 ")
    Fixed, // a fixed text written, the line ignored on reading
    Option, // the chosen option's text
    Program, // an edge-finder program: eight values joined by ","
    Reserved, // written as one blank; on reading stored into calibration fields that a
              // later line stores again
};

struct Line
{
    int number = 0;
    LineForm form = LineForm::Text;
    QList<int> fields; // indexes into fields(); eight for a program line
    QString fixed; // Fixed and Reserved: what is written
};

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
