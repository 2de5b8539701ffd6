#pragma once

#include <QDialog>

class ControllerLink;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Run G-Code": sends one typed G-code line at a time to the controller. The drop-down list
// of the box is the history of the lines sent, newest first, kept while the window lives.
class frmRunGcode : public QDialog
{
    Q_OBJECT
public:
    explicit frmRunGcode(ControllerLink &link, QWidget *parent = nullptr);

    // Sends the box's text (what "&Send to machine" and Enter do).
    void send();
    // The history, newest first.
    QStringList history() const;

    QGroupBox *Frame1;
    QComboBox *cmdGcode;
    QPushButton *cmdSend;
    QLabel *Label1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ControllerLink &m_link;
};
