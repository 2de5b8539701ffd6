#include "core/configkinds.h"

namespace {

NamedFileKind named(FileKind kind, const char *caption, const char *kindWord)
{
    const FileKindInfo &info = FileKinds::info(kind);
    NamedFileKind k { kind, QLatin1String(caption), QLatin1String(kindWord), info.localPattern, info.editorListPattern,
        info.filter, info.defaultExt };
    return k;
}

MachineFileKind machine(FileKind kind, const char *title, const char *waitText, const char *controllerName,
    const char *localCopy, bool uploadsOnOpen)
{
    const FileKindInfo &info = FileKinds::info(kind);
    MachineFileKind k;
    k.kind = kind;
    k.title = QLatin1String(title);
    k.waitText = QLatin1String(waitText);
    k.uploadCommand = QStringLiteral("ZX9100FILE ") + QLatin1String(controllerName);
    k.downloadCommand = QStringLiteral("ZX9100DFILE ") + QLatin1String(controllerName);
    k.localCopy = QLatin1String(localCopy);
    k.filter = info.filter;
    k.defaultExt = info.defaultExt;
    k.uploadsOnOpen = uploadsOnOpen;
    return k;
}

} // namespace

QString NamedFileKind::saveQuestion() const
{
    return kindWord.isEmpty() ? QString() : QStringLiteral("Do you want to save this %1?").arg(kindWord);
}

DocumentKind NamedFileKind::documentKind() const
{
    DocumentKind k;
    k.filter = filter;
    k.defaultExt = defaultExt;
    k.bareNames = true;
    k.saveQuestion = saveQuestion();
    return k;
}

DocumentKind MachineFileKind::documentKind() const
{
    DocumentKind k;
    k.filter = filter;
    k.defaultExt = defaultExt;
    k.bareNames = false;
    return k;
}

namespace ConfigKinds {

const NamedFileKind &pressure()
{
    // The pressure editor keeps no changed state and never asks.
    static const NamedFileKind k = named(FileKind::Pressure, "Pressure File", "");
    return k;
}

const NamedFileKind &fill()
{
    static const NamedFileKind k = named(FileKind::Fill, "Fill", "fill");
    return k;
}

const NamedFileKind &panel()
{
    static const NamedFileKind k = [] {
        NamedFileKind n = named(FileKind::Panel, "Panel", "panel");
        n.downloadPrefix = QStringLiteral("DownloadPanel-");
        n.uploadPrefix = QStringLiteral("UploadPanel-");
        return n;
    }();
    return k;
}

const NamedFileKind &target()
{
    static const NamedFileKind k = [] {
        NamedFileKind n = named(FileKind::Target, "Target", "target");
        n.waitOnDownload = false;
        return n;
    }();
    return k;
}

const NamedFileKind &pallet()
{
    static const NamedFileKind k = named(FileKind::Pallet, "Pallet", "pallet");
    return k;
}

const NamedFileKind &fixture()
{
    static const NamedFileKind k = [] {
        NamedFileKind n = named(FileKind::Fixture, "Fixture", "fixture");
        n.waitOnDownload = false;
        return n;
    }();
    return k;
}

const MachineFileKind &setup()
{
    static const MachineFileKind k = [] {
        MachineFileKind m = machine(FileKind::Setup, "Setup", "Uploading Setup", "", "Temp/temp.set", true);
        // The setup travels under no name.
        m.uploadCommand = QStringLiteral("ZX9100UPLOAD");
        m.downloadCommand = QStringLiteral("ZX9100DOWNLOAD");
        return m;
    }();
    return k;
}

const MachineFileKind &tools()
{
    static const MachineFileKind k = [] {
        MachineFileKind m
            = machine(FileKind::Tools, "Tool Setup", "Uploading Tools", "DEFAULT.TOL", "Temp/temp.tol", true);
        m.openCaption = QStringLiteral("&Open Tool File");
        m.saveCaption = QStringLiteral("&Save Tool File");
        return m;
    }();
    return k;
}

const MachineFileKind &security()
{
    static const MachineFileKind k
        = machine(FileKind::Security, "Security", "Uploading Security", "DEFAULT.SEC", "Temp/temp.sec", true);
    return k;
}

const MachineFileKind &events()
{
    static const MachineFileKind k
        = machine(FileKind::Events, "Periodic Events", "Uploading Events", "DEFAULT.EVT", "Temp/temp.evt", false);
    return k;
}

const MachineFileKind &shifts()
{
    static const MachineFileKind k
        = machine(FileKind::Shifts, "Shifts", "Uploading Shifts", "DEFAULT.SFT", "Temp/temp.sft", false);
    return k;
}

const MachineFileKind &pumps()
{
    static const MachineFileKind k = [] {
        // The table lives in the installation folder itself and is read from there on opening.
        MachineFileKind m
            = machine(FileKind::Pumps, "Setup Pumps", "Uploading Pumps", "Default.pmp", "Default.pmp", false);
        m.captionNamesSource = false;
        m.openCaption.clear();
        m.saveCaption = QStringLiteral("&Save");
        return m;
    }();
    return k;
}

const MachineFileKind &caps()
{
    static const MachineFileKind k = [] {
        MachineFileKind m = machine(FileKind::Cap, "Cap", "Uploading Caps", "Default.cap", "Temp/temp.cap", true);
        m.captionNamesSource = false;
        m.uploadCaption = QStringLiteral("&Upload");
        m.downloadCaption = QStringLiteral("&Download");
        m.openCaption = QStringLiteral("&Open");
        m.saveCaption = QStringLiteral("&Save");
        m.exitCaption = QStringLiteral("&Exit");
        return m;
    }();
    return k;
}

const MachineFileKind &scales()
{
    static const MachineFileKind k = [] {
        MachineFileKind m = machine(FileKind::Scale, "Scale", "Uploading Scale", "Default.sca", "Temp/temp.sca", true);
        m.captionNamesSource = false;
        m.uploadCaption = QStringLiteral("&Upload");
        m.downloadCaption = QStringLiteral("&Download");
        m.openCaption = QStringLiteral("&Open");
        m.saveCaption = QStringLiteral("&Save As");
        m.exitCaption = QStringLiteral("&Exit");
        return m;
    }();
    return k;
}

} // namespace ConfigKinds
