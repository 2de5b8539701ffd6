// The production file in the shared test of the kinds declared as column tables.
#include "production/productionfile.h"

#include "core/tablekindtest.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Production, TableKindTest,
    ::testing::Values(TableKindRow { "Production", &ProductionFile::table(),
        "\"WIDGET A\",\"SCAN-A\",\"PART7.JOB\",\"BASE.FIX\",\"LINK A\",\"1.5\",\"2\",\"40\"\r\n"
        "\"LABEL, BLUE\",\"\",\"LABEL.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"THIRD\",\"S3\",\"THIRD.JOB\",\"THIRD.FIX\",\"L3\",\"-1\",\"0\",\"7\"\r\n" }));

} // namespace
