#pragma once

#include <QDialog>

#include <array>

class GridCellEditor;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class Shell;

// Queue > Add Job(s): the operator types or imports entries for the controller's job queue,
// one grid row each, and sends them all in one exchange; the Setup tab chooses the grid's
// columns and the values that fresh rows (and hidden columns) take.
class frmQueueAdd : public QDialog
{
    Q_OBJECT
public:
    explicit frmQueueAdd(Shell &shell, QWidget *parent = nullptr);
    ~frmQueueAdd() override;

    // Rebuilds the grid empty with the columns the settings show: the heading row and the
    // empty new-entry row.
    void InitQueueAddGrid();
    // Fills a row with the default values of the shown columns; skipColumn (-1: none) keeps
    // its cell, the one being typed.
    void DefaultValues(int row, int skipColumn);
    // The Setup tab from the settings, and back.
    void LoadQueueSetup();
    void SaveQueueSetup();
    // Replaces the rows by the entries of an import file.
    void LoadFile(const QString &path);
    // Sends every data row to the controller's queue.
    void AddToQueue();
    void ImportCsv();
    // 0: Add Job(s), 1: Setup.
    void showTab(int index);

    GridCellEditor &cellEditor() const { return *m_editor; }
    QTableWidget *grid() const { return m_grid; }

    // Exit, Escape and the close box: with rows not yet queued, asks first (No keeps them).
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowsNotQueued() const;
    QStringList comboEntries(const QString &heading) const;
    int px(int twips) const;

    Shell &m_shell;
    QTabBar *m_tabs;
    QFrame *m_add;
    QFrame *m_setup;
    QTableWidget *m_grid;
    GridCellEditor *m_editor;
    QPushButton *m_import;
    QPushButton *m_clear;
    QPushButton *m_insert;
    QPushButton *m_delete;
    QPushButton *m_send;
    QPushButton *m_exit;
    std::array<QCheckBox *, 9> m_disable {};
    std::array<QWidget *, 9> m_defaultBox {};
    QComboBox *m_fixture = nullptr;
    QComboBox *m_job = nullptr;
    QPushButton *m_save = nullptr;
};
