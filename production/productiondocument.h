#pragma once

#include "core/document.h"
#include "production/productionfile.h"

#include <QList>
#include <QString>

// A production file as its editor holds it: the products in the order the grid shows them,
// read and written by the production file's reader and writer alone. Its names are paths, as
// production files live wherever the operator keeps them. Every edit goes through the
// document, which marks it changed and tells its subscribers.
class ProductionDocument : public Document
{
public:
    explicit ProductionDocument(Prompts &prompts);

    const QList<ProductRecord> &products() const { return m_products; }

    // Reads the file at path; "" gives no products under no name. A missing file is a file
    // without products and no failure. A failure is returned for the caller to show; the name
    // is taken either way.
    Status open(const QString &path);

    // The operator's text in one field (in ProductRecord::fields() order) of the product at row;
    // the same text again is no edit.
    void setField(int row, int field, const QString &text);
    // An empty product after the last.
    void appendProduct();
    // The product at row goes; the others keep their order.
    void removeProduct(int row);
    // Every product goes.
    void removeAll();
    // The controller's products in place of these, under the same name: they are what the
    // controller stores, so no edit is left to save.
    void takeFetched(const QList<ProductRecord> &products);

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;

private:
    QList<ProductRecord> m_products;
};
