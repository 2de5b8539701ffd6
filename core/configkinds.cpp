/*
 * Builds the fixed descriptions from which the configuration editors take their texts, file
 * patterns, controller commands and transfer rules. Patterns, filters and extensions start from
 * the file-kind table; a builder adds what a group of kinds shares, and a lambda then overrides
 * what differs for one kind. Each description is a function-local static, built on the first call
 * and handed out by const reference afterwards, so callers share one object that lasts until the
 * program ends. The conversion methods turn a description into the settings that documents and
 * file dialogs take.
 */
#include "core/configkinds.h"

#include "core/installfolder.h"

namespace {

NamedFileKind named(FileKind kind, const char *caption, const char *kindWord)
{
    const FileKindInfo &info = FileKinds::info(kind);
    // The values are matched to the members by position, so their order must follow the struct's
    // declaration. Most are strings, and two swapped ones would still compile. Members after
    // defaultExt keep their declared defaults, such as the "Download-" prefix.
    NamedFileKind k { kind, QLatin1String(caption), QLatin1String(kindWord), info.localPattern, info.editorListPattern,
        info.filter, info.defaultExt };
    return k;
}

// Button captions, dialog titles and the flags not set here keep the defaults declared in the
// struct, so a kind needs to state only its differences.
MachineFileKind machine(FileKind kind, const char *title, const char *waitText, const char *controllerName,
    const char *localCopy, bool uploadsOnOpen)
{
    const FileKindInfo &info = FileKinds::info(kind);
    MachineFileKind k;
    k.kind = kind;
    k.title = QLatin1String(title);
    k.waitText = QLatin1String(waitText);
    // The space before the closing quote separates command and name: "DEFAULT.TOL" gives
    // "ZX9100FILE DEFAULT.TOL". An empty name would leave the command ending in that space.
    k.uploadCommand = QStringLiteral("ZX9100FILE ") + QLatin1String(controllerName);
    k.downloadCommand = QStringLiteral("ZX9100DFILE ") + QLatin1String(controllerName);
    k.localCopy = QLatin1String(localCopy);
    k.filter = info.filter;
    k.defaultExt = info.defaultExt;
    k.uploadsOnOpen = uploadsOnOpen;
    return k;
}

// The periodic events and the shifts: twin editors that open on an empty table and keep no
// local copy.
MachineFileKind schedule(
    FileKind kind, const char *title, const char *waitText, const char *controllerName, const char *localCopy)
{
    // The false turns off the upload on opening, which is why these editors start with an empty
    // table.
    MachineFileKind m = machine(kind, title, waitText, controllerName, localCopy, false);
    m.saveCaption = QStringLiteral("&Save File");
    m.exitCaption = QStringLiteral("&Cancel");
    m.saveTitle = QStringLiteral("Save File");
    m.keepsLocalCopy = false;
    m.defaultCaption = MachineFileKind::DefaultCaption::AfterFailedUpload;
    return m;
}

} // namespace

// An empty kindWord must give an empty question, not "Do you want to save this ?", because
// MayDiscardEdits puts the default question in place of an empty one.
QString NamedFileKind::saveQuestion() const
{
    return kindWord.isEmpty() ? QString() : QStringLiteral("Do you want to save this %1?").arg(kindWord);
}

DocumentKind NamedFileKind::documentKind() const
{
    DocumentKind k;
    k.filter = filter;
    k.defaultExt = defaultExt;
    // With bare names, a file chosen as "jobs/a.fil" in the save dialog is reduced to "a.fil" and
    // written to the installation folder.
    k.bareNames = true;
    k.saveQuestion = saveQuestion();
    return k;
}

// The save question stays empty here, so these documents ask the default one.
DocumentKind MachineFileKind::documentKind() const
{
    DocumentKind k;
    k.filter = filter;
    k.defaultExt = defaultExt;
    k.bareNames = false;
    // Document picks its owner-only writer from this flag. If it were not passed on, copies
    // holding a password would be written the ordinary way.
    k.ownerOnly = ownerOnly;
    return k;
}

Prompts::FileRequest MachineFileKind::fileRequest(const QString &title) const
{
    Prompts::FileRequest request;
    request.title = title;
    request.filter = filter;
    // The folder is looked up on every call and not stored in the static description.
    request.folder = InstallFolder::path();
    request.defaultExt = defaultExt;
    return request;
}

namespace ConfigKinds {

const NamedFileKind &pressure()
{
    // The pressure editor words no question of its own: it asks the default one.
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
    // The lambda lets the description be adjusted while it is built and still be const afterwards.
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
        // Turns off the "Downloading <name>" text that named kinds show by default.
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
        // The empty controller name makes both generated commands incomplete, so both have to be
        // replaced below.
        MachineFileKind m = machine(FileKind::Setup, "Setup", "Uploading Setup", "", "Temp/temp.set", true);
        // The setup travels under no name.
        m.uploadCommand = QStringLiteral("ZX9100UPLOAD");
        m.downloadCommand = QStringLiteral("ZX9100DOWNLOAD");
        m.openCaption = QStringLiteral("&Open Setup File");
        m.saveCaption = QStringLiteral("&Save Setup File");
        m.exitCaption = QStringLiteral("&Cancel");
        return m;
    }();
    return k;
}

const MachineFileKind &tools()
{
    static const MachineFileKind k = [] {
        MachineFileKind m
            = machine(FileKind::Tools, "Tool Setup", "Uploading Tools", "DEFAULT.TOL", "Temp/temp.tol", true);
        // Replaces only the filter taken from the table; the default extension still comes from
        // there.
        m.filter = QStringLiteral("Tool Files (*.tol)|*.tol|All Files (*.*)|*.*");
        m.openCaption = QStringLiteral("&Open Tool File");
        m.saveCaption = QStringLiteral("&Save Tool File");
        m.openTitle = QStringLiteral("Open Tool File");
        m.saveTitle = QStringLiteral("Save Tool File");
        return m;
    }();
    return k;
}

const MachineFileKind &security()
{
    static const MachineFileKind k = [] {
        MachineFileKind m
            = machine(FileKind::Security, "Security", "Uploading Security", "DEFAULT.SEC", "Temp/temp.sec", true);
        m.filter = QStringLiteral("Security Files (*.sec)|*.sec|All Files (*.*)|*.*");
        m.openCaption = QStringLiteral("&Open Security File");
        m.saveCaption = QStringLiteral("&Save Security File");
        m.exitCaption = QStringLiteral("&Cancel");
        m.openTitle = QStringLiteral("Open Security File");
        m.saveTitle = QStringLiteral("Save Security File");
        // The two flags work together: this one removes the local copy after a transfer, while
        // ownerOnly restricts who can read it as long as it exists.
        m.keepsLocalCopy = false;
        m.ownerOnly = true;
        return m;
    }();
    return k;
}

const MachineFileKind &events()
{
    static const MachineFileKind k = [] {
        MachineFileKind m
            = schedule(FileKind::Events, "Periodic Events", "Uploading Events", "DEFAULT.EVT", "Temp/temp.evt");
        // The events carry the operator password.
        m.ownerOnly = true;
        return m;
    }();
    return k;
}

const MachineFileKind &shifts()
{
    // Needs no lambda, as the shared schedule settings fit unchanged; unlike the events, its
    // copies are not limited to their owner.
    static const MachineFileKind k
        = schedule(FileKind::Shifts, "Shifts", "Uploading Shifts", "DEFAULT.SFT", "Temp/temp.sft");
    return k;
}

const MachineFileKind &pumps()
{
    static const MachineFileKind k = [] {
        // The table lives in the installation folder itself and is read from there on opening.
        MachineFileKind m
            = machine(FileKind::Pumps, "Setup Pumps", "Uploading Pumps", "Default.pmp", "Default.pmp", false);
        m.captionNamesSource = false;
        // An empty caption means no Open button. It has to be cleared explicitly because the
        // struct's default is "&Open File".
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
        // The caption stays the plain title, without " - Default" or a path after it.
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
        // Only the button differs from the caps here; the save dialog's title remains the default
        // "Save File As" for both.
        m.saveCaption = QStringLiteral("&Save As");
        m.exitCaption = QStringLiteral("&Exit");
        return m;
    }();
    return k;
}

} // namespace ConfigKinds
