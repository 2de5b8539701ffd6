#include "core/processmemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void keepFreedBlocks()
{
#if defined(__GLIBC__)
    // 32 MB is the most glibc takes for the threshold on a 64-bit system.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace ProcessMemory
