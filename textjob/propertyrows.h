#pragma once

#include "textjob/jobline.h"

#include <QList>
#include <QSet>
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

// Every label a property row can have, and the name-row labels among them.
const QStringList &PropertyLabels();
bool IsNameRowLabel(const QString &label);
// Name rows that show a file's name without its extension ("Graphic", "Fill", ...).
bool IsFileNameRowLabel(const QString &label);
// The lower-case extension that the commit appends to a file name row (".fil"); "" otherwise.
QString NameRowExtension(const QString &label);

// Whether the row of that label (compared exactly) means something for the object.
bool PropertyApplies(const JobObject &object, const QString &label, const PropertyContext &context);

// The labels that apply to every one of the objects; "Type" only when they are all of one
// type. Every label is common to no object at all.
QSet<QString> CommonProperties(const QList<JobObject> &objects, const PropertyContext &context);
// Whether the label is common to the selected lines of the job.
bool PropertyCommonToSelection(const QString &label, const TextJob &job, const PropertyContext &context);

struct PropertyRow
{
    QString label;
    QString value;
    bool operator==(const PropertyRow &) const = default;
};

struct PropertyRows
{
    QList<PropertyRow> rows;
    // A row names a file or table entry: the editor shows its "&Open File" button.
    bool openFile = false;
};

// The display text of a row for an object. "DPI Width" and "DPI Height" divide the picture's
// pixel size (given) by Width and Height.
QString PropertyValue(const JobObject &object, const QString &label, const PropertyContext &context,
    qint16 pictureWidth = 0, qint16 pictureHeight = 0);

// The labels of one line's rows, in the grid's order.
QStringList SingleLineLabels(const JobObject &object, const PropertyContext &context);
// The labels of the rows of several lines, out of the common set, in the grid's order.
QStringList MultiSelectionLabels(const QSet<QString> &common);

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
