#pragma once

#include "decoder/decodercommandline.h"

// The decoder's whole run: deletes an earlier result file, reads the image, decodes up to four
// symbols and writes the result file, which exists afterwards only when a symbol was decoded.
// Returns the number of symbols written; nothing is ever reported otherwise.
int DecodeImage(const DecoderPaths &paths);
