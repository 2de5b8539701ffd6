#pragma once

#include "core/filekind.h"
#include "core/prompts.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// How one kind of document names its files and words its messages.
struct DocumentKind
{
    QString filter; // the save dialog's filter, "Fill Files|*.FIL|All Files|*.*"
    QString defaultExt; // added to a chosen name that has no extension ("fil")
    // Files of named kinds live in the installation folder under their bare names, so a name
    // chosen in the save dialog keeps only its file-name part; otherwise the full path.
    bool bareNames = true;
    // Asked before edits would be lost, "Do you want to save this fill?"; "" asks
    // DefaultSaveQuestion.
    QString saveQuestion;
    // Messages of a failed load and save: %1 the name, %2 why ("Load(%1) %2"; "%2" says why
    // alone; "" shows nothing, for callers that show failures their own way).
    QString loadFailed = QStringLiteral("%2");
    QString saveFailed = QStringLiteral("%2");
    // The kind's files hold a secret (an operator password): every file written is readable
    // by its owner alone (mode 0600), also one that replaces a file others could read.
    bool ownerOnly = false;
    // Loading a file that is not there changes nothing and is no failure.
    bool missingChangesNothing = false;

    // The filter and default extension of the kind's editor, from the file-kind table.
    static DocumentKind of(FileKind kind);
};

// The one question asked before changed work is replaced or closed: Yes, No or Cancel.
Prompts::Answer AskSaveChanges(Prompts &prompts, const QString &question);
// The question of editors whose kind words none of its own.
QString DefaultSaveQuestion();

// Before something replaces or closes changed work (close box, Exit, Open, New, an Upload over
// it, the program's exit): with changed set, asks question. True to go on: nothing changed,
// No, or Yes and save() succeeded. False keeps the window and the edits: Cancel, a cancelled
// name dialog, a failed save. The changed flag is left alone: what replaces the content
// clears it.
bool MayDiscardEdits(Prompts &prompts, bool changed, const QString &question, const std::function<bool()> &save);

// The model of every editor window: a file's content under a name, with a changed flag.
// The name is "<NEW>" for content not yet saved, else a bare name (in the installation folder,
// found without regard to case) or a path. Loading clears the flag; the document's own
// mutators set it, and tell the subscribers; only a successful save clears it again. A failed save keeps the edits, the
// flag and the old file whole, and says why; a download asks saveForSending() first and sends nothing on failure.
// Messages and the save dialog go through the Prompts given.
class Document
{
public:
    static QString newName() { return QStringLiteral("<NEW>"); }
    // Where a document name lives on disk.
    static QString pathOf(const QString &name);

    Document(Prompts &prompts, DocumentKind kind);
    virtual ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isNew() const { return m_name == newName(); }
    QString path() const { return pathOf(m_name); }
    const DocumentKind &kind() const { return m_kind; }

    bool changed() const { return m_changed; }
    // The content matches what is stored again, though no save of this document wrote it (it
    // was sent to the controller, or an edit was taken back whole).
    void setUnchanged();
    // Runs after every edit of the content and whenever the changed flag changes (an edit, a
    // load, a save); a window subscribes once and shows its state from changed().
    void subscribe(std::function<void()> listener);

    // Reads the file of that name; "<NEW>" gives the new-file content. A failure is shown and
    // what could be read is kept. Either way the name is taken and the flag cleared.
    Status load(const QString &name);
    // Saves under the name; "<NEW>" asks for one first (Cancelled when the operator cancels).
    // After a failed load, or a save whose write failed, it asks for a name too, so that
    // what was shown is never written over the file that failed to read, nor again and
    // again where writing fails.
    Status save();
    // The latest load failed, or the latest write under the name; cleared by a save.
    bool needsName() const { return m_needsName; }
    // Asks for a name, then saves under it.
    Status saveAs();
    // Saves under that name without asking; on success it becomes the document's name.
    Status saveUnder(const QString &name);
    // The save dialog: a name, or "" when cancelled.
    QString askSaveName();
    // What a download runs before it sends: the save, and a failure when nothing was saved
    // (the operator cancelled the name or the write failed). On success name() is what to send.
    Status saveForSending();
    // MayDiscardEdits with the kind's question; Yes runs save (by default the document's save).
    bool mayDiscard(const std::function<bool()> &save = {});
    // The content written whole to path, as a scratch copy to send or a copy elsewhere (owner-only
    // where the kind says so); the name and the flag stay as they are. A failure is shown.
    Status writeCopy(const QString &path);

protected:
    // The content of "<NEW>".
    virtual void resetContent() = 0;
    // The kind's reader: fills what it can from the bytes; a failure keeps what was read.
    virtual Status readContent(const QByteArray &bytes) = 0;
    // The kind's writer; a failure (a value that does not fit its field) writes nothing.
    virtual Result<QByteArray> writeContent() const = 0;
    // Runs before a save under name writes path; a failure stops the save without a message.
    virtual Status confirmSave(const QString &name, const QString &path);
    // Runs after a successful save under name.
    virtual void saved(const QString &name);

    Prompts &prompts() const { return m_prompts; }
    // Every mutator of the content calls this after it changed something: the flag is set and
    // the subscribers hear of it. Nothing outside the document marks it changed.
    void contentChanged();
    // The kind's failure message for name.
    void report(const QString &pattern, const QString &name, const QString &why) const;

private:
    Prompts &m_prompts;
    DocumentKind m_kind;
    QString m_name = newName();
    void setChangedFlag(bool changed);
    void notify();

    bool m_changed = false;
    bool m_needsName = false;
    std::vector<std::function<void()>> m_listeners;
};
