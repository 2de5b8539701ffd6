#pragma once

#include <QWidget>

class DataServer;
class MessageLog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The data server's one window, "Torvane Data Server": what was served last and the access
// summary, and the server's messages (the newest of log, when given). The main program finds
// and closes the server by this caption.
class frmDS : public QWidget
{
    Q_OBJECT
public:
    static QString DataServerWindowTitle() { return QStringLiteral("Torvane Data Server"); }

    explicit frmDS(DataServer *server, MessageLog *log = nullptr, QWidget *parent = nullptr);

    // Rebuilds the summary header and list from DSSUM.TXT.
    void LoadSummary();

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtTime = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtIp = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtJob = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtCount = nullptr;
    QLabel *Label4 = nullptr;
    QPlainTextEdit *txtVtext = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *labTitle = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdClear = nullptr;
    QGroupBox *Frame3 = nullptr;
    QListWidget *lstMessages = nullptr;
    QPushButton *cmdClearMessages = nullptr;

protected:
    // Closing the window, by its close box or by the main program's stop, ends the program.
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdClear_Click();
    void fitCaptions();
    int px(int twips) const;
    void place(QWidget *w, int left, int top, int width, int height) const;

    DataServer *m_server;
    MessageLog *m_log;
};
