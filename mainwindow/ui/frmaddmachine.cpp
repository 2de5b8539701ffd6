/*
 * Asks for a machine's name and address, lets Options check and then store them, and hands the
 * pair back in newMachine and newIP. The caller runs the dialog and reads those two fields
 * afterwards.
 */
#include "mainwindow/ui/frmaddmachine.h"

#include "core/prompts.h"
#include "mainwindow/options.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAddMachine::frmAddMachine(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddMachine"));
    setWindowTitle(QStringLiteral("Add Network Machine"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    txtMachine = new QLineEdit(this);
    txtMachine->setObjectName(QStringLiteral("txtMachine"));
    txtIP = new QLineEdit(this);
    txtIP->setObjectName(QStringLiteral("txtIP"));
    form->addRow(QStringLiteral("Machine Name"), txtMachine);
    form->addRow(QStringLiteral("IP Address"), txtIP);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    // With auto-default off on both buttons, Enter in a text field neither adds the machine nor
    // closes the dialog.
    cmdAdd->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    // Escape rejects the dialog as "&Cancel" does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is at least 300 pixels wide; its height is whatever the layout asks for.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void frmAddMachine::cmdAdd_Click()
{
    const QString name = txtMachine->text();
    const QString address = txtIP->text();
    // An empty text means that the pair is acceptable. Any other text is shown, and the dialog
    // stays open with the entries kept.
    const QString why = Options::machineRefusal(name, address);
    if (!why.isEmpty()) {
        Prompts::current().message(why);
        return;
    }
    if (!Options::addMachine(name, address)) {
        Prompts::current().message(QStringLiteral("The machine could not be written to the settings file"));
        return;
    }
    // Set only after the write succeeded, because frmOptions::cmdAdd_Click takes a non-empty
    // newMachine as the sign that there is a machine to choose.
    newMachine = name;
    newIP = address;
    accept();
}
