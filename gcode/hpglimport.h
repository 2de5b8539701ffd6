#pragma once

#include "core/result.h"
#include "gcode/importpasses.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// HPGL and HP-GL/2 plot files (".plt") to G-code jobs or point lists. A statement starts at its
// two-letter mnemonic; its ";" may be left out. PCL and HP-GL/2 escape sequences (ESC E,
// ESC %0B, ...) are passed over, and so is label text up to its terminator (ETX, or the one DT
// sets). SP selects the pen (the tool), PU, PD, PA and PR move through every coordinate pair
// they carry (absolute, or relative after PR); coordinates are user units that IP and SC map
// onto plotter steps and RO turns, and plotter steps are divided by the steps per unit.
// AA/AR arcs, CI circles and EA/ER/RA/RR rectangles are drawn as the job's arcs and moves; PE's
// encoded polylines (base 64 or 32) as their moves; a bare PD that the pen leaves in place is a
// dot. Statements that draw but are not taken (LB, SM symbols, wedges, Bezier curves, fills) are
// named in dropped.
namespace HpglImport {

struct Outcome
{
    QByteArray bytes; // the job or the point list after the rewrite passes
    QStringList dropped; // what was left out, to be told in one message
};

// The import before the passes: G-code lines, or "x,y,pen" point lines in points mode.
Result<QByteArray> ImportHPGL(QByteArrayView source, const ImportSettings &settings, bool points);

// The whole import: the lines ImportHPGL writes, through the passes of ImportLines (or
// RefactorPoints).
Result<Outcome> importText(QByteArrayView source, const ImportSettings &settings, bool points);

// Reads source, writes target whole or not at all.
Result<Outcome> importFile(const QString &source, const QString &target, const ImportSettings &settings, bool points);

// One message naming what was left out, or "" when nothing was.
QString droppedMessage(const QStringList &dropped);

} // namespace HpglImport
