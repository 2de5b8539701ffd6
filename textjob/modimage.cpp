#include "textjob/modimage.h"

#include "core/installfolder.h"

#include <QFile>
#include <QtEndian>

namespace modImage {

void BitmapSizeFromHeader(const QByteArray &head, qint16 &width, qint16 &height)
{
    width = 0;
    height = 0;
    // The 14-byte file header, then the information header whose width and height follow
    // its own 4-byte size.
    const auto field = [&head](int offset, qint16 &out) {
        if (head.size() < offset + 4)
            return;
        const qint32 v = qFromLittleEndian<qint32>(head.constData() + offset);
        if (v >= -32768 && v <= 32767)
            out = qint16(v);
    };
    field(18, width);
    field(22, height);
}

void ReadBitmapSize(const QString &path, qint16 &width, qint16 &height)
{
    width = 0;
    height = 0;
    if (path.isEmpty())
        return;
    QFile file(InstallFolder::filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    BitmapSizeFromHeader(file.read(26), width, height);
}

} // namespace modImage
