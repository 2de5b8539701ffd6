#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The one line splitter and the one whole-file reader of the program's 8-bit text files,
// replies and listings.

// Where lines end.
enum class LineEnds {
    Any, // CR LF, LF or a lone CR
    LfOnly, // LF alone, and every CR is dropped (the data server's variable text reads so)
};

// The lines of 8-bit text; a last line without an end still counts, an empty tail does not.
QList<QByteArray> SplitLines(const QByteArray &bytes, LineEnds ends = LineEnds::Any);

// SplitLines with every line mapped as Latin-1.
QStringList SplitTextLines(const QByteArray &bytes, LineEnds ends = LineEnds::Any);

// The bytes of a file, or why they cannot be had: "File not found" (kind NotFound) for a
// missing file, as the controller's documents word it, else the system's reason (kind Io).
Result<QByteArray> ReadWholeFile(const QString &path);
