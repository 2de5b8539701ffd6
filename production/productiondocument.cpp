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
    : TableDocument(prompts, productionKind(), ProductionFile::table())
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

void ProductionDocument::takeFetched(const QList<ProductRecord> &products)
{
    setRows(ProductRecord::toRows(products));
    setUnchanged();
}

Status ProductionDocument::readContent(const QByteArray &bytes)
{
    // The rows arrive as one change; the load that reads them clears the flag again.
    setRows(ProductRecord::toRows(ProductionFile::read(bytes)));
    return {};
}

Result<QByteArray> ProductionDocument::writeContent() const
{
    return ProductionFile::write(products());
}
