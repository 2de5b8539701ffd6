/*
 * Builds the problem report, collects the controller's files in one folder and passes that
 * folder's files to xdg-email. Fetcher::UploadDiagFiles() drives the collecting: it fetches a
 * listing, filters its names and sends each one through fetchInto(), which checks the name before
 * asking the link for the file. A chosen text job is read back from the folder by
 * UploadJobReferences(), and the lines left in strJobLines yield further files to fetch. The
 * remaining functions are stateless helpers that build names, texts and arguments.
 */
#include "history/diagpackage.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/text8.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "textjob/jobline.h"
#include "textjob/textjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DiagPackage {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString upperExtension(const QString &name)
{
    return modMain::Extension(name).toUpper();
}

void refuse(const QString &name)
{
    Prompts::current().message(
        QStringLiteral("Not fetched: \"") + name + QStringLiteral("\" is not a plain file name"));
}

} // namespace

QString folder()
{
    return QDir(InstallFolder::path()).filePath(QStringLiteral("Diagnostics")) + QLatin1Char('/');
}

const QStringList &packagedTypes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList types { QStringLiteral("PRE"), QStringLiteral("SEC"), QStringLiteral("PAL"),
        QStringLiteral("TGT"), QStringLiteral("CSV"), QStringLiteral("PAN"), QStringLiteral("FIX"),
        QStringLiteral("TOL"), QStringLiteral("SET") };
    return types;
}

bool isPackagedType(const QString &name)
{
    // The list holds upper case only and contains() compares exactly, so the extension has to be
    // upper-cased first: "a.pre" is found as "PRE".
    return packagedTypes().contains(upperExtension(name));
}

bool isPickable(const QString &name)
{
    const QString ext = upperExtension(name);
    return ext == QLatin1String("JOB") || ext == QLatin1String("TJB") || ext == QLatin1String("DM");
}

QStringList readListing(const QString &path)
{
    // A listing that cannot be read gives no names; the link has reported why.
    QStringList names = TransferNames::readListing(path).valueOr({});
    // Names that differ only in case compare as equal, and the stable sort leaves them in the
    // order of the listing.
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

Result<QByteArray> problemReport(
    const QString &company, const QString &name, const QString &phone, const QString &file, const QString &problem)
{
    const QList<std::pair<QString, QString>> fields = { { QStringLiteral("Company Name"), company },
        { QStringLiteral("Name"), name }, { QStringLiteral("Phone"), phone }, { QStringLiteral("File"), file },
        { QStringLiteral("Problem"), problem } };
    // Each value is checked on its own, under its field's name, before the report is put together,
    // so the first one that fails ends the call with its own error and no partial report is
    // returned.
    for (const auto &[field, value] : fields) {
        if (Status held = Text8::check(value, field); !held)
            return Result<QByteArray>::failure(held.error(), held.kind());
    }
    QString described = problem;
    // All breaks become a single LF before any becomes CR LF. The pair has to go first, or its CR
    // and LF would count as two breaks. "a\r\nb\rc" turns into "a\nb\nc" and ends as
    // "a\r\nb\r\nc".
    described.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    described.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    described.replace(QLatin1Char('\n'), kCrLf);
    const QString text = QStringLiteral("Company Name: ") + company + kCrLf + QStringLiteral("Name:") + name + kCrLf
        + QStringLiteral("Phone: ") + phone + kCrLf + QStringLiteral("File: ") + file + kCrLf
        + QStringLiteral("Problem: ") + described + kCrLf;
    return Text8::encodeChecked(text);
}

QString orUnknown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

QString subject(const QString &name, const QString &company)
{
    return QStringLiteral("Problem Report From ") + name + QStringLiteral(" at ") + company;
}

QString fallbackMessage(const QString &folder, const QString &address)
{
    // With no address the message names the setting to fill in, so the operator is not left with a
    // bare "to: ".
    const QString to = address.isEmpty()
        ? QStringLiteral("(no support address is set: SupportAddress in section Settings of Torvane.ini)")
        : address;
    return QStringLiteral("Diagnostics files packaged for sending to Torvane") + kCrLf + kCrLf
        + QStringLiteral("Please email all files in the directory: ") + folder + kCrLf + QStringLiteral("to: ") + to;
}

void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists()) {
        // Hidden and system files are listed too, since a plain QDir::Files would leave them
        // behind. Subfolders are not listed and stay, as do their contents.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
    }
    // Runs whether or not the folder was there: mkpath() also creates missing parents and accepts
    // a folder that already exists.
    QDir().mkpath(folder);
}

QStringList packageFiles(const QString &folder)
{
    QDir dir(folder);
    QStringList paths;
    // Hidden files are not listed here, so they are not attached. A folder that does not exist
    // gives an empty list.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.absoluteFilePath(name);
    return paths;
}

QStringList mailArguments(const QString &subject, const QString &body, const QStringList &files, const QString &address)
{
    // Every option and its value are separate list entries, so blanks in a subject or a path need
    // no quoting. Two files "a" and "b" give --attach a --attach b, followed by the address as the
    // last entry.
    QStringList args { QStringLiteral("--utf8"), QStringLiteral("--subject"), subject };
    // xdg-email refuses an empty body; with no description the mail goes without one.
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    for (const QString &file : files)
        args << QStringLiteral("--attach") << file;
    args << address;
    return args;
}

bool sendMail(const QString &subject, const QString &body, const QStringList &files, const QString &address)
{
    // An address that could pass for an option, or holds a line break, goes nowhere useful.
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || address.contains(QLatin1Char('\n'))
        || address.contains(QLatin1Char('\r')))
        return false;
    // Only exit code 0 counts as handed over; any other result makes the caller's answer false.
    return modMain::RunAndWait(QStringLiteral("xdg-email"), mailArguments(subject, body, files, address), true) == 0;
}

Fetcher::Fetcher(ControllerLink &link)
    : m_link(link)
{ }

void Fetcher::wait(const QString &action)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (showWait)
        showWait(action);
}

void Fetcher::fetchInto(const QString &folder, const QString &name, const QString &command)
{
    // The name is appended to the folder as it stands, so one holding a path could lead outside
    // the folder. It is checked here because names come both from the controller's listing and
    // from the lines of a job.
    if (!InstallFolder::isPlainName(name)) {
        refuse(name);
        return;
    }
    wait(QStringLiteral("Uploading ") + name);
    // The link's result is not passed on: after a file that fails, the caller simply goes on to
    // the next name.
    m_link.UploadFile(command, folder + name);
}

void Fetcher::UploadDiagFiles(const QString &folder, const QString &chosen)
{
    wait(QStringLiteral("Uploading files from machine"));
    const QString listing = ControllerLink::ControllerFileList();
    // Without a listing there is nothing to choose from, so the fetch ends here; the wait window
    // has to be closed on this path as well.
    if (!m_link.UploadFile(QStringLiteral("ZX9100FILES *.*"), listing)) {
        if (closeWait)
            closeWait();
        return;
    }

    for (const QString &name : readListing(listing)) {
        const QString ext = upperExtension(name);
        // A name passes by its type or by being the chosen one. The type is compared without
        // regard to case, but chosen must match the listing's spelling exactly: "Part.JOB" does
        // not match a chosen "part.job".
        if (!isPackagedType(name) && name != chosen)
            continue;
        // The command for a setup file carries no name; the reply is still stored under the name
        // from the listing.
        if (ext == QLatin1String("SET"))
            fetchInto(folder, name, QStringLiteral("ZX9100UPLOAD"));
        else
            fetchInto(folder, name, QStringLiteral("ZX9100FILE ") + name);

        // fetchInto() does not tell its caller about a refusal, so the name is checked again
        // before the job is opened from the folder. This must follow the fetch, because the job is
        // read from the copy just stored.
        if (ext == QLatin1String("TJB") && name == chosen && InstallFolder::isPlainName(name)) {
            UploadJobReferences(folder + name);
            // If the job could not be opened, strJobLines is empty and the loop does nothing.
            // Graphic names go through fetchInto() too, whatever their extension.
            for (int n = 0; n < iJobLineCount(); ++n) {
                const JobObject object = ParseJobLine(n, strJobLines);
                if (object.Type == JobGraphic && !object.Text.isEmpty())
                    fetchInto(folder, object.Text, QStringLiteral("ZX9100FILE ") + object.Text);
            }
        }
    }
    if (closeWait)
        closeWait();
}

void Fetcher::UploadJobReferences(const QString &path)
{
    // Cleared before the file is opened, so a failure leaves no lines of an earlier job for
    // UploadDiagFiles() to follow.
    strJobLines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts::current().message(QStringLiteral("Load(") + path + QStringLiteral(") ") + file.errorString());
        return;
    }
    const TjbContent content = ReadTjb(file.readAll());
    // The lines are kept even when the job was cut off at the limit; the message then only tells
    // the operator that some are absent.
    strJobLines = content.lines;
    if (content.truncated)
        Prompts::current().message(QStringLiteral("Load(") + path + QStringLiteral(") ")
            + QStringLiteral("The job has more than %1 lines").arg(TextJob::MaxLines));
}

} // namespace DiagPackage
