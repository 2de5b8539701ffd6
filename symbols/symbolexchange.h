#pragma once

#include "core/result.h"
#include "symbols/programrunner.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The exchange with the Data Matrix generator Gemlar: the data goes into "in.txt" of the
// installation folder, Gemlar runs there with the size as its one argument, and "out.txt"
// holds the module map ("*" dark, " " light, one module row a line) or, on a non-zero exit,
// a message. The exchange files have fixed names, so two runs must never overlap.
namespace SymbolExchange {

// "Automatic", or rows "x" columns as two whole numbers ("16x48"). Nothing else reaches the
// generator's command line.
bool isSizeText(const QString &size);
// Rows and columns of a "<rows>x<cols>" size; false for "Automatic" and anything else.
bool parseSize(const QString &size, int &rows, int &cols);

// The rows of a module map as the generator writes it: lines ended by CR LF (or LF); each
// line is cut at its first comma or double quote, as the map is read field by field.
QStringList ReadModuleMap(const QByteArray &bytes);
// The message of a failed run: the fields of out.txt (split at commas and line ends), each
// followed by CR LF.
QString ReadFailureMessage(const QByteArray &bytes);

struct Outcome
{
    // modMain::RunFailed when Gemlar could not be started; else its exit code.
    int exitCode = 0;
    // The module map on exit code 0.
    QStringList rows;
    // The bytes of out.txt as the generator left them (the map, or its message).
    QByteArray out;
    // Why out.txt could not be read after the run ("" when it was).
    QString readError;
};

// One run: deletes in.txt and out.txt, writes the data to in.txt, runs Gemlar with the size
// ("" runs it without an argument, so that it chooses the size) and reads out.txt. Fails, running nothing, for a size
// that is not a size text, while another run is under way (Refused) or when in.txt cannot be written (Io); whatever the
// run gives after that is an Outcome.
Result<Outcome> Generate(const QByteArray &data, const QString &size, const ProgramRunner &run);

} // namespace SymbolExchange
