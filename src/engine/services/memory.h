// The process's memory.
#pragma once

namespace quennet {

/// Hands the pages that freed memory leaves back to the system. The allocator keeps them otherwise, so that after each
/// busy stretch, such as a run, the process would stand larger than it needs to. Takes a few milliseconds.
void ReturnFreedMemory();

/// From now on each block of a megabyte or more is mapped on its own, and goes back to the system as it is freed. The
/// allocator would otherwise raise that bar each time such a block is freed, and then keep later ones in the arenas of
/// the threads that made them, where freed pictures leave their pages behind. For the whole process.
void MapLargeBlocksApart();

}  // namespace quennet
