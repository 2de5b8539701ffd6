/*
 * Holds the fixed properties of each file kind in one constant array and answers lookups by kind,
 * by path and by the configuration flag. The first lookup converts the rows into a list of
 * FileKindInfo, which later calls share unchanged. That list is indexed directly by the enum
 * value, so rows and FileKind must stay in the same order. endLineFor works from the path alone
 * and also fills the end line of each entry while the list is being built.
 */
#include "core/filekind.h"

#include <QList>

namespace {

// One row in plain constant data, filled by position: a field added or moved here needs the same
// change in each row of kRows. The texts are read as Latin-1, and an unused one is "" rather than
// null.
struct Row
{
    FileKind kind;
    const char *extension;
    const char *filter;
    const char *defaultExt;
    const char *localPattern;
    const char *editorListPattern;
    const char *downloadExt;
    const char *downloadFilter;
    const char *listPattern;
    const char *fixedName;
    bool binary;
    bool configuration;
};

// One line a kind, in the order of FileKind. Texts are the system's own, letter case included.
const Row kRows[] = {
    // kind, ext, editor filter, editor ext, local list, editor listing,
    //   menu download ext, menu download filter, menu upload listing, fixed name, bytes,
    //   a configuration file
    { FileKind::TextJob, "TJB", "TJB Files|*.TJB|All Files|*.*", "tjb", "*.TJB", "*.TJB", "tjb", "TJB Files|*.TJB",
        "*.TJB", "", false, false },
    // The Graphic menu lists jobs with "ZX9100JOBS" rather than a pattern.
    { FileKind::GcodeJob, "JOB", "Job Files|*.job|All Files|*.*", "job", "*.JOB", "", "job",
        "Job Files|*.job|All Files|*.*", "", "", false, false },
    { FileKind::Font, "fnt", "Font Files|*.fnt|All Files|*.*", "fnt", "*.fnt", "*.fnt", "fnt", "Font Files|*.fnt",
        "*.fnt", "", false, false },
    { FileKind::DataMatrix, "DM", "Data Matrix Files|*.dm|All Files|*.*", "dm", "*.DM", "*.DM", "DM",
        "Data Matrix Files|*.DM", "*.DM", "", false, false },
    { FileKind::Raster, "RAS", "Raster Files|*.RAS|All Files|*.*", "RAS", "*.RAS", "*.RAS", "RAS", "Raster Files|*.RAS",
        "", "", true, false },
    // The setup travels with "ZX9100UPLOAD" and "ZX9100DOWNLOAD", under no name.
    { FileKind::Setup, "set", "Setup Files|*.set|All Files|*.*", "set", "", "", "", "", "", "", false, true },
    { FileKind::Tools, "tol", "Tool Files|*.tol|All Files|*.*", "tol", "", "", "", "", "", "DEFAULT.TOL", false, true },
    { FileKind::Security, "sec", "Security Files|*.sec|All Files|*.*", "sec", "", "", "", "", "", "DEFAULT.SEC", false,
        true },
    { FileKind::Events, "evt", "Event Files|*.evt|All Files|*.*", "evt", "", "", "", "", "", "DEFAULT.EVT", false,
        true },
    { FileKind::Shifts, "sft", "Shift Files|*.sft|All Files|*.*", "sft", "", "", "", "", "", "DEFAULT.SFT", false,
        true },
    { FileKind::Pressure, "PRE", "Pressure Files|*.PRE|All Files|*.*", "PRE", "*.PRE", "*.PRE", "pre",
        "Pressure Files|*.pre", "*.pre", "", false, true },
    // The pump table has no open or save dialog: its Save writes Default.pmp.
    { FileKind::Pumps, "pmp", "", "", "", "", "", "", "", "Default.pmp", false, true },
    { FileKind::Fill, "FIL", "Fill Files|*.FIL|All Files|*.*", "fil", "*.FIL", "*.FIL", "fil", "Fill Files|*.FIL",
        "*.FIL", "", false, true },
    { FileKind::Cap, "cap", "Cap Files|*.cap|All Files|*.*", "cap", "", "", "cap", "Cap Files|*.cap", "", "Default.cap",
        false, true },
    { FileKind::Scale, "sca", "Scale Files|*.sca|All Files|*.*", "sca", "", "", "sca", "Scale Files|*.sca", "",
        "Default.sca", false, true },
    { FileKind::Panel, "PAN", "Panel Files|*.PAN|All Files|*.*", "pan", "*.PAN", "*.pan", "pan", "Panel Files|*.pan",
        "*.PAN", "", false, true },
    { FileKind::Target, "TGT", "Target Files|*.TGT|All Files|*.*", "tgt", "*.TGT", "*.TGT", "tgt", "Target Files|*.TGT",
        "*.TGT", "", false, true },
    { FileKind::Pallet, "PAL", "Pallet Files|*.PAL|All Files|*.*", "pal", "*.PAL", "*.PAL", "pal", "Pallet Files|*.PAL",
        "*.PAL", "", false, true },
    { FileKind::Fixture, "FIX", "Fixture Files|*.FIX|All Files|*.*", "fix", "*.FIX", "*.fix", "fix",
        "Fixture Files|*.fix", "*.FIX", "", false, true },
    { FileKind::Production, "PRD", "Product Files|*.prd|All Files|*.*", "prd", "*.PRD", "", "", "", "", "", false,
        true },
};

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const QList<FileKindInfo> &table()
{
    static const QList<FileKindInfo> kinds = [] {
        QList<FileKindInfo> t;
        for (const Row &r : kRows) {
            // info() uses the kind as an index, so a row out of place would return another kind's
            // data. The check runs in debug builds only.
            Q_ASSERT(int(r.kind) == t.size());
            FileKindInfo info;
            info.kind = r.kind;
            info.extension = QLatin1String(r.extension);
            info.filter = QLatin1String(r.filter);
            info.defaultExt = QLatin1String(r.defaultExt);
            info.localPattern = QLatin1String(r.localPattern);
            info.editorListPattern = QLatin1String(r.editorListPattern);
            info.downloadExt = QLatin1String(r.downloadExt);
            info.downloadFilter = QLatin1String(r.downloadFilter);
            info.listPattern = QLatin1String(r.listPattern);
            info.fixedName = QLatin1String(r.fixedName);
            info.binary = r.binary;
            info.configuration = r.configuration;
            // Applies the download rule to a made-up name, so the table cannot drift from it:
            // "x.JOB" gives "ENDJOB", "x.tol" gives "ENDFILE". endLineFor must not read the table,
            // because the table is still being initialised at this point.
            info.endLine = FileKinds::endLineFor(QStringLiteral("x.") + info.extension);
            t << info;
        }
        return t;
    }();
    return kinds;
}

} // namespace

namespace FileKinds {

// Returns a reference into the shared table, not a copy. The kind must be one of the enumerators,
// since it is used as an index without a range check of its own.
const FileKindInfo &info(FileKind kind)
{
    return table()[int(kind)];
}

std::optional<FileKind> fromPath(const QString &path)
{
    // Both separators count, so paths in either style work. A missing one gives -1.
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Covers two cases: no dot at all (-1 against -1 for a bare name), and a dot only in a folder
    // name, as in "/my.jobs/readme" with the dot at 3 and the slash at 8.
    if (dot <= slash)
        return std::nullopt;
    const QString ext = path.mid(dot + 1);
    for (const FileKindInfo &k : table()) {
        // Extensions in the table differ even when case is ignored, so the first match is the only
        // one. Only the last extension counts: "A.JOB.bak" is looked up as "bak" and finds
        // nothing.
        if (k.extension.compare(ext, Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return std::nullopt;
}

// Walks the table, so the result follows row order: Setup through Production, without the jobs,
// fonts, data matrix and raster files before them.
QList<FileKind> configurationKinds()
{
    QList<FileKind> kinds;
    for (const FileKindInfo &k : table()) {
        if (k.configuration)
            kinds << k.kind;
    }
    return kinds;
}

QString endLineFor(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // This looks for ".JOB" anywhere in the name, unlike fromPath: "part.job.txt" still ends with
    // "ENDJOB". Without a slash, mid(0) takes the whole path as the name.
    return path.mid(slash + 1).toUpper().contains(QLatin1String(".JOB")) ? QStringLiteral("ENDJOB")
                                                                         : QStringLiteral("ENDFILE");
}

} // namespace FileKinds
