#pragma once

#include "core/ui/namedfilewindow.h"
#include "process/processdocuments.h"

class FieldRows;
class QLineEdit;

// "Target": the two fiducial marks of a target file, each with its program number, on the
// named-file shell. Its rows come from the target file's field table.
class frmTarget : public NamedFileWindow
{
    Q_OBJECT
public:
    explicit frmTarget(Shell &shell, QWidget *parent = nullptr);

    QLineEdit *txtFid1x;
    QLineEdit *txtFid1y;
    QLineEdit *txtFid2x;
    QLineEdit *txtFid2y;
    QLineEdit *txtProgram1;
    QLineEdit *txtProgram2;

protected:
    void showContent() override;

private:
    const QStringList &fields() { return doc().record(); }
    FieldsDocument &doc() { return static_cast<FieldsDocument &>(document()); }
    FieldRows *m_rows;
};
