#pragma once

#include "core/document.h"
#include "symbols/datamatrixfile.h"

// The Data Matrix editor's file as a document: the symbol's fields under a name, the name being
// the file's path as the opener gave it (InstallFolder resolves a bare one), "<NEW>" while the
// symbol has no file. Failures are shown as the editor words them, "Load-" or "Save-" and why,
// with no icon. After a load that failed, or a write that failed, the document forgets its name:
// what it holds is not that file, or that place cannot be written, so the next save asks where.
class DataMatrixDocument : public Document
{
public:
    explicit DataMatrixDocument(Prompts &prompts);

    const DataMatrixFile::Contents &contents() const { return m_contents; }
    // The fields as the window holds them: a change when they differ from those held.
    void setContents(const DataMatrixFile::Contents &contents)
    {
        if (contents == m_contents)
            return;
        m_contents = contents;
        contentChanged();
    }

    // Reads the file at path ("" or "<NEW>": a new symbol). A failure is shown; the fields read
    // before it are kept and the others are the new symbol's.
    Status open(const QString &path);
    // Saves under the name, asking for one first when there is none (ErrorKind::Cancelled when
    // the operator cancels, with no message). A character the file cannot hold is refused
    // (ErrorKind::Refused) before anything is written and the name is kept; a write that failed
    // is ErrorKind::Io. The old file stays as it was on any failure.
    Status saveFile();

protected:
    void resetContent() override { m_contents = {}; }
    Status readContent(const QByteArray &bytes) override;
    Result<QByteArray> writeContent() const override { return DataMatrixFile::write(m_contents); }

private:
    DataMatrixFile::Contents m_contents;
};
