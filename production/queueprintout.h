#pragma once

#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The printout of the current queue: plain text in a fixed-pitch font, every column as wide
// as its longest text (title included), columns two blanks apart, and a row that does not
// fit the page's width going on in further lines at the same columns as every other row.
namespace QueuePrintout {

constexpr int kColumnCount = 14;

// What the Print Setup tab edits: a switch per queue-grid column ("Print" + title, only
// "1" prints) and the font size as typed ("PrintFontSize").
struct PrintSettings
{
    std::array<bool, kColumnCount> columns {};
    QString fontSize;
};
PrintSettings loadSettings();
// One write of the settings file; the rest of the file as it was.
Status saveSettings(const PrintSettings &settings);

// "Print" + title reads "1" (default "1").
bool IsPrintColumn(const QString &title);

// The font size to print at: PrintFontSize read as a whole number; 10 when it is no number
// or below 1, which no printer takes.
int fontSize(const QString &stored);

// "Torvane Queue " + the date and time, then an empty line.
QString header(const QDateTime &now);

// The lines of the rows (rows.first() the title row), each ended by CR LF, for N characters
// a line; no line is longer than N. A printed column begins a new line when the line so far,
// the two blanks before the column and its width exceed N; the line so far is ended even when
// it is empty. A column wider than N goes on over further lines of N characters.
QString body(const QList<QStringList> &rows, const std::array<bool, kColumnCount> &printed, int charsPerLine);

} // namespace QueuePrintout
