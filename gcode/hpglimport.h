#pragma once

#include "core/result.h"
#include "gcode/importpasses.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// HPGL plot files (".plt") to G-code jobs or point lists. Statements end at ";"; blanks and
// line breaks before a mnemonic are skipped; SP selects the pen (the tool), PU, PD, PA and PR
// move through every coordinate pair they carry (absolute, or relative after PR), in plotter
// steps (whole numbers) divided by the steps per unit; AA/AR arcs, CI circles and EA/ER/RA/RR
// rectangles are drawn as the job's arcs and moves; PE's encoded polylines (base 64 or 32) as
// their moves; a bare PD that the pen leaves in place is a dot. Statements that draw but are not
// taken (LB, wedges, Bezier curves, fills) are named in dropped.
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
