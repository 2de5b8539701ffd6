#pragma once

#include "core/result.h"
#include "core/wholefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

// The one line splitter and the one whole-file reader of the program's 8-bit text files,
// replies and listings.

// Where lines end.
enum class LineEnds {
    Any, // CR LF, LF or a lone CR
    LfOnly, // LF alone, and every CR is dropped (the data server's variable text reads so)
};

// The lines of 8-bit text; a last line without an end still counts, an empty tail does not.
QList<QByteArray> SplitLines(const QByteArray &bytes, LineEnds ends = LineEnds::Any);

// SplitLines with every line read as 8-bit text (core/text8.h).
QStringList SplitTextLines(const QByteArray &bytes, LineEnds ends = LineEnds::Any);

// What the readers and writers of the configuration files share besides the splitter: bare
// names in the installation folder, the machine files' line rule, CR LF writing, and the shape
// of a read that may stop part-way.

// What a reader got and how the read ended. A read that failed part-way keeps what it read
// before the failure in value, so an editor can show it and warn before saving over it.
template <typename T> struct Loaded
{
    T value;
    Status status;

    bool ok() const { return status.ok(); }
};

namespace TextFile {

// ReadWholeFile, a bare name found in the installation folder without regard to case.
Result<QByteArray> readBytes(const QString &path);

// Where the next CR LF at or after from begins; -1 when none. Every CR is looked at once, at
// memory speed (a long job is split with it line by line).
inline qsizetype indexOfCrLf(QByteArrayView text, qsizetype from = 0)
{
    const char *d = text.data();
    const qsizetype n = text.size();
    for (from = std::max<qsizetype>(from, 0); from < n - 1;) {
        const void *cr = std::memchr(d + from, '\r', size_t(n - 1 - from));
        if (!cr)
            return -1;
        const qsizetype at = static_cast<const char *>(cr) - d;
        if (d[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return -1;
}

// The lines of the controller's machine files (setup, access rights): each ended by LF, every
// CR dropped; a last line without its LF is no line.
QStringList linesEndedByLf(const QByteArray &bytes);

// Every line followed by CR LF, as 8-bit text; a character the 8-bit set cannot hold refuses the
// whole (ErrorKind::Refused, naming the line and the character).
Result<QByteArray> joinCrLf(const QStringList &lines);

// A failure naming the first text that holds CR or LF, which would split into two lines when
// read back (ErrorKind::Refused).
Status refuseLineBreaks(const QStringList &texts);

// Writes the bytes whole or not at all (core/wholefile.h); a bare name goes to the
// installation folder. ErrorKind::Io on failure.
Status writeBytes(const QString &path, const QByteArray &bytes);

// The same for a file holding a secret (an operator password): the file, its temporary twin
// and any copy it replaces are readable by the owner alone (mode 0600) at every moment.
Status writeBytesOwnerOnly(const QString &path, const QByteArray &bytes);

} // namespace TextFile
