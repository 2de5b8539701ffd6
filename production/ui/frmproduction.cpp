#include "production/ui/frmproduction.h"

#include "core/document.h"
#include "core/filedialogs.h"
#include "core/files.h"
#include "core/headingrowmodel.h"
#include "core/installfolder.h"
#include "core/prompts.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/tablemodel.h"
#include "core/twips.h"
#include "core/ui/gridcelleditor.h"
#include "core/ui/saveguard.h"
#include "core/ui/shell.h"
#include "production/productiontransfers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

namespace {

// The grid's column widths; the headings are the file's own (ProductionFile::table()).
const int ColumnTwips[frmProduction::ColumnCount] = { 2100, 1800, 1800, 1800, 2100, 700, 700, 900 };

// The room left of the grid, where Add and Delete stand.
constexpr int LeftTwips = 1300;

// The longest text the operator may type into a text-box column.
constexpr int FreeTextLength = 64;

// The local files a list column offers: an empty entry, then the names in upper case.
QStringList localFiles(int column)
{
    QStringList names { QString() };
    const QStringList found = column == frmProduction::Job
        ? modMain::SortedFileList(QStringLiteral("*.job"), QStringLiteral("*.tjb"))
        : modMain::SortedFileList(QStringLiteral("*.fix"));
    for (const QString &name : found)
        names << name.toUpper();
    return names;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmProduction::frmProduction(Shell &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_shell(shell)
    , m_document(shell.prompts())
{
    setObjectName(QStringLiteral("frmProduction"));
    setWindowTitle(QStringLiteral("Manage Production"));
    setModal(false);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    m_products = new TableModel(m_document, this);
    HeadingRowModel::Options shown;
    shown.headings = ProductionFile::table().headings();
    shown.headingColour = palette().button();
    shown.alignment = Qt::AlignLeft | Qt::AlignBottom;
    shown.keepsCellColours = true;
    grid->setModel(new HeadingRowModel(m_products, shown, this));
    for (int c = 0; c < ColumnCount; ++c)
        grid->setColumnWidth(c, px(ColumnTwips[c]));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The current cell shows in the editor's colour, not as a selection.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(false);

    cmdAdd = button(QStringLiteral("&Add"), "cmdAdd", this);
    cmdDelete = button(QStringLiteral("&Delete"), "cmdDelete", this);
    fraDownload = new QGroupBox(this);
    fraDownload->setObjectName(QStringLiteral("fraDownload"));
    cmdDownload = button(QStringLiteral("&Download to Machine"), "cmdDownload", fraDownload);
    Command1 = button(QStringLiteral("&Download ALL to Machine"), "Command1", fraDownload);
    cmdUpload = button(QStringLiteral("&Upload from Machine"), "cmdUpload", fraDownload);
    fraButtons = new QGroupBox(this);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    cmdLoad = button(QStringLiteral("&Open Production File"), "cmdLoad", fraButtons);
    cmdSaveAs = button(QStringLiteral("&Save Production File"), "cmdSaveAs", fraButtons);
    cmdCancel = button(QStringLiteral("E&xit"), "cmdCancel", fraButtons);

    GridCellEditor::Config config;
    config.fixedRows = 1;
    config.maxLength = FreeTextLength;
    // Enter, Up and Down move the current cell from the grid and from either editor; Up from
    // the first product reaches the heading row, which cellClick() turns back into row 1.
    config.enter = GridCellEditor::EnterMove::NextColumn;
    config.enterFromGrid = true;
    config.upDown = true;
    config.upDownInList = true;
    config.upIntoHeading = true;
    config.hideOnScroll = true;
    m_cells = new GridCellEditor(grid, config, this);
    m_cells->setCellEditor([](int, int column) {
        GridCellEditor::Cell cell;
        if (column == Job || column == Fixture) {
            cell.kind = GridCellEditor::Kind::List;
            cell.entries = localFiles(column);
        } else {
            cell.kind = GridCellEditor::Kind::Text;
            cell.selectAll = true;
            cell.maxLength = column == Name || column == LinkName ? ProductRecord::NameLength : FreeTextLength;
        }
        return cell;
    });
    m_cells->setOpenHandler([this] { cellClick(); });
    m_cells->matchToGrid();

    connect(cmdAdd, &QPushButton::clicked, this, &frmProduction::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmProduction::cmdDelete_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmProduction::cmdLoad_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmProduction::cmdSaveAs_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmProduction::cmdDownload_Click);
    connect(Command1, &QPushButton::clicked, this, &frmProduction::Command1_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmProduction::cmdUpload_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    m_saveGuard = new SaveGuard(this, shell.prompts(), m_document, [this] { return saveWithDialog(); });
    m_document.subscribe([this] { showCaption(); });

    // The fixed border: the window keeps the size that holds the grid's columns and both rows
    // of buttons side by side.
    int gridWidth = grid->frameWidth() * 2 + grid->verticalScrollBar()->sizeHint().width();
    for (const int twips : ColumnTwips)
        gridWidth += px(twips);
    const int framesWidth
        = frameWidth({ cmdDownload, Command1, cmdUpload }) + px(200) + frameWidth({ cmdLoad, cmdSaveAs, cmdCancel });
    setFixedSize(px(LeftTwips) + qMax(gridWidth, framesWidth) + px(100), px(6200));

    const QString file = modMain::ReadSetting(
        SettingKeys::Settings, SettingKeys::ProductionFile, SettingKeys::Default::ProductionFile);
    LoadProductionFile(file);
}

frmProduction::~frmProduction() = default;

int frmProduction::px(int twips) const
{
    return Twips::toPixels(twips, logicalDpiX());
}

int frmProduction::frameWidth(const QList<QPushButton *> &buttons) const
{
    int width = px(120);
    for (const QPushButton *b : buttons)
        width += b->sizeHint().width() + px(120) + px(120);
    return width;
}

void frmProduction::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int buttonH = cmdAdd->sizeHint().height();
    const int frameH = buttonH + px(400);
    const int left = px(LeftTwips);
    const auto lay = [&](QGroupBox *frame, const QList<QPushButton *> &buttons, int x) {
        int inner = px(120);
        for (QPushButton *b : buttons) {
            const int bw = b->sizeHint().width() + px(120);
            b->setGeometry(inner, px(250), bw, buttonH);
            inner += bw + px(120);
        }
        frame->setGeometry(x, h - px(50) - frameH, frameWidth(buttons), frameH);
    };
    lay(fraDownload, { cmdDownload, Command1, cmdUpload }, left);
    lay(fraButtons, { cmdLoad, cmdSaveAs, cmdCancel }, 0);
    fraButtons->move(w - px(100) - fraButtons->width(), fraButtons->y());
    grid->setGeometry(left, px(100), w - px(100) - left, fraButtons->y() - px(50) - px(100));
    cmdAdd->setGeometry(px(100), px(100), left - px(200), buttonH);
    cmdDelete->setGeometry(px(100), px(100) + buttonH + px(100), left - px(200), buttonH);
    m_cells->reposition();
}

void frmProduction::showCaption()
{
    setWindowTitle(
        m_document.isNew() ? QStringLiteral("Product Setup") : QStringLiteral("Product Setup - ") + m_document.name());
}

void frmProduction::LoadProductionFile(const QString &path)
{
    m_cells->hide();
    const Status opened = m_document.open(path);
    // A missing file gives the name without a read, so the caption is shown here as well.
    showCaption();
    if (!opened)
        m_shell.prompts().show(opened.error());
}

bool frmProduction::SaveProductionFile(const QString &path)
{
    const Status saved = m_document.saveUnder(path);
    // A save of an unchanged document renames it without a notification.
    showCaption();
    if (!saved)
        m_shell.prompts().show(saved.error());
    return saved.ok();
}

void frmProduction::cellClick()
{
    const int row = grid->currentIndex().row();
    const int column = grid->currentIndex().column();
    if (column < 0)
        return;
    if (row <= 0) {
        m_cells->hide();
        if (m_document.rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(1, column));
        return;
    }
    m_cells->open();
}

void frmProduction::cmdAdd_Click()
{
    m_document.appendProduct();
    // What the operator types next goes into the new row's first cell.
    grid->setCurrentIndex(grid->model()->index(m_document.rowCount(), 0));
    grid->setFocus();
    cellClick();
}

void frmProduction::cmdDelete_Click()
{
    m_cells->hide();
    // One product or none: the grid goes back to its heading row alone.
    const int row = grid->currentIndex().row();
    if (m_document.rowCount() <= 1)
        m_document.removeAll();
    else if (row >= 1)
        m_document.removeRow(row - 1);
    cellClick();
}

void frmProduction::cmdLoad_Click()
{
    if (!m_saveGuard->mayDiscard())
        return;
    const QString path
        = modMain::OpenFileDialog(false, QString(), QStringLiteral("prd"), ProductionFile::filter(), false);
    if (!path.isEmpty())
        LoadProductionFile(path);
    QDir::setCurrent(InstallFolder::path());
}

bool frmProduction::openFile(const QString &path)
{
    if (!m_saveGuard->mayDiscard())
        return false;
    LoadProductionFile(path);
    return true;
}

void frmProduction::cmdSaveAs_Click()
{
    saveWithDialog();
}

bool frmProduction::saveWithDialog()
{
    const QString path
        = modMain::SaveFileDialog(false, QString(), QStringLiteral("prd"), ProductionFile::filter(), false);
    const bool saved = !path.isEmpty() && SaveProductionFile(path);
    QDir::setCurrent(InstallFolder::path());
    return saved;
}

void frmProduction::closeEvent(QCloseEvent *event)
{
    // The save guard has asked before the close reached here; the dialog's close turns it into
    // reject(), which must not ask a second time.
    const QScopedValueRollback closing(m_closing, true);
    QDialog::closeEvent(event);
}

void frmProduction::reject()
{
    if (m_guard.deferClose() || (!m_closing && !m_saveGuard->mayDiscard()))
        return;
    QDialog::reject();
}

void frmProduction::cmdDownload_Click()
{
    const auto running = m_guard.run();
    ProductionTransfers(m_shell.link(), m_shell.transferScreens(), m_shell.prompts()).download(products());
}

void frmProduction::Command1_Click()
{
    const auto running = m_guard.run();
    ProductionTransfers(m_shell.link(), m_shell.transferScreens(), m_shell.prompts()).downloadAll(products());
}

void frmProduction::cmdUpload_Click()
{
    const auto running = m_guard.run();
    // The fetched rows take the shown ones' place.
    if (!m_saveGuard->mayDiscard())
        return;
    const std::optional<QList<ProductRecord>> fetched
        = ProductionTransfers(m_shell.link(), m_shell.transferScreens(), m_shell.prompts()).upload();
    // A failed fetch leaves the rows as they are; the transfer has said why.
    if (!fetched)
        return;
    m_cells->hide();
    m_document.takeFetched(*fetched);
}
