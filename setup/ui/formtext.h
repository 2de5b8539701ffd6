#pragma once
// Small helpers the setup windows share.
#include <QString>
#include <Qt>

namespace SetupForms {

// A control's name or caption as the source writes it (UTF-8).
inline QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The file's 0, 1 and 2 are clear, ticked and greyed; Qt numbers the last two the other way.
inline Qt::CheckState checkState(int number)
{
    return number == 1 ? Qt::Checked : number == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

inline int checkNumber(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

} // namespace SetupForms
