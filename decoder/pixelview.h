#pragma once

#include <cstdint>

// Pixels as the scanner reads them: rows from the top down, `stride` bytes apart, each pixel
// four bytes blue, green, red, unused. The view does not own the bytes.
struct PixelView
{
    const std::uint8_t *bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    bool isEmpty() const { return !bits || width <= 0 || height <= 0 || stride < width * 4; }
};
