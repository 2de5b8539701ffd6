#pragma once

#include <QImage>

// A picture as 32-bit opaque pixels (Format_RGB32), every pixel laid onto white as far as it is
// transparent. A transparent pixel keeps whatever colour lies under it, often black: read as
// it is, a logo's transparent ground would be marked, and a dark symbol on it would vanish.
QImage FlatOnWhite(const QImage &image);
