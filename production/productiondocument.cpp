#include "production/productiondocument.h"

#include <QFileInfo>

namespace {

DocumentKind productionKind()
{
    DocumentKind kind = DocumentKind::of(FileKind::Production);
    kind.bareNames = false;
    kind.saveQuestion = QStringLiteral("Do you want to save this production file?");
    // The window shows a failure as its description alone.
    kind.loadFailed.clear();
    kind.saveFailed.clear();
    return kind;
}

} // namespace

ProductionDocument::ProductionDocument(Prompts &prompts)
    : Document(prompts, productionKind())
{ }

Status ProductionDocument::open(const QString &path)
{
    if (path.isEmpty())
        return load(newName());
    if (!QFileInfo::exists(pathOf(path))) {
        const Status emptied = load(newName());
        setName(path);
        return emptied;
    }
    return load(path);
}

void ProductionDocument::setField(int row, int field, const QString &text)
{
    if (row < 0 || row >= m_products.size() || field < 0 || field >= ProductRecord::FieldCount)
        return;
    QStringList fields = m_products.at(row).fields();
    if (fields.at(field) == text)
        return;
    fields[field] = text;
    m_products[row] = ProductRecord::fromFields(fields);
    contentChanged();
}

void ProductionDocument::appendProduct()
{
    m_products.append(ProductRecord());
    contentChanged();
}

void ProductionDocument::removeProduct(int row)
{
    if (row < 0 || row >= m_products.size())
        return;
    m_products.removeAt(row);
    contentChanged();
}

void ProductionDocument::removeAll()
{
    if (m_products.isEmpty())
        return;
    m_products.clear();
    contentChanged();
}

void ProductionDocument::takeFetched(const QList<ProductRecord> &products)
{
    m_products = products;
    contentChanged();
    setUnchanged();
}

void ProductionDocument::resetContent()
{
    m_products.clear();
}

Status ProductionDocument::readContent(const QByteArray &bytes)
{
    m_products = ProductionFile::read(bytes);
    return {};
}

Result<QByteArray> ProductionDocument::writeContent() const
{
    return ProductionFile::write(m_products);
}
