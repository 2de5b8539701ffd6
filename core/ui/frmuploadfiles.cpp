/*
 * Offers the controller's file names for picking and writes the outcome into two variables of the
 * caller. The list is read in the constructor, so entries can be removed and the selection changed
 * before the dialog is shown. Only confirm fills the picked names and the viewer number; cancel
 * leaves the names empty and the viewer as it was. Both variables are held by reference and must
 * outlive the dialog.
 */
#include "core/ui/frmuploadfiles.h"

#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/transfers.h"
#include "core/ui/placement.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmUploadFiles::frmUploadFiles(QString &strUploadFile, qint16 &viewer, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_strUploadFile(strUploadFile)
    , m_viewer(viewer)
{
    setObjectName(QStringLiteral("frmUploadFiles"));
    setWindowTitle(QStringLiteral("Select File to Upload"));
    setModal(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSortingEnabled(true);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    optToolViewer = new QRadioButton(QStringLiteral("Use Tool Viewer"), this);
    optToolViewer->setObjectName(QStringLiteral("optToolViewer"));
    optEditor = new QRadioButton(QStringLiteral("Use Graphic Editor"), this);
    optEditor->setObjectName(QStringLiteral("optEditor"));
    optNone = new QRadioButton(QStringLiteral("Don't Display"), this);
    optNone->setObjectName(QStringLiteral("optNone"));
    // Stays checked while the options are hidden, which makes it the answer for callers that never
    // show them.
    optEditor->setChecked(true);

    cmdUpload = new QPushButton(QStringLiteral("&Upload"), this);
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    cmdUpload->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addWidget(optToolViewer);
    layout->addWidget(optEditor);
    layout->addWidget(optNone);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdUpload);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    showViewerOptions(false);
    resize(300, 320);

    connect(cmdUpload, &QPushButton::clicked, this, &frmUploadFiles::confirm);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmUploadFiles::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    loadList();
}

void frmUploadFiles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Placement::centreOnShow(this, event);
}

// The caller's text is emptied first, so a cancel cannot leave an earlier pick in it. If the
// listing cannot be read, the error is shown and the dialog carries on with an empty list.
void frmUploadFiles::loadList()
{
    m_strUploadFile.clear();
    List1->clear();
    const Result<QStringList> names = TransferNames::readListing(ControllerLink::ControllerFileList());
    if (!names)
        Prompts::current().show(names.error());
    else
        List1->addItems(*names);
    // The first name in sort order is preselected, so Upload works at once; an empty list has no
    // item 0 to select.
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1->item(0)->setSelected(true);
    }
}

QStringList frmUploadFiles::pick(
    const TransferScreens::Picker &picker, QString &strUploadFile, qint16 &viewer, QWidget *parent)
{
    frmUploadFiles dialog(strUploadFile, viewer, parent);
    // Without an offer function every name stays in the list.
    if (picker.offer)
        dialog.removeEntries(picker.offer);
    if (!picker.caption.isEmpty())
        dialog.setWindowTitle(picker.caption);
    if (!picker.confirmText.isEmpty())
        dialog.cmdUpload->setText(picker.confirmText);
    if (picker.single)
        dialog.List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Comes after the removal, since taking out entries can move the current one.
    if (!picker.preselect)
        dialog.selectNothing();
    dialog.exec();
    // The dialog's result is not needed: the names are empty after cancel. They are also empty
    // when Upload was pressed with nothing selected, so the caller cannot tell the two apart.
    return dialog.pickedNames();
}

void frmUploadFiles::selectNothing()
{
    List1->clearSelection();
    // Clearing the selection alone would leave an entry current; the Clear command keeps this call
    // from selecting anything.
    List1->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}

void frmUploadFiles::removeEntries(const std::function<bool(const QString &)> &keep)
{
    // Runs from the end because removing a row moves the later ones up: going forwards, removing
    // row 1 would skip the old row 2. takeItem hands over ownership, hence the delete.
    for (int i = List1->count() - 1; i >= 0; --i) {
        if (!keep(List1->item(i)->text()))
            delete List1->takeItem(i);
    }
}

QStringList frmUploadFiles::entries() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void frmUploadFiles::showViewerOptions(bool on)
{
    optToolViewer->setVisible(on);
    optEditor->setVisible(on);
    optNone->setVisible(on);
    // Applies the new arrangement at once instead of waiting for the next layout event.
    layout()->activate();
}

void frmUploadFiles::confirm()
{
    m_picked.clear();
    // Walks the rows rather than asking for the selected items, so the names come out in list
    // order and not in the order of clicking.
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->isSelected())
            m_picked << List1->item(i)->text();
    }
    // "A.NC" and "B.NC" become "A.NC B.NC". A name that itself contains a blank cannot be split
    // out again, which is why m_picked keeps the names whole.
    m_strUploadFile = m_picked.join(QLatin1Char(' '));
    // 1 is the tool viewer, 2 the graphic editor, 0 no display; with the options hidden this gives
    // 2.
    m_viewer = optToolViewer->isChecked() ? 1 : (optEditor->isChecked() ? 2 : 0);
    accept();
}
