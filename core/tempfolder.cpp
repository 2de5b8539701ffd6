/*
 * Names files in the Temp folder; the path comes back even when ensure() fails.
 */
#include "core/tempfolder.h"

#include "core/installfolder.h"

#include <QDir>

namespace Temp {

bool ensure()
{
    return QDir().mkpath(InstallFolder::tempPath());
}

QString file(const QString &name)
{
    ensure();
    return QDir(InstallFolder::tempPath()).filePath(name);
}

} // namespace Temp
