#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

// The main window's status bar: five sunken panels. 1 the cursor position over the job
// preview, 2 the production selection (takes the width left over), 3 the connection,
// 4 the date and 5 the time, which the bar keeps current itself from Clock::current().
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    // Panels are numbered 1 to 5. Panel 1 widens to show its text whole.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QLabel *panel(int panel) const;
    // Sets panels 1 and 3 to 1440 twips at the given resolution.
    void setFixedPanelWidth(int pixels);
    // Rewrites the date and time panels.
    void updateClock();

signals:
    void panelClicked(int panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_panels[5];
    QTimer *m_clock;
};
