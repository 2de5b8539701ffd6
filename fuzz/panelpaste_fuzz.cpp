// Paste Values takes whatever text the clipboard holds, from any program.
#include "process/panelediting.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &piece : PanelEditing::pasteLines(text)) {
        if (piece.isEmpty())
            __builtin_trap();
        const PanelEditing::TypedLevel level = PanelEditing::typedLevel(piece);
        // Whatever was pasted, a level stays within the controller's 0 to 100.
        if (level.level < 0 || level.level > 100)
            __builtin_trap();
    }
    return 0;
}
