// The process's memory.
#pragma once

namespace quennet {

/// Hands the pages that freed memory leaves back to the system. The allocator keeps them otherwise, so that after each
/// busy stretch, such as a run, the process would stand larger than it needs to. Takes a few milliseconds.
void ReturnFreedMemory();

}  // namespace quennet
