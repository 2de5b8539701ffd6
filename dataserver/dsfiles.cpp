#include "dataserver/dsfiles.h"

#include "core/installfolder.h"

#include <QFile>

namespace DsFiles {

QString folder()
{
    return InstallFolder::path();
}

QString pathOf(const QString &name)
{
    return InstallFolder::locateIn(folder(), name);
}

Result<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Result<QByteArray>::failure(QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(file.errorString());
    return bytes;
}

} // namespace DsFiles
