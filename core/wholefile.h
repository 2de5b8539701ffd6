#pragma once

#include "core/result.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the bytes to path whole or not at all: the old file stays as it was on any failure.
// The bytes go to a temporary beside the file, are synced and then renamed over it; every write
// is counted, so a short write (disk full, file-size limit) never puts a cut file in place. The
// temporary is named ".<name>.torvane-<process id>-<6 letters or digits>", a form no operator's
// file takes, so that what a killed write leaves can be told from the operator's own files.
Status WriteWholeFile(const QString &path, const QByteArray &bytes);

namespace WholeFile {

// True when fileName (no folder) is a temporary of WriteWholeFile; *writer receives the
// process id of the program that made it.
bool isTemporary(const QString &fileName, qint64 *writer = nullptr);
// Removes the temporaries in folder whose writing program has ended: what a write cut short
// by a kill or a crash left. A temporary of a program still running is its write under way and
// stays. Gives the names removed.
QStringList removeLeftovers(const QString &folder);

} // namespace WholeFile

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
