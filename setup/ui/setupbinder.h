#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;
class SetupEditor;

// Ties the setup window's controls to the fields of the setup record by the field's key: an
// operator's change goes to the editor at once, and refresh() shows the record in every
// control. A control's own limits come from the field (a text box's length).
class SetupBinder : public QObject
{
    Q_OBJECT
public:
    explicit SetupBinder(SetupEditor &editor, QObject *parent = nullptr);

    SetupEditor &editor() { return m_editor; }

    void bind(QLineEdit *box, const QString &key);
    void bind(QCheckBox *box, const QString &key);
    void bind(QComboBox *list, const QString &key);
    // An option group: the field holds the index of the chosen button (-1 none).
    void bind(const QList<QRadioButton *> &group, const QString &key);
    // A grid cell whose text is the field; the grid's cell editor writes the cell.
    void bindCell(QTableWidget *grid, int row, int column, const QString &key);

    // A control of a page's own making: show() shows the field, and the control reports the
    // operator's change through edit().
    void bindCustom(const QString &key, std::function<void()> show);
    void edit(const QString &key, const QString &value) { edited(key, value); }

    // Every bound control shows its field again.
    void refresh();
    // The control that shows key (the grid of a grid cell), nullptr when none does.
    QWidget *control(const QString &key) const;
    // Gives the control of key the focus with its text selected; a grid cell becomes current.
    void focus(const QString &key);
    // The keys bound so far, in binding order.
    QStringList keys() const { return m_order; }

private:
    struct Binding
    {
        std::function<void()> show;
        QPointer<QWidget> control;
        int row = -1; // a grid cell's
        int column = -1;
    };
    void add(const QString &key, std::function<void()> show, QWidget *control = nullptr, int row = -1, int column = -1);
    void edited(const QString &key, const QString &value);

    SetupEditor &m_editor;
    QHash<QString, Binding> m_bindings;
    QStringList m_order;
    int m_refreshing = 0;
};

// Builds a framed group of labelled controls in a grid, naming every control and binding it.
class SetupFrame
{
public:
    // A group box named name with caption, inside parent.
    SetupFrame(SetupBinder &binder, QWidget *parent, const QString &name, const QString &caption);
    // Builds into an existing widget (a page without a frame of its own).
    SetupFrame(SetupBinder &binder, QWidget *widget);

    QWidget *widget() const { return m_widget; }
    QGridLayout *grid() const { return m_grid; }

    // A label and a text box on row, at column pair col (label at 2*col, box at 2*col+1).
    QLineEdit *text(int row, int col, const QString &label, const QString &name, const QString &key);
    // The same for a box whose caption is its field's label, said once in the setup's table.
    QLineEdit *field(int row, int col, const QString &name, const QString &key);
    // A check box spanning a column pair.
    QCheckBox *check(int row, int col, const QString &caption, const QString &name, const QString &key);
    // A label and a drop-down list filled with items.
    QComboBox *list(
        int row, int col, const QString &label, const QString &name, const QString &key, const QStringList &items);
    QLabel *label(int row, int column, const QString &text, const QString &name = {});

private:
    SetupBinder &m_binder;
    QWidget *m_widget;
    QGridLayout *m_grid;
};
