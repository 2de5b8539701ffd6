#pragma once

#include "core/fieldtable.h"
#include "core/kindspec.h"
#include "core/result.h"
#include "process/fieldtext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A fixture (.FIX): how the parts of a job are held, its geometry, custom positions and the
// command texts the controller runs around it. The controller receives the file unchanged.
struct FixtureRecord
{
    enum Type : qint16 { Clone = 0, Rotary = 1, Index = 2, Custom = 3, RotaryClone = 4 };
    static constexpr int MaxPoints = 8001;

    qint16 FixtureType = Clone;
    float Diameter = 1;
    qint16 Rows = 1;
    float RowDist = 1;
    qint16 Cols = 1;
    float ColDist = 1;
    qint16 Sides = 1;
    float Flat = 1;
    float OffsetX = 0;
    float OffsetY = 0;
    QString SkipPositions;
    QString StartFixture;
    QString EndFixture;
    bool Template = false;
    qint16 CustomCounter = 0;
    // "X,Y" entries up to the first empty one, at most MaxPoints.
    QStringList Points;
    float Length = 0;
    bool RotaryY = false;
    QString StartPosition;
    QString EndPosition;

    bool operator==(const FixtureRecord &) const = default;
};

// The record as far as it was read (defaults for the rest) and whether the reading stopped on
// an error. Running out of lines is no error.
struct FixtureLoad
{
    FixtureRecord record;
    Status status;
};

// The fixture file as a table of fields, in the window's order: the type (line 1, the window's
// own option buttons); frame "Clone" rows, columns and their distances; frame "Rotary" the
// diameter, the length and the rotary axis (line 14: length "," axis as "True"/"False"); frame
// "Index" sides, flat size and offsets; frame "Skip" the skip positions; frame "Commands" the
// four command texts; the template flag and the custom counter (line 15: counter "," flag as
// "1"/"0" "@" start position "@" end position, which takes the rest of the line). The points
// follow line 15.
namespace FixtureFile {

const FieldTable &table();
// The kind as data: its file-kind entry, the table and the named-file editor shape. Its reader
// and writer cover lines 1 to 15; the points follow them (readFields/writeFields).
const KindSpec &kind();
constexpr int TypeField = 0;

// Lines 1 to 15 as stored texts and the points, read as ReadFixture reads them.
Loaded<FieldsAndPoints> readFields(const QByteArray &bytes);
// The fields as the type keeps them, whatever the window left in the others: a Length only for
// Rotary, Rotary-Clone and Index ("0" otherwise), a turn with Y only for Rotary-Clone.
FieldsAndPoints withTypeRule(FieldsAndPoints fixture);
// The file from what the window holds, through withTypeRule on every save; a number box that is
// no number, a whole number beyond 16 bits, a text holding a line break, a character the file
// cannot hold or a separator of its line is refused, naming the field, and nothing is written.
Result<QByteArray> writeFields(const FieldsAndPoints &fixture);

} // namespace FixtureFile

// "True", "False" (any case) or a number, true when not 0; false for anything else.
bool TextToBool(const QString &text);

FixtureLoad ReadFixture(const QByteArray &bytes);
// Lines 1 to 15 and the points, each ended by CR LF. Fails, writing nothing, when a text would
// break the line layout (a line break anywhere, "@" in StartPosition, an empty point entry
// or one holding a line break) or holds a character the 8-bit file cannot hold.
Result<QByteArray> WriteFixture(const FixtureRecord &record);

// A bare name refers to the installation folder. The error text is the one to show:
// "Error loading fixture [path]" (or "Fixture filename is blank"), CR LF and why.
FixtureLoad LoadFixtureFile(const QString &path);
Status SaveFixtureFile(const QString &path, const FixtureRecord &record);
