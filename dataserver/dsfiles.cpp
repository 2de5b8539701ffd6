#include "dataserver/dsfiles.h"

#include "core/installfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DsFiles {

QString folder()
{
    return InstallFolder::path();
}

QString pathOf(const QString &name)
{
    return InstallFolder::locateIn(folder(), name);
}

} // namespace DsFiles

namespace DsFiles {

QStringList removeSaveLeftovers()
{
    static const QRegularExpression twin(
        QStringLiteral("^(.+\\.(tjb|csv)|dssum\\.txt)\\.[A-Za-z0-9]{6}$"), QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    const QDir dir(folder());
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !twin.match(f.fileName()).hasMatch())
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            removed << f.fileName();
    }
    return removed;
}

} // namespace DsFiles
