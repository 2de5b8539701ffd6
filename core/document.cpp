#include "core/document.h"

#include "core/installfolder.h"
#include "core/textfile.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The one whole-file write, owner-only for kinds whose files hold a secret.
Status writeWhole(const DocumentKind &kind, const QString &path, const QByteArray &bytes)
{
    if (kind.ownerOnly)
        return TextFile::writeBytesOwnerOnly(path, bytes);
    return WriteWholeFile(path, bytes);
}

} // namespace

DocumentKind DocumentKind::of(FileKind kind)
{
    const FileKindInfo &info = FileKinds::info(kind);
    DocumentKind k;
    k.filter = info.filter;
    k.defaultExt = info.defaultExt;
    return k;
}

QString Document::pathOf(const QString &name)
{
    return InstallFolder::filePath(name);
}

Prompts::Answer AskSaveChanges(Prompts &prompts, const QString &question)
{
    // Enter and Escape keep the window and the edits as they are: a habitual Enter neither
    // drops the work nor writes over the file.
    return prompts.message(question, Prompts::Buttons::YesNoCancel, Prompts::Icon::Question, {},
        Prompts::Answer::Cancel, Prompts::Answer::Cancel);
}

QString DefaultSaveQuestion()
{
    return QStringLiteral("Do you want to save the changes?");
}

bool MayDiscardEdits(Prompts &prompts, bool changed, const QString &question, const std::function<bool()> &save)
{
    if (!changed)
        return true;
    switch (AskSaveChanges(prompts, question.isEmpty() ? DefaultSaveQuestion() : question)) {
    case Prompts::Answer::Yes:
        return save();
    case Prompts::Answer::No:
        return true;
    default:
        return false;
    }
}

Document::Document(Prompts &prompts, DocumentKind kind)
    : m_prompts(prompts)
    , m_kind(std::move(kind))
{ }

Document::~Document() = default;

void Document::report(const QString &pattern, const QString &name, const QString &why) const
{
    if (pattern.isEmpty())
        return;
    // One pass, so that a "%2" inside the name is left alone, and "%2" alone is why alone.
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && (next == QLatin1Char('1') || next == QLatin1Char('2'))) {
            text += next == QLatin1Char('1') ? name : why;
            ++i;
        } else {
            text += c;
        }
    }
    m_prompts.message(text, Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

Status Document::load(const QString &name)
{
    Status status;
    if (name == newName()) {
        resetContent();
    } else {
        const Result<QByteArray> bytes = ReadWholeFile(pathOf(name));
        if (!bytes && bytes.kind() == ErrorKind::NotFound && m_kind.missingChangesNothing) {
            m_name = name;
            m_needsName = false;
            m_changed = false;
            notify();
            return {};
        }
        resetContent();
        status = bytes ? readContent(*bytes) : Status::of(bytes);
        if (!status)
            report(m_kind.loadFailed, name, status.error());
    }
    m_name = name;
    m_needsName = !status;
    // Filling the fields counts as no edit; the subscribers hear of the new content.
    m_changed = false;
    notify();
    return status;
}

Status Document::save()
{
    if (!isNew() && !m_needsName)
        return saveUnder(m_name);
    return saveAs();
}

Status Document::saveAs()
{
    const QString name = askSaveName();
    if (name.isEmpty())
        return Status::failure(QStringLiteral("No name was given."), ErrorKind::Cancelled);
    return saveUnder(name);
}

Status Document::saveUnder(const QString &name)
{
    if (name.isEmpty() || name == newName())
        return Status::failure(QStringLiteral("No name was given."), ErrorKind::Cancelled);
    const QString path = pathOf(name);
    if (Status go = confirmSave(name, path); !go)
        return go;
    const Result<QByteArray> bytes = writeContent();
    Status written = Status::of(bytes);
    if (bytes) {
        written = writeWhole(m_kind, path, *bytes);
        // Where writing failed, the next save asks for another place.
        m_needsName = !written && name == m_name;
    }
    if (!written) {
        report(m_kind.saveFailed, name, written.error());
        return written;
    }
    m_name = name;
    m_needsName = false;
    setChangedFlag(false);
    saved(name);
    return {};
}

QString Document::askSaveName()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Save File As");
    request.filter = m_kind.filter;
    request.filterIndex = 1;
    request.folder = InstallFolder::path();
    request.fileName = isNew() ? QString() : m_name;
    request.defaultExt = m_kind.defaultExt;
    QString chosen = m_prompts.saveFile(request);
    // Whatever folder the operator browsed to, bare names resolve in the installation folder.
    QDir::setCurrent(InstallFolder::path());
    if (chosen.isEmpty())
        return {};
    const QString fileName = QFileInfo(InstallFolder::normalise(chosen)).fileName();
    if (!m_kind.defaultExt.isEmpty() && !fileName.contains(QLatin1Char('.')))
        chosen += QLatin1Char('.') + m_kind.defaultExt;
    const QString name = m_kind.bareNames ? QFileInfo(InstallFolder::normalise(chosen)).fileName() : chosen;
    // The dialog asked before replacing the file it showed. The one written may be another: a
    // bare name lies in the installation folder, whatever folder was browsed, and is found there
    // without regard to case. That one, unless it is this document's own, is replaced only
    // after a Yes.
    const QFileInfo target(pathOf(name));
    const QFileInfo shown(InstallFolder::normalise(chosen));
    if (target.exists() && target.absoluteFilePath() != shown.absoluteFilePath()
        && (isNew() || target.absoluteFilePath() != QFileInfo(path()).absoluteFilePath())
        && m_prompts.message(QStringLiteral("%1 already exists. Do you want to replace it?").arg(target.fileName()),
               Prompts::Buttons::YesNo, Prompts::Icon::Question, request.title, Prompts::Answer::No,
               Prompts::Answer::No)
            != Prompts::Answer::Yes)
        return {};
    return name;
}

Status Document::saveForSending()
{
    const Status status = save();
    if (status && isNew())
        return Status::failure(QStringLiteral("No name was given."), ErrorKind::Cancelled);
    return status;
}

bool Document::mayDiscard(const std::function<bool()> &save)
{
    return MayDiscardEdits(
        m_prompts, m_changed, m_kind.saveQuestion, save ? save : [this] { return this->save().ok(); });
}

Status Document::writeCopy(const QString &path)
{
    const Result<QByteArray> bytes = writeContent();
    Status written = Status::of(bytes);
    if (bytes)
        written = writeWhole(m_kind, path, *bytes);
    if (!written)
        report(m_kind.saveFailed, path, written.error());
    return written;
}

void Document::setUnchanged()
{
    setChangedFlag(false);
}

void Document::subscribe(std::function<void()> listener)
{
    m_listeners.push_back(std::move(listener));
}

void Document::contentChanged()
{
    m_changed = true;
    notify();
}

void Document::setChangedFlag(bool changed)
{
    if (m_changed == changed)
        return;
    m_changed = changed;
    notify();
}

void Document::notify()
{
    // A listener may subscribe another; the list is walked by index.
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]();
}

Status Document::confirmSave(const QString &, const QString &)
{
    return {};
}

void Document::saved(const QString &) { }
