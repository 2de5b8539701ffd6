#include "process/targetfile.h"

#include "core/numbers.h"
#include "process/fieldtext.h"

TargetRecord TargetRecord::newTarget()
{
    return { 1, 1, 2, 2, 0, 0 };
}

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

TargetRecord record(const QStringList &stored)
{
    TargetRecord t;
    t.Fid1X = Numbers::leadingFloat(stored.value(0));
    t.Fid1Y = Numbers::leadingFloat(stored.value(1));
    t.Fid2X = Numbers::leadingFloat(stored.value(2));
    t.Fid2Y = Numbers::leadingFloat(stored.value(3));
    t.Program1 = Numbers::toInt16(stored.value(4)).valueOr(0);
    t.Program2 = Numbers::toInt16(stored.value(5)).valueOr(0);
    return t;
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

Loaded<TargetRecord> read(const QByteArray &bytes)
{
    const Loaded<QStringList> stored = FieldText::read(table(), bytes);
    return { record(stored.value), stored.status };
}

Loaded<TargetRecord> LoadTargetFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

QStringList toFields(const TargetRecord &t)
{
    return { Numbers::general(t.Fid1X), Numbers::general(t.Fid1Y), Numbers::general(t.Fid2X), Numbers::general(t.Fid2Y),
        Numbers::general(int(t.Program1)), Numbers::general(int(t.Program2)) };
}

QByteArray write(const TargetRecord &target)
{
    // Numbers alone, which the table always takes.
    return FieldText::write(table(), toFields(target)).valueOr(QByteArray());
}

Status SaveTargetFile(const QString &path, const TargetRecord &target)
{
    return TextFile::writeBytes(path, write(target));
}

Result<TargetRecord> fromFields(const QStringList &fields)
{
    if (fields.size() != table().size())
        return Result<TargetRecord>::failure(QStringLiteral("A target has six fields"), ErrorKind::Refused);
    const Result<QStringList> stored = FieldText::checked(table(), fields);
    if (!stored)
        return Result<TargetRecord>::failure(stored.error(), stored.kind());
    return record(*stored);
}

} // namespace TargetFile
