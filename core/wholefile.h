#pragma once

#include "core/result.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// Writes the bytes to path whole or not at all: the old file stays as it was on any failure.
// QSaveFile alone is not enough: after a short write (disk full, file-size limit) its commit
// still succeeds and puts the cut file in place, so every write is counted here.
Status WriteWholeFile(const QString &path, const QByteArray &bytes);

// The bytes of a file, or why they cannot be had ("File not found" for a missing file, as the
// controller's documents word it).
Result<QByteArray> ReadWholeFile(const QString &path);

// A file written piece by piece as it comes (a reply taken line by line) that is put in
// place by commit() through WriteWholeFile, or not at all: until then the bytes are kept in
// memory and the old file stays as it was.
class WholeFileBuffer : public QBuffer
{
public:
    explicit WholeFileBuffer(QString path)
        : m_path(std::move(path))
    { }

    const QString &fileName() const { return m_path; }
    // Opens for writing. Refused, with the reason in errorString(), when the file's folder is
    // missing or cannot be written, so that the caller can stop before asking for the bytes.
    bool openForWriting();
    // Drops what was written; commit() then writes nothing.
    void cancelWriting() { m_cancelled = true; }
    // Writes the bytes whole; false, with the reason in errorString(), when that failed or the
    // writing was cancelled.
    bool commit();
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    bool m_cancelled = false;
};
