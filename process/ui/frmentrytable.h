#pragma once

#include "core/entrylist.h"
#include "core/ui/machinefilewindow.h"
#include "process/entryrows.h"
#include "process/processdocuments.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

// The table editors' window (caps, scales, pumps): "<New>" and the entries in a list, Add and
// Delete, and one box per value of the selected entry, which edits that entry live. Each
// table declares its boxes; its document holds the entry rows. An edit of the table (a
// value, a name, an entry added or deleted) marks the document changed; the close box, Exit,
// Upload and Open then ask the save question first (Yes saves, Cancel keeps everything).
class frmEntryTable : public MachineFileWindow
{
    Q_OBJECT
public:
    struct Box
    {
        const char *control; // "txtTorque"
        const char *label; // "Torque"
        QString unit; // shown after the box; "" for none
        int value; // the value's column in the file, less one (the name is column 0)
        int maxLength = 0;
    };
    struct Spec
    {
        QString noun; // "cap": the messages of Add
        bool sorted = true;
        const char *list; // "cmbCaps"
        const char *add; // "cmdAddCap"
        const char *addCaption; // "&Add Cap"
        const char *remove;
        const char *removeCaption;
        const char *nameLabel = "Name"; // beside the list
        const char *nameBoxLabel = "Name"; // beside the name box
        QList<Box> boxes; // in screen order
        int values = 0; // values per row
        bool torqueSlider = false; // the cap's torque rule and slider on value 0
        bool valuesWhileNew = false; // value boxes usable for "<New>" (the pump's Add takes them)
    };

    frmEntryTable(Shell &shell, const MachineFileKind &kind, std::unique_ptr<TableDocument> document, Spec spec,
        QWidget *parent = nullptr);

    // Chooses the entry of that name, as the text-job editor does; "<New>" stays chosen when
    // the table holds none.
    void chooseEntry(const QString &name);
    const EntryList<EntryRow> &entries() const { return m_list; }

    QComboBox *cmbEntries;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QLineEdit *txtName;
    QList<QLineEdit *> valueBoxes; // in the order the window shows them
    QSlider *sldTorque = nullptr;

protected:
    void showContent() override;
    // Runs after every change of a box or the selection (the pump's "1 cc = 2500 steps").
    virtual void fieldsChanged() { }
    QLineEdit *box(int value) const;
    TableDocument &doc() { return static_cast<TableDocument &>(document()); }

private:
    void fillList();
    void showEntry();
    void UpdateEntryControls();
    void valueEdited(int value, const QString &text);
    // An edit of the operator's to the table.
    void tableEdited();
    // The entries written to the document as its rows.
    void storeEntries();

    Spec m_spec;
    EntryList<EntryRow> m_list;
    bool m_dontUpdate = false;
};

// "Cap" and "Scale".
frmEntryTable *newCapWindow(Shell &shell, QWidget *parent = nullptr);
frmEntryTable *newScaleWindow(Shell &shell, QWidget *parent = nullptr);

// "Setup Pumps": the entry window with "1 <units> = <steps> steps" under the boxes.
class frmPumps : public frmEntryTable
{
    Q_OBJECT
public:
    explicit frmPumps(Shell &shell, QWidget *parent = nullptr);
    QLabel *lblDisp = nullptr;

protected:
    void fieldsChanged() override;
};
