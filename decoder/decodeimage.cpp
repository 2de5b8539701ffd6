#include "decoder/decodeimage.h"

#include "decoder/decoderesultfile.h"
#include "decoder/qtimage.h"
#include "decoder/symbolscanner.h"

#include <QFile>
#include <QFileInfo>

int DecodeImage(const DecoderPaths &paths)
{
    const QFileInfo output(paths.output);
    // When both paths name one file, deleting the old result would delete the image.
    if (output.exists() && QFileInfo(paths.image).exists()
        && output.canonicalFilePath() == QFileInfo(paths.image).canonicalFilePath())
        return 0;
    if (output.exists() && !output.isDir())
        QFile::remove(paths.output);

    const Result<QImage> image = QtImage::load(paths.image);
    if (!image)
        return 0;
    const Result<QList<DecodedSymbol>> symbols = SymbolScanner().scan(QtImage::view(*image));
    if (!symbols || symbols->isEmpty())
        return 0;
    if (!DecodeResultFile::write(paths.output, *symbols))
        return 0;
    return int(symbols->size());
}
