#include "symbols/datamatrixdocument.h"

namespace {

const DocumentKind Kind {
    .filter = QStringLiteral("Data Matrix Files|*.DM|All Files|*.*"),
    .defaultExt = QStringLiteral("dm"),
    // Symbols are edited wherever they lie, not only in the installation folder.
    .bareNames = false,
    .saveQuestion = QStringLiteral("Do you want to save this Data Matrix?"),
    // The editor words its failures itself, below.
    .loadFailed = QString(),
    .saveFailed = QString(),
};

} // namespace

DataMatrixDocument::DataMatrixDocument(Prompts &prompts)
    : Document(prompts, Kind)
{ }

Status DataMatrixDocument::readContent(const QByteArray &bytes)
{
    const DataMatrixFile::Loaded loaded = DataMatrixFile::read(bytes);
    m_contents = loaded.contents();
    if (!loaded.ok())
        return Status::failure(loaded.error, ErrorKind::Format);
    return {};
}

Status DataMatrixDocument::open(const QString &path)
{
    const Status read = load(path.isEmpty() ? newName() : path);
    if (!read) {
        // A file that is there but no symbol (a text job picked under "All Files") is named,
        // with the kind the editor reads.
        const QString what = read.kind() == ErrorKind::Format
            ? QStringLiteral("\r\n\r\n%1 could not be read as a Data Matrix file (.DM).").arg(path)
            : QString();
        prompts().show(QStringLiteral("Load-") + read.error() + what);
        setName(newName());
    }
    return read;
}

Status DataMatrixDocument::saveFile()
{
    const Status saved = save();
    if (saved || saved.kind() == ErrorKind::Cancelled)
        return saved;
    prompts().show(QStringLiteral("Save-") + saved.error());
    if (saved.kind() == ErrorKind::Refused)
        return saved;
    // The write failed: the next save asks where rather than failing the same way again.
    setName(newName());
    return Status::failure(saved.error(), ErrorKind::Io);
}
