#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class ControllerLink;

// The diagnostics package: the operator's description (problem.txt) and the controller's
// files that support needs, gathered in the folder Diagnostics of the installation folder and
// handed to the operator's mail program.
namespace DiagPackage {

// <installation folder>/Diagnostics/ (with the trailing separator).
QString folder();

// The nine kinds of controller file every package holds ("PRE", "SEC", ... "SET").
const QStringList &packagedTypes();
// The upper-cased extension (after the first ".") of name is one of packagedTypes().
bool isPackagedType(const QString &name);
// The kinds the operator may pick as the file with the problem: "JOB", "TJB" and "DM".
bool isPickable(const QString &name);

// The names of a controller file listing (one a line), empty lines left out, sorted without
// regard to case as the file picker shows them.
QStringList readListing(const QString &path);

// problem.txt: five lines, each ended by CR LF; the description keeps its own line breaks
// (written as CR LF). Latin-1.
Result<QByteArray> problemReport(
    const QString &company, const QString &name, const QString &phone, const QString &file, const QString &problem);
// "Unknown" for an empty company or operator name.
QString orUnknown(const QString &text);
QString subject(const QString &name, const QString &company);
// The message shown when the package cannot be handed to the mail program. An empty address
// is named as missing instead of shown as nothing.
QString fallbackMessage(const QString &folder, const QString &address);

// Deletes every file of the folder and makes it; failures are passed over.
void emptyFolder(const QString &folder);
// The full paths of the folder's files, by name.
QStringList packageFiles(const QString &folder);

// The arguments of xdg-email: subject, body, one --attach per file, then the address.
QStringList mailArguments(
    const QString &subject, const QString &body, const QStringList &files, const QString &address);
// Hands the package to the operator's mail program through xdg-email (found on PATH).
// False when there is no usable address, or xdg-email is missing or reports a failure.
bool sendMail(const QString &subject, const QString &body, const QStringList &files, const QString &address);

// Fetches the package's controller files.
class Fetcher
{
public:
    explicit Fetcher(ControllerLink &link);

    // Shown in the wait window while files come in; closeWait ends it.
    std::function<void(const QString &action)> showWait;
    std::function<void()> closeWait;

    // Fills folder (ending in a separator) from the controller: every file of a packaged kind
    // (a setup file filled with the machine's current setup), the file named chosen, and, when
    // chosen is a text job, every G-code job its graphic objects name. Names that are not plain
    // file names are refused with a message and not fetched.
    void UploadDiagFiles(const QString &folder, const QString &chosen);
    // Reads a text job's object lines (comment and empty lines left out, at most 1001) into
    // strJobLines; an error shows "Load(" path ") " and why, and keeps the lines read so far.
    void UploadJobReferences(const QString &path);

    QStringList strJobLines;
    int iJobLineCount() const { return int(strJobLines.size()); }

private:
    void fetchInto(const QString &folder, const QString &name, const QString &command);
    void wait(const QString &action);

    ControllerLink &m_link;
};

} // namespace DiagPackage
