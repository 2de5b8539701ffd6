/*
 * Lists the job's lines and moves the current one a place up or down. Each button hands the
 * current row to JobReorder, and moved() takes the answer: with a new row it rewrites the two
 * labels that changed places and makes that row current, which selects the line in the job and
 * runs the editor's callback. List rows and job lines share their indices throughout.
 */
#include "textjob/ui/frmreorder.h"

#include "core/textutil.h"
#include "textjob/reorder.h"
#include "textjob/textjob.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmReorder::frmReorder(TextJob &job, std::function<void()> selectionChanged, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_job(job)
    , m_selectionChanged(std::move(selectionChanged))
{
    setObjectName(QStringLiteral("frmReorder"));
    setWindowTitle(QStringLiteral("Reorder Job Lines"));

    lstCommands = new QListWidget(this);
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    // The padded labels line up in columns only in a fixed-pitch font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({ QStringLiteral("Courier New"), fixed.family() });
    fixed.setPointSizeF(8.25);
    lstCommands->setFont(fixed);
    lstCommands->setMinimumWidth(480);
    lstCommands->setMinimumHeight(300);

    auto square = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(64, 64);
        // Push buttons in a dialog are auto-default, so without this Enter in the list would press
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdUp = square("cmdUp", QStringLiteral("&Up"));
    cmdDown = square("cmdDown", QStringLiteral("&Down"));
    cmdExit = square("cmdExit", QStringLiteral("&Exit"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdUp);
    buttons->addWidget(cmdDown);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lstCommands, 1);
    layout->addLayout(buttons);
    // The dialog is held at its size hint, so the list's minimum of 480 by 300 also decides how
    // large it is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lstCommands->addItems(JobReorder::Entries(m_job, modMain::GetUnitsFormat()));
    connect(lstCommands, &QListWidget::currentRowChanged, this, &frmReorder::lstCommands_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmReorder::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmReorder::cmdDown_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    // Going from no row to row 0 fires currentRowChanged, which selects the first line. An empty
    // list fires nothing, so the handler is called directly and the editor's callback still runs
    // once.
    if (lstCommands->count() > 0)
        lstCommands->setCurrentRow(0);
    else
        lstCommands_Click();
}

void frmReorder::lstCommands_Click()
{
    // The row is -1 in an empty list: the selection is then left alone, but the callback runs all
    // the same.
    const int i = lstCommands->currentRow();
    if (i >= 0)
        m_job.selection().ToggleLineSelection(i, false);
    if (m_selectionChanged)
        m_selectionChanged();
}

void frmReorder::moved(std::optional<int> to)
{
    if (!to)
        return;
    const QString units = modMain::GetUnitsFormat();
    // The current row is still the old one here. Row 3 moved up to 2 gives lo = 2 and moved down
    // to 4 gives lo = 3, so rows lo and lo + 1 are the pair that swapped.
    const int lo = std::min(*to, lstCommands->currentRow());
    for (int i = lo; i <= lo + 1; ++i)
        lstCommands->item(i)->setText(JobReorder::EntryText(m_job.GetJobObject(i), units));
    // Comes last because it runs lstCommands_Click(): the selection follows the line to its new
    // row, and the labels are already right when the editor redraws.
    lstCommands->setCurrentRow(*to);
}

void frmReorder::cmdDown_Click()
{
    moved(JobReorder::MoveDown(m_job, lstCommands->currentRow()));
}

void frmReorder::cmdUp_Click()
{
    moved(JobReorder::MoveUp(m_job, lstCommands->currentRow()));
}
