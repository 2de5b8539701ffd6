#pragma once

#include "core/columntable.h"
#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Prompts;

// One product of a production file: its name and what makes it, one field a column of the
// file's declaration (ProductionFile::table()). On disk each field stands between double
// quotes and the fields are joined by commas, one product a line, CR LF, no heading. Nothing
// escapes a double quote, so no field may hold one.
struct ProductRecord
{
    static constexpr int FieldCount = 8;
    // The editor's typing limit of Name and Link Name; longer names from a file are kept whole.
    static constexpr int NameLength = 19;

    QString name;
    QString scannerName;
    QString job;
    QString fixture;
    QString linkName;
    QString x;
    QString y;
    QString pressure;

    // The eight fields in file order (a row of the table), and back.
    QStringList fields() const;
    static ProductRecord fromFields(const QStringList &fields);
    static QList<ProductRecord> fromRows(const TableRows &rows);
    static TableRows toRows(const QList<ProductRecord> &records);
    bool isEmpty() const;

    bool operator==(const ProductRecord &other) const = default;
};

// What the run-time readers return for one product.
struct ProductLookup
{
    QString scannerName;
    QString job;
    QString fixture;
    QString linkName;

    bool operator==(const ProductLookup &other) const = default;
};

// The production file format (local ".prd" files and the controller's DEFAULT.PRD).
namespace ProductionFile {

// "Product Files|*.prd|All Files|*.*", the filter of every production-file dialog.
QString filter();
// The one production file on the controller.
inline constexpr const char *ControllerName = "DEFAULT.PRD";

// The file's columns, in file order, headed as the editor's grid heads them: eight texts kept
// as they stand (a name longer than the editor lets the operator type stays whole). The
// reader takes each field by its column's rule and the writer stores each by it; the quoted
// form of a line is the file's own.
const ColumnTable &table();

// How the editor reads one line: every field whole, the line's closing quote left at the end of
// whichever field the line ended on removed.
ProductRecord parseEditorLine(const QString &line);
// The Name of a line, whole, as the run-time readers take it.
QString lineName(const QString &line);
// The lookup fields of a line, as FindProduct takes them.
ProductLookup lineLookup(const QString &line);

// The file's bytes: one line per record that has any field filled, in order. A field holding a
// double quote, CR or LF cannot be written back as it stands and is refused (nothing written).
Result<QByteArray> write(const QList<ProductRecord> &records);
// Every line of the bytes read the editor's way.
QList<ProductRecord> read(const QByteArray &bytes);

// The editor's reader of a file: its records; a missing file is no file (empty, no error).
// Any other failure says why.
Result<QList<ProductRecord>> load(const QString &path);
// The writer: the file written whole or not at all.
Status save(const QString &path, const QList<ProductRecord> &records);

} // namespace ProductionFile

// The run-time readers of the main window's Production > Select and the editor's Download ALL.
// Each reads the file afresh on every call. A missing file is a file without products; any
// other read failure is shown with its description alone.
namespace modProduction {

// The Name of every line, in file order, whole; empty after a read failure.
QStringList ListProducts(Prompts &prompts, const QString &path);
// The lookup fields of the first line whose Name equals name exactly (case counts); all empty
// when none does.
ProductLookup FindProduct(Prompts &prompts, const QString &path, const QString &name);

} // namespace modProduction
