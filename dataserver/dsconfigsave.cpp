/*
 * Loads and saves the data-server configuration in an order that keeps the running server from
 * changing the variable-text file midway. load() remembers the path and bytes it read, and save()
 * compares them with the disk once the server is stopped. The checks that can refuse a save come
 * before the stop; after a successful stop, each way through save() ends in restart(). A
 * successful write makes the new bytes the state to compare with next time, while import() leaves
 * that state alone.
 */
#include "dataserver/dsconfigsave.h"

#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/wholefile.h"
#include "dataserver/dsautostart.h"
#include "dataserver/vartextfile.h"

#include <QDir>
#include <QFileInfo>

DsConfigSave::DsConfigSave(Prompts &prompts, DsServerSwitch &server)
    : m_prompts(prompts)
    , m_server(server)
{ }

DsConfigChoice DsConfigSave::readChoice()
{
    // The window shows the switches as the server will read them, whatever was written by hand.
    const DsConfig config = DsConfig::load();
    DsConfigChoice choice;
    choice.startup = DsAutostart::present();
    choice.global = config.bGlobalDS;
    choice.mode = config.bMultipleDS ? DsConfigFile::Mode::Multiple : DsConfigFile::Mode::Single;
    // The raw switch, not countMode(): the choice carries IncludeCount in single mode too, so
    // saving in that mode does not clear it.
    choice.count = config.bIncludeCount;
    return choice;
}

QList<modMain::SettingEntry> DsConfigSave::settingEntries(const DsConfigChoice &choice)
{
    const QString section = QStringLiteral("Settings");
    const auto one = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return {
        { section, QStringLiteral("GlobalDS"), one(choice.global) },
        { section, QStringLiteral("MultipleDS"),
            choice.mode == DsConfigFile::Mode::Multiple ? QStringLiteral("True") : QStringLiteral("False") },
        { section, QStringLiteral("IncludeCount"), one(choice.count) },
    };
}

QStringList DsConfigSave::jobs()
{
    return QDir(InstallFolder::path())
        .entryList({ QStringLiteral("*.TJB") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString DsConfigSave::varFilePath(const DsConfigChoice &choice)
{
    if (!choice.global && choice.job.isEmpty())
        return {};
    return InstallFolder::filePath(VarTextFile::fileNameFor(choice.job, choice.global));
}

// Missing and unreadable files both give nullopt, so callers cannot tell them apart.
std::optional<QByteArray> DsConfigSave::bytesOnDisk(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

DsConfigFile::Contents DsConfigSave::load(const DsConfigChoice &choice)
{
    // The path is kept even when the file cannot be read, so a file that turns up before the save
    // differs from nullopt and the operator is asked.
    m_loadedPath = varFilePath(choice);
    m_loaded = bytesOnDisk(m_loadedPath);
    if (!m_loaded)
        return {};
    return DsConfigFile::read(*m_loaded, choice.mode, choice.count);
}

Result<DsConfigFile::Contents> DsConfigSave::import(const QString &path, const DsConfigChoice &choice)
{
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<DsConfigFile::Contents>::failure(bytes.error(), bytes.kind());
    return DsConfigFile::read(*bytes, choice.mode, choice.count);
}

DsConfigSave::Outcome DsConfigSave::save(
    const DsConfigChoice &choice, const DsConfigFile::Contents &contents, const QString &program)
{
    const QString path = varFilePath(choice);
    // A text the file cannot keep is found before the server is touched, so a refused Save
    // leaves everything as it was.
    const Result<QByteArray> bytes = DsConfigFile::write(contents, choice.mode, choice.count);
    if (!bytes) {
        m_prompts.message(bytes.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return Outcome::Refused;
    }
    // A mode or layout that holds less than the file would drop records or fields without a
    // word; the operator decides before anything is touched.
    if (const std::optional<QByteArray> onDisk = path.isEmpty() ? std::nullopt : bytesOnDisk(path)) {
        // Judged by the file as it is on disk now, not by m_loaded; with no file there is nothing
        // to lose and no question.
        const QString lost = DsConfigFile::lostOnSave(*onDisk, choice.mode, choice.count);
        // An answer other than Yes ends in Refused too, with the server still running and nothing
        // written.
        if (!lost.isEmpty()
            && m_prompts.message(QStringLiteral("Saving %1 in this mode and layout would drop %2.\r\n\r\n"
                                                "Save anyway?")
                                     .arg(QFileInfo(path).fileName(), lost),
                   Prompts::Buttons::YesNo, Prompts::Icon::Warning, {}, Prompts::Answer::No, Prompts::Answer::No)
                != Prompts::Answer::Yes)
            return Outcome::Refused;
    }

    // From here until the restart nothing serves a request, so the file cannot move between
    // the comparison below and the write.
    if (!m_server.stop()) {
        m_prompts.message(QStringLiteral("The data server is still running, so nothing was saved: it could change "
                                         "the variable-text file while it is written."),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return Outcome::NotStopped;
    }

    // Failures of the start-up entry are not shown; the next opening shows what is there.
    if (choice.startup)
        (void)DsAutostart::write(program);
    else
        (void)DsAutostart::remove();

    if (const Status written = modMain::WriteSettings(settingEntries(choice)); !written) {
        // The server would run with its old switches and take the file in another layout.
        m_prompts.message(
            QStringLiteral("The data-server settings could not be written to Torvane.ini: ") + written.error(),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
    }

    Outcome outcome = Outcome::Saved;
    if (path.isEmpty()) {
        m_prompts.message(QStringLiteral("No text job is chosen, so no variable-text file was written."),
            Prompts::Buttons::Ok, Prompts::Icon::Information);
    } else {
        // Read again after the stop: the server may have served from the file since the check
        // above, and its last write must be part of this comparison.
        const std::optional<QByteArray> onDisk = bytesOnDisk(path);
        // Another path counts as changed even if the bytes agree, since the bytes kept belong to a
        // different file.
        const bool changed = path != m_loadedPath || onDisk != m_loaded;
        bool write = true;
        // If the file is gone there is nothing to overwrite, so it is written without asking. If
        // the window loaded serial number 5 and the server has moved on to 8, the bytes differ,
        // and Yes puts 5 back.
        if (changed && onDisk) {
            const QString name = QFileInfo(path).fileName();
            write = m_prompts.message(
                        QStringLiteral("%1 has changed since this window loaded it: the data server has served "
                                       "from it.\r\n\r\nOverwrite it with what this window shows? Texts and "
                                       "serial numbers already served would be served again.")
                            .arg(name),
                        Prompts::Buttons::YesNo, Prompts::Icon::Question, {}, Prompts::Answer::No, Prompts::Answer::No)
                == Prompts::Answer::Yes;
        }
        if (!write) {
            // The reference bytes stay those of the load, so another Save without a new load asks
            // again.
            outcome = Outcome::Kept;
        } else if (const Status done = WriteWholeFile(path, *bytes); !done) {
            m_prompts.message(QStringLiteral("SaveFile-") + done.error(), Prompts::Buttons::Ok, Prompts::Icon::Warning);
            outcome = Outcome::FileFailed;
        } else {
            // The bytes just written become the new reference; without this a second Save would
            // take the window's own write for a change by the server.
            m_loadedPath = path;
            m_loaded = *bytes;
        }
    }

    // Reached after Kept and FileFailed as well, because the server was stopped above and would
    // otherwise stay down.
    m_server.restart();
    return outcome;
}
