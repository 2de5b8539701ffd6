#pragma once

#include "core/configkinds.h"
#include "core/fieldtable.h"
#include "core/filekind.h"
#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One kind of file declared once, as data: its entry in the file-kind table, the field table
// its lines hold (line, kind, default, limits, line form), and the editor shape that opens it.
// The kind's reader and writer, the checks of what a control gives a field, and its row in the
// shared kind test all come from this one declaration, so that adding a field is one line of
// its table. A format's folder declares its kind beside its format (SetupFile::kind()).
struct KindSpec
{
    enum class Shape {
        MachineFile, // one file the controller keeps under a fixed name, fetched on open
        NamedFile, // files of one kind under many names, listed with "<NEW>"
    };

    FileKind kind = FileKind::Setup;
    const FieldTable *fields = nullptr;
    Shape shape = Shape::MachineFile;
    const MachineFileKind *machine = nullptr; // the shape's declaration, one of the two
    const NamedFileKind *named = nullptr;
    // How the file's bytes split into lines.
    QStringList (*splitLines)(const QByteArray &bytes) = TextFile::linesEndedByLf;

    const FileKindInfo &info() const { return FileKinds::info(kind); }
    // The window's caption: "Setup", "Fill".
    QString title() const;

    // Every field at the value a fresh window shows.
    QStringList defaults() const { return fields->defaults(); }
    // The reader: the file's lines over values (the defaults when values does not fit the
    // table); a file that ends early keeps what the later fields held, a line that cannot be
    // stored stops the read, naming the line, and keeps what was read before it.
    Loaded<QStringList> read(
        const QByteArray &bytes, const QStringList &values = {}, const FieldTable::StoreHook &hook = {}) const;
    // The writer: every line the table names, each ended by CR LF, from the values as a window
    // holds them. Each number box in use is checked first (check: "abc", "1e40", a whole
    // number past its range are refused naming the field); then a value holding a line break
    // (which would move every later line) or a character the 8-bit set cannot hold refuses the
    // whole, naming the field; then each value is stored as its field keeps it (FieldTable::check:
    // a number in its form, a text cut to its length). A box whose file keeps its text
    // (ReadRule::KeepText) is written as it stands and checked only where asRead is given and
    // the value differs from it: what a file held goes back as the file held it.
    Result<QByteArray> write(const QStringList &values, const QStringList &asRead = {}) const;
    // What a control gives field index, as the field keeps it: a text cut to its box's length,
    // a whole number inside its limits. A refusal names the field and, for numbers, the range.
    Result<QString> take(int index, const QString &value) const;

    // Whether value may be saved or sent as field index: FieldTable::checkNumber, the one check
    // of a number box ("Rows must be a whole number from -32768 to 32767; "40000" is not.").
    Status checkValue(int index, const QString &value) const;
    // checkValue of every field in use, in table order, the first refusal stopping it. Fields
    // whose value equals the one in asRead (when it fits the table) pass as they are: what a file
    // held is sent back as the file held it; only what was typed since is checked. Without
    // asRead, a box whose file keeps its text (ReadRule::KeepText) passes, as nothing tells
    // what was typed. refused, when given, gets the index of the field refused (-1 when none is).
    Status check(const QStringList &values, const QStringList &asRead = {}, int *refused = nullptr) const;
};

// Every kind declared as a KindSpec in this program, for the checks that walk them all (the
// shared kind test's check that every kind has a row). A kind registers beside its
// declaration, in its format file:
//
//     const KindSpec &kind() { ... }
//     const KindSpecs::Registration registered(&kind);
//
// (inside the format's namespace, so that the name stays its own in a batched build).
namespace KindSpecs {

using Declared = const KindSpec &(*)();

struct Registration
{
    explicit Registration(Declared declared);
};

// The registered kinds, ordered by their file kind.
QList<const KindSpec *> all();

} // namespace KindSpecs

// A configuration kind declared neither as a KindSpec nor as a column table, with the reason it
// fits neither shape, beside its own reader and writer (inside the format's namespace):
//
//     const KindShapes::Neither unshaped(FileKind::Panel, "line 12 is True only when exactly so ...");
//
// The registered-kinds check takes the reason in place of a row of the shared tests.
namespace KindShapes {

struct Neither
{
    Neither(FileKind kind, const char *why);
};

// Why kind fits neither shape; "" when no such reason is declared.
QString whyNeither(FileKind kind);

} // namespace KindShapes
