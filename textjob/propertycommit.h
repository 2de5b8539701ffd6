#pragma once

#include "core/result.h"
#include "textjob/propertyrows.h"

#include <QList>
#include <QString>

#include <optional>

class TextJob;

// Writing the property grid back into the selected lines of the open job, without a window.

struct PropertyEdit
{
    // The grid as it stands, the edited cell already holding its new value.
    QList<PropertyRow> rows;
    // The row of the edited cell; -1 when no row in particular was edited.
    int editedRow = -1;
    // The edited cell is in the value column (the label column is never edited).
    bool valueColumn = true;
    // The value was chosen from a list or the job picker, not typed or set by a click.
    bool fromList = false;
};

struct CommitResult
{
    // A refusal: nothing was written; the text says why, for a short message.
    Status status;
    // The lines were rewritten (and the job marked changed).
    bool written = false;
    // The grid as the commit left it (the name row a type change found, a rescaled raster
    // "Height" or "Width"); the refill from the written lines follows.
    QList<PropertyRow> rows;
};

// Converts every row into the field its label names and rewrites the selected line or lines.
// One line: a commit that keeps the object's type starts from the parsed line, so that fields
// without a row keep their values (but for the font column, ".fnt" alone without a Font row);
// a change of type starts from an empty record, so the line holds only what the new type's rows
// show. Several lines: only the edited row's field is copied into each of them. A Text or Prompt
// that holds "@@," or a line break is refused, and so is a list row (Type, Style, Justify,
// Location, Keep Ratio) holding a text that is none of its entries.
CommitResult CommitProperty(
    TextJob &job, const PropertyEdit &edit, const PropertyContext &context, const PropertySources &sources);

// Moves the selected object or objects to the point (and fixture side) clicked on the preview,
// the position rounded to the units pattern. Rows that the grid does not show are not written.
CommitResult SetPositionFromClick(TextJob &job, const QList<PropertyRow> &rows, float x, float y, qint16 side,
    const PropertyContext &context, const PropertySources &sources);

// The value of the first row of that label; "" when there is none.
QString GetGridProperty(const QList<PropertyRow> &rows, const QString &label);
// Sets the value of the first row of that label; nothing when there is none.
void SetGridProperty(QList<PropertyRow> &rows, const QString &label, const QString &value);

// The code of a label in a name table; a label that is a plain number stands for that code (a
// code outside the table is shown as its number); anything else is no code.
std::optional<qint32> CodeFromLabel(const QStringList &table, const QString &label);

// The text typed into the row of that label, checked as its field holds it once the operator
// leaves the cell: a Number or Depth row must hold a number (Depth optionally "M" and a second
// one), a whole-number row a 16-bit whole number; a refusal names the row ("X pos must be a
// number; "abc" is not."). Every other row, and a label no row has, passes. The commit itself
// reads such texts leniently while they are typed ("-" on the way to "-5").
Status CheckTypedProperty(const QString &label, const QString &value);
