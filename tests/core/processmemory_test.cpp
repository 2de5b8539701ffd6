#include "core/processmemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The page faults of one edit's worth of big blocks: made, filled and freed together.
long faultsOfAnEdit()
{
    constexpr size_t sizes[] = { 3 << 20, 5 << 20, 8 << 20 };
    const long before = minorFaults();
    std::array<char *, std::size(sizes)> blocks {};
    for (size_t k = 0; k < blocks.size(); ++k) {
        blocks[k] = static_cast<char *>(std::malloc(sizes[k]));
        std::memset(blocks[k], 1, sizes[k]);
    }
    const long faults = minorFaults() - before;
    for (char *block : blocks)
        std::free(block);
    return faults;
}

} // namespace

// An edit's big blocks are freed and taken again at the next edit: from then on they come from
// the process's own heap, not page by page from the system (4,000 pages a time).
TEST(ProcessMemory, TheBlocksOfTheLastEditAreTakenAgainWithoutFaults)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator takes the place of glibc's heap";
#endif
    ProcessMemory::keepFreedBlocks();
    faultsOfAnEdit();
    faultsOfAnEdit();
    EXPECT_LT(faultsOfAnEdit(), 100);
}
