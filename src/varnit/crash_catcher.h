// Turns a fatal signal into a call of the crash handler.
//
// The handler allocates, locks and talks to the network, none of which a signal handler may do. So the signal handler
// only notes the stack, wakes a thread that was started for the purpose, and waits. If that thread gets stuck on
// something the crash left locked, the wait runs out. Either way the signal then takes its course.
#pragma once

#include "varnit/varnit.h"

namespace quennet::varnit {

/// Replaces the handler; null gives the signals back. Throws if the thread cannot be started.
/// A stack overflow is caught on the calling thread only.
void SetCrashHandler(CrashHandler handler);

/// Lets a crash handler that is running take this much longer, for work that has a time limit of its own.
void ExtendCrashDeadline(int seconds);

}  // namespace quennet::varnit
