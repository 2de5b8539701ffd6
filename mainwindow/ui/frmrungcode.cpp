/*
 * Takes one typed line at a time, hands it to SingleGcode::send and shows the outcome in Label1.
 * The button and the Enter key both end in send(), which disables the frame while the command runs
 * and enables it again afterwards. Key presses meant for the combo box or its line edit go through
 * the event filter first, where Enter is consumed and single characters may be replaced.
 */
#include "mainwindow/ui/frmrungcode.h"

#include "mainwindow/setupcommands.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRunGcode::frmRunGcode(ControllerLink &link, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_link(link)
{
    setObjectName(QStringLiteral("frmRunGcode"));
    setWindowTitle(QStringLiteral("Run G-Code"));

    Frame1 = new QGroupBox(QStringLiteral("G-Code String"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmdGcode = new QComboBox(Frame1);
    cmdGcode->setObjectName(QStringLiteral("cmdGcode"));
    cmdGcode->setEditable(true);
    // The history is filled by send() alone, newest first.
    cmdGcode->setInsertPolicy(QComboBox::NoInsert);
    cmdGcode->setMinimumWidth(260);
    cmdSend = new QPushButton(QStringLiteral("&Send to machine"), Frame1);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setDefault(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(cmdGcode, 1);
    frameLayout->addWidget(cmdSend);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Label1);

    // Typing reaches the line edit; keys sent to the combo box itself are filtered as well.
    cmdGcode->lineEdit()->installEventFilter(this);
    cmdGcode->installEventFilter(this);
    connect(cmdSend, &QPushButton::clicked, this, &frmRunGcode::send);
}

bool frmRunGcode::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cmdGcode->lineEdit() || watched == cmdGcode) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter sends once, here, and never reaches the default button as well.
            if (cmdSend->isEnabled())
                send();
            // Enter is swallowed even while the button is disabled, so it cannot reach the
            // dialog's default button by another way.
            return true;
        }
        // A key that gives one character which typed() changes is inserted in its changed form and
        // the event ends here; passing it on would enter the original character as well. Unchanged
        // characters, and keys without text such as the arrows, take the normal path.
        const QString text = key->text();
        if (text.size() == 1 && SingleGcode::typed(text.at(0)) != text.at(0)) {
            cmdGcode->lineEdit()->insert(QString(SingleGcode::typed(text.at(0))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList frmRunGcode::history() const
{
    QStringList out;
    for (int i = 0; i < cmdGcode->count(); ++i)
        out << cmdGcode->itemText(i);
    return out;
}

void frmRunGcode::send()
{
    const QString line = cmdGcode->currentText();
    if (line.isEmpty())
        return;
    Label1->setText(QStringLiteral("Running command ..."));
    // Disabling the frame disables the box and the button with it. The cases below leave by break,
    // not return, so that the frame is enabled again whatever the outcome.
    Frame1->setEnabled(false);
    switch (SingleGcode::send(m_link, line)) {
    case SingleGcode::Outcome::Nothing:
        break;
    case SingleGcode::Outcome::Refused:
        Label1->setText(QStringLiteral("Last Error: the line holds a line break"));
        break;
    case SingleGcode::Outcome::Sent:
        // Repeats are kept: the same line sent twice gives two entries.
        cmdGcode->insertItem(0, line);
        Label1->setText(QStringLiteral("Last Error: SUCCESS"));
        // No entry stays selected, and the box is empty for the next line.
        cmdGcode->setCurrentIndex(-1);
        cmdGcode->setEditText(QString());
        break;
    case SingleGcode::Outcome::Failed:
        Label1->setText(QStringLiteral("Last Error: connection error"));
        cmdGcode->insertItem(0, line);
        // insertItem may select the new entry; the line stays in the box for another try.
        cmdGcode->setEditText(line);
        break;
    }
    Frame1->setEnabled(true);
    // Comes after enabling the frame, because a disabled widget cannot take the focus.
    cmdGcode->setFocus();
}
