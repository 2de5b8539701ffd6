#pragma once

#include <QImage>
#include <QSize>

// A picture of many pixels (a whole preview, a layer of one, a band's copy of it) whose memory
// comes in the system's large pages where it gives them: making and first touching one costs a
// few page faults instead of one for every 4 KB, which on some machines takes longer than the
// painting. Its pixels are not cleared. Smaller pictures are plain QImages.
QImage MakeBigImage(QSize size, QImage::Format format);
