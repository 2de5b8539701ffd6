#pragma once

#include "core/machinefileeditor.h"
#include "core/recorddocument.h"
#include "core/result.h"
#include "setup/setupfile.h"

#include <QString>

#include <functional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The checks and texts of the machine setup window that need no window.
namespace SetupChecks {

inline constexpr const char *UploadCommand = "ZX9100UPLOAD";
inline constexpr const char *DownloadCommand = "ZX9100DOWNLOAD";

// Whether the controller's version text asks for the incompatibility warning: the piece
// between the first and second ":" read as a number above 4.0. Every other text (no second
// piece, an empty one, no number) is silent.
bool versionWarns(const QString &version);

// Whether the X/Y resolution reads as zero: empty, or a whole 16-bit number (rounded halves
// to even) equal to 0. A text that is no 16-bit number is an error.
Result<bool> xyResolutionIsZero(const QString &text);

// The unit captions of the window and its pages, from the Units setting.
struct UnitCaptions
{
    QString dist; // labDist1, labDist2, labDist6 (and the Advanced page's labDist1 to 5)
    QString speed; // labSpeed
    QString pixels; // labPixDist1
    QString steps; // labStepDist
    QString pulses; // labPulsesPerInch
    QString low; // speed column headings of the Speeds and Advanced pages
    QString high;
    QString accel;
};
UnitCaptions unitCaptions(const QString &unit);
// The Units setting as the window reads it once when it opens (default "in").
QString unitSetting();

// The tabs of the setup window: caption and the frames or pages each shows, in tab order.
struct Tab
{
    QString caption;
    QStringList shows;
};
const QList<Tab> &tabs();
inline constexpr int AdvancedTab = 17;

QString versionWarningText();
QString advancedWarningText();
QString resolutionQuestionText();
QString overwriteQuestionText();

} // namespace SetupChecks

// The machine setup as the setup window edits it: the values of every field, held by the
// document shape, and the steps of its buttons (upload, download, open, save) on the
// machine-file editor, with the setup's own questions and messages. The window shows the
// record and reports the operator's changes through setField().
class SetupEditor
{
public:
    SetupEditor(Prompts &prompts, ControllerLink &link, TransferScreens &screens);

    const SetupRecord &record() const { return m_document.record(); }
    Document &document() { return m_document; }
    QString caption() const { return m_editor.caption(); }
    MachineFileEditor &machineFile() { return m_editor; }

    // Called whenever the record changed other than through setField (a file read, a field
    // emptied by its change check), so the window shows it again.
    void setRecordChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // The operator's change of a field, with the field's own change check: a park time
    // above 60 is refused with its message and the field emptied. A value the field cannot
    // take is refused; the field keeps its value.
    Status setField(const QString &key, const QString &value);

    // Fetches the controller's setup into the scratch copy and loads it. While the window
    // loads (formLoading) the caption and "Upload Complete" are left out. The window asks
    // before it replaces changed values. A failure when the setup was not fetched or not
    // read whole.
    Status Upload(bool formLoading = false);
    // Asks the resolution and overwrite questions, writes the scratch copy and sends it.
    Status Download();
    // The open and save buttons: a dialog, then a read or write of the path chosen; the
    // caption names the path even when the file step failed. Save, like Download, first
    // refuses a number box typed out of its field's range, naming it, and writes nothing.
    Status Open();
    Status Save();

    // Reads a setup file into the record, reporting "LoadFile-" on a failure; the lines read
    // before the failure stay loaded.
    Status LoadFile(const QString &path);
    // Writes the record whole, reporting "SaveFile-" on a failure.
    Status SaveFile(const QString &path);
    // The incompatibility warning after an upload; silent on every error.
    void CheckControllerVersion();

    // The scratch copy of both directions, Temp/temp.set.
    static QString scratchPath();

    // The key of the number box the latest Save or Download refused, "" when none was.
    QString refusedKey() const { return m_refused; }

private:
    void parkTimeCheck(SetupRecord &record);
    void changed();
    Status confirmDownload();
    // Refuses, with its message after step ("SaveFile-", "Download-"), a number box holding
    // what its field cannot: checked are the values typed since the latest read, so that a
    // file's own values go back as the file held them.
    Status refuseTypedNumbers(const QString &step);

    Prompts &m_prompts;
    int m_parkTime;
    QStringList m_asRead; // the values as the latest read left them
    QString m_refused;
    RecordDocument<SetupRecord> m_document;
    MachineFileEditor m_editor;
    std::function<void()> m_changed;
};
