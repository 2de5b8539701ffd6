#include "core/ui/namedfilewindow.h"

#include "core/ui/shell.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

NamedFileWindow::NamedFileWindow(
    Shell &shell, const NamedFileKind &kind, std::unique_ptr<Document> document, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_document(std::move(document))
    , m_editor(kind, *m_document, shell.link(), shell.transferScreens(), shell.prompts())
{
    setWindowTitle(kind.caption);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Name"), this);
    cmbFile = new QComboBox(this);
    cmbFile->setObjectName(QStringLiteral("cmbFile"));
    cmbFile->setEditable(false);
    cmbFile->setMinimumContentsLength(24);
    top->addWidget(Label1);
    top->addWidget(cmbFile, 1);
    top->addStretch();
    outer->addLayout(top);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    cmdUpload = button("cmdUpload", "&Upload");
    cmdDownload = button("cmdDownload", "&Download");
    cmdSaveAs = button("cmdSaveAs", "Save &As");
    cmdSave = button("cmdSave", "&Save");
    cmdCancel = button("cmdCancel", "&Exit");
    outer->addLayout(buttons);

    m_editor.busyChanged = [this](bool busy) {
        cmdUpload->setEnabled(!busy);
        cmdDownload->setEnabled(!busy);
    };
    connect(cmbFile, &QComboBox::activated, this, [this](int index) {
        if (filling())
            return;
        // Before another file takes this one's place, its edits may be saved.
        const QString picked = cmbFile->itemText(index);
        run([&] {
            if (m_editor.PromptSaveChanges())
                m_editor.select(picked);
        });
    });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { run([&] { upload(); }); });
    connect(cmdDownload, &QPushButton::clicked, this, [this] {
        if (fieldsMayBeWritten())
            run([&] { m_editor.DownloadConfigFile(); });
    });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] {
        if (fieldsMayBeWritten())
            run([&] { m_editor.SaveAs(); });
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (fieldsMayBeWritten())
            run([&] { m_editor.Save(); });
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Inside the main window's area the frame around the window closes with it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
}

NamedFileWindow::~NamedFileWindow() = default;

void NamedFileWindow::start()
{
    m_editor.open();
    showAll();
}

void NamedFileWindow::openOn(const QString &name)
{
    m_editor.bLoading = true;
    m_editor.select(name);
    m_editor.bLoading = false;
    m_editor.cmbFile_click();
    showAll();
}

void NamedFileWindow::run(const std::function<void()> &step)
{
    const auto running = m_guard.run();
    step();
    // Edits that were not saved (a refused or failed save, a cancelled question) stay as the
    // operator typed them: the record may hold less than the fields show, such as a number
    // the file cannot hold, which the operator mends in its field.
    if (m_document->changed())
        showList();
    else
        showAll();
}

void NamedFileWindow::showList()
{
    ++m_filling;
    cmbFile->clear();
    cmbFile->addItems(m_editor.entries());
    cmbFile->setCurrentIndex(int(m_editor.entries().indexOf(m_editor.selected())));
    --m_filling;
}

void NamedFileWindow::showAll()
{
    showList();
    const bool wasChanged = m_document->changed();
    ++m_filling;
    showContent();
    --m_filling;
    // What the window settles while it fills its fields (a new fill's pump) belongs to the
    // content shown, not to an edit of the operator's.
    if (!wasChanged)
        m_document->setUnchanged();
}

void NamedFileWindow::closeEvent(QCloseEvent *event)
{
    bool go = false;
    run([&] { go = m_editor.PromptSaveChanges(); });
    if (go)
        event->accept();
    else
        event->ignore();
}
