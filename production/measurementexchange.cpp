/*
 * Fetches measured jobs and the probe tolerance from the controller and clears a job's measurement
 * history. fetchMeasuredJob downloads the full listing, has ListMeasuredJobs reduce it to jobs
 * with both measurement files, lets the user pick and copies the job's three files into the
 * install folder. GetTolerance and clearHistory are separate exchanges over the same link.
 * Failures end in an empty string, an empty optional or false, so callers must test the result
 * before using it.
 */
#include "production/measurementexchange.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textfile.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/wholefile.h"
#include "production/measurements.h"
#include "setup/setupfile.h"

#include <QDir>
#include <QFile>
#include <QSet>

MeasurementExchange::MeasurementExchange(ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
{ }

// Returns whether any job was left, which is a different thing from failing: with none, the list
// is still written, empty, and the result is false. Errors of reading, joining or writing are
// passed on with their kind.
Result<bool> MeasurementExchange::ListMeasuredJobs(const QString &allList, const QString &tmpList)
{
    const Result<QStringList> listed = TransferNames::readListing(allList);
    if (!listed)
        return Result<bool>::failure(listed.error(), listed.kind());
    // A set makes the two lookups per job cheap, and they are case-sensitive. From A.JOB, A.PT,
    // A.PT2, B.JOB and B.PT only A.JOB is kept, as B has no PT2.
    const QSet<QString> names(listed->begin(), listed->end());
    QStringList measured;
    for (const QString &name : *listed) {
        const QString base = modMain::BaseName(name);
        if (modMain::Extension(name) == QLatin1String("JOB") && names.contains(base + QStringLiteral(".PT"))
            && names.contains(base + QStringLiteral(".PT2")))
            measured << name;
    }
    const Result<QByteArray> bytes = TextFile::joinCrLf(measured);
    if (!bytes)
        return Result<bool>::failure(bytes.error(), bytes.kind());
    const Status written = WriteWholeFile(tmpList, *bytes);
    if (!written)
        return Result<bool>::failure(written.error(), written.kind());
    return !measured.isEmpty();
}

QString MeasurementExchange::fetchMeasuredJob()
{
    Temp::ensure();
    const QString all = QDir(InstallFolder::tempPath()).filePath(QStringLiteral("all.lst"));
    if (!m_link.UploadFile(QStringLiteral("ZX9100FILES *.*"), all))
        return QString();
    // The reduced list has to be in place before the picker opens, so that jobs without
    // measurements are not offered.
    const Result<bool> found = ListMeasuredJobs(all, ControllerLink::ControllerFileList());
    if (!found) {
        m_screens.closeWait();
        m_prompts.show(QStringLiteral("CheckMeasurements-") + found.error());
        return QString();
    }
    if (!*found) {
        m_screens.closeWait();
        m_prompts.show(QStringLiteral("No measurement files found!"));
        return QString();
    }
    const QStringList picked = m_screens.pickControllerFiles({});
    // Nothing picked is a cancel and ends without a message.
    if (picked.isEmpty())
        return QString();
    // One job is checked at a time: the first picked.
    const QString job = picked.first();
    const QString base = modMain::BaseName(job);
    // Picking PART1.JOB fetches PART1.JOB, PART1.pt and PART1.pt2; all three must arrive for the
    // name to be returned.
    const QStringList names { job, base + QStringLiteral(".pt"), base + QStringLiteral(".pt2") };
    const QStringList failed = ControllerTransfers(m_link, m_screens).fetchInto(InstallFolder::path(), names, {});
    m_screens.closeWait();
    // A file that did not arrive would leave an older copy in its place, and the window would
    // show that run history as the controller's.
    if (!failed.isEmpty())
        return QString();
    return base + QStringLiteral(".JOB");
}

// Uploads the controller's setup to a temporary file and parses one line of it. No value comes
// back if the transfer, the reading, the line or the number fails; the last three are explained in
// a message.
std::optional<double> MeasurementExchange::GetTolerance()
{
    Temp::ensure();
    const QString setup = QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.set"));
    // A setup file of an earlier fetch must not stand in for one that failed.
    QFile::remove(setup);
    m_screens.showWait(QStringLiteral("Uploading Setup"));
    if (!m_link.UploadFile(QStringLiteral("ZX9100UPLOAD"), setup))
        return std::nullopt;
    m_screens.closeWait();
    const Result<QByteArray> bytes = ReadWholeFile(setup);
    if (!bytes) {
        m_prompts.show(bytes.error());
        return std::nullopt;
    }
    // A setup that is too short and a line that is no number are told apart, and the second
    // message quotes the text found.
    const std::optional<QString> line = SetupFile::probeToleranceLine(*bytes);
    if (!line) {
        m_prompts.show(QStringLiteral("The setup file has fewer than %1 lines: no probe tolerance.")
                           .arg(SetupFile::ProbeToleranceLine));
        return std::nullopt;
    }
    const std::optional<double> tolerance = Measurements::ToDouble(*line);
    if (!tolerance)
        m_prompts.show(QStringLiteral("The probe tolerance of the setup file is not a number: \"%1\"").arg(*line));
    return tolerance;
}

// Removes just the .pt2 file: for PART1.JOB that is PART1.pt2, while the job and its .pt stay.
// False means either that the user declined or that the command could not be sent.
bool MeasurementExchange::clearHistory(const QString &sFileName)
{
    const QString history = modMain::BaseName(sFileName) + QStringLiteral(".pt2");
    // The measurements are gone for good: asked first, No by default.
    if (m_prompts.message(
            QStringLiteral("Delete the measurement history %1 on the controller and on this computer?").arg(history),
            Prompts::Buttons::YesNo, Prompts::Icon::Question, {}, Prompts::Answer::No, Prompts::Answer::No)
        != Prompts::Answer::Yes)
        return false;
    m_screens.showWait(QStringLiteral("Deleting ") + history);
    const bool sent = m_link.DownloadString(QStringLiteral("ZX9100DELETE ") + history);
    m_screens.closeWait();
    // The local copy goes only with the controller's: a refused command leaves both.
    if (!sent)
        return false;
    // The result is not checked: a computer without a local copy still counts as cleared.
    QFile::remove(InstallFolder::filePath(history));
    m_prompts.show(QStringLiteral("History Cleared"));
    return true;
}
