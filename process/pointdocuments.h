#pragma once

#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/recorddocument.h"

#include <memory>

class Prompts;

using FixtureDocument = RecordDocument<FixtureRecord>;
using PalletDocument = RecordDocument<PalletRecord>;

// The documents of the fixture and pallet editors over their readers and writers.
namespace PointDocuments {

std::unique_ptr<FixtureDocument> fixture(Prompts &prompts);
std::unique_ptr<PalletDocument> pallet(Prompts &prompts);

} // namespace PointDocuments
