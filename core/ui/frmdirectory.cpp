/*
 * Lets the operator choose a folder in a tree fed by a file system model. Each showing empties the
 * result and moves the tree to initialDirectory; the model reads folders in the background, and
 * each folder read scrolls the tree to the current one again. A change of the current folder is
 * checked for access, except while m_moving says that the code itself is moving the tree. The
 * result is filled only on OK, so it stays empty after a cancel.
 */
#include "core/ui/frmdirectory.h"

#include "core/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>

namespace {

// A folder name typed for "New Folder" must name one folder right inside the one shown.
bool isFolderName(const QString &name)
{
    // The ".." test matches anywhere in the name, so "a..b" is refused too. Both slashes are
    // refused on every platform, which keeps "sub/x" from reaching outside or below the folder
    // shown.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

frmDirectory::frmDirectory(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Select Folder"));
    setModal(true);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());

    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_model);
    Dir1->setHeaderHidden(true);
    // Column 0 holds the name; the model's further columns are of no use for picking a folder.
    for (int c = 1; c < m_model->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setRootIndex(m_model->index(QDir::rootPath()));
    // A deep folder's name is not cut at the tree's edge: the tree scrolls sideways to it.
    Dir1->header()->setStretchLastSection(false);
    Dir1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdNewFolder = new QPushButton(QStringLiteral("&New Folder"), this);
    cmdNewFolder->setObjectName(QStringLiteral("cmdNewFolder"));

    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setWordWrap(true);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblPath, 0, 0, 1, 2);
    layout->addWidget(Dir1, 1, 0, 4, 1);
    layout->addWidget(cmdOK, 1, 1);
    layout->addWidget(cmdCancel, 2, 1);
    // Row 3 holds no button and takes the spare height, which pushes New Folder to the bottom
    // beside the tree.
    layout->setRowStretch(3, 1);
    layout->addWidget(cmdNewFolder, 4, 1);
    layout->setColumnStretch(0, 1);
    setFixedSize(420, 320);

    connect(cmdOK, &QPushButton::clicked, this, &frmDirectory::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNewFolder, &QPushButton::clicked, this, &frmDirectory::newFolder);
    // setModel must have run before this: it creates the selection model, and a later setModel
    // would replace it and lose both connections.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmDirectory::folderChosen);
    // The operator sees which folder OK takes, and sees it in the tree however deep it lies:
    // the tree reads folders as it goes, so each folder read may move the current one.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { lblPath->setText(QDir::toNativeSeparators(currentFolder())); });
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &frmDirectory::showCurrent);
}

// Safe to repeat, as it changes only the view and never the current folder. It does nothing while
// there is no current folder.
void frmDirectory::showCurrent()
{
    const QModelIndex current = Dir1->currentIndex();
    if (!current.isValid())
        return;
    // A collapsed ancestor would hide the folder, so the whole chain up to the top is opened
    // before anything is measured.
    for (QModelIndex above = current.parent(); above.isValid(); above = above.parent())
        Dir1->expand(above);
    Dir1->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    // The column has to have its new width first, since the position and the scroll range used
    // below depend on it.
    Dir1->resizeColumnToContents(0);
    Dir1->scrollTo(current, QAbstractItemView::PositionAtCenter);
    // Sideways too, so that the folder's name starts inside the tree.
    const QRect item = Dir1->visualRect(current);
    // Item positions are relative to the visible part. With the bar at 0, a name starting at 300
    // and an indentation of 20, the bar goes to 280 and the name starts 20 pixels inside the tree.
    if (item.isValid() && (item.left() < 0 || item.right() > Dir1->viewport()->width())) {
        QScrollBar *bar = Dir1->horizontalScrollBar();
        bar->setValue(bar->value() + item.left() - Dir1->indentation());
    }
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored; the folder chosen so far is then kept.
void frmDirectory::showEvent(QShowEvent *event)
{
    // Every showing starts afresh from initialDirectory, as the caller set it.
    if (!event->spontaneous())
        load();
    QDialog::showEvent(event);
    // Once the tree has its size.
    QTimer::singleShot(0, this, &frmDirectory::showCurrent);
}

// An empty initialDirectory resolves to the program's working directory. If the folder cannot be
// opened, the operator is told and the tree stays where it was.
void frmDirectory::load()
{
    m_loaded = true;
    selectedPath.clear();
    setCurrentFolder(initialDirectory);
}

// Gives an empty text when the tree has no current folder; the callers here test for that or pass
// it on.
QString frmDirectory::currentFolder() const
{
    const QModelIndex current = Dir1->currentIndex();
    return current.isValid() ? QDir::cleanPath(m_model->filePath(current)) : QString();
}

bool frmDirectory::setCurrentFolder(const QString &folder)
{
    // Made absolute and cleaned so that the comparison with initialDirectory below does not fail
    // over spelling, such as a trailing slash.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(path);
    QString problem;
    if (!info.exists() || !info.isDir())
        problem = QStringLiteral("Path not found: ") + QDir::toNativeSeparators(path);
    else if (!info.isReadable() || !info.isExecutable())
        problem = QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(path);
    if (!problem.isEmpty()) {
        Prompts::current().message(problem, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        // Going back makes sense only if the failing folder is not initialDirectory itself. With
        // initialDirectory "/home/a" and an unreadable "/root", the tree returns to "/home/a".
        if (path != QDir::cleanPath(QDir(initialDirectory).absolutePath()) && !initialDirectory.isEmpty()) {
            // Setting the current index raises currentChanged at once; without the flag
            // folderChosen would check the folder gone back to and could report a second problem.
            m_moving = true;
            const QModelIndex back = m_model->index(QDir(initialDirectory).absolutePath());
            if (back.isValid())
                Dir1->setCurrentIndex(back);
            m_moving = false;
        }
        return false;
    }
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return false;
    m_moving = true;
    Dir1->setCurrentIndex(index);
    Dir1->expand(index);
    showCurrent();
    m_moving = false;
    return true;
}

// Leaves a readable folder alone, as the tree is already on it. Otherwise setCurrentFolder repeats
// the test, words the message and goes back; a folder deleted in the meantime ends up there as
// "Path not found".
void frmDirectory::folderChosen()
{
    // A folder the operator clicks that cannot be read is reported and left at once.
    if (m_moving || !m_loaded)
        return;
    const QString folder = currentFolder();
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    if (!info.isReadable() || !info.isExecutable())
        setCurrentFolder(folder);
}

void frmDirectory::newFolder()
{
    const std::optional<QString> answer = Prompts::current().input(QStringLiteral("Enter new folder name"));
    // Cancel and an empty answer both end quietly, without the error message.
    if (!answer || answer->isEmpty())
        return;
    const QString parent = currentFolder();
    bool made = false;
    QString created;
    if (isFolderName(*answer) && !parent.isEmpty()) {
        created = QDir(parent).filePath(*answer);
        // An existing file or folder of that name counts as a failure, so the operator is never
        // moved to an old folder as if it were new. In "/data" the answer "jobs" makes
        // "/data/jobs".
        made = !QFileInfo::exists(created) && QDir(parent).mkdir(*answer);
    }
    const QModelIndex index = made ? m_model->index(created) : QModelIndex();
    if (!index.isValid()) {
        Prompts::current().message(QStringLiteral("Error creating folder"));
        return;
    }
    // The new folder becomes the current one, so OK right afterwards takes it.
    m_moving = true;
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    m_moving = false;
}

// Closes as accepted even with no current folder, so a caller has to test selectedPath and not
// just the dialog's result.
void frmDirectory::ok()
{
    selectedPath = currentFolder();
    accept();
}
