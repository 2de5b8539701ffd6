#pragma once

#include "core/document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The labels of the remote diagnostics lights: the file "RDIAG.TXT" of the controller, line k
// the label of the lights' label line k (DiagGroups). The table changes only with the file:
// when it was fetched, and when changed labels were written back to the controller. Its
// failures are the window's to show, so the document says nothing itself.
class DiagLabelTable : public Document
{
public:
    DiagLabelTable();
    explicit DiagLabelTable(Prompts &prompts);

    static constexpr int Lines = 147;
    static constexpr int Labels = 146;

    // The file's lines: each ends at LF, every CR is dropped, a last line without LF ends at
    // the end of the file.
    static QStringList parse(const QByteArray &bytes);
    // Every line followed by CR LF, as Latin-1.
    static QByteArray compose(const QStringList &lines);

    // Every label "", as after a fetch that failed; nothing is written back then, as the
    // controller's file was never seen.
    void clear();
    // The file was fetched.
    void setFetched(const QByteArray &bytes) { readContent(bytes); }
    // The file was fetched into path: its copy is read there (an unreadable copy reads as an
    // empty file, every label "").
    void readFetched(const QString &path);
    bool fetched() const { return m_fetched; }

    // Line k as read ("" beyond the file).
    QString label(int line) const;
    // Line k padded with blanks to 10 characters, never cut.
    QString paddedLabel(int line) const;

    // The file to write back when a light's label (labels[k] for line k, 0-145) differs from
    // its line: the 146 labels, line 146 and any lines after it as they were read. nullopt
    // when nothing differs or no file was fetched.
    std::optional<QStringList> changedFile(const QStringList &labels) const;
    // Writes lines (a changedFile()) whole to path, the copy to send; the table keeps what the
    // controller holds until written() says the copy arrived.
    Status writeFile(const QString &path, const QStringList &lines);
    // The file went to the controller: the table holds it from now on.
    void written(const QStringList &lines);

    QStringList lines() const { return m_lines; }

protected:
    void resetContent() override;
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override;

private:
    QStringList m_lines;
    bool m_fetched = false;
};
