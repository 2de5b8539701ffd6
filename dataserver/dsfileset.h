#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The server's files while a group of requests is worked out: each file is read from disk
// once, changed in memory request by request, and written once at the end (commit), so that
// one durable write stands for every request of the group.
class DsFileSet
{
public:
    // The bytes of a plain name in the server's folder as they stand now (after the changes
    // made so far), or why they cannot be had.
    Result<QByteArray> read(const QString &name);
    // Replaces the bytes of name in memory.
    void write(const QString &name, const QByteArray &bytes);
    // Forgets every change made since the last commit; what is read then is what was read
    // first, so that the requests can be worked out again from the same start.
    void dropChanges();
    // Writes every changed file among names (all changed files when names is empty) whole,
    // each once. Gives the paths whose write failed, with why; their old content stays.
    QMap<QString, QString> commit(const QStringList &names = {});
    // The file a name stands for, found once without regard to case; names that differ only
    // in case share one file.
    QString pathOf(const QString &name);

private:
    struct File
    {
        std::optional<Result<QByteArray>> read; // what the disk held when first read
        std::optional<QByteArray> written; // what a commit put on disk since
        std::optional<QByteArray> changed; // the bytes in memory since the last commit
    };
    File &file(const QString &name);

    QHash<QString, QString> m_paths; // by name as asked for
    QHash<QString, File> m_files; // by path
};
