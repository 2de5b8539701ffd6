#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a text or combo box laid over a grid cell to what the host allows: no standard context
// menu, no cut, copy or paste (keys, middle-button paste or dropped text), and, with the
// right-click hook, no right button either. One object per host window, made when it loads;
// hooking a second box of the same kind lets go of the first.
class modHookPopup : public QObject
{
    Q_OBJECT
public:
    explicit modHookPopup(QObject *parent = nullptr);
    ~modHookPopup() override;

    void HookPopup(QWidget *box);
    void UnhookPopup();
    // bReport: a right-button press in the box sets bRightClick and raises RightClick.
    void HookPopupRightClick(QWidget *box, bool bReport);
    void UnhookPopupRightClick();

    // Set by a reported right-button press; cleared by HookPopupRightClick and by the host once
    // it has shown its own menu.
    bool bRightClick = false;

signals:
    void RightClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void attach(QWidget *box, QObject *filter);
    static void detach(QWidget *box, QObject *filter);

    QPointer<QWidget> m_plain;
    QPointer<QWidget> m_right;
    bool m_report = false;
};
