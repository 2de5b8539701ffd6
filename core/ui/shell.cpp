/*
 * Uploads through a transfers object built for this one call.
 */
#include "core/ui/shell.h"

#include "core/transfers.h"

int UploadFiles(Shell &shell, const QString &pattern)
{
    return ControllerTransfers(shell.link(), shell.transferScreens()).UploadFiles(pattern);
}
