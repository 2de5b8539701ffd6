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

bool versionWarns(const QString &version)
{
    const QStringList pieces = modMain::SplitToArray(version, QStringLiteral(":"));
    if (pieces.size() < 2 || !Numbers::isNumeric(pieces[1]))
        return false;
    return Numbers::leadingNumber(pieces[1]) > 4.0;
}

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

SetupEditor::SetupEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens)
    : m_prompts(prompts)
    , m_steps(ConfigKinds::setup(), prompts, link, screens)
    , m_record(SetupRecord::initial())
    , m_parkTime(SetupFile::fieldIndex(QStringLiteral("txtParkTime")))
{
    m_steps.read = [this](const QString &path) { return LoadFile(path); };
    m_steps.write = [this](const QString &path) { return SaveFile(path); };
    m_steps.changed = [this] { changed(); };
}

QString SetupEditor::scratchPath()
{
    return InstallFolder::filePath(ConfigKinds::setup().localCopy);
}

void SetupEditor::changed()
{
    if (m_changed)
        m_changed();
}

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
    if (const Status s = m_record.setValue(index, value); !s)
        return s;
    if (index == m_parkTime && !SetupFile::parkTimeAllowed(m_record.value(index))) {
        parkTimeCheck(m_record);
        changed();
    }
    return {};
}

bool SetupEditor::LoadFile(const QString &path)
{
    const Loaded<SetupRecord> loaded = SetupFile::LoadFile(path, m_record, [this](int field, SetupRecord &record) {
        if (field == m_parkTime)
            parkTimeCheck(record);
    });
    m_record = loaded.value;
    changed();
    if (!loaded.ok()) {
        m_prompts.message(QStringLiteral("LoadFile-") + loaded.status.error());
        return false;
    }
    return true;
}

bool SetupEditor::SaveFile(const QString &path)
{
    if (const Status s = SetupFile::SaveFile(path, m_record); !s) {
        m_prompts.message(QStringLiteral("SaveFile-") + s.error());
        return false;
    }
    return true;
}

bool SetupEditor::Upload(bool formLoading)
{
    // A setup that could not be read whole is no completed upload: neither the completion nor
    // the version check would be true of it.
    if (!m_steps.upload(formLoading))
        return false;
    CheckControllerVersion();
    return true;
}

bool SetupEditor::Download()
{
    const Result<bool> zero = xyResolutionIsZero(m_record.text(QStringLiteral("ucAdvanced1.g_txtSettings(0)")));
    if (!zero) {
        m_prompts.message(QStringLiteral("Download-") + zero.error());
        return false;
    }
    if (*zero
        && m_prompts.message(resolutionQuestionText(), Prompts::Buttons::OkCancel, Prompts::Icon::Critical,
               QStringLiteral("WARNING !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
            != Prompts::Answer::Ok)
        return false;
    if (m_prompts.message(overwriteQuestionText(), Prompts::Buttons::OkCancel, Prompts::Icon::None,
            QStringLiteral("Warning !!!"), Prompts::Answer::Cancel, Prompts::Answer::Cancel)
        != Prompts::Answer::Ok)
        return false;
    return m_steps.download();
}

void SetupEditor::Open()
{
    m_steps.open();
}

void SetupEditor::Save()
{
    m_steps.save();
}

void SetupEditor::CheckControllerVersion()
{
    if (versionWarns(m_record.text(QStringLiteral("txtVersion"))))
        m_prompts.message(versionWarningText(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}
