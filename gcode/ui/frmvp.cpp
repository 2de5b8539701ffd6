/*
 * Asks for one value in a modal dialog and hands back the typed text, or an empty string when it
 * ends other than by OK. ask stores the value in strVPValue, showEvent copies it into the box, and
 * cmdOK_Click copies the text back before accepting. OK and Cancel both end in done, where m_ok
 * decides whether the answer stands.
 */
#include "gcode/ui/frmvp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

frmVP::frmVP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmVP"));
    setWindowTitle(QStringLiteral("Edit VP"));
    auto *label = new QLabel(QStringLiteral("Value"), this);
    txtValue = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter is taken by keyPressEvent, so no button is the default.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(txtValue, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmVP::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The line edit passes Enter on unhandled; catch it there too so the value is taken as is.
    connect(txtValue, &QLineEdit::returnPressed, this, &frmVP::cmdOK_Click);
}

QString frmVP::ask(QWidget *owner, const QString &value)
{
    frmVP dlg(owner);
    dlg.strVPValue = value;
    dlg.exec();
    return dlg.strVPValue;
}

void frmVP::showEvent(QShowEvent *event)
{
    // A spontaneous show, such as a restore from minimised, must not reset the box, or text being
    // typed would be lost.
    if (!event->spontaneous()) {
        m_ok = false;
        txtValue->setText(strVPValue);
        txtValue->selectAll();
        txtValue->setFocus();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous() && parentWidget()) {
        QRect r = frameGeometry();
        r.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(r.topLeft());
    }
}

void frmVP::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmVP::cmdOK_Click()
{
    // Enter in the box arrives twice, by returnPressed and then by keyPressEvent; the second call
    // stops here.
    if (m_ok)
        return;
    strVPValue = txtValue->text();
    m_ok = true;
    accept();
}

// accept runs this before it returns, so m_ok has to be set first or an accepted value would be
// cleared. Esc and the close button arrive through reject with m_ok still false.
void frmVP::done(int result)
{
    if (!m_ok)
        strVPValue.clear();
    QDialog::done(result);
}
