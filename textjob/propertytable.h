#pragma once

#include "core/result.h"
#include "textjob/jobline.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The rows of the text-job property grid, declared once: what each row is called, which field
// of the job line it shows, how its text reads and writes that field, how it is edited, and
// which objects show it. Every row of the grid carries its declaration; the grid's rows, the
// commit and the cell editors all come from here.

// How a row's text stands for its field.
enum class PropertyKind {
    Name, // the object's Text: a free name, or a file's name shown without its extension
    FreeText, // a free text, as typed
    Font, // the font file's name, shown without its extension
    Choice, // a code shown as its entry in a name table (a code outside it as its number)
    Number, // a number, read leniently from the start of the text
    Whole, // a 16-bit whole number, held at the nearest end; 0 reads as 1
    Depth, // the depth, "M" and the second depth when there is one
    Dpi, // dots per inch of the picture: shown only, from no field
};

// How a number is shown.
enum class NumberForm {
    Units, // the units pattern (Settings/UnitsFormat)
    UpTo3, // up to three decimals ("0.###")
    General, // the general form
    Integer, // no decimals
};

// How a row is edited in the grid.
enum class PropertyEditorKind {
    Text, // a text box
    List, // a drop-down list of entries
    Picker, // the G-code job picker (open-file dialog)
    None, // a computed row: no editor
};

// Where a row's list entries, or a type change's names, come from.
enum class PropertyEntries {
    None,
    Names, // the row's name table
    Files, // the installation folder's files of the row's pattern, by name without extension
    CapTable, // the entry names of the cap table
    ScaleTable, // the entry names of the scale table
};

// What a commit of the row does besides writing its field.
enum class PropertyRule {
    None,
    TypeChange, // a new type looks for its name and, chosen from the list, sets its defaults
    StyleDefaults, // a style chosen from the list sets Angle and Radius
    KeepRatio, // "Yes" entered sets Height from Width and the picture's aspect
    RasterWidth, // entered on a raster keeping its ratio, sets Height from the picture's aspect
    RasterHeight, // entered on a raster keeping its ratio, sets Width from the picture's aspect
};

// The objects that show a row.
struct PropertyShows
{
    // One bit per object type code (1 << JobNormal ...); OtherTypes for codes outside them.
    quint32 types = 0;
    // Text objects (Normal, Serial, DateCode, Variable) show it in these styles (1 << style).
    quint32 textStyles = 0;
    // Text objects show it when Settings/ZarnFonts is "1".
    bool zarnText = false;
    // Every object shows it, and only, while the preview shows an Index fixture.
    bool indexFixture = false;
};

using PropertyMember
    = std::variant<std::monostate, QString JobObject::*, float JobObject::*, qint32 JobObject::*, qint16 JobObject::*>;

struct PropertySpec
{
    QLatin1StringView label;
    PropertyKind kind;
    PropertyMember member;
    PropertyShows shows;
    NumberForm form = NumberForm::Units;
    const QStringList &(*names)() = nullptr; // Choice: the name table, by code
    PropertyEditorKind editor = PropertyEditorKind::Text;
    PropertyEntries entries = PropertyEntries::None;
    QLatin1StringView pattern {}; // Files: the folder pattern the list shows
    bool emptyFirst = false; // the list starts with an empty entry
    QLatin1StringView extension {}; // Name: the lower-case extension of the file the row names
    bool steppable = false; // the F1 to F5 keys step its number
    bool selectAll = false; // the text box opens with its whole text selected
    PropertyRule rule = PropertyRule::None;
    // Among a raster's rows (with "Keep Ratio") the row stands after "Width", not at its place.
    bool withRasterSize = false;

    // The row names a file ("Graphic", "Fill", ...) or a table entry: "&Open File" shows.
    bool opensFile() const
    {
        return !extension.isEmpty() || entries == PropertyEntries::CapTable || entries == PropertyEntries::ScaleTable;
    }

    // The row's text for the object, numbers in their form (Units: the units pattern). A DPI row
    // divides the picture's pixel size (given) by the object's Width or Height.
    QString text(
        const JobObject &object, const QString &unitsFormat, qint16 pictureWidth = 0, qint16 pictureHeight = 0) const;
    // Writes the row's text into its field, read as the grid shows it: a name gets the row's
    // extension and a font ".fnt", a list entry becomes its code (a plain number that code, any
    // other text 0), numbers are read leniently from the start of the text, a whole number is
    // held at the nearest end of 16 bits and 0 reads as 1, a depth splits at "M". A DPI row
    // writes nothing.
    void set(JobObject &object, const QString &text) const;
    // A list row takes only one of its entries or the number of a code outside them; a refusal
    // names the row and the text. Every other row takes any text here.
    Status takes(const QString &text) const;
    // The text typed into the row, checked as its field holds it once the operator leaves the
    // cell: a Number or Depth row must hold a number (Depth optionally "M" and a second one), a
    // whole-number row a 16-bit whole number; a refusal names the row ("X pos must be a number;
    // "abc" is not."). Every other row passes. The commit itself reads such texts leniently
    // while they are typed ("-" on the way to "-5").
    Status checkTyped(const QString &text) const;
};

// Every row, in the table's order.
const QList<PropertySpec> &PropertyTable();
// The row that shows the field (the DPI rows, which only read Width and Height, aside); nullptr
// when no row shows it.
const PropertySpec *FieldProperty(PropertyMember member);
// The row that names an object of the type (its text, file or table entry); nullptr for the
// types without one (Move, Start Position) and unknown codes.
const PropertySpec *NameProperty(qint32 type);

// The code of a label in a name table; a label that is a plain number stands for that code (a
// code outside the table is shown as its number); anything else is no code.
std::optional<qint32> CodeFromLabel(const QStringList &table, const QString &label);
