#pragma once

#include <QString>
#include <QStringList>

// Where the data server's files are. Every file it changes is replaced whole or not at all
// (WriteWholeFile), so a crash or a full disk in the middle of a request leaves the old
// content readable; files are read with ReadWholeFile.
namespace DsFiles {

// The folder the server works in: the installation folder.
QString folder();
// A plain name in that folder, found without regard to case.
QString pathOf(const QString &name);

// Removes the temporaries that writes cut short (a program killed) left in the folder; they
// carry a marker of their own, so the operator's files ("Global.csv.backup") are never touched.
// Gives the names removed.
QStringList removeSaveLeftovers();

} // namespace DsFiles
