/*
 * Pins down the texts and rules attached to each kind of file, and how a path alone leads to them.
 * One table of expected rows is compared, letter case included, with the records FileKinds::info
 * returns. Two further tests start from a path: endLineFor picks the closing line of a transfer,
 * and fromPath finds the kind or gives nothing. Both disregard letter case and the names of
 * folders.
 */
#include "core/filekind.h"

#include <gtest/gtest.h>

namespace {

// The texts the menus and dialogs show are the system's own, letter case included; a row here
// is what one kind's Download and Upload items and its editor's dialogs must say.
struct KindCase
{
    // The key of the row: info is asked for this kind, and the fields below are what its record
    // must hold.
    FileKind kind;
    const char *downloadExt;
    const char *downloadFilter;
    // Empty where no files are listed, as for the rows with a fixedName: Cap has no pattern here
    // but names Default.cap.
    const char *listPattern;
    const char *fixedName;
    bool binary;
    // A dialog filter is pairs of description and pattern divided by bars. Unlike downloadFilter,
    // this one also offers All Files where it is not empty.
    const char *filter;
    const char *defaultExt;
    const char *localPattern;
    const char *editorListPattern;
};

// The initializers go by position, so a value left out or swapped would shift the texts after it.
// Spellings that differ within a row are meant to be matched exactly: DataMatrix has "DM" for the
// download and "dm" as default extension. An empty string requires an empty text in the record.
const KindCase kKinds[] = {
    { FileKind::TextJob, "tjb", "TJB Files|*.TJB", "*.TJB", "", false, "TJB Files|*.TJB|All Files|*.*", "tjb", "*.TJB",
        "*.TJB" },
    { FileKind::DataMatrix, "DM", "Data Matrix Files|*.DM", "*.DM", "", false, "Data Matrix Files|*.dm|All Files|*.*",
        "dm", "*.DM", "*.DM" },
    { FileKind::Fixture, "fix", "Fixture Files|*.fix", "*.FIX", "", false, "Fixture Files|*.FIX|All Files|*.*", "fix",
        "*.FIX", "*.fix" },
    { FileKind::Fill, "fil", "Fill Files|*.FIL", "*.FIL", "", false, "Fill Files|*.FIL|All Files|*.*", "fil", "*.FIL",
        "*.FIL" },
    { FileKind::Cap, "cap", "Cap Files|*.cap", "", "Default.cap", false, "Cap Files|*.cap|All Files|*.*", "cap", "",
        "" },
    { FileKind::Scale, "sca", "Scale Files|*.sca", "", "Default.sca", false, "Scale Files|*.sca|All Files|*.*", "sca",
        "", "" },
    { FileKind::Pallet, "pal", "Pallet Files|*.PAL", "*.PAL", "", false, "Pallet Files|*.PAL|All Files|*.*", "pal",
        "*.PAL", "*.PAL" },
    { FileKind::Pressure, "pre", "Pressure Files|*.pre", "*.pre", "", false, "Pressure Files|*.PRE|All Files|*.*",
        "PRE", "*.PRE", "*.PRE" },
    { FileKind::Panel, "pan", "Panel Files|*.pan", "*.PAN", "", false, "Panel Files|*.PAN|All Files|*.*", "pan",
        "*.PAN", "*.pan" },
    { FileKind::Target, "tgt", "Target Files|*.TGT", "*.TGT", "", false, "Target Files|*.TGT|All Files|*.*", "tgt",
        "*.TGT", "*.TGT" },
    { FileKind::Raster, "RAS", "Raster Files|*.RAS", "", "", true, "Raster Files|*.RAS|All Files|*.*", "RAS", "*.RAS",
        "*.RAS" },
    { FileKind::Font, "fnt", "Font Files|*.fnt", "*.fnt", "", false, "Font Files|*.fnt|All Files|*.*", "fnt", "*.fnt",
        "*.fnt" },
    { FileKind::Tools, "", "", "", "DEFAULT.TOL", false, "Tool Files|*.tol|All Files|*.*", "tol", "", "" },
    { FileKind::Security, "", "", "", "DEFAULT.SEC", false, "Security Files|*.sec|All Files|*.*", "sec", "", "" },
    { FileKind::Events, "", "", "", "DEFAULT.EVT", false, "Event Files|*.evt|All Files|*.*", "evt", "", "" },
    { FileKind::Shifts, "", "", "", "DEFAULT.SFT", false, "Shift Files|*.sft|All Files|*.*", "sft", "", "" },
    { FileKind::Setup, "", "", "", "", false, "Setup Files|*.set|All Files|*.*", "set", "", "" },
    { FileKind::Pumps, "", "", "", "Default.pmp", false, "", "", "", "" },
    { FileKind::Production, "", "", "", "", false, "Product Files|*.prd|All Files|*.*", "prd", "*.PRD", "" },
};

TEST(FileKinds, EveryKindSaysWhatItsMenuAndEditorShow)
{
    for (const KindCase &c : kKinds) {
        const FileKindInfo &k = FileKinds::info(c.kind);
        // The label in failure messages comes from the record found, not from the row.
        const QString which = k.extension;
        // Shows that the lookup returned the record of the kind asked for, before its texts are
        // compared.
        EXPECT_EQ(c.kind, k.kind) << which.toStdString();
        EXPECT_EQ(c.downloadExt, k.downloadExt) << which.toStdString();
        EXPECT_EQ(c.downloadFilter, k.downloadFilter) << which.toStdString();
        EXPECT_EQ(c.listPattern, k.listPattern) << which.toStdString();
        EXPECT_EQ(c.fixedName, k.fixedName) << which.toStdString();
        EXPECT_EQ(c.binary, k.binary) << which.toStdString();
        EXPECT_EQ(c.filter, k.filter) << which.toStdString();
        EXPECT_EQ(c.defaultExt, k.defaultExt) << which.toStdString();
        EXPECT_EQ(c.localPattern, k.localPattern) << which.toStdString();
        EXPECT_EQ(c.editorListPattern, k.editorListPattern) << which.toStdString();
        EXPECT_EQ(c.kind == FileKind::GcodeJob ? "ENDJOB" : "ENDFILE", k.endLine) << which.toStdString();
    }
}

TEST(FileKinds, EndLineFollowsTheWholePath)
{
    struct Case
    {
        const char *path;
        const char *end;
    };
    // The rows give ENDJOB when the last part of the path contains ".job" in any letter case, even
    // if it is not the extension: NOTES.JOBS.TXT counts. A folder such as A.JOBS does not count,
    // and a backslash ends a folder name just as a slash does.
    const Case cases[] = {
        { "PART1.JOB", "ENDJOB" },
        { "/home/x/part1.job", "ENDJOB" },
        { "/home/A.JOBS/x.TJB", "ENDFILE" },
        { "C:\\my.jobs\\PART.TJB", "ENDFILE" },
        { "/home/my.jobs/part.job", "ENDJOB" },
        { "/home/NOTES.JOBS.TXT", "ENDJOB" },
        { "/home/JOBS/x.TJB", "ENDFILE" },
        { "Default.cap", "ENDFILE" },
        { "C:\\Jobs\\A.FIL", "ENDFILE" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.end, FileKinds::endLineFor(c.path)) << c.path;
    // The record of the kind must agree with what endLineFor gives for a .job path.
    EXPECT_EQ("ENDJOB", FileKinds::info(FileKind::GcodeJob).endLine);
}

TEST(FileKinds, KindFromPathIgnoresCaseAndFolders)
{
    EXPECT_EQ(FileKind::Pressure, FileKinds::fromPath("a.pre"));
    EXPECT_EQ(FileKind::Cap, FileKinds::fromPath("C:\\x\\DEFAULT.CAP"));
    EXPECT_EQ(FileKind::Production, FileKinds::fromPath("/p/LINE.prd"));
    // The dot belongs to the folder, so the file has no extension and the result is empty, not
    // Fill.
    EXPECT_EQ(std::nullopt, FileKinds::fromPath("/a.FIL/noext"));
    // An extension that belongs to no kind gives an empty optional too, so callers must test the
    // result before using it.
    EXPECT_EQ(std::nullopt, FileKinds::fromPath("notes.txt"));
}

} // namespace
