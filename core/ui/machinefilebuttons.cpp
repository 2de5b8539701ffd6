/*
 * Builds the captioned push buttons of a machine-file window as children of one parent, which
 * deletes them.
 */
#include "core/ui/machinefilebuttons.h"

#include <QPushButton>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Members initialise in the order the struct declares them, so reordering its fields changes the
// tab order.
MachineFileButtons::MachineFileButtons(const MachineFileKind &kind, QWidget *parent)
    : cmdDownload(button(parent, "cmdDownload", kind.downloadCaption))
    , cmdUpload(button(parent, "cmdUpload", kind.uploadCaption))
    , cmdLoad(kind.openCaption.isEmpty() ? nullptr : button(parent, "cmdLoad", kind.openCaption))
    , cmdSaveAs(button(parent, "cmdSaveAs", kind.saveCaption))
    , cmdCancel(button(parent, "cmdCancel", kind.exitCaption))
{ }
