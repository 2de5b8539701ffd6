#pragma once

#include "core/document.h"
#include "gcode/graphicedit.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A G-code job's file as the job editor holds it: its bytes exactly as the file has them,
// whatever their line ends (CR LF, a lone CR or LF) and 8-bit characters. The document's name
// is the job's path as the opener gave it (a bare name lies in the installation folder).
// Failures are shown the way the editor words them: "LoadFile() " or "SaveFile() " and why.
class JobDocument : public Document
{
public:
    explicit JobDocument(Prompts &prompts);

    const QByteArray &bytes() const { return m_bytes; }
    // New content to save; the changed flag is set when it differs from what is held.
    void setBytes(const QByteArray &bytes);

    // Reads the job at path. A path with no file yet is a new job: its file is made there,
    // empty. A failure is shown and nothing is held; the path is taken either way.
    Status open(const QString &path);
    // Writes the bytes to path whole or not at all, with a CR LF added when they do not end
    // with one; the old file stays as it was on failure, which is shown. On success path
    // becomes the document's name.
    Status saveTo(const QString &path);

    // What saveTo writes for these bytes.
    static QByteArray fileBytes(const QByteArray &bytes);

protected:
    void resetContent() override { m_bytes.clear(); }
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override { return fileBytes(m_bytes); }

private:
    QByteArray m_bytes;
};

// The optimise command's steps on the job's file, after it was saved. The optimiser reads a
// copy of the job and writes the job itself: the copy is the job's name up to its first "."
// plus ".BAK", beside the job, so that a namesake in the installation folder is never touched.
namespace JobOptimise {

// The optimiser: source job, target job, start point, "Use Endpoints"; false when it failed
// (it has then said why).
using Optimiser = std::function<bool(const QString &source, const QString &target, EditPoint start, bool useEndpoints)>;

// The copy beside the job at path.
QString backupPath(const QString &path);

enum class Outcome {
    Optimised,
    CopyFailed, // the job could not be copied; the optimiser did not run
    OptimiserFailed, // the optimiser ran and reported failure
};
struct Done
{
    Outcome outcome = Outcome::Optimised;
    QString error; // for CopyFailed: "Cannot copy the job to " and the copy's path
};

// Copies the job to its backup, whole (an older copy is replaced only by a whole new one),
// then runs the optimiser from the copy onto the job.
Done run(const QString &path, EditPoint start, bool useEndpoints, const Optimiser &optimise);

// The editor's own optimiser: the job optimised in the units format of the settings; its
// report, or "Optimize-" and why it failed, shown through prompts.
bool optimiseFile(Prompts &prompts, const QString &source, const QString &target, EditPoint start, bool useEndpoints);

} // namespace JobOptimise
