// Waiting until the window system is idle: every thread that owns windows asleep in a message
// call with nothing queued and nothing to paint. The automation channel's wait-idle and the test
// harness's waitIdle use it.
//
// The calling thread's own queue, when it has one, is emptied by dispatching its messages (a
// test thread owns its windows). Every other thread that owns windows is looked at: one asleep
// in its message call with nothing queued or to paint is done; one that is awake is met on its
// own thread, as a sent message is, and asked there whether it has work left, which waits for it
// to finish what it is doing, but never past the caller's time limit. Two passes in a row that find nothing
// anywhere, the second with every thread asleep, mean idle: a thread that made work for another during the
// first pass shows up in the second. Each meeting waits for the other thread's own progress, never on a
// timer, so nothing here polls.
//
// Threads with a queue but no windows (workers that sleep between jobs) paint nothing and are
// not waited for: a program whose worker sleeps for half a minute is still idle on the screen.
//
// Called without any platform lock held.
#ifndef PM_CONTROL_IDLE_H
#define PM_CONTROL_IDLE_H

#include "pm/types.h"

namespace pm::control {

// The most passes before the system is called busy (a thread that never stops making work).
constexpr int kMaxIdlePasses = 100000;

enum class IdleResult {
  Idle,
  NotIdle,  // the passes ran out or guardMs went by while there was work
  Busy,     // a window thread did not answer within guardMs: it is stuck in a window procedure
};

// Waits for idle no longer than guardMs in all, including each meeting with another thread,
// which stops a test or a client from hanging on a program that never settles.
IdleResult waitUntilIdle(ULONG guardMs);
// True once idle.
bool waitForIdle(ULONG guardMs);

}  // namespace pm::control

#endif
