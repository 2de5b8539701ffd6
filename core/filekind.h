#pragma once

#include <QString>

#include <optional>

// Every kind of file the controller uses, once: its extension, the filter of the file dialogs,
// the pattern of a controller listing, how it travels, and how its download ends. The per-type
// menus, the file dialogs, the editors and the editor registry all read this one table.
enum class FileKind {
    TextJob, // .TJB
    GcodeJob, // .JOB
    Font, // .fnt
    DataMatrix, // .DM
    Raster, // .RAS
    Setup, // .SET
    Tools, // .TOL
    Security, // .SEC
    Events, // .EVT
    Shifts, // .SFT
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
    QString filter; // file-dialog filter, "Description|*.ext" form
    QString listPattern; // controller listing pattern ("*.TJB")
    QString fixedName; // the one controller name of a machine file ("Default.cap"), or ""
    bool binary = false; // travels as a byte stream ("ZX9100DLBIN"), else as text
    QString endLine; // the line that ends a text download ("ENDJOB" or "ENDFILE")
};

namespace FileKinds {

// The table entry of kind.
const FileKindInfo &info(FileKind kind);
// The kind whose extension matches the extension of path (after its last "."), without regard
// to case; nullopt for any other file.
std::optional<FileKind> fromPath(const QString &path);

} // namespace FileKinds
