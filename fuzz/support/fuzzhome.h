#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a scratch installation folder and ways to cut one input in parts.
namespace FuzzHome {

// A fresh folder made once per process, named by TORVANE_HOME from then on, with a core
// application object for the readers that need one.
QString path();
// Writes bytes to a file of that folder (replacing it) and gives its full path.
QString put(const QString &name, const QByteArray &bytes);
void remove(const QString &name);

// The input as bytes.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
// The input as 8-bit text, as the programs read their files.
inline QString latin1(const uint8_t *data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Splits at the first NUL: what comes before it and what after (all of it, and "", without one).
struct Parts
{
    QByteArray first;
    QByteArray rest;
};
Parts splitAtNul(const QByteArray &bytes);

} // namespace FuzzHome
