#pragma once

#include "process/captable.h"
#include "process/configkinds.h"
#include "process/pressurefile.h"
#include "process/pumptable.h"
#include "process/recorddocument.h"

#include <memory>

class Prompts;

using PressureDocument = RecordDocument<PressureProfile>;
using PumpDocument = RecordDocument<PumpList>;
using CapDocument = RecordDocument<CapList>;
using ScaleDocument = RecordDocument<ScaleList>;

// Each kind's document: its declaration, its new content, its reader and its writer.
namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts);
std::unique_ptr<PumpDocument> pumps(Prompts &prompts);
std::unique_ptr<CapDocument> caps(Prompts &prompts);
std::unique_ptr<ScaleDocument> scales(Prompts &prompts);

} // namespace ProcessDocuments
