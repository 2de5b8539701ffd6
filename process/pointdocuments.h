#pragma once

#include "core/recorddocument.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"

#include <memory>

class Prompts;

using FixtureDocument = RecordDocument<FixtureRecord>;
// "<NEW>" keeps the points of the pallet shown before: they come back when Custom is chosen.
class PalletDocument : public RecordDocument<PalletRecord>
{
public:
    using RecordDocument<PalletRecord>::RecordDocument;

protected:
    void resetContent() override
    {
        QStringList keep = record().Points;
        RecordDocument<PalletRecord>::resetContent();
        record().Points = std::move(keep);
    }
};

// The documents of the fixture and pallet editors over their readers and writers.
namespace PointDocuments {

std::unique_ptr<FixtureDocument> fixture(Prompts &prompts);
std::unique_ptr<PalletDocument> pallet(Prompts &prompts);

} // namespace PointDocuments
