#include "core/filekind.h"

#include <QList>

namespace {

FileKindInfo text(FileKind kind, const char *ext, const char *description, const char *fixedName = "")
{
    const QString e = QLatin1String(ext);
    FileKindInfo info;
    info.kind = kind;
    info.extension = e;
    info.filter = QStringLiteral("%1|*.%2").arg(QLatin1String(description), e);
    info.listPattern = QStringLiteral("*.") + e;
    info.fixedName = QLatin1String(fixedName);
    info.endLine = kind == FileKind::GcodeJob ? QStringLiteral("ENDJOB") : QStringLiteral("ENDFILE");
    return info;
}

const QList<FileKindInfo> &table()
{
    static const QList<FileKindInfo> kinds = [] {
        QList<FileKindInfo> t = {
            text(FileKind::TextJob, "TJB", "TJB Files"),
            text(FileKind::GcodeJob, "JOB", "Job Files"),
            text(FileKind::Font, "fnt", "Font Files"),
            text(FileKind::DataMatrix, "DM", "Data Matrix Files"),
            text(FileKind::Raster, "RAS", "Raster Files"),
            text(FileKind::Setup, "SET", "Setup Files"),
            text(FileKind::Tools, "TOL", "Tool Files"),
            text(FileKind::Security, "SEC", "Security Files"),
            text(FileKind::Events, "EVT", "Event Files"),
            text(FileKind::Shifts, "SFT", "Shift Files"),
            text(FileKind::Pressure, "pre", "Pressure Files"),
            text(FileKind::Pumps, "pmp", "Pump Files", "Default.pmp"),
            text(FileKind::Fill, "FIL", "Fill Files"),
            text(FileKind::Cap, "cap", "Cap Files", "Default.cap"),
            text(FileKind::Scale, "sca", "Scale Files", "Default.sca"),
            text(FileKind::Panel, "PAN", "Panel Files"),
            text(FileKind::Target, "TGT", "Target Files"),
            text(FileKind::Pallet, "PAL", "Pallet Files"),
            text(FileKind::Fixture, "FIX", "Fixture Files"),
            text(FileKind::Production, "PRD", "Production Files"),
        };
        t[int(FileKind::Raster)].binary = true;
        return t;
    }();
    return kinds;
}

} // namespace

namespace FileKinds {

const FileKindInfo &info(FileKind kind)
{
    return table()[int(kind)];
}

std::optional<FileKind> fromPath(const QString &path)
{
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return std::nullopt;
    const QString ext = path.mid(dot + 1);
    for (const FileKindInfo &k : table()) {
        if (k.extension.compare(ext, Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return std::nullopt;
}

} // namespace FileKinds
