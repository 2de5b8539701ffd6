#pragma once

#include "core/ui/commandguard.h"
#include "core/ui/saveguard.h"
#include "setup/securityeditor.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class Shell;

// "Security": who may use which keypad keys and menu functions at the machine, the operator
// password (always masked), the start job and the file filters.
class frmSecurity : public QWidget
{
    Q_OBJECT
public:
    explicit frmSecurity(Shell &shell, QWidget *parent = nullptr);

    // The window's load: the controller's copy fetched before the window is shown.
    void load();
    SecurityEditor &editor() { return m_editor; }

    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdLoad_Click();
    // The Save button; also the save question's Yes. True when the content was saved.
    bool cmdSaveAs_Click();

private:
    void showRecord();
    void takeControls();

    SecurityEditor m_editor;
    // The transfers let events run: a close asked meanwhile waits for them.
    CommandGuard m_guard { this };
    // Every way out and every Upload or Open over changed work asks the save question.
    SaveGuard *m_saveGuard = nullptr;
    bool m_showing = false;
    QList<QCheckBox *> chkKeypad;
    QListWidget *List1 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkEnableStart = nullptr;
    QLineEdit *txtJobName = nullptr;
    QLineEdit *txtFixtureName = nullptr;
    QLineEdit *txtJobFilter = nullptr;
    QLineEdit *txtFixtureFilter = nullptr;
};
