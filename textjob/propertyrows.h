#pragma once

#include "textjob/jobline.h"
#include "textjob/propertytable.h"

#include <QList>
#include <QString>
#include <QStringList>

class TextJob;

// The rows of the text-job editor's property grid, worked out without a window: which
// properties apply to an object, which are common to a selection, and the label and display
// text of every row, in the grid's order.

// What the rows depend on besides the job lines.
struct PropertyContext
{
    // Settings/ZarnFonts is "1": text objects get "Width" and "Spacing" rows.
    bool zarnFonts = false;
    // The preview shows an Index fixture (View > Fixture checked): every object gets "Side".
    bool indexFixtureShown = false;
    // The pattern of coordinates and depths (Settings/UnitsFormat).
    QString unitsFormat = QStringLiteral("0.000");

    // ZarnFonts and UnitsFormat from the settings file; the fixture comes from the preview.
    static PropertyContext fromSettings(bool indexFixtureShown);
    // Whether the preview's fixture gives every object a "Side" row: an Index fixture (type 2)
    // while View > Fixture is checked.
    static bool indexFixture(int fixtureType, bool viewFixtureChecked)
    {
        return fixtureType == 2 && viewFixtureChecked;
    }
};

// Where the grid and the commit find files and tables. The default reads the installation
// folder; tests may hand in their own.
class PropertySources
{
public:
    virtual ~PropertySources() = default;
    // Names (with extension, without folder) of the files matching the pattern in the
    // installation folder, sorted without regard to case.
    virtual QStringList fileNames(const QString &pattern) const;
    // The entry names of the cap table "Default.cap" and the scale table "Default.sca", in file
    // order (the first comma field of each line); empty when the table is missing.
    virtual QStringList capNames() const;
    virtual QStringList scaleNames() const;
    // The pixel size of a picture file (modImage::ReadBitmapSize); 0 where it cannot be read.
    virtual void bitmapSize(const QString &name, qint16 &width, qint16 &height) const;
};

// The entry names of a cap or scale table's bytes: the first comma field of each line, in
// file order (an empty line gives an empty name).
QStringList TableEntryNames(const QByteArray &bytes);

// Whether the row means something for the object.
bool PropertyApplies(const JobObject &object, const PropertySpec &property, const PropertyContext &context);
// Whether the row is common to the selected lines of the job: every one of them has it, and
// for "Type" they are all of one type. Every row is common to no line at all.
bool PropertyCommonToSelection(const PropertySpec &property, const TextJob &job, const PropertyContext &context);

// One row of the grid: the property it shows and its text.
struct PropertyRow
{
    const PropertySpec *spec = nullptr;
    QString value;

    QString label() const { return spec ? QString(spec->label) : QString(); }
    bool operator==(const PropertyRow &) const = default;
};

struct PropertyRows
{
    QList<PropertyRow> rows;
    // A row names a file or table entry: the editor shows its "&Open File" button.
    bool openFile = false;
};

// The properties of one line's rows, in the grid's order.
QList<const PropertySpec *> SingleLineProperties(const JobObject &object, const PropertyContext &context);
// The properties common to every one of the objects, in the grid's order; "Type" only when they
// are all of one type.
QList<const PropertySpec *> MultiSelectionProperties(const QList<JobObject> &objects, const PropertyContext &context);

// The rows of one line; values from that line.
PropertyRows SingleLineRows(const JobObject &object, const PropertyContext &context, const PropertySources &sources);
// The rows common to the objects (in line order); values from the last of them.
PropertyRows MultiSelectionRows(
    const QList<JobObject> &objects, const PropertyContext &context, const PropertySources &sources);
// The rows of the job's selection: one line's rows, or those common to several lines. Lines
// of the selection beyond the job are passed over; no line gives no rows.
PropertyRows FillPropertyGrid(const TextJob &job, const PropertyContext &context, const PropertySources &sources);

// The selected lines of the job that exist, parsed, in line order.
QList<JobObject> SelectedObjects(const TextJob &job);
