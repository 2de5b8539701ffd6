#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn rather than loaded so the installation needs no picture files.
namespace ProgramIcon {

QPixmap pixmap(int size);
QIcon icon();

} // namespace ProgramIcon
