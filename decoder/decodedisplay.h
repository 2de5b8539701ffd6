#pragma once

#include "core/result.h"
#include "decoder/decoderesultreader.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the decode window shows of an image and the decoder's result: the image fitted into the
// display, the symbols' outlines over it and the list of decoded texts.
namespace DecodeDisplay {

// The image's size fitted into the display, keeping its proportions: an image at least as wide
// (relative to its height) as the display takes the display's width, else its height; the
// other side is rounded to a whole pixel, halves to even.
QSize fit(QSize image, QSize display);

struct Shown
{
    // The list text (one "DATAn=" line per text) or a status text; nullopt keeps what the
    // list showed.
    std::optional<QString> text;
    // Each symbol's outline on the display: four corners in order around it.
    QList<std::array<QPointF, 4>> outlines;
};

// The texts after a decoder run ("afterRun") or on a layout pass. resultFile holds the result
// file's bytes, or nothing when there is none: after a run that means the decoder found no
// symbol ("No Data Matrix found"); a layout pass then keeps the list. A malformed record stops
// the reading; after a run the list then reads "Error updating data matrix info", on a layout
// pass it shows what was read before. scaleX and scaleY are image pixels per display pixel.
Shown show(const std::optional<QByteArray> &resultFile, double scaleX, double scaleY, bool afterRun);

inline const QString NoSymbolText = QStringLiteral("No Data Matrix found");
inline const QString UpdateErrorText = QStringLiteral("Error updating data matrix info");

} // namespace DecodeDisplay
