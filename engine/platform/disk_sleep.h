#pragma once
// Whether a thread of this process is asleep in the kernel waiting on a disk
// (a frozen file system, a network disk gone quiet): the one wait a thread
// cannot be woken from, unlike a lock held by another program or a thread
// merely waiting for a processor.
#include <sys/types.h>

namespace eng {

// The calling thread's id, to ask about it later from another thread.
pid_t currentThreadId();

// True while thread tid of this process is in that sleep. False where the
// system does not say (no such thread, a build without /proc).
bool asleepOnDisk(pid_t tid);

}  // namespace eng
