/*
 * Does the setup window's work without the window: it checks typed values, asks the questions
 * before a transfer and moves the setup between record, file and controller. A read replaces the
 * record and also keeps a copy of its values, which a later save or download uses to tell typed
 * values from those of the file. Transfers and file dialogs go through the machine-file editor,
 * which gets the download questions through a callback. Once a step may have changed the record or
 * the caption, a second callback lets the window show them again.
 */
#include "setup/setupeditor.h"

#include "core/installfolder.h"
#include "core/numbers.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/textutil.h"

namespace SetupChecks {

namespace {
constexpr QLatin1StringView CrLf("\r\n");
}

// The comparison is strict: "a:4.0:b" stays silent and "a:4.1:b" warns.
bool versionWarns(const QString &version)
{
    const QStringList pieces = modMain::SplitToArray(version, QStringLiteral(":"));
    if (pieces.size() < 2 || !Numbers::isNumeric(pieces[1]))
        return false;
    return Numbers::leadingNumber(pieces[1]) > 4.0;
}

// "0.5" rounds to 0 and counts as zero, "1.5" rounds to 2 and does not; "40000" is beyond 16 bits
// and comes back as an error, so callers must test the result before its value.
Result<bool> xyResolutionIsZero(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (!Numbers::isNumeric(text))
        return Result<bool>::failure(QStringLiteral("Type mismatch"), ErrorKind::Format);
    const Result<qint16> n = Numbers::toInt16(Numbers::leadingNumber(text));
    if (!n)
        return Result<bool>::failure(n.error(), n.kind());
    return *n == 0;
}

UnitCaptions unitCaptions(const QString &unit)
{
    UnitCaptions c;
    c.dist = unit;
    c.speed = unit + QStringLiteral("/second");
    c.pixels = QStringLiteral("pixels/") + unit;
    c.steps = QStringLiteral("steps/") + unit;
    c.pulses = QStringLiteral("pulses/") + unit;
    c.low = QStringLiteral("Low (") + unit + QStringLiteral("/sec)");
    c.high = QStringLiteral("High (") + unit + QStringLiteral("/sec)");
    c.accel = QStringLiteral("Acceleration (") + unit + QStringLiteral("/sec/sec)");
    return c;
}

QString unitSetting()
{
    return modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Units"), QStringLiteral("in"));
}

// Advanced is the seventeenth entry, at index 16, while AdvancedTab is 17 and so counts from one.
// A tab added or removed before it moves that number too.
const QList<Tab> &tabs()
{
    static const QList<Tab> all = {
        { "Speeds", { "fraSpeeds", "fraInfo", "fraNetworkInfo" } },
        { "Settings",
            { "fraSettings", "fraDataServer", "fraHomeControl", "fraJoystickControl", "fraPumpFill", "fraPortSettings",
                "fraPressure" } },
        { "Commands", { "ucCommands1" } },
        { "Tool Chg", { "fraToolChange" } },
        { "Vision", { "fraVision" } },
        { "Barcode", { "fraScanner", "fraLoadRun", "fraDateCodes", "fraQueue" } },
        { "Rotary", { "fraRotaryValve", "fraRotaryTool" } },
        { "Calibrate Tool", { "ucCalibrateTool1" } },
        { "Park", { "fraPark" } },
        { "Functions", { "fraKeyCommands", "fraKeys2" } },
        { "Tracking", { "fraZTrack", "fraProbe" } },
        { "Edge Finder", { "ucEdgeFinder1" } },
        { "Encoder", { "fraEncoder" } },
        { "PWM", { "fraInkJet" } },
        { "GPIO", { "fraGPIO" } },
        { "Marker Probe", { "ucMarkerProbe1" } },
        { "Advanced", { "ucAdvanced1" } },
    };
    return all;
}

QString versionWarningText()
{
    return QStringLiteral("Your Torvane software may be incompatible with your machine!") + CrLf
        + QStringLiteral("Before proceeding, please save your setup to a file.") + CrLf + CrLf
        + QStringLiteral("Contact the software manufacturer for a Torvane software update.");
}

QString advancedWarningText()
{
    return QStringLiteral("Warning!!!") + CrLf
        + QStringLiteral("Tampering with the following settings could result in machine failure.");
}

QString resolutionQuestionText()
{
    return QStringLiteral("WARNING --- YOUR XY RESOLUTION IS ZERO!!!") + CrLf + CrLf
        + QStringLiteral("THIS SETUP FILE LOOKS CORRUPTED OR EMPTY!!!") + CrLf + CrLf
        + QStringLiteral(" Press Ok to continue or Cancel to abort.") + CrLf;
}

QString overwriteQuestionText()
{
    return QStringLiteral("Download will overwrite the current configuration of") + QStringLiteral(" your machine.")
        + CrLf + CrLf + QStringLiteral(" Press Ok to download or Cancel to abort.") + CrLf;
}

} // namespace SetupChecks

using namespace SetupChecks;

namespace {

// The failure texts are replaced in a local copy, so the shared setup kind keeps its own.
DocumentKind setupDocument()
{
    DocumentKind kind = ConfigKinds::setup().documentKind();
    kind.loadFailed = QStringLiteral("LoadFile-%2");
    kind.saveFailed = QStringLiteral("SaveFile-%2");
    return kind;
}

} // namespace

// Members are built in the order of the class, so the park time index and m_asRead exist before
// the document whose read callback uses them, and the document before the editor that refers to
// it. The callbacks hold this, so the object must stay at its address.
SetupEditor::SetupEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_prompts(prompts)
    , m_parkTime(SetupFile::fieldIndex(QStringLiteral("txtParkTime")))
    , m_asRead(SetupRecord::initial().values())
    , m_document(
          prompts, setupDocument(), SetupRecord::initial(),
          [this](const QByteArray &bytes, const SetupRecord &previous) {
              Loaded<SetupRecord> read = SetupFile::read(bytes, previous, [this](int field, SetupRecord &record) {
                  if (field == m_parkTime)
                      parkTimeCheck(record);
              });
              // Taken after the park time hook has run, so a park time emptied during the read
              // counts as read and not as typed. A read that failed part way also updates it.
              m_asRead = read.value.values();
              return read;
          },
          [](const SetupRecord &record) { return SetupFile::write(record); })
    , m_editor(ConfigKinds::setup(), m_document, link, screens, prompts)
{
    m_editor.confirmDownload = [this] { return confirmDownload(); };
}

QString SetupEditor::scratchPath()
{
    return InstallFolder::filePath(ConfigKinds::setup().localCopy);
}

void SetupEditor::changed()
{
    // Calling an empty std::function throws, and the window may not have set one.
    if (m_changed)
        m_changed();
}

// Works on the record passed in, because during a read the new values are not yet in the document.
// "61" brings the message and leaves the field empty.
void SetupEditor::parkTimeCheck(SetupRecord &record)
{
    if (SetupFile::parkTimeAllowed(record.value(m_parkTime)))
        return;
    m_prompts.message(QString::fromLatin1(SetupFile::ParkTimeMessage));
    record.setValue(m_parkTime, QString());
}

Status SetupEditor::setField(const QString &key, const QString &value)
{
    const int index = SetupFile::fieldIndex(key);
    if (index < 0)
        return Status::failure(QStringLiteral("No setup field %1").arg(key), ErrorKind::Refused);
    bool checked = false;
    const Status set = m_document.edit([&](SetupRecord &record) {
        if (const Status s = record.setValue(index, value); !s)
            return s;
        // Tests the stored text rather than the argument, since setValue() may store another form
        // of it. An emptied park time still ends as a success: "90" gives the message, an empty
        // field and a good status.
        if (index == m_parkTime && !SetupFile::parkTimeAllowed(record.value(index))) {
            parkTimeCheck(record);
            checked = true;
        }
        return Status();
    });
    // Called once the edit is over, so the window reads the finished record.
    if (checked)
        changed();
    return set;
}

Status SetupEditor::LoadFile(const QString &path)
{
    const Status status = m_document.load(path);
    // Runs on failure too, because the lines read before the error are already in the record.
    changed();
    return status;
}

Status SetupEditor::SaveFile(const QString &path)
{
    if (Status numbers = refuseTypedNumbers(QStringLiteral("SaveFile-")); !numbers)
        return numbers;
    return m_document.writeCopy(path);
}

// With a range of 1 to 4, a 7 that came from the file passes while a 7 typed since is refused. The
// refused key is set anew on each call, so a check that passes clears the earlier one.
Status SetupEditor::refuseTypedNumbers(const QString &step)
{
    int refused = -1;
    const Status numbers = SetupFile::kind().check(record().values(), m_asRead, &refused);
    m_refused = refused >= 0 ? SetupFile::fields()[refused].key : QString();
    if (!numbers)
        m_prompts.message(step + numbers.error());
    return numbers;
}

Status SetupEditor::Upload(bool formLoading)
{
    m_editor.bLoading = formLoading;
    const Status status = m_editor.UploadMachineFile();
    // Reset whatever the outcome, or the next upload from the button would also run as if the
    // window were loading.
    m_editor.bLoading = false;
    // A fetch that failed read nothing: the fields stay as the operator left them.
    if (status || status.kind() == ErrorKind::Format)
        changed();
    // A setup that could not be read whole is no completed upload: neither the completion nor
    // the version check would be true of it.
    if (status)
        CheckControllerVersion();
    return status;
}

// The typed numbers are checked before any question is put, so nobody confirms a download that is
// then refused. A resolution of "0" brings both questions, "1000" just the overwrite one; anything
// but Ok ends with Cancelled.
Status SetupEditor::confirmDownload()
{
    if (Status numbers = refuseTypedNumbers(QStringLiteral("Download-")); !numbers)
        return numbers;
    const Result<bool> zero = xyResolutionIsZero(record().text(QStringLiteral("ucAdvanced1.g_txtSettings(0)")));
    // Still needed after the number check: a resolution such as "40000" that came from the file is
    // let through there and stopped here.
    if (!zero) {
        m_prompts.message(QStringLiteral("Download-") + zero.error());
        return Status::of(zero);
    }
    const auto cancelled = [] { return Status::failure(QStringLiteral("Not sent."), ErrorKind::Cancelled); };
    if (*zero
        && m_prompts.message(resolutionQuestionText(), Prompts::Buttons::OkCancel, Prompts::Icon::Critical,
               QStringLiteral("WARNING !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
            != Prompts::Answer::Ok)
        return cancelled();
    if (m_prompts.message(overwriteQuestionText(), Prompts::Buttons::OkCancel, Prompts::Icon::None,
            QStringLiteral("Warning !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
        != Prompts::Answer::Ok)
        return cancelled();
    return {};
}

Status SetupEditor::Download()
{
    return m_editor.DownloadMachineFile();
}

Status SetupEditor::Open()
{
    const Status status = m_editor.openLocalCopy();
    // A cancelled dialog left the record alone; after other failures part of a file may be loaded,
    // so the window must be refreshed.
    if (status.kind() != ErrorKind::Cancelled)
        changed();
    return status;
}

Status SetupEditor::Save()
{
    if (Status numbers = refuseTypedNumbers(QStringLiteral("SaveFile-")); !numbers)
        return numbers;
    const Status status = m_editor.saveLocalCopy();
    // Also after a failed save, since the caption may already name the chosen path.
    changed();
    return status;
}

void SetupEditor::CheckControllerVersion()
{
    if (versionWarns(record().text(QStringLiteral("txtVersion"))))
        m_prompts.message(versionWarningText(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}
