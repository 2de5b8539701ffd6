/*
 * Builds the fixture and pallet documents by handing Checked a document kind, default fields with
 * an empty point list, and two functions that read and write the bytes. The readers ignore their
 * second argument, so a load takes nothing from it.
 */
#include "process/pointdocuments.h"

#include "core/namedfileeditor.h"

namespace PointDocuments {

std::unique_ptr<FixtureDocument> fixture(Prompts &prompts)
{
    // A local copy, so the load message set below stays with this document.
    DocumentKind kind = FixtureFile::kind().named->documentKind();
    // A fixture that cannot be read is named, as every reader of fixtures names it.
    kind.loadFailed = QStringLiteral("Error loading fixture [%1]\r\n%2");
    return std::make_unique<Checked<FixtureDocument>>(
        prompts, kind, FieldsAndPoints { FixtureFile::kind().defaults(), {} },
        [](const QByteArray &bytes, const FieldsAndPoints &) { return FixtureFile::readFields(bytes); },
        [](const FieldsAndPoints &fixture) { return FixtureFile::writeFields(fixture); });
}

std::unique_ptr<PalletDocument> pallet(Prompts &prompts)
{
    return std::make_unique<Checked<PalletDocument>>(
        prompts, PalletFile::kind().named->documentKind(), FieldsAndPoints { PalletFile::kind().defaults(), {} },
        [](const QByteArray &bytes, const FieldsAndPoints &) { return PalletFile::readFields(bytes); },
        [](const FieldsAndPoints &pallet) { return PalletFile::writeFields(pallet); });
}

} // namespace PointDocuments
