// The process kinds declared by their field tables, as rows of the shared kind test
// (tests/core/kindtest.h), and those declared as column tables, as rows of the shared table-kind
// test (tests/core/tablekindtest.h): a sample file of each sets most fields away from their
// defaults.
#include "process/captable.h"
#include "process/fillfile.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/pointdocuments.h"
#include "process/pressurefile.h"
#include "process/processdocuments.h"
#include "process/pumptable.h"
#include "process/targetfile.h"
#include "tests/core/kindtest.h"
#include "tests/core/tablekindtest.h"

namespace {

const KindRows::Add processKindRows {
    { "Fill", FillFile::kind, "Pump 1\r\n1.5\r\n0.25\r\n-1.25\r\n2\r\n-3\r\n40\r\nM7\r\nM9 P1\r\n1 2\r\nTrue\r\n",
        ProcessDocuments::fill },
    { "Target", TargetFile::kind, "0.5\r\n12\r\n-1.25\r\n1E-05\r\n3\r\n-7\r\n", ProcessDocuments::target },
    // Line 1 chooses the lines that follow: a grid, or a current position (its points follow
    // the table's lines).
    { "PalletStandard", PalletFile::kind,
        "False\r\nM1\r\nM2\r\nM3\r\nM4\r\n3\r\n0.5\r\n4\r\n1.25\r\n-2\r\n10\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n",
        PointDocuments::pallet },
    { "PalletCustom", PalletFile::kind, "True\r\nBP\r\nAP\r\nBQ\r\nAQ\r\n4\r\n", PointDocuments::pallet },
    // Lines 14 and 15 hold parts: the length "," the axis, and the counter "," the template flag
    // "@" the start "@" the end of a position, which keeps any "@" and "," after it.
    { "Fixture", FixtureFile::kind,
        "4\r\n2.5\r\n3\r\n0.5\r\n4\r\n1.25\r\n6\r\n0.75\r\n-1\r\n2\r\n1,1;2,2\r\nG90\r\nM30\r\n5,True\r\n"
        "7,1@A,1@B,C@D\r\n",
        PointDocuments::fixture },
    // The pressure profile's header, which its points follow in the editor's file.
    { "Pressure", PressureFile::kind, "90\r\n\r\n\r\n\r\n\r\n\r\n", ProcessDocuments::pressure, "0,10\r\n60,10\r\n" },
};

const TableKindRows::Add processTableRows {
    { "Pumps", PumpTable::table, "Pump 1,cc,2500\r\nP2,ml,-3\r\nP3,,32767\r\n", ProcessDocuments::pumps },
    { "Caps", CapTable::capTable, "Cap A,5,0.5,0.1,3,100\r\nCap B,7,1,0.2,4,90\r\n", ProcessDocuments::caps },
    { "Scales", CapTable::scaleTable, "S1,90,100,110,OK,NG,5\r\nS2,1.5,2,2.5,Pass,Fail,\r\n",
        ProcessDocuments::scales },
    // The pressure profile's points, after its six header lines: the pressure takes the rest of
    // the line, commas included.
    { "PressurePoints", PressureFile::points, "0,10\r\n2.5,12.25\r\n30,5,7\r\n", ProcessDocuments::pressure,
        "60\r\n\r\n\r\n\r\n\r\n\r\n" },
};

} // namespace
