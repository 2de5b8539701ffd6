#include "dataserver/dsfiles.h"

#include "core/installfolder.h"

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
