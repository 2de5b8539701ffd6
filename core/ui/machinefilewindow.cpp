/*
 * Ties a document, its editor and a row of buttons into one window. Clicks that move content go
 * through run(), which takes the fields into the document before a write and refills them after a
 * read; Upload and Open first pass mayReplaceContent(), whose question can call back into
 * saveForQuestion(). A derived class supplies the fields, so start() has to wait until its
 * constructor has made them.
 */
#include "core/ui/machinefilewindow.h"

#include "core/prompts.h"
#include "core/ui/shell.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

// m_document is declared before m_editor and m_saveGuard, so it already holds the document when
// both are given *m_document; the moved-from parameter is empty by then.
MachineFileWindow::MachineFileWindow(
    Shell &shell, const MachineFileKind &kind, std::unique_ptr<Document> document, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_document(std::move(document))
    , m_editor(kind, *m_document, shell.link(), shell.transferScreens(), shell.prompts())
    , m_saveGuard(new SaveGuard(this, shell.prompts(), *m_document, [this] { return saveForQuestion(); }))
{
    setWindowTitle(kind.title);
    auto *outer = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        m_buttons->addWidget(b);
        return b;
    };
    cmdUpload = button("cmdUpload", kind.uploadCaption);
    cmdDownload = button("cmdDownload", kind.downloadCaption);
    if (!kind.openCaption.isEmpty())
        cmdLoad = button("cmdLoad", kind.openCaption);
    cmdSaveAs = button("cmdSaveAs", kind.saveCaption);
    cmdCancel = button("cmdCancel", kind.exitCaption);
    outer->addLayout(m_buttons);

    m_editor.busyChanged = [this](bool busy) {
        cmdUpload->setEnabled(!busy);
        cmdDownload->setEnabled(!busy);
    };
    connect(cmdUpload, &QPushButton::clicked, this, [this] {
        if (mayReplaceContent())
            run([&] { return m_editor.UploadMachineFile(); }, false);
    });
    connect(cmdDownload, &QPushButton::clicked, this,
        [this] { run([&] { return m_editor.DownloadMachineFile(); }, true); });
    if (cmdLoad)
        connect(cmdLoad, &QPushButton::clicked, this, [this] {
            if (mayReplaceContent())
                run([&] { return m_editor.openLocalCopy(); }, false);
        });
    const bool ownCopy = kind.openCaption.isEmpty();
    connect(cmdSaveAs, &QPushButton::clicked, this, [this, ownCopy] {
        run([&] { return ownCopy ? m_editor.saveToLocalCopy() : m_editor.saveLocalCopy(); }, true);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Inside the main window's area the frame around the window closes with it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
}

MachineFileWindow::~MachineFileWindow() = default;

void MachineFileWindow::start()
{
    const auto running = m_guard.run();
    m_editor.open();
    showAll();
}

void MachineFileWindow::run(const std::function<Status()> &step, bool writes)
{
    const auto running = m_guard.run();
    if (writes) {
        // Fields that cannot be taken stop the write here: the step never runs and the caption
        // stays.
        if (const Status taken = takeContent(); !taken) {
            m_shell.prompts().message(taken.error());
            return;
        }
    }
    const Status status = step();
    setWindowTitle(m_editor.caption());
    // A write leaves the content as shown; a fetch or open that read nothing (a failed
    // transfer, a cancelled dialog) leaves the fields with the operator's edits.
    const bool readNothing = status.kind() == ErrorKind::Link || status.kind() == ErrorKind::Cancelled
        || status.kind() == ErrorKind::Refused;
    // A read that failed in another way still refills the fields, so they show what the document
    // now holds.
    if (!writes && (status || !readNothing))
        showAll();
}

bool MachineFileWindow::mayReplaceContent()
{
    // saveForQuestion() can run inside mayDiscard() and reads this flag to choose where Yes saves;
    // it must be down again before a later close asks.
    m_replacing = true;
    const bool go = m_saveGuard->mayDiscard();
    m_replacing = false;
    return go;
}

bool MachineFileWindow::saveForQuestion()
{
    if (const Status taken = takeContent(); !taken) {
        m_shell.prompts().message(taken.error());
        return false;
    }
    // The window's own copy is what a fetch replaces: before one, Yes saves elsewhere.
    const bool ownCopy = m_editor.kind().openCaption.isEmpty();
    // Closing a kind without Open writes its own copy; before an Upload m_replacing is true, so
    // the same kind goes through saveLocalCopy() instead.
    const Status saved = ownCopy && !m_replacing ? m_editor.saveToLocalCopy() : m_editor.saveLocalCopy();
    setWindowTitle(m_editor.caption());
    return saved.ok();
}

void MachineFileWindow::showAll()
{
    // Read before showContent(), because filling the fields may mark the document changed; edits
    // made earlier keep their mark.
    const bool wasChanged = m_document->changed();
    // A count rather than a flag: a nested showAll() going from 1 to 2 and back leaves filling()
    // true until the outer one ends.
    ++m_filling;
    setWindowTitle(m_editor.caption());
    showContent();
    --m_filling;
    // What the window settles while it fills its fields belongs to the content shown.
    if (!wasChanged)
        m_document->setUnchanged();
}
