#pragma once

#include "core/result.h"
#include "core/settings.h"
#include "core/textfile.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

// What a field holds and how its text is stored.
enum class FieldKind {
    Text, // stored as typed, at most maxLength characters when maxLength > 0
    Integer, // read leniently, rounded halves to even, stored in plain decimal; outside the
             // limits (by default -32768 to 32767) it is refused
    Number, // read leniently, stored in the field's number format ("" the general form)
    Check, // a check box: "1" ticked, "0" clear; shown ticked only for exactly "1"
    Switch, // a Boolean: "True" and "False"
    Choice, // one of choices (stored texts), shown as its label; another stored text selects none
    Colour, // red + 256 green + 65536 blue in decimal
    List, // a list position: -1 none, else minimum to maximum (0 to the items less one)
    Option, // the index of the chosen option button of a group (-1 none); choices are the texts
            // the file holds for each button, choiceLabels the buttons' control names
};

// How a file line carries a field's value.
enum class LineForm {
    Text, // the value unchanged
    Plain, // a whole number in plain decimal ("0", "-1"), read as 16 bits
    Print, // a whole number in number print form (" 0 ", "-1 "), read as 16 bits
    Option, // the chosen option's text; a line matching none chooses otherChoice
};

// Quirks of reading a whole number from a line.
enum class ReadRule {
    AsIs,
    FiveAsFour, // the reserved list entry 5 reads as 4
    NonZeroAsOne, // any value but 0 reads as 1 (a check box that any number ticks)
    OtherTextIsFalse, // a Switch: a text that is neither "True"/"False" nor a number reads as False
    KeepText, // a number box whose line is read as the text it holds; only typed values are checked
};

// One setting of the settings file, or one line of a configuration file, declared once: where
// it is kept, what it holds, its default and limits, and the caption it is shown with. Windows
// build their rows from these declarations, load and check the values through them and save
// them all at once.
struct Field
{
    // Where: a key of a section of Torvane.ini, or line (from 1) of a file.
    QString section;
    QString key;
    int line = 0;

    FieldKind kind = FieldKind::Text;
    QString defaultValue; // as stored
    QString label; // the caption beside it ("Editor Width (" unit ")" is the window's)
    QString control; // the name of its control ("txtEditorWidth")

    int maxLength = 0; // Text: typing stops there and longer stored texts are cut
    bool offersList = false; // Text: typed, or picked from a list the window fills (file names)
    bool asButtons = false; // Choice: option buttons in a frame captioned label, not a list
    QString format; // Number: a pattern such as "0.000"; "" the general number form
    bool single = false; // Number: held as a 32-bit float (the general form with 7 digits)
    // Integer: a line read from a file must be one number ("Type mismatch" otherwise); what
    // the operator types is still read leniently.
    bool strictRead = false;
    QString frame; // the captioned frame the field's row sits in; "" the window's own rows
    QStringList choices; // Choice: the stored texts
    QStringList choiceLabels;

    // Integer and Number: the lowest and highest values allowed.
    std::optional<double> minimum;
    std::optional<double> maximum;
    // A value whose leading number is not above this is replaced by fallback and the operator
    // told message; saving goes on (the editor extents of the options dialog).
    std::optional<double> mustExceed;
    QString fallback;
    QString fallbackMessage;

    // Files: how the line holds the value, and where else it is read from.
    LineForm form = LineForm::Text;
    // >= 0: the value is this part of its line, the parts joined by "," (eight values a line).
    int part = -1;
    // A part: the text written after it when a later part follows, and where its reading
    // stops; "" takes the rest of the line. When a line lacks a separator, the part in front of
    // it takes the rest and every later part reads "".
    QString separator = QStringLiteral(",");
    // >= 0: the field is in the file only while field whenField holds whenValue (a pallet's first
    // line chooses its grid lines or its point list); otherwise it is neither read nor written.
    int whenField = -1;
    QString whenValue;
    // A line written blank whose text is read into this field first; the field's own line,
    // later in the file, stores it again.
    int reservedLine = 0;
    // Set before every read; none: the field keeps the value it had.
    std::optional<QString> readDefault;
    ReadRule readRule = ReadRule::AsIs;
    int otherChoice = 0; // Option: chosen when the line matches no choice exactly

    static Field setting(const char *section, const char *key, FieldKind kind, const char *defaultValue,
        const char *label = "", const char *control = "");
    static Field fileLine(
        int line, FieldKind kind, const char *defaultValue, const char *label = "", const char *control = "");

    bool isSetting() const { return line == 0; }
    // "Settings/EditorWidth" or "line 6", for messages and lookups.
    QString where() const;
};

// The outcome of checking one typed value: the text to store, and the message to show when
// the value was replaced.
struct FieldCheck
{
    QString stored;
    QString message;
};

// A table of fields and the values they hold, as stored texts in the order of the table.
class FieldTable
{
public:
    FieldTable() = default;
    FieldTable(std::initializer_list<Field> fields)
        : m_fields(fields)
    { }
    explicit FieldTable(QList<Field> fields, std::map<int, QString> fixedLines = {})
        : m_fields(std::move(fields))
        , m_fixed(std::move(fixedLines))
    { }

    const QList<Field> &fields() const { return m_fields; }
    int size() const { return int(m_fields.size()); }
    const Field &at(int i) const { return m_fields.at(i); }
    // The index of the field with that key (without regard to case) or control name; -1 when none.
    int indexOf(const QString &keyOrControl) const;

    // Every value at its default.
    QStringList defaults() const;

    // The text a window shows for a stored value (a Number in its format; a Text cut to its
    // length); for Check, Switch and Choice the stored text itself.
    static QString shown(const Field &field, const QString &stored);
    // The text to store for what the operator typed or picked, or why it cannot be stored
    // (a line break, a character the file cannot hold, an integer out of range, a part that
    // holds its separator).
    static Result<FieldCheck> check(const Field &field, const QString &typed);
    // Check of every value, in table order: the texts to store and the messages of replaced
    // values; the first refusal stops it, and nothing is to be stored then.
    Result<QList<FieldCheck>> checkAll(const QStringList &typed) const;

    // The caption a message names field index by: its label, after the name of its frame where
    // another field of the table has the same label ("Fiducial #1 X"); where it has no label, its
    // key or place.
    QString caption(int index) const;
    // The range a number box of the field allows, when its declaration gives one: its limits,
    // or for a whole number its file holds as a number (not as the text typed), the 16 bits its
    // line is read into.
    static std::optional<std::pair<double, double>> range(const Field &field);
    // The one check of what the operator typed into the number box of field index (an Integer
    // or a Number; other fields pass): a number of the field's kind (a whole number is rounded,
    // halves to even; a single-precision number must fit a 32-bit float) inside its range.
    // An empty box passes only where the file keeps the box's text as typed (ReadRule::KeepText);
    // where it holds a number it would be written as 0, and is refused. One refusal form:
    //   Fiducial #1 X must be a number; "abc" is not.
    //   Rows must be a whole number from -32768 to 32767; "40000" is not.
    //   Volume must be a number; the box is empty.
    Status checkNumber(int index, const QString &typed) const;
    // The one text of what a number box must hold, every refusal of a number built on it:
    // "Rows must be a whole number from -32768 to 32767", "Volume must be a number".
    static QString mustBe(const QString &caption, bool whole, std::optional<std::pair<double, double>> allowed);
    // The same for a box outside a table, named by caption.
    static Status checkTyped(const Field &field, const QString &caption, const QString &typed);

    // Settings: every keyed field read from the settings file (its default where missing).
    QStringList readSettings() const;
    // The keyed fields' values as entries for one write of the settings file.
    QList<modMain::SettingEntry> settingEntries(const QStringList &stored) const;

    // Files: line fields taken from the lines of a file; a field whose line the file lacks
    // keeps its default. Keyed fields keep their defaults.
    QStringList readLines(const QStringList &lines) const;
    // Called after each value is stored while reading; it may change the values (a check that
    // empties a value it does not allow). The read goes on afterwards.
    using StoreHook = std::function<void(int fieldIndex, QStringList &values)>;
    // The lines of a file read over values: every read default first, then line by line in
    // order, each line taken through its field's form (fromLine), a field not in use skipped
    // (whenField, as the lines read so far leave it). A file that ends early stops
    // the read without error; a line that cannot be stored stops it with an error naming the
    // line, and the lines before it stay stored.
    Loaded<QStringList> readLines(const QStringList &lines, QStringList values, const StoreHook &hook = {}) const;
    // The file's lines: each line field's value at its line in its form (the fields in use),
    // the fixed lines' texts; lines nothing names are "".
    QStringList writeLines(const QStringList &stored) const;
    // Lines written with a fixed text whatever the values; reading ignores them.
    const std::map<int, QString> &fixedLines() const { return m_fixed; }
    // The lines the table names, fixed or not: what a whole file holds.
    int lineCount() const;
    // Whether field index is in the file while the fields hold values (whenField).
    bool inUse(int index, const QStringList &values) const;
    // The lines a file of these values holds: those of the fields in use and the fixed lines.
    int lineCount(const QStringList &values) const;

    // A value as a line gives it to its field: a Text cut to its length, a whole number read
    // as its form says and kept in the field's limits, an option found by its text. On a Text
    // line a Number is read leniently (no number is 0) in its stored form, an Integer leniently
    // (strictly with strictRead) rounded halves to even within its limits ("Overflow" outside),
    // a Switch as "True"/"False" in any case or a number, a Check as such a Boolean ("" clear).
    static Result<QString> fromLine(const Field &field, const QString &line);
    // A value as its line holds it.
    static QString toLine(const Field &field, const QString &stored);
    // A value a control gives its field: a Text cut to its length; a Check, List or Option a
    // whole number in the field's limits ("Invalid property value" outside them).
    static Result<QString> take(const Field &field, const QString &value);

    // Colours as stored: red + 256 green + 65536 blue; a text that is no number is black.
    // "True" or "False" in any letter case, or a number (0 False, any other True).
    static std::optional<bool> boolean(const QString &text);
    static QColor colour(const QString &stored);
    static QString colourText(const QColor &colour);

private:
    static Result<QString> fromTextLine(const Field &field, const QString &line);

    QList<Field> m_fields;
    std::map<int, QString> m_fixed;
};
