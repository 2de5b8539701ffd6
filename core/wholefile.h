#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

// Writes the bytes to path whole or not at all: the old file stays as it was on any failure.
// QSaveFile alone is not enough: after a short write (disk full, file-size limit) its commit
// still succeeds and puts the cut file in place, so every write is counted here.
Result<bool> WriteWholeFile(const QString &path, const QByteArray &bytes);

// The bytes of a file, or why they cannot be had ("File not found" for a missing file, as the
// controller's documents word it).
Result<QByteArray> ReadWholeFile(const QString &path);
