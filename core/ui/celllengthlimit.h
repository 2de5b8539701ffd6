#pragma once

#include <QString>
#include <QValidator>

// Holds a grid's text box to its limit for what the operator types or pastes only: a text
// loaded from the cell may be longer and is kept whole, and the operator can still shorten it.
class CellLengthLimit : public QValidator
{
public:
    explicit CellLengthLimit(QObject *parent)
        : QValidator(parent)
    { }

    int limit = 0;
    QString before; // the text before the change being checked
    bool loading = false; // the program loads the box: no limit

    State validate(QString &input, int &pos) const override;
};
