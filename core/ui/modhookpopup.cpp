#include "core/ui/modhookpopup.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

namespace {

bool isClipboardKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    return key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste);
}

bool inside(const QPointer<QWidget> &box, QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    return box && w && (w == box || box->isAncestorOf(w));
}

} // namespace

modHookPopup::modHookPopup(QObject *parent)
    : QObject(parent)
{ }

modHookPopup::~modHookPopup()
{
    UnhookPopup();
    UnhookPopupRightClick();
}

// The box and everything inside it (the line edit of a combo box, the viewport of a text box)
// see the events, so each of them is filtered.
void modHookPopup::attach(QWidget *box, QObject *filter)
{
    box->installEventFilter(filter);
    for (QWidget *child : box->findChildren<QWidget *>())
        child->installEventFilter(filter);
}

void modHookPopup::detach(QWidget *box, QObject *filter)
{
    box->removeEventFilter(filter);
    for (QWidget *child : box->findChildren<QWidget *>())
        child->removeEventFilter(filter);
}

void modHookPopup::HookPopup(QWidget *box)
{
    UnhookPopup();
    m_plain = box;
    if (box)
        attach(box, this);
}

void modHookPopup::UnhookPopup()
{
    if (m_plain && m_plain != m_right)
        detach(m_plain, this);
    m_plain = nullptr;
}

void modHookPopup::HookPopupRightClick(QWidget *box, bool bReport)
{
    UnhookPopupRightClick();
    m_right = box;
    m_report = bReport;
    bRightClick = false;
    if (box)
        attach(box, this);
}

void modHookPopup::UnhookPopupRightClick()
{
    if (m_right && m_right != m_plain)
        detach(m_right, this);
    m_right = nullptr;
    m_report = false;
}

bool modHookPopup::eventFilter(QObject *watched, QEvent *event)
{
    const bool right = inside(m_right, watched);
    if (!right && !inside(m_plain, watched))
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ContextMenu:
        return true;
    case QEvent::ShortcutOverride:
        // Claimed, so that no window shortcut on the same keys acts instead; the key press that
        // follows is then dropped below.
        if (isClipboardKey(event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isClipboardKey(event))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The middle button pastes the selection on X11.
        if (mouse->button() == Qt::MiddleButton)
            return true;
        if (right && mouse->button() == Qt::RightButton) {
            if (event->type() == QEvent::MouseButtonPress && m_report) {
                bRightClick = true;
                emit RightClick();
            }
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
