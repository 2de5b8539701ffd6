/*
 * Registers the pump, cap and scale tables with the shared TableKindTest suite, each with a label,
 * its table and sample file bytes.
 */
#include "process/captable.h"
#include "process/pumptable.h"

#include "core/tablekindtest.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Process, TableKindTest,
    ::testing::Values(TableKindRow { "Pumps", &PumpTable::table(), "Pump 1,cc,2500\r\nP2,ml,-3\r\nP3,,32767\r\n" },
        TableKindRow { "Caps", &CapTable::capTable(), "Cap A,5,0.5,0.1,3,100\r\nCap B,7,1,0.2,4,90\r\n" },
        TableKindRow { "Scales", &CapTable::scaleTable(), "S1,90,100,110,OK,NG,5\r\nS2,1.5,2,2.5,Pass,Fail,\r\n" }));

} // namespace
