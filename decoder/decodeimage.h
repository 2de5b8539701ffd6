#pragma once

#include "decoder/decodercommandline.h"

#include <QString>

// The decoder's whole run: deletes an earlier result file, reads the image, decodes up to four
// symbols and writes the result file, which exists afterwards only when a symbol was decoded.
// Returns the number of symbols written; when that is 0, why comes back in *why when given.
// Corners are in the file's own pixel grid, also when a large image was scanned scaled down.
int DecodeImage(const DecoderPaths &paths, QString *why = nullptr);
