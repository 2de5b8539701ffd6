/*
 * Turns the access rights into the lines of a security file and back. Reading moves one cursor
 * down the lines, so a value outside the function list is known only by its place, and one closing
 * step sets the status and the ESC key on the way out. Writing lays down the same values in the
 * same order, so a change on one side needs its match on the other. The path functions add just
 * the file step around these two.
 */
#include "setup/securityfile.h"

#include "core/kindspec.h"
#include "core/numbers.h"

SecurityRecord::SecurityRecord()
{
    // std::array leaves its elements uninitialised in a new record, so both fills must run before
    // a record is compared or written.
    KeyAllowed.fill(true);
    FunctionAllowed.fill(true);
}

namespace SecurityFile {

namespace {
const QString End = QStringLiteral("*END");

Status pastEnd(qsizetype line)
{
    return Status::failure(QStringLiteral("Input past end of file (line %1)").arg(line), ErrorKind::Format);
}
} // namespace

// A name's position here is its index in FunctionAllowed, for reading and writing alike, so the
// order and the count must match that array.
const QStringList &functionNames()
{
    static const QStringList names { "Run Queue", "Run Production", "Set Production", "Run Job", "Run Fixture",
        "Learn Profile", "Set Target File", "Vision", "Edit Fill Values", "Set Pressure", "Reset Pressure File",
        "Calibrate Tool", "Register Tip", "Set Tool Height", "Set Tool Modifiers", "Edit Tool File", "Rotary Valve",
        "Calibrate Pump", "New", "Edit", "Set Origin", "History", "Delete", "Setup" };
    return names;
}

Loaded<SecurityRecord> read(const QByteArray &bytes)
{
    const QStringList lines = TextFile::linesEndedByLf(bytes);
    Loaded<SecurityRecord> out;
    SecurityRecord &r = out.value;
    qsizetype next = 0;
    const auto take = [&](QString &field, int length) {
        if (next >= lines.size())
            return false;
        field = lines[next++].left(length);
        return true;
    };
    const auto finish = [&](Status status) {
        r.KeyAllowed[SecurityRecord::AlwaysKey] = true;
        out.status = std::move(status);
        return out;
    };

    if (!take(r.Password, SecurityRecord::PasswordLength) || next >= lines.size())
        return finish(pastEnd(next + 1));
    const QString start = lines[next++];
    const bool numeric = Numbers::isNumeric(start);
    const Result<qint16> state = numeric ? Numbers::toInt16(Numbers::leadingNumber(start))
                                         : Result<qint16>::failure(QStringLiteral("Type mismatch"));
    if (!state || *state < 0 || *state > 2)
        return finish(Status::failure(
            QStringLiteral("%1 (line 2)").arg(state ? QStringLiteral("Invalid property value") : state.error()),
            ErrorKind::Format));
    r.EnableStart = *state;
    if (!take(r.JobName, SecurityRecord::NameLength) || !take(r.FixtureName, SecurityRecord::NameLength)
        || next >= lines.size())
        return finish(pastEnd(next + 1));
    const QString mask = lines[next++];
    // A short mask denies the keys it does not reach: "111" allows keys 0 to 2, and finish() then
    // adds key 11.
    for (int k = 0; k < SecurityRecord::Keys; ++k)
        r.KeyAllowed[k] = k < mask.size() && mask[k] == QLatin1Char('1');
    r.FunctionAllowed.fill(false);
    for (;;) {
        if (next >= lines.size())
            return finish(pastEnd(next + 1));
        const QString &line = lines[next++];
        if (line == End)
            break;
        // An unknown name gives -1 and is passed over; a repeated name sets the same flag again.
        const qsizetype f = functionNames().indexOf(line);
        if (f >= 0)
            r.FunctionAllowed[f] = true;
    }
    if (!take(r.JobFilter, SecurityRecord::NameLength) || !take(r.FixtureFilter, SecurityRecord::NameLength))
        return finish(pastEnd(next + 1));
    return finish({});
}

Loaded<SecurityRecord> LoadFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

Result<QByteArray> write(const SecurityRecord &r)
{
    QString mask;
    for (int k = 0; k < SecurityRecord::Keys; ++k)
        mask += (r.KeyAllowed[k] || k == SecurityRecord::AlwaysKey) ? QLatin1Char('1') : QLatin1Char('0');
    QStringList lines { r.Password, QString::number(r.EnableStart), r.JobName, r.FixtureName, mask };
    for (int f = 0; f < SecurityRecord::Functions; ++f) {
        if (r.FunctionAllowed[f])
            lines << functionNames()[f];
    }
    lines << End << r.JobFilter << r.FixtureFilter;
    // A line break inside a value would push the later values down a line, where read() would take
    // them for other fields.
    if (const Status s = TextFile::refuseLineBreaks(lines); !s)
        // The refusal names the value; never let it be the password.
        return Result<QByteArray>::failure(QStringLiteral("A value may not hold a line break"), s.kind());
    return TextFile::joinCrLf(lines);
}

Status SaveFile(const QString &path, const SecurityRecord &record)
{
    const Result<QByteArray> bytes = write(record);
    return bytes ? TextFile::writeBytesOwnerOnly(path, *bytes) : Status::of(bytes);
}

const KindShapes::Neither unshaped(FileKind::Security,
    "fixed lines around a list of variable length (one line per allowed menu function, up to \"*END\"), "
    "so its lines have no fixed places and are no records");

} // namespace SecurityFile
