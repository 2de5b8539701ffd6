#pragma once

#include "core/configkinds.h"
#include "core/document.h"
#include "textjob/jobline.h"
#include "textjob/lineselection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a .TJB file holds: the comment and the object lines in file order.
struct TjbContent
{
    QString comment;
    QStringList lines;
    // More than TextJob::MaxLines object lines stood in the file; lines holds the first ones.
    bool truncated = false;
};

// Reads the bytes of a .TJB file (8-bit text, core/text8.h). Lines end at CR LF, CR or LF; a line beginning
// "COMMENT," sets the comment (the last one wins); empty lines are dropped.
TjbContent ReadTjb(const QByteArray &bytes);
// "COMMENT," and the comment first, then the lines, each ended by CR LF. Line breaks inside
// the comment or a line are written as blanks, so they can never split a line. Texts that passed
// CheckTjb; a character the 8-bit set cannot hold would be written as "?".
QByteArray WriteTjb(const QString &comment, const QStringList &lines);
// A refusal naming "The comment" or "Object n" (from 1) and the first character of it the 8-bit
// file cannot hold; success when every character fits.
Status CheckTjb(const QString &comment, const QStringList &lines);

// The open text job, shared by the editor window, the property grid and the preview.
// The name is what the editor's file list shows: "<NEW>" for a job not yet saved, else a
// file name (a bare name refers to the installation folder) or a path. Messages go through
// the Prompts given (the program's current ones by default).
class TextJob : public Document
{
public:
    static constexpr int MaxLines = 1001;

    TextJob();
    explicit TextJob(Prompts &prompts);

    // The open job's name, as the file list shows it.
    const QString &fileName() const { return name(); }
    void setFileName(const QString &name) { setName(name); }

    const QStringList &strJobLines() const { return m_lines; }
    int iJobLineCount() const { return int(m_lines.size()); }
    const QString &strJobComment() const { return m_comment; }
    bool bJobChanged() const { return changed(); }
    // The job was cut to MaxLines lines when it was loaded from fileName().
    bool truncated() const { return m_truncated; }

    // ParseJobLine(index, strJobLines()).
    JobObject GetJobObject(int index) const;

    // Edits; each marks the job changed. Indices outside the job are ignored (false).
    bool setLine(int index, const QString &line);
    // FormatJobLine of the record into the line; false with the reason when it cannot be written.
    Result<bool> setObject(int index, const JobObject &object);
    // Inserts before index (index == count appends); false when the job is full.
    bool insertLine(int index, const QString &line);
    bool removeLine(int index);
    // Replaces every line (reordering, offset); at most MaxLines are kept.
    void setLines(const QStringList &lines);
    void setComment(const QString &comment);

    // Empties the job (lines, comment, changed flag and the truncated mark), keeping the
    // name and the selection.
    void clear();

    // Loads the job of that name (see fileName()); "<NEW>" gives the empty job. A failure
    // shows "Load(" name ") " and why and keeps what was read, at most MaxLines lines. False
    // on any failure, a cut-short load included.
    bool LoadTjbFile(const QString &name);
    // Saves under name: an empty name takes fileName(); "<NEW>" asks with GetTjbSaveName()
    // (cancel: nothing written, name becomes ""). Saving a cut-short job over the file it
    // came from asks first. The file is replaced whole or not at all; a failure shows
    // "Save(" name ") " and why, and the changed flag stays. On success the name becomes the
    // job's name and the changed flag is cleared; the editor then refreshes its file list,
    // which loads the job again.
    bool SaveTjbFile(QString &name);
    // Asks for a name to save under (the save dialog, default extension "tjb"); "" on cancel.
    QString GetTjbSaveName() { return askSaveName(); }

    // The editor's selection of lines; not reset by loading.
    LineSelection &selection() { return m_selection; }
    const LineSelection &selection() const { return m_selection; }

    // Where a job name lives on disk: a bare name in the installation folder.
    static QString resolvePath(const QString &name) { return pathOf(name); }

    // How text jobs are named and their failures worded.
    static DocumentKind documentKind();
    // The editor's job list: the installation folder's .TJB files, and a job opened from
    // elsewhere by its path.
    static const NamedFileKind &fileKind();

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;
    Status confirmSave(const QString &name, const QString &path) override;
    void saved(const QString &name) override;

private:
    QStringList m_lines;
    QString m_comment;
    bool m_truncated = false;
    LineSelection m_selection;
};
