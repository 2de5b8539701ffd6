#pragma once

#include "core/tabledocument.h"
#include "production/productionfile.h"

#include <QList>
#include <QString>

// A production file as its editor holds it: the products as rows of the file's columns
// (ProductionFile::table()), in the order the grid shows them, read and written by the
// production file's reader and writer alone. Its names are paths, as production files live
// wherever the operator keeps them. Every edit goes through the document (the table
// document's mutators and the ones below), which marks it changed and tells its subscribers.
class ProductionDocument : public TableDocument
{
public:
    explicit ProductionDocument(Prompts &prompts);

    QList<ProductRecord> products() const { return ProductRecord::fromRows(rows()); }

    // Reads the file at path; "" gives no products under no name. A missing file is a file
    // without products and no failure. A failure is returned for the caller to show; the name
    // is taken either way.
    Status open(const QString &path);

    // An empty product after the last.
    void appendProduct() { insertRow(rowCount()); }
    // Every product goes.
    void removeAll() { setRows({}); }
    // The controller's products in place of these, under the same name: they are what the
    // controller stores, so no edit is left to save.
    void takeFetched(const QList<ProductRecord> &products);

protected:
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;
};
