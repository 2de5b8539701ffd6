/*
 * Holds file contents in memory between the requests and the server's folder. read() and write()
 * reach a file's slot through pathOf(), so names that stand for one path share their bytes.
 * commit() puts changed bytes on disk, and dropChanges() takes changes back. Nothing here locks
 * the maps, so calls must come one at a time.
 */
#include "dataserver/dsfileset.h"

#include "core/wholefile.h"
#include "dataserver/dsfiles.h"

#include <QSet>

#include <thread>
#include <vector>

QString DsFileSet::pathOf(const QString &name)
{
    auto it = m_paths.find(name);
    if (it == m_paths.end())
        it = m_paths.insert(name, DsFiles::pathOf(name));
    return *it;
}

DsFileSet::File &DsFileSet::file(const QString &name)
{
    return m_files[pathOf(name)];
}

Result<QByteArray> DsFileSet::read(const QString &name)
{
    const QString path = pathOf(name);
    File &f = m_files[path];
    if (f.changed)
        return *f.changed;
    if (!f.read)
        f.read = ReadWholeFile(path);
    return *f.read;
}

void DsFileSet::write(const QString &name, const QByteArray &bytes)
{
    file(name).changed = bytes;
}

void DsFileSet::dropChanges()
{
    // A file written since it was read goes back to what was read unless changed again.
    for (File &f : m_files) {
        f.changed.reset();
        // The next commit compares these bytes with written, so the first content goes back to
        // disk if the two differ.
        if (f.written && f.read && f.read->ok())
            f.changed = f.read->value();
    }
}

QMap<QString, QString> DsFileSet::commit(const QStringList &names)
{
    QSet<QString> only;
    for (const QString &name : names)
        only.insert(pathOf(name));
    struct Write
    {
        QString path;
        File *file;
        Status result;
    };
    std::vector<Write> writes;
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        File &f = it.value();
        if (!f.changed || (!only.isEmpty() && !only.contains(it.key())))
            continue;
        // Compared with the last known disk content, so a change that ends where it began costs no
        // write.
        const bool same
            = f.written ? *f.written == *f.changed : f.read && f.read->ok() && f.read->value() == *f.changed;
        if (same)
            f.changed.reset();
        else
            writes.push_back(Write { it.key(), &f, {} });
    }
    // Side by side: the disk syncs of several files take about the time of one.
    std::vector<std::thread> threads;
    // The list is complete before a thread takes a reference into it, as growing it could move the
    // items. The first write runs on this thread, so a single file starts none.
    for (size_t i = 1; i < writes.size(); ++i)
        threads.emplace_back([&w = writes[i]] { w.result = WriteWholeFile(w.path, *w.file->changed); });
    if (!writes.empty())
        writes[0].result = WriteWholeFile(writes[0].path, *writes[0].file->changed);
    for (std::thread &t : threads)
        t.join();

    QMap<QString, QString> failed;
    for (Write &w : writes) {
        if (w.result)
            w.file->written = *w.file->changed;
        else
            failed.insert(w.path, w.result.error());
        // Cleared after a failure too, so the next commit does not try that write again.
        w.file->changed.reset();
    }
    return failed;
}
