#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the readers of the configuration files share: bytes in and out as Latin-1, the two
// line rules the files use, and the shape of a read that may stop part-way.

// What a reader got and how the read ended. A read that failed part-way keeps what it read
// before the failure in value, so an editor can show it and warn before saving over it.
template <typename T> struct Loaded
{
    T value;
    Status status;

    bool ok() const { return status.ok(); }
};

namespace TextFile {

// The whole file. A bare name is found in the installation folder. A file that is not there
// fails with ErrorKind::NotFound, one that cannot be read with ErrorKind::Io.
Result<QByteArray> readBytes(const QString &path);

// Lines ended by CR LF, LF or a lone CR; a last line without an end counts, an empty tail
// does not ("a\r\n" is one line, "a\r\n\r\n" two).
QStringList splitLines(const QByteArray &bytes);

// Lines ended by LF alone, every CR dropped wherever it stands; a last line without LF is
// not a line (the controller's machine files are read this way).
QStringList splitLfLines(const QByteArray &bytes);

// Every line followed by CR LF, the characters as Latin-1.
QByteArray joinCrLf(const QStringList &lines);

// The first text of lines holding CR or LF, which would split into two lines when read back:
// a failure naming it, ErrorKind::Refused.
Status refuseLineBreaks(const QStringList &texts);

// Writes the bytes whole or not at all (core/wholefile.h); a bare name goes to the
// installation folder. ErrorKind::Io on failure.
Status writeBytes(const QString &path, const QByteArray &bytes);

// The same for a file holding a secret (an operator password): the file, its temporary twin
// and any copy it replaces are readable by the owner alone (mode 0600) at every moment.
Status writeBytesOwnerOnly(const QString &path, const QByteArray &bytes);

} // namespace TextFile
