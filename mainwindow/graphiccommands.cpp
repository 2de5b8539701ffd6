/*
 * Moves jobs to and from the controller and optimises them on disk, working through the link,
 * screens and prompts held by reference, so those three must outlive the object. Each operation
 * puts its progress on the transfer screens and tells its outcome through the prompts, while the
 * return value tells the caller what to do next. An upload first fetches the controller's list,
 * then asks the caller's function for a choice, then transfers. Optimising never starts until a
 * complete backup has been written.
 */
#include "mainwindow/graphiccommands.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFileInfo>

GraphicCommands::GraphicCommands(ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
{ }

QString GraphicCommands::jobNameOf(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    // QString::chop empties a name of four characters or fewer, so A.NC gives an empty job name.
    name.chop(4);
    return name;
}

QString GraphicCommands::BaseName(const QString &fileName)
{
    // The first dot counts, not the last: PART.V2.JOB gives PART, and its backup is therefore
    // PART.BAK.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

bool GraphicCommands::downloadJob(const QString &path)
{
    m_screens.showWait(QStringLiteral("Downloading ") + path);
    if (!m_link.DownloadFile(QStringLiteral("JOB ") + jobNameOf(path), path))
        return false;
    m_screens.closeWait();
    m_prompts.show(QStringLiteral("Download Complete"));
    return true;
}

QStringList GraphicCommands::uploadJobs(const std::function<QStringList()> &pick)
{
    Temp::ensure();
    // The list must arrive before pick runs; if it does not, pick is never called and nothing is
    // fetched.
    if (!m_link.UploadFile(QStringLiteral("ZX9100JOBS"), ControllerLink::ControllerFileList()))
        return {};
    const QStringList picked = pick();
    const QStringList failed = ControllerTransfers(m_link, m_screens).fetchIntoInstallFolder(picked);
    // Picking A, B and C when B fails returns A and C; empty names are dropped as well.
    QStringList fetched;
    for (const QString &name : picked)
        if (!name.isEmpty() && !failed.contains(name))
            fetched << name;
    m_screens.closeWait();
    return fetched;
}

Result<QString> GraphicCommands::optimizeJob(const QString &chosenPath, const Optimizer::Options &options)
{
    // The chosen job is optimised where it lies, its copy beside it: a namesake in the
    // installation folder is never touched.
    const QFileInfo chosen(chosenPath);
    const QString base = BaseName(chosen.fileName());
    const QString job = chosenPath;
    const QString backup = InstallFolder::locateIn(chosen.absolutePath(), base + QStringLiteral(".BAK"));
    m_screens.showWait(QStringLiteral("Optimizing ") + chosenPath);
    // A failed read is turned into a failed Status, so read and write errors leave by the same
    // path with the job still untouched.
    const Result<QByteArray> bytes = ReadWholeFile(job);
    const Status copied = bytes ? WriteWholeFile(backup, *bytes) : Status::failure(bytes.error());
    if (!copied) {
        m_screens.closeWait();
        m_prompts.show(QStringLiteral("Optimize Error-") + copied.error());
        return Result<QString>::failure(copied.error(), copied.kind());
    }
    const Result<Optimizer::Outcome> outcome = Optimizer::optimizeFile(backup, job, options);
    m_screens.closeWait();
    if (!outcome) {
        m_prompts.show(QStringLiteral("Optimize-") + outcome.error());
        m_prompts.show(QStringLiteral("Optimize Failed"));
        return Result<QString>::failure(outcome.error(), outcome.kind());
    }
    m_prompts.show(outcome->report(options.unitsFormat));
    return job;
}
