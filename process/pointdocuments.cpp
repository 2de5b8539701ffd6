#include "process/pointdocuments.h"

#include "core/configkinds.h"
#include "core/namedfileeditor.h"

namespace PointDocuments {

std::unique_ptr<FixtureDocument> fixture(Prompts &prompts)
{
    DocumentKind kind = ConfigKinds::fixture().documentKind();
    // A fixture that cannot be read is named, as every reader of fixtures names it.
    kind.loadFailed = QStringLiteral("Error loading fixture [%1]\r\n%2");
    return std::make_unique<Checked<FixtureDocument>>(
        prompts, kind, FieldsAndPoints { FixtureFile::table().defaults(), {} },
        [](const QByteArray &bytes, const FieldsAndPoints &) { return FixtureFile::readFields(bytes); },
        [](const FieldsAndPoints &fixture) { return FixtureFile::writeFields(fixture); });
}

std::unique_ptr<PalletDocument> pallet(Prompts &prompts)
{
    return std::make_unique<Checked<PalletDocument>>(
        prompts, ConfigKinds::pallet().documentKind(), FieldsAndPoints { PalletFile::table().defaults(), {} },
        [](const QByteArray &bytes, const FieldsAndPoints &) { return PalletFile::readFields(bytes); },
        [](const FieldsAndPoints &pallet) { return PalletFile::writeFields(pallet); });
}

} // namespace PointDocuments
