#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class TextJob;

// "Reorder Job Lines": moves single lines of the open job up and down. The line picked in the
// list is the job's selected line; selectionChanged lets the editor redraw it.
class frmReorder : public QDialog
{
    Q_OBJECT
public:
    frmReorder(TextJob &job, std::function<void()> selectionChanged, QWidget *parent = nullptr);

    void cmdUp_Click();
    void cmdDown_Click();

    QListWidget *lstCommands;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    QPushButton *cmdExit;

private:
    void lstCommands_Click();
    void moved(std::optional<int> to);

    TextJob &m_job;
    std::function<void()> m_selectionChanged;
};
