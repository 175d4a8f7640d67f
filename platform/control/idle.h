// Waiting until the window system is idle: every thread's queue empty and no window waiting to
// be painted. The automation channel's wait-idle and the test harness's waitIdle use it.
//
// The calling thread's own queue, when it has one, is emptied by dispatching its messages (a
// test thread owns its windows). Every other thread that owns windows is met on its own thread,
// as a sent message is, and asked there whether it has anything queued or to paint; since it can
// only answer from inside a message call, an answer of "nothing" means it has finished what it
// was doing. Two passes in a row over all threads with nothing anywhere mean idle: a thread that
// made work for another during the first pass shows up in the second. Each meeting waits for
// the other thread's own progress, never on a timer, so nothing here polls. Threads with a queue
// but no windows paint nothing and are not waited for.
//
// Called without any platform lock held.
#ifndef PM_CONTROL_IDLE_H
#define PM_CONTROL_IDLE_H

#include "pm/types.h"

namespace pm::control {

// The most passes before the system is called busy (a thread that never stops making work).
constexpr int kMaxIdlePasses = 10000;

// True once idle; false when the passes run out or guardMs went by first, which stops a test or
// a client from hanging on a program that never settles.
bool waitForIdle(ULONG guardMs);

}  // namespace pm::control

#endif
