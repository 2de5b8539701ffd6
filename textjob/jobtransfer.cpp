#include "textjob/jobtransfer.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/tempfolder.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/wholefile.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"

#include <QDir>
#include <QSet>

namespace {

namespace SK = SettingKeys;

const QString kTjbName = QStringLiteral("TJB.TJB");

QString readFlag(const char *key, const char *fallback)
{
    return modMain::ReadSetting(
        QString::fromLatin1(SK::Settings), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// The names sent or fetched during one press; the cap and scale tables enter under words that
// no file name can clash with, as a name never holds a double quote.
class SentList
{
public:
    bool contains(const QString &name) const { return m_names.contains(name); }
    void add(const QString &name) { m_names.insert(name); }

private:
    QSet<QString> m_names;
};

const QString kCapWord = QStringLiteral("\"CAPFILE\"");
const QString kScaleWord = QStringLiteral("\"SCALEFILE\"");

JobTransferStep textStep(const QString &command, const QString &path, const QString &wait)
{
    return { JobTransferStep::Kind::Text, command, path, wait };
}

QString downloading(const QString &name)
{
    return QStringLiteral("Downloading ") + name;
}

} // namespace

JobTransferSettings JobTransferSettings::read(bool fixtureOn)
{
    JobTransferSettings s;
    s.dontDownloadImages = readFlag(SK::DontDownloadImages, "0") == QLatin1String("1");
    s.downloadAsTjb = readFlag(SK::DownloadAsTJB, "0") == QLatin1String("1");
    s.fixtureOn = fixtureOn;
    s.fixture = fixtureOn ? readFlag(SK::Fixture, "") : QString();
    return s;
}

namespace JobTransferPlan {

QString gcodeJobName(const QString &name)
{
    QString upper = name.toUpper();
    if (upper.contains(QLatin1String(".JOB")))
        upper.chop(4);
    return upper;
}

QList<JobTransferStep> download(
    const QStringList &lines, const QString &entry, const JobTransferSettings &settings, bool run)
{
    QList<JobTransferStep> steps;
    SentList sent;
    for (int i = 0; i < lines.size(); ++i) {
        const JobObject object = ParseJobLine(i, lines);
        const QString &name = object.Text;
        const QString path = InstallFolder::filePath(name);
        switch (object.Type) {
        case JobImage:
        case JobClosedPath:
            if (run || (object.Type == JobImage && settings.dontDownloadImages))
                break;
            [[fallthrough]];
        case JobGraphic:
            if (name.isEmpty() || sent.contains(name))
                break;
            steps << textStep(QStringLiteral("JOB ") + gcodeJobName(name), path, downloading(name));
            sent.add(name);
            break;
        case JobPressure:
            if (run)
                break;
            [[fallthrough]];
        case JobPanel:
        case JobDataMatrix:
        case JobFill:
            if (name.isEmpty() || sent.contains(name))
                break;
            steps << textStep(QStringLiteral("ZX9100DFILE ") + name, path, downloading(name));
            sent.add(name);
            break;
        case JobCap:
            if (run || sent.contains(kCapWord))
                break;
            steps << textStep(QStringLiteral("ZX9100DFILE Default.cap"),
                InstallFolder::filePath(QStringLiteral("Default.cap")), QStringLiteral("Downloading Cap File"));
            sent.add(kCapWord);
            break;
        case JobScale:
            if (run || sent.contains(kScaleWord))
                break;
            steps << textStep(QStringLiteral("ZX9100DFILE Default.sca"),
                InstallFolder::filePath(QStringLiteral("Default.sca")), QStringLiteral("Downloading Scale File"));
            sent.add(kScaleWord);
            break;
        case JobRaster:
            if (run || name.isEmpty() || sent.contains(name))
                break;
            steps << JobTransferStep { JobTransferStep::Kind::Bytes, QStringLiteral("ZX9100DLBIN ") + name, path,
                downloading(name) };
            sent.add(name);
            break;
        default:
            break;
        }
    }

    const QString jobPath = InstallFolder::filePath(entry);
    const QString ownName = modMain::FileNamePart(entry);
    // Without a fixture name there is no file to send, and its transfer fails as a missing
    // file does (the installation folder itself is no file).
    const QString fixturePath = settings.fixture.isEmpty() ? QString() : InstallFolder::filePath(settings.fixture);
    const JobTransferStep fixture
        = textStep(QStringLiteral("ZX9100DFILE ") + settings.fixture, fixturePath, downloading(settings.fixture));
    if (run && settings.fixtureOn) {
        // The fixture goes first, and the job under its own name, which the run command names.
        steps << fixture;
        steps << textStep(QStringLiteral("ZX9100DFILE ") + ownName, jobPath, downloading(entry));
        steps << JobTransferStep { JobTransferStep::Kind::Command,
            QStringLiteral("ZX9100RUNFIX ") + settings.fixture + QLatin1Char(',') + ownName, QString(),
            QStringLiteral("Running ") + entry };
        return steps;
    }
    const QString controllerName = settings.downloadAsTjb ? kTjbName : ownName;
    steps << textStep(QStringLiteral("ZX9100DFILE ") + controllerName, jobPath,
        settings.downloadAsTjb ? QStringLiteral("Downloading ") + entry + QStringLiteral("\r\nas TJB.TJB")
                               : downloading(entry));
    if (run) {
        steps << JobTransferStep { JobTransferStep::Kind::Command, QStringLiteral("ZX9100RUN ") + controllerName,
            QString(), QStringLiteral("Running ") + entry };
    } else if (settings.fixtureOn) {
        steps << fixture;
    }
    return steps;
}

QStringList uploadNames(const QStringList &lines, bool dontDownloadImages)
{
    QStringList names;
    for (int i = 0; i < lines.size(); ++i) {
        const JobObject object = ParseJobLine(i, lines);
        switch (object.Type) {
        case JobImage:
            if (dontDownloadImages)
                break;
            [[fallthrough]];
        case JobGraphic:
        case JobClosedPath:
        case JobPanel:
        case JobDataMatrix:
        case JobFill:
        case JobPressure:
            if (!object.Text.isEmpty() && !names.contains(object.Text))
                names << object.Text;
            break;
        default:
            break;
        }
    }
    return names;
}

} // namespace JobTransferPlan

JobTransfer::JobTransfer(ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
{ }

bool JobTransfer::send(const QList<JobTransferStep> &steps)
{
    for (const JobTransferStep &step : steps) {
        m_screens.showWait(step.waitText);
        bool sent = false;
        switch (step.kind) {
        case JobTransferStep::Kind::Text:
            sent = m_link.DownloadFile(step.command, step.localPath);
            break;
        case JobTransferStep::Kind::Bytes:
            sent = m_link.DownloadBinaryFile(step.command, step.localPath);
            break;
        case JobTransferStep::Kind::Command:
            sent = m_link.DownloadString(step.command);
            break;
        }
        // The link has reported the failure and closed the wait window; nothing after a failed
        // file may go, least of all the job that needs it or the command that runs it.
        if (!sent)
            return false;
    }
    return true;
}

bool JobTransfer::download(
    const QStringList &lines, const QString &entry, const JobTransferSettings &settings, bool run)
{
    // With the fixture switch on, the fixture goes with the job: without a name there is none to
    // send, and nothing goes at all rather than a job without its fixture.
    if (settings.fixtureOn && settings.fixture.isEmpty()) {
        m_prompts.show(QStringLiteral("No fixture is chosen. Choose one under Options > Fixture, or turn View > "
                                      "Fixture off. Nothing was sent."));
        return false;
    }
    if (!send(JobTransferPlan::download(lines, entry, settings, run)))
        return false;
    m_screens.closeWait();
    m_prompts.show(run ? QStringLiteral("Download and Run Complete") : QStringLiteral("Download Complete"));
    return true;
}

bool JobTransfer::upload(const JobTransferSettings &settings, const std::function<void(const QString &)> &open)
{
    Temp::ensure();
    if (!m_link.UploadFile(QStringLiteral("ZX9100FILES *.TJB"), ControllerLink::ControllerFileList()))
        return false;
    TransferScreens::Picker picker;
    picker.single = true;
    const QStringList picked = m_screens.pickControllerFiles(picker);
    if (picked.isEmpty())
        return false;
    // One job is opened: should a picker hand back several, the first is the one.
    const QString job = picked.first();
    QString why;
    if (!TransferNames::usableLocalName(job, InstallFolder::path(), &why)) {
        m_screens.closeWait();
        m_prompts.show(why);
        return false;
    }
    ControllerTransfers fetch(m_link, m_screens);
    // Without the job there is nothing to take its files from: the job open now is another.
    if (!fetch.fetchIntoInstallFolder({ job }).isEmpty()) {
        m_screens.closeWait();
        return false;
    }
    // The job is opened only once its files are here, so that its first drawing finds them.
    const Result<QByteArray> bytes = ReadWholeFile(InstallFolder::filePath(job));
    const QStringList names
        = bytes ? JobTransferPlan::uploadNames(ReadTjb(*bytes).lines, settings.dontDownloadImages) : QStringList();
    // A failure has been reported as it happened; the job's other files are still worth having.
    const QStringList failed = fetch.fetchIntoInstallFolder(names);
    m_screens.closeWait();
    open(job);
    if (!failed.isEmpty()) {
        m_prompts.show(TransferNames::incompleteText(QStringLiteral("Upload"), failed, int(names.size())));
        return false;
    }
    return true;
}
