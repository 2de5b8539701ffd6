#include "core/ui/shell.h"

#include "core/transfers.h"

void UploadFiles(Shell &shell, const QString &pattern)
{
    ControllerTransfers(shell.link(), shell.transferScreens()).UploadFiles(pattern);
}
