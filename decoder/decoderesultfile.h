#pragma once

#include "decoder/symbolscanner.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The decoder's output file: for symbol n = 1, 2, ... the lines
//   REGIONn=x00,y00,x10,y10,x11,y11,x01,y01
//   DATAn="text"
// each ended by CR LF, the text up to its first zero byte with every line feed written as CR LF.
namespace DecodeResultFile {

QByteArray format(const QList<DecodedSymbol> &symbols);

// Writes the file whole, or leaves nothing new behind; false when it could not be written.
bool write(const QString &path, const QList<DecodedSymbol> &symbols);

} // namespace DecodeResultFile
