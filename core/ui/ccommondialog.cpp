/*
 * Runs a file dialog that lives on the stack of show(), from the public fields set beforehand, and
 * writes the outcome back into them. ShowOpen and ShowSave differ only in the flag they pass.
 * While the dialog runs, m_dialog points to it and its Qt signals are passed on as this class's
 * own, so that slots can centre it, add a pane or ask for the selected path. Outside that time
 * those calls do nothing or return an empty string.
 */
#include "core/ui/ccommondialog.h"

#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/ui/placement.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

cCommonDialog::cCommonDialog(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QFileDialog *>();
}

cCommonDialog::~cCommonDialog() = default;

bool cCommonDialog::ShowOpen()
{
    return show(false);
}

bool cCommonDialog::ShowSave()
{
    return show(true);
}

bool cCommonDialog::show(bool save)
{
    QFileDialog dlg(hWnd, DialogTitle, InitDir);
    // Qt's own dialog on every platform: the native ones take no pane and report no selection.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The type box shows the descriptions as the program words them.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    if (save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // A job saved over another one without a question is lost work.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        if (flags & AllowMultiSelect)
            dlg.setFileMode(QFileDialog::ExistingFiles);
        else
            dlg.setFileMode((flags & FileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    dlg.setDefaultSuffix(DefaultExt);

    QString selected;
    // Fills selected with the type that FilterIndex picks, which selectNameFilter needs below.
    FileFilter::qtFilter(Filter, FilterIndex, &selected);
    const QStringList nameFilters = FileFilter::qtNameFilters(Filter);
    if (!nameFilters.isEmpty()) {
        dlg.setNameFilters(nameFilters);
        dlg.selectNameFilter(selected);
    }
    // Controller names are upper case and files on disk may not be: "*.JOB" lists part.job.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);

    // After a multiple selection filename holds the raw text of several files, which is no single
    // name to preselect.
    if (!filename.isEmpty() && !(flags & AllowMultiSelect))
        dlg.selectFile(filename);

    m_current.clear();
    connect(&dlg, &QFileDialog::currentChanged, this, [this, &dlg](const QString &path) {
        m_current = path;
        emit FileChange(&dlg);
    });
    connect(&dlg, &QFileDialog::directoryEntered, this, [this, &dlg](const QString &) { emit FolderChange(&dlg); });
    connect(&dlg, &QFileDialog::filterSelected, this, [this, &dlg](const QString &) { emit TypeChange(&dlg); });

    // Set before InitDialog, because CentreDialog and setPreviewPane return at once while m_dialog
    // is null.
    m_dialog = &dlg;
    emit InitDialog(&dlg);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    // Emitted while m_dialog is still set and the dialog still exists, so a slot can take its pane
    // back before the dialog destroys its children.
    emit DialogClose();
    const QStringList files = dlg.selectedFiles();
    m_dialog = nullptr;
    m_current.clear();

    // Cancel clears flags too, so a caller that reuses this object must set them again before the
    // next show.
    if (!accepted || files.isEmpty()) {
        filename.clear();
        flags = 0;
        return false;
    }
    filename = (flags & AllowMultiSelect) ? modMain::MultiSelectionText(files) : files.first();
    return true;
}

QString cCommonDialog::GetDialogFilePath() const
{
    return m_dialog ? m_current : QString();
}

// An area of 1000 by 800 at (0, 0) and a dialog of 400 by 300 give (300, 250). A dialog larger
// than the area gets a corner left of or above it, which CentreDialog then corrects through
// Placement::fitted.
bool cCommonDialog::centredPosition(const QRect &dialog, const QRect &area, QPoint &topLeft)
{
    if (area.x() + area.width() <= 0 || area.y() + area.height() <= 0)
        return false;
    // Integer division truncates toward zero, as the placement always did.
    topLeft = QPoint(area.x() + (area.width() - dialog.width()) / 2, area.y() + (area.height() - dialog.height()) / 2);
    return true;
}

void cCommonDialog::CentreDialog(QWidget *centreTo)
{
    if (!m_dialog)
        return;
    QRect area;
    if (centreTo) {
        area = centreTo->window()->frameGeometry();
    } else {
        QScreen *screen = m_dialog->screen() ? m_dialog->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
        if (area.isEmpty())
            area = QRect(QPoint(0, 0), screen->size());
    }
    QPoint topLeft;
    if (centredPosition(m_dialog->frameGeometry(), area, topLeft)) {
        // Kept inside the screen's work area, title bar included, whatever it was centred on.
        const QRect fitted = Placement::fitted(QRect(topLeft, m_dialog->frameGeometry().size()),
            Placement::availableArea(centreTo ? centreTo : static_cast<QWidget *>(m_dialog)));
        m_dialog->move(fitted.topLeft());
        m_dialog->update();
    }
}

void cCommonDialog::setPreviewPane(QWidget *pane)
{
    if (!m_dialog)
        return;
    // removeWidget ends only the layout's hold on the pane; the dialog stays its parent, hence the
    // hide. A caller that wants to keep the pane must give it another parent.
    if (m_pane && m_pane != pane) {
        m_dialog->layout()->removeWidget(m_pane);
        m_pane->hide();
    }
    m_pane = pane;
    if (!pane)
        return;
    // Rows count from 0, so rowCount() is the first row below the existing ones.
    if (auto *grid = qobject_cast<QGridLayout *>(m_dialog->layout()))
        grid->addWidget(pane, grid->rowCount(), 0, 1, grid->columnCount());
    else
        m_dialog->layout()->addWidget(pane);
    pane->show();
}
