#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

// "Select File": the operator picks one entry of a list the caller fills. The chosen text
// goes into the caller's result text (the main window's strSelect); Cancel and the close
// box leave it as it was, so a caller that empties it first reads "" for nothing chosen.
class frmSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelect(QString *result, QWidget *parent = nullptr);

    QListWidget *List1;
    QPushButton *cmdSelect;
    QPushButton *cmdCancel;

private:
    void choose();

    QString *m_result;
};
