// The production file's row of the shared table-kind test, with the document its editor holds.
#include "production/productiondocument.h"
#include "production/productionfile.h"

#include "core/tablekindtest.h"

#include <memory>

namespace {

const TableKindRows::Add productionTableRows {
    { "Production", ProductionFile::table,
        "\"WIDGET A\",\"SCAN-A\",\"PART7.JOB\",\"BASE.FIX\",\"LINK A\",\"1.5\",\"2\",\"40\"\r\n"
        "\"LABEL, BLUE\",\"\",\"LABEL.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"THIRD\",\"S3\",\"THIRD.JOB\",\"THIRD.FIX\",\"L3\",\"-1\",\"0\",\"7\"\r\n",
        [](Prompts &prompts) { return std::make_shared<ProductionDocument>(prompts); } },
};

} // namespace
