/*
 * Gives the fuzz targets one scratch folder per process. The first call of path() sets it up, and
 * put and remove go through path(), so no order of calls is needed.
 */
#include "fuzz/support/fuzzhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzHome {

QString path()
{
    // QCoreApplication keeps references to argc and argv, so they are static to outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    static QTemporaryDir dir;
    // As a static's initialiser this runs once, after dir exists.
    static const bool set = qputenv("TORVANE_HOME", dir.path().toLocal8Bit());
    (void)app;
    (void)set;
    return dir.path();
}

QString put(const QString &name, const QByteArray &bytes)
{
    const QString file = QDir(path()).filePath(name);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return file;
}

void remove(const QString &name)
{
    QFile::remove(QDir(path()).filePath(name));
}

Parts splitAtNul(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf('\0');
    if (at < 0)
        return { bytes, {} };
    return { bytes.left(at), bytes.mid(at + 1) };
}

} // namespace FuzzHome
