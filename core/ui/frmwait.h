#pragma once

#include "core/waitprogress.h"
#include "core/waitwindow.h"

#include <QString>
#include <QWidget>

class QLabel;

// The wait window: a small tool window without a title bar that shows what a long operation does
// ("Downloading " and the path, an empty line, "Please Wait ...") while it blocks the
// program. Callers show it without making it modal and close it before their own final
// message; the controller link closes it before it reports a failure.
class frmWait : public QWidget, public WaitWindow
{
    Q_OBJECT
public:
    explicit frmWait(QWidget *parent = nullptr);

    // The action and its object, two line breaks and "Please Wait ...".
    static QString waitText(const QString &action);

    // Sets the label to waitText(action), shows the window centred on the screen and
    // paints it at once, since the work that follows holds the window thread.
    void showWait(const QString &action);
    // Paints the window now, after the caller changed Label1.
    void refresh();
    // done of total bytes sent: once the wait has lasted a second, the window shows how far
    // the work is between the action and "Please Wait ...".
    void showProgress(qint64 done, qint64 total, bool waiting = false);
    // The same for an upload: the bytes received so far.
    void showReceived(qint64 done);
    // The action, two line breaks, the progress line, a line break and "Please Wait ...".
    static QString progressText(const QString &action, const QString &progress);
    void closeWait() override;
    // The title the window carries: one blank, so that no text shows in its title bar.
    static QString blankTitle() { return QStringLiteral(" "); }

    QLabel *Label1;

private:
    QString m_action;
    WaitProgress m_progress;
};
