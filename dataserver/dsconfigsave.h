#pragma once

#include "core/result.h"
#include "core/settings.h"
#include "dataserver/dsconfig.h"
#include "dataserver/dsconfigfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class Prompts;

// The running data server as the configuration's Save needs it. The main program's
// implementation closes and starts the real TorvaneDS.
class DsServerSwitch
{
public:
    virtual ~DsServerSwitch() = default;
    // Ends the running server (none running is no error); false when it is still running. A
    // failure reports itself.
    virtual bool stop() = 0;
    // Data Server > Refresh: the server runs again, with the switches just written. Its
    // messages are its own.
    virtual void restart() = 0;
};

// What the configuration window shows and Save writes.
struct DsConfigChoice
{
    bool startup = false; // the start-up entry "TorvaneDS.desktop"
    bool global = false; // Global.csv serves every job
    DsConfigFile::Mode mode = DsConfigFile::Mode::Single;
    bool count = false; // Count and Refno in multiple-lines mode
    QString job; // the chosen text job; unused while global
    bool operator==(const DsConfigChoice &) const = default;
};

// The data-server configuration: the switches in Torvane.ini, the start-up entry and the
// variable-text file of the chosen job, loaded and saved.
//
// The server advances the variable-text file at every request, so a window that writes back
// what it loaded a while ago brings served serial numbers back. Save therefore stops the
// server before anything is written, compares the file on disk with the bytes read at load,
// and asks before overwriting a file that has changed since.
class DsConfigSave
{
public:
    DsConfigSave(Prompts &prompts, DsServerSwitch &server);

    // The switches as the server reads them and whether the start-up entry is there; the job
    // is left empty.
    static DsConfigChoice readChoice();
    // The three switches exactly as written: GlobalDS "1"/"0", MultipleDS "True"/"False",
    // IncludeCount "1"/"0", in that order.
    static QList<modMain::SettingEntry> settingEntries(const DsConfigChoice &choice);

    // The "*.TJB" files of the installation folder as the file system spells them, sorted.
    static QStringList jobs();
    // The variable-text file of the choice, in the installation folder: Global.csv, or the
    // job's name up to its first "." and ".csv". Empty when no job is chosen.
    static QString varFilePath(const DsConfigChoice &choice);

    // Reads the variable-text file of the choice in its mode and layout and keeps its bytes to
    // compare at Save. A missing or unreadable file gives empty contents.
    DsConfigFile::Contents load(const DsConfigChoice &choice);
    // Reads another file (Import CSV) in the choice's mode and layout; the bytes kept for Save
    // stay those of the variable-text file.
    static Result<DsConfigFile::Contents> import(const QString &path, const DsConfigChoice &choice);

    enum class Outcome {
        Saved, // everything written, the server restarted
        Refused, // a text the file cannot keep: nothing done
        NotStopped, // the server kept running: nothing written, no restart
        Kept, // the operator kept the file the server had changed; the rest written, restarted
        FileFailed, // the variable-text file could not be written; the rest written, restarted
    };

    // Save: refuses contents the file cannot keep before anything is done; stops the server;
    // writes the start-up entry for program (the data server's path) or deletes it; writes the
    // switches in one write of Torvane.ini; asks before overwriting a variable-text file that
    // changed on disk since load(), then writes it whole; restarts the server.
    Outcome save(const DsConfigChoice &choice, const DsConfigFile::Contents &contents, const QString &program);

    // The bytes of the variable-text file as last loaded or saved; nullopt when it was missing.
    const std::optional<QByteArray> &loadedBytes() const { return m_loaded; }

private:
    static std::optional<QByteArray> bytesOnDisk(const QString &path);

    Prompts &m_prompts;
    DsServerSwitch &m_server;
    QString m_loadedPath;
    std::optional<QByteArray> m_loaded;
};
