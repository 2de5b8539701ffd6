#pragma once

#include "core/document.h"
#include "gcode/checkpointfile.h"
#include "gcode/graphicedit.h"
#include "gcode/joblines.h"

#include <QByteArray>
#include <QString>

#include <functional>

class TransferScreens;
#include <optional>
#include <vector>

// A G-code job as the job editor holds it, the one holder of its text: its bytes exactly as the
// file has them, whatever their line ends (CR LF, a lone CR or LF) and 8-bit characters, with
// the start of every line (JobLines), its name and its undo history (a CheckpointFile). The
// text view, the edit operations and the drawing all read and change this one text. The
// document's name is the job's path as the opener gave it (a bare name lies in the
// installation folder). Failures are shown the way the editor words them: "LoadFile() " or
// "SaveFile() " and why.
//
// The changed flag says that the text differs from the file as last read or written: an edit
// that brings the text back to those bytes clears it again.
class JobDocument : public Document
{
public:
    explicit JobDocument(Prompts &prompts);

    const QByteArray &bytes() const { return m_lines.text(); }
    const JobLines &lines() const { return m_lines; }

    // One change of the text, as its listeners hear of it: length bytes at pos became
    // inserted bytes (now at pos in bytes()); removed holds the bytes that went. whole is set
    // when a new job replaced everything (an open), which views take as a fresh start; removed
    // is then empty.
    struct Edit
    {
        qsizetype pos = 0;
        QByteArray removed;
        qsizetype inserted = 0;
        bool whole = false;
    };
    // Runs after every change of the text, before the document's own subscribers.
    void subscribeEdits(std::function<void(const Edit &)> listener);

    // Replaces length bytes at pos by with.
    void replace(qsizetype pos, qsizetype length, QByteArrayView with);
    // The text made equal to bytes by the one replace of the part that differs.
    void setBytes(const QByteArray &bytes);

    // Reads the job at path. A path with no file yet is a new job: its file is made there,
    // empty. A failure is shown and nothing is held; the path is taken either way. The history
    // starts afresh for the job.
    Status open(const QString &path);
    // Names the job path without reading it (a taught job): a save there asks before it
    // replaces a file this document did not read or write.
    void rename(const QString &path);
    // Writes the bytes to path whole or not at all, with a CR LF added when they do not end
    // with one; the old file stays as it was on failure, which is shown. On success path
    // becomes the document's name.
    Status saveTo(const QString &path);
    // Whether a save may write to name: true for the file this document read or last wrote
    // and for a name with no file; over any other file it asks (titled title), No by default.
    bool mayReplace(const QString &name, const QString &title);

    // What saveTo writes for these bytes.
    static QByteArray fileBytes(const QByteArray &bytes);

    // The undo history: checkpoints of the text with the current line, and the steps back and
    // forth between them.
    CheckpointFile &history() { return m_history; }
    const CheckpointFile &history() const { return m_history; }
    // Records the text with current; a failure is shown.
    void checkpoint(qint32 current);
    // The text of the neighbouring checkpoint that way, restored as one edit; its current
    // line, or nothing when there is none (a failure to read it is shown).
    std::optional<qint32> restore(CheckpointFile::Direction direction);

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override { return fileBytes(bytes()); }
    void saved(const QString &name) override;

private:
    void afterEdit(Edit &&edit);
    // The file as last read or written, told by its size and hash (no copy of it is kept).
    void markStored();
    bool matchesStored() const;

    JobLines m_lines;
    CheckpointFile m_history;
    std::vector<std::function<void(const Edit &)>> m_editListeners;
    qsizetype m_storedSize = 0;
    size_t m_storedHash = 0;
    // The path this document read or wrote: saving there asks nothing.
    QString m_ownPath;
    bool m_loaded = false; // a load has replaced the text; its listeners have not heard yet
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

// run with the wait window shown ("Optimizing " and the path) and a failure reported:
// "Optimize Error-" and why when the job could not be copied (false: the job is as it was),
// "Optimize Failed" when the optimiser failed (true: the job is read again either way).
bool runShown(TransferScreens &screens, Prompts &prompts, const QString &path, EditPoint start, bool useEndpoints,
    const Optimiser &optimise);

// The editor's own optimiser: the job optimised in the units format of the settings; its
// report, or "Optimize-" and why it failed, shown through prompts.
bool optimiseFile(Prompts &prompts, const QString &source, const QString &target, EditPoint start, bool useEndpoints);

} // namespace JobOptimise
