/*
 * Shows the caption and its arrow button and sends a click on either to Popup(), which runs the
 * dialog. A chosen path is cut down to a name, stored in the label and announced with Click. The
 * label's text is the only record of the choice, so text(), setText() and the dialog's suggested
 * name all work on it.
 */
#include "core/ui/uccombobutton.h"

#include "core/filedialogs.h"
#include "core/textutil.h"
#include "core/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

ucComboButton::ucComboButton(QWidget *parent)
    : QWidget(parent), m_text(new QLabel(this)), m_combo(new QToolButton(this))
{
    // The control takes the focus itself and the button refuses it, so key presses reach
    // keyPressEvent() even after a click on the arrow.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    setPalette(p);

    m_text->setObjectName(QStringLiteral("txtText"));
    m_text->setAutoFillBackground(true);
    QPalette tp = m_text->palette();
    tp.setColor(QPalette::Window, tp.color(QPalette::Highlight));
    tp.setColor(QPalette::WindowText, Qt::white);
    m_text->setPalette(tp);
    // A QLabel has no clicked signal, so eventFilter() watches its mouse events instead.
    m_text->installEventFilter(this);

    m_combo->setObjectName(QStringLiteral("picCombo"));
    m_combo->setArrowType(Qt::DownArrow);
    m_combo->setFocusPolicy(Qt::NoFocus);
    connect(m_combo, &QToolButton::clicked, this, &ucComboButton::Popup);
}

void ucComboButton::Popup()
{
    const QString caption = m_text->text();
    const QString defaultName = caption.isEmpty() ? QString() : caption + QStringLiteral(".JOB");
    const QString path = modMain::OpenFileDialog(true, defaultName, QStringLiteral("job"),
                                                 QStringLiteral("Job Files|*.job|All Files|*.*"), true);
    if (path.isEmpty())
        return;
    // Set before Click is emitted, so that a slot reading text() gets the new name. A cancelled
    // dialog has already returned with the caption unchanged.
    m_text->setText(modMain::BaseName(modMain::FileNamePart(path)).toUpper());
    emit Click();
}

QString ucComboButton::text() const
{
    return m_text->text();
}

void ucComboButton::setText(const QString &text)
{
    m_text->setText(text);
}

void ucComboButton::setCaptionFont(const QFont &font)
{
    // Only the family is taken over; the label keeps its own size, which setFontSize() changes.
    QFont f = m_text->font();
    f.setFamily(font.family());
    m_text->setFont(f);
}

void ucComboButton::setFontSize(int pointSize)
{
    QFont f = m_text->font();
    f.setPointSize(pointSize);
    m_text->setFont(f);
}

void ucComboButton::keyPressEvent(QKeyEvent *event)
{
    // A slot changes this local copy through the reference, so swallowing a key needs a direct
    // connection.
    int key = event->key();
    emit KeyDown(key, event->modifiers());
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ucComboButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The insets of the caption and the button, in twips of the screen's logical resolution.
    const auto px = [this](int twips) { return Twips::toPixels(twips, logicalDpiX()); };
    // The button is a square 50 twips lower than the control; qMax keeps a very low control from
    // giving negative sizes.
    const int side = qMax(0, height() - px(50));
    m_combo->setGeometry(width() - side, px(25), side, side);
    m_text->setGeometry(px(50), px(100), qMax(0, width() - side - px(50)), qMax(0, height() - px(100)));
}

bool ucComboButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Popup();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
