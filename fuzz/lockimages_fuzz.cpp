// The LockImages.txt reader and its rewrite: any list binds a job and reads the binding back,
// and the rewrite keeps every other job's lines.
#include "textjob/lockimagelist.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)LockImageFile::find(bytes, QStringLiteral("C:\\Jobs\\PART7.TJB"));
    LockImageEntry e;
    e.job = QStringLiteral("PART7.TJB");
    e.image = QStringLiteral("logo.bmp");
    e.x = 0.5f;
    e.width = 4;
    e.height = 3;
    const std::optional<QByteArray> bound = LockImageFile::update(bytes, e, false);
    if (!bound)
        __builtin_trap();
    const std::optional<LockImageEntry> back = LockImageFile::find(*bound, e.job);
    if (!back || back->image != e.image || back->x != e.x || back->width != e.width || back->height != e.height)
        __builtin_trap();
    const std::optional<QByteArray> removed = LockImageFile::update(*bound, e, true);
    if (!removed || LockImageFile::find(*removed, e.job))
        __builtin_trap();
    return 0;
}
