// The field table over the lines of a configuration file: every line is read into the fields,
// each value checked as typed and shown, and the lines written back. The input is the file.
#include "core/fieldtable.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const FieldTable &table()
{
    static const FieldTable fields = [] {
        Field text = Field::fileLine(1, FieldKind::Text, "", "Name");
        text.maxLength = 15;
        Field number = Field::fileLine(2, FieldKind::Number, "0", "Volume");
        Field patterned = Field::fileLine(3, FieldKind::Number, "0", "Depth");
        patterned.format = QStringLiteral("0.000");
        Field integer = Field::fileLine(4, FieldKind::Integer, "0", "Advance");
        Field bounded = Field::fileLine(5, FieldKind::Integer, "0", "Port");
        bounded.minimum = 1;
        bounded.maximum = 4;
        Field choice = Field::fileLine(6, FieldKind::Choice, "1", "Mode");
        choice.choices = QStringList { QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("25") };
        Field extent = Field::fileLine(9, FieldKind::Text, "1", "Width");
        extent.mustExceed = 0;
        extent.fallback = QStringLiteral("1");
        return FieldTable { text, number, patterned, integer, bounded, choice,
            Field::fileLine(7, FieldKind::Check, "0", "Enable"), Field::fileLine(8, FieldKind::Switch, "False", "Wait"),
            extent, Field::fileLine(10, FieldKind::Colour, "0", "Colour") };
    }();
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList values = table().readLines(lines);
    for (int i = 0; i < table().size(); ++i) {
        FieldTable::shown(table().at(i), values.at(i));
        FieldTable::check(table().at(i), values.at(i));
    }
    const Result<QList<FieldCheck>> checked = table().checkAll(values);
    if (checked) {
        QStringList stored;
        for (const FieldCheck &c : *checked)
            stored << c.stored;
        // What was stored reads back as itself.
        if (table().readLines(table().writeLines(stored)) != stored)
            __builtin_trap();
    }
    return 0;
}
