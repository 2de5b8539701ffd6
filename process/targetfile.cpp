#include "process/targetfile.h"

#include "process/fieldrecord.h"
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

namespace {

// The record's members, field by field.
const FieldRecord<TargetRecord> &members()
{
    static const FieldRecord<TargetRecord> bound { table(),
        { { "txtFid1x", &TargetRecord::Fid1X }, { "txtFid1y", &TargetRecord::Fid1Y },
            { "txtFid2x", &TargetRecord::Fid2X }, { "txtFid2y", &TargetRecord::Fid2Y },
            { "txtProgram1", &TargetRecord::Program1 }, { "txtProgram2", &TargetRecord::Program2 } } };
    return bound;
}

} // namespace

Loaded<TargetRecord> read(const QByteArray &bytes)
{
    const Loaded<QStringList> stored = FieldText::read(table(), bytes);
    return { members().record(stored.value), stored.status };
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
    return members().values(t);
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
    return members().record(*stored);
}

} // namespace TargetFile
