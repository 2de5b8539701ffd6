/*
 * Draws one light as a push button with a hidden line editor over it, both children of the same
 * widget. Number, direction and label are stored by their setters and then joined into the
 * button's text in one place, while the on/off state touches only the button's style sheet. Events
 * of both children pass through eventFilter first, which opens the editor on a right click and
 * closes it on Enter or Escape. A left click goes on to the button and comes out as the Click
 * signal.
 */
#include "remote/ui/ucled.h"

#include "remote/diaggroups.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QColor kOn(0, 255, 0);
const QColor kOff(254, 245, 222);

QFont ledFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

} // namespace

ucLed::ucLed(QWidget *parent) : QWidget(parent)
{
    cmdLed = new QPushButton(this);
    cmdLed->setObjectName(QStringLiteral("cmdLed"));
    cmdLed->setFont(ledFont());
    cmdLed->setFocusPolicy(Qt::NoFocus);
    cmdLed->installEventFilter(this);
    connect(cmdLed, &QPushButton::clicked, this, &ucLed::Click);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(ledFont());
    Text1->setMaxLength(10);
    Text1->hide();
    Text1->installEventFilter(this);

    // Builds the first caption, so it must come after cmdLed exists.
    setInOut(-1);
}

void ucLed::setInOut(int inOut)
{
    m_inOut = inOut;
    UpdateCaption();
}

void ucLed::setValue(bool on)
{
    m_value = on;
    // The "lit" property remembers which colour the button has, so the style sheet is set again
    // only on a change. An unset property reads as false, so without m_valueSet a first
    // setValue(false) would leave the button unstyled.
    if (!m_valueSet || cmdLed->property("lit").toBool() != on) {
        m_valueSet = true;
        cmdLed->setProperty("lit", on);
        cmdLed->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; text-align: left; padding-left: 2px; }")
                                  .arg((on ? kOn : kOff).name()));
    }
}

void ucLed::setNumber(int number)
{
    m_number = number;
    UpdateCaption();
}

void ucLed::setLabel(const QString &label)
{
    m_hasLabel = true;
    m_label = label.trimmed();
    UpdateCaption();
}

QString ucLed::caption() const
{
    return cmdLed->text();
}

bool ucLed::editing() const
{
    // isHidden rather than isVisible, which is also false while a parent window is hidden.
    return !Text1->isHidden();
}

void ucLed::UpdateCaption()
{
    cmdLed->setText(DiagGroups::caption(m_hasLabel, m_number, m_inOut, m_label));
}

void ucLed::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the button follows the size; HasLabel starts true and changes only when set, so a
    // late resize (Qt sends it when a hidden light is first shown) keeps an unlabelled light so.
    cmdLed->setGeometry(0, 0, width(), height());
}

bool ucLed::eventFilter(QObject *watched, QEvent *event)
{
    // A right press is consumed even when no label is shown, so it never reaches the button.
    if (watched == cmdLed && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            if (m_hasLabel)
                startEdit();
            return true;
        }
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            endEdit(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            endEdit(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucLed::startEdit()
{
    // The button stays disabled until endEdit, so both ways out of the editor must pass through
    // there.
    cmdLed->setEnabled(false);
    Text1->setGeometry(cmdLed->geometry());
    Text1->setText(m_label);
    Text1->selectAll();
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

// Dropping the edit leaves m_label as it was before startEdit; the caption is rebuilt either way.
void ucLed::endEdit(bool keep)
{
    if (keep)
        m_label = Text1->text();
    UpdateCaption();
    Text1->hide();
    cmdLed->setEnabled(true);
}
