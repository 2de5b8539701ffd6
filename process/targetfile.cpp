/*
 * Declares the target file's six lines: two fiducials, each with X, Y and a program number. Small
 * helpers build the fields, and in() adds the frame that tells the fiducials apart, since their
 * labels repeat.
 */
#include "process/targetfile.h"

#include "process/fieldtext.h"

namespace TargetFile {

namespace {

Field in(const char *frame, Field f)
{
    f.frame = QLatin1String(frame);
    return f;
}

Field coordinate(int line, const char *label, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Number, "0", label, control);
    f.single = true;
    return f;
}

Field program(int line, const char *control)
{
    Field f = Field::fileLine(line, FieldKind::Integer, "0", "Program #", control);
    f.strictRead = true;
    return f;
}

} // namespace

const FieldTable &table()
{
    static const char *const first = "Fiducial #1";
    static const char *const second = "Fiducial #2";
    static const FieldTable fields {
        in(first, coordinate(1, "X", "txtFid1x")),
        in(first, coordinate(2, "Y", "txtFid1y")),
        in(second, coordinate(3, "X", "txtFid2x")),
        in(second, coordinate(4, "Y", "txtFid2y")),
        in(first, program(5, "txtProgram1")),
        in(second, program(6, "txtProgram2")),
    };
    return fields;
}

const KindSpec &kind()
{
    static const KindSpec declared = FieldText::namedKind(FileKind::Target, table(), ConfigKinds::target());
    return declared;
}

const KindSpecs::Registration registered(&kind);

QStringList newTarget()
{
    // The fields' own default "0" would put both fiducials at one place; these start at (1, 1) and
    // (2, 2).
    return { QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0"),
        QStringLiteral("0") };
}

} // namespace TargetFile
