#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

// File access of the data server. Every file it changes is replaced whole or not at all
// (WriteWholeFile), so a crash or a full disk in the middle of a request leaves the old
// content readable.
namespace DsFiles {

// The folder the server works in: the installation folder.
QString folder();
// A plain name in that folder, found without regard to case.
QString pathOf(const QString &name);

Result<QByteArray> readAll(const QString &path);

} // namespace DsFiles
