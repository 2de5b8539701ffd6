#pragma once

#include "core/fieldtable.h"

#include <QGridLayout>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QWidget;

// The rows of a table of fields in a window, built from the table: a caption and the field's
// control each (a check box is its own caption, a field without a label spans its row; one
// without a control name is a value no window shows and has none), in table order; the fields of a frame together
// in a box captioned with the frame's name, the others in the window's own rows. Edits come back
// through edited() as the texts the window holds, in table order.
class FieldRows : public QObject
{
    Q_OBJECT
public:
    // own(index) may give the control of a field the window makes itself (a list it fills), or
    // nullptr for the field's usual control.
    FieldRows(const FieldTable &table, QWidget *owner, const std::function<QWidget *(int index)> &own = {});
    ~FieldRows() override;

    const FieldTable &table() const { return m_table; }
    // The window's own rows, and the box of each frame in the order the table names them first.
    QGridLayout *rows() const { return m_rows; }
    const QList<QGroupBox *> &frames() const { return m_frames; }
    // The box of the frame of that name; nullptr when no field names it.
    QGroupBox *frame(const QString &name) const;
    // A row of the window's own at the end of a frame: a caption and its control.
    void addRow(const QString &frame, const QString &caption, QWidget *control);
    // Takes the field's control out of its row (dropping its caption) for the window to lay out
    // where it wants; it is still shown and its edits still come back through edited().
    QWidget *release(int index);

    QWidget *control(int index) const { return m_controls.at(index); }
    template <typename T> T *control(const char *name) const
    {
        return qobject_cast<T *>(m_controls.value(m_table.indexOf(QLatin1String(name))));
    }
    // A label after the field's control ("in", "steps").
    QLabel *addUnit(int index, const QString &text);

    // The stored values into the controls (the window's own controls are left to it).
    void show(const QStringList &stored);
    // What the field's control holds, as typed.
    QString typed(int index) const;

    // Runs on every change of a control the rows made, with the field's index and its text.
    std::function<void(int index, const QString &typed)> edited;

private:
    struct Place
    {
        QGridLayout *grid;
        int row;
        QWidget *parent;
    };

    void packFrame(QGridLayout *grid);

    const FieldTable &m_table;
    // Until a window puts them into its layout, the rows without a frame belong to this object.
    QPointer<QGridLayout> m_rows;
    QList<QGroupBox *> m_frames;
    QMap<QString, QGridLayout *> m_frameGrids;
    QMap<QGridLayout *, int> m_next;
    QList<QWidget *> m_controls;
    QList<bool> m_own;
    QList<QLabel *> m_captions;
    QList<Place> m_places;
};
