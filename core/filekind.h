#pragma once

#include <QList>
#include <QString>

#include <optional>

// Every kind of file the controller uses, once: its extension, the filters of the file dialogs,
// the patterns of local and controller listings, how it travels, and how its download ends. The
// per-type menus, the file dialogs, the editors and the editor registry all read this one table.
// The texts are the system's own and differ between uses in letter case ("*.pre" in the menu,
// "*.PRE" in the editor), so each use has its own field.
enum class FileKind {
    TextJob, // .TJB
    GcodeJob, // .JOB
    Font, // .fnt
    DataMatrix, // .DM
    Raster, // .RAS
    Setup, // .set
    Tools, // .tol
    Security, // .sec
    Events, // .evt
    Shifts, // .sft
    Pressure, // .PRE
    Pumps, // Default.pmp
    Fill, // .FIL
    Cap, // .cap
    Scale, // .sca
    Panel, // .PAN
    Target, // .TGT
    Pallet, // .PAL
    Fixture, // .FIX
    Production, // .PRD
};

struct FileKindInfo
{
    FileKind kind;
    QString extension; // without the dot, as the system writes it ("TJB", "cap")

    // The editor's open and save dialogs: "Fill Files|*.FIL|All Files|*.*" and "fil". The
    // default extension is added to a typed name without one. "" where the editor has none.
    QString filter;
    QString defaultExt;
    // A named-file editor's list of local files in the installation folder ("*.FIL"), and its
    // controller listing ("ZX9100FILES " + "*.FIL"). "" for kinds without such a list.
    QString localPattern;
    QString editorListPattern;

    // The main window's menu of the kind. Download: the open dialog's default extension and
    // filter ("fil", "Fill Files|*.FIL"); "" when the menu has no Download of its own.
    QString downloadExt;
    QString downloadFilter;
    // Upload: the controller listing pattern of the picker ("*.FIL"); "" when the menu fetches
    // a fixed name instead, or has no Upload.
    QString listPattern;

    QString fixedName; // the one controller name of a machine file ("Default.cap"), or ""
    bool binary = false; // travels as a byte stream ("ZX9100DLBIN"), else as text
    // A configuration file: one of the configuration editors' kinds (ConfigKinds) or the
    // production file, as opposed to jobs, fonts and pictures.
    bool configuration = false;
    // The line that ends a text download. The link decides it from the local path ("ENDJOB"
    // when the upper-cased file name holds ".JOB", else "ENDFILE"); this is what a file of the kind
    // under its own extension gets.
    QString endLine;
};

namespace FileKinds {

// The table entry of kind.
const FileKindInfo &info(FileKind kind);
// The kind whose extension matches the extension of path (after its last "."), without regard
// to case; nullopt for any other file.
std::optional<FileKind> fromPath(const QString &path);
// Every configuration kind, in the order of FileKind.
QList<FileKind> configurationKinds();
// The end line of a text download from path: "ENDJOB" when the upper-cased file name (the
// text after the last "/" or "\\") holds ".JOB", else "ENDFILE". The folders above it play no
// part: a text job kept in a folder "my.jobs" is not a G-code job.
QString endLineFor(const QString &path);

} // namespace FileKinds
