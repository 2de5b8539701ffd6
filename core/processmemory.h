#pragma once

// How the program keeps the memory it frees.
//
// An edit of a long job makes and drops blocks of megabytes (the job's text, its read lines,
// the drawing's calls). By default glibc gives each such block back to the system when it is
// freed, and the next edit takes it again page by page, each page a fault and a cleared page
// in the kernel. Kept in the process, the next edit reuses them: an Offset of a 100,000-line
// job costs about a tenth less processor time, a fifth less on the window's thread. The price
// is that memory once used by a long job stays with the program until it ends (up to the trim
// size beyond what it holds).
namespace ProcessMemory {

// Blocks of up to 32 MB come from the program's heap, and up to 128 MB of freed heap stays
// with it. Call once, before the first thread starts.
void keepFreedBlocks();

} // namespace ProcessMemory
