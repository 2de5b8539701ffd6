/*
 * Ties the data server's file names and its clean-up of leftovers to one folder, the installation
 * folder.
 */
#include "dataserver/dsfiles.h"

#include "core/installfolder.h"
#include "core/wholefile.h"

namespace DsFiles {

QString folder()
{
    return InstallFolder::path();
}

QString pathOf(const QString &name)
{
    return InstallFolder::locateIn(folder(), name);
}

QStringList removeSaveLeftovers()
{
    return WholeFile::removeLeftovers(folder());
}

} // namespace DsFiles
