/*
 * Shows entries the caller puts into List1 and writes the picked text through the caller's
 * pointer. The button and a double-click both end in choose, the one place that writes the result.
 * The pointer is kept for the dialog's life, so the text it points to must live as long.
 */
#include "core/ui/frmselect.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSelect::frmSelect(QString *result, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_result(result)
{
    setWindowTitle(QStringLiteral("Select File"));
    setModal(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    resize(320, 300);
    // Never smaller than 320 by 300: a size hint of 280 by 340 gives 320 by 340.
    setFixedSize(sizeHint().expandedTo(QSize(320, 300)));

    connect(cmdSelect, &QPushButton::clicked, this, &frmSelect::choose);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The entry double-clicked is the one chosen, whatever was selected before.
        List1->setCurrentItem(item);
        item->setSelected(true);
        choose();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelect::choose()
{
    // The current entry can be unselected, for example after a Ctrl+click; the result is then
    // emptied and the dialog still closes as accepted.
    const QListWidgetItem *item = List1->currentItem();
    const bool selected = item && item->isSelected();
    if (m_result)
        *m_result = selected ? item->text() : QString();
    accept();
}
