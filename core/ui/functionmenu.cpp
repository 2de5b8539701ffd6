/*
 * Rebuilds a combo box's entries from FunctionMenuNames().
 */
#include "core/ui/functionmenu.h"

#include "core/files.h"

#include <QComboBox>

namespace modMain {

void FillFunctionMenu(QComboBox *list)
{
    if (!list)
        return;
    // Without this, a repeated call would append duplicates.
    list->clear();
    list->addItems(FunctionMenuNames());
    list->setCurrentIndex(0);
}

} // namespace modMain
