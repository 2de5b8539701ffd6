#include "process/palletfile.h"

#include "core/configkinds.h"

namespace PalletFile {

namespace {

Field text(int line, const char *label, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Text, "", label, control);
    f.frame = QStringLiteral("Commands");
    return f;
}

Field when(const char *custom, Field f)
{
    f.whenField = CustomField;
    f.whenValue = QLatin1String(custom);
    return f;
}

Field grid(Field f)
{
    f.frame = QStringLiteral("Standard");
    // Only decimal numbers are held in single precision; the whole numbers and the skip text also
    // pass through here and stay unmarked.
    f.single = f.kind == FieldKind::Number;
    return when("False", f);
}

Field whole(int line, const char *value, const char *label, const char *control)
{
    return grid(Field::fileLine(line, FieldKind::Integer, value, label, control));
}

Field number(int line, const char *value, const char *label, const char *control)
{
    return grid(Field::fileLine(line, FieldKind::Number, value, label, control));
}

// A field of the table by its control's name.
int at(const char *control)
{
    // Calls table(), so it must not be used inside that function's own initialiser: re-entering a
    // static while it is being built is undefined behaviour.
    return table().indexOf(QLatin1String(control));
}

} // namespace

const FieldTable &table()
{
    static const FieldTable fields {
        Field::fileLine(1, FieldKind::Switch, "False", "", "optCustom"),
        text(2, "Before Pallet", "txtBefore"),
        text(3, "After Pallet", "txtAfter"),
        text(4, "Before Position", "txtBeforePos"),
        text(5, "After Position", "txtAfterPos"),
        whole(6, "1", "Rows", "txtRows"),
        number(7, "1", "Row Distance", "txtRowDist"),
        whole(8, "1", "Columns", "txtCols"),
        number(9, "1", "Column Distance", "txtColDist"),
        number(10, "0", "X Origin Offset", "txtXOffset"),
        number(11, "0", "Y Origin Offset", "txtYOffset"),
        whole(12, "0", "Skip Position Input", "txtSkipInput"),
        grid(Field::fileLine(13, FieldKind::Text, "", "Skip Positions", "txtSkipPos")),
        whole(14, "1", "Current Row", "txtCurRow"),
        whole(15, "1", "Current Column", "txtCurCol"),
        when("True", Field::fileLine(6, FieldKind::Integer, "0", "Current Position", "txtCurrentPos")),
    };
    return fields;
}

const KindSpec &kind()
{
    static const KindSpec declared = FieldText::namedKind(FileKind::Pallet, table(), ConfigKinds::pallet());
    return declared;
}

const KindSpecs::Registration registered(&kind);

bool holdsPoints(const QStringList &values)
{
    // The points go with the current position: both are the custom pallet's.
    return table().inUse(at("txtCurrentPos"), values);
}

Loaded<FieldsAndPoints> readFields(const QByteArray &bytes)
{
    return FieldText::readWithPoints(kind(), bytes, MaxPoints, holdsPoints);
}

Result<QByteArray> writeFields(const FieldsAndPoints &pallet)
{
    return FieldText::writeWithPoints(kind(), pallet, MaxPoints, holdsPoints);
}

} // namespace PalletFile
