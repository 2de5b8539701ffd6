#pragma once

// A kind's reader on any bytes, then its writer on what was read: what the writer takes it
// writes so that reading the written bytes gives the same values again, and writing those
// gives the same bytes.

#include "core/kindspec.h"

#include <QByteArray>
#include <QStringList>

// sameValues false: a value the file could not give (the setup's option read as none from a
// file too short to hold it) is written as one it can, so only the bytes must stay the same.
inline void fuzzKindRoundTrip(const KindSpec &kind, const QByteArray &bytes, bool sameValues = true)
{
    const Loaded<QStringList> read = kind.read(bytes);
    const Result<QByteArray> written = kind.write(read.value);
    if (!written)
        return;
    const Loaded<QStringList> again = kind.read(*written);
    if (!again.ok() || (sameValues && again.value != read.value))
        __builtin_trap();
    if (kind.write(again.value).valueOr({}) != *written)
        __builtin_trap();
}
