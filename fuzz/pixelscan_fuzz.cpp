// The decoder's scan of plain pixels. Two bytes give the width and height (1-64); the rest are
// grey levels, repeated to fill the image.
#include "decoder/pixelview.h"
#include "decoder/symbolscanner.h"
#include "fuzz/support/fuzzhome.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t grey = data[2 + i % (size - 2)];
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = grey;
        pixels[i * 4 + 3] = 255;
    }
    SymbolScanner::Options options;
    options.searchTimeoutMs = 200;
    SymbolScanner(options).scan(PixelView { pixels.data(), width, height, width * 4 });
    return 0;
}
