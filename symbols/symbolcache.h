#pragma once

#include "core/result.h"
#include "symbols/programrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a Data Matrix file (.DM) that a drawing of the symbol needs: line 1 the size
// ("Automatic" or rows "x" columns), line 2 the reverse flag, line 3 the module size, lines 4
// to 9 not used here, then the data up to "@ENDDM@".
struct DataMatrixLines
{
    QString size;
    bool automatic = false;
    // The outline drawn when there is no symbol; 20 by 20 for "Automatic".
    int rows = 20;
    int cols = 20;
    bool reverse = false;
    float moduleSize = 0.001f;
    QString data;
};

// Lines end at LF, CR dropped. Fails for a file that ends before its ninth line end, a size
// that is neither "Automatic" nor two whole numbers around an "x", a reverse flag that is no
// Boolean text, or a module size that is neither empty nor a number.
Result<DataMatrixLines> ReadDataMatrixLines(const QByteArray &bytes);

// Module maps of Data Matrix files, made by Gemlar and kept in the scratch folder as
// "<file name>.out" (LABEL.DM gives Temp/LABEL.DM.out) beside the data it was made from
// ("<file name>.out.data"), until the file gets a later date or its expanded data changes.
class SymbolCache
{
public:
    explicit SymbolCache(ProgramRunner run = defaultProgramRunner());

    struct Symbol
    {
        DataMatrixLines lines;
        // The module rows; empty when the generator made no symbol (draw the outline).
        QStringList rows;
        bool generated = false;
    };

    // Reads the .DM file and gives its module map, from the cache while it is current, else
    // by running Gemlar on the expanded data (expand: the variable texts and escapes). A
    // failure is one to show; a generator that fails gives a Symbol without rows.
    Result<Symbol> load(const QString &dmPath, const std::function<QString(const QString &)> &expand);

    static QString cachePath(const QString &dmPath);
    // How often Gemlar was started through this cache.
    int generatorRuns() const { return m_runs; }

private:
    ProgramRunner m_run;
    int m_runs = 0;
};
