#pragma once

#include "core/result.h"
#include "textjob/propertyrows.h"

#include <QList>
#include <QString>

class TextJob;

// Writing the property grid back into the selected lines of the open job, without a window.

struct PropertyEdit
{
    // The grid as it stands, the edited cell already holding its new value.
    QList<PropertyRow> rows;
    // The row of the edited cell; -1 when no row was edited (nothing is written).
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

// Writes the edited row's field, and nothing else of the grid, into each selected line; the
// line is rewritten even where the row writes nothing (a DPI row). What some rows do besides
// (a type's name and defaults chosen from the list, a style's angle and radius, a raster's kept
// aspect) is done on one line only; several lines get the one field alone. One line is written
// in its normal form: the font column as its Font row shows it (".fnt" alone without one),
// side and tool at least 1. A change of one line's type rebuilds it from an empty record and
// every row of the grid, so the line holds only what the rows show. A Text or Prompt that holds
// "@@," or a line break is refused, and so is a list row (Type, Style, Justify, Location, Keep
// Ratio) holding a text that is none of its entries.
CommitResult CommitProperty(
    TextJob &job, const PropertyEdit &edit, const PropertyContext &context, const PropertySources &sources);

// Moves the selected object or objects to the point (and fixture side) clicked on the preview,
// the position rounded to the units pattern. Rows that the grid does not show are not written.
CommitResult SetPositionFromClick(
    TextJob &job, const QList<PropertyRow> &rows, float x, float y, qint16 side, const PropertyContext &context);

// The value of the first row of the property; "" when there is none.
QString GetGridProperty(const QList<PropertyRow> &rows, const PropertySpec &property);
// Sets the value of the first row of the property; nothing when there is none.
void SetGridProperty(QList<PropertyRow> &rows, const PropertySpec &property, const QString &value);
