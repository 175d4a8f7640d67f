// The window manager's per-thread record: the thread's anchor block and message queue.
//
// Only its own thread touches it. When the thread ends with its queue still there, the record's
// end destroys the thread's windows without messages and answers every sender still waiting.
#ifndef PM_WIN_THREAD_LINK_H
#define PM_WIN_THREAD_LINK_H

#include <memory>

#include "core/thread_state.h"
#include "pm/types.h"
#include "win/queue.h"

namespace pm::win {

struct ThreadLink {
  HAB hab = 0;
  std::shared_ptr<MessageQueue> queue;
  std::shared_ptr<MessageQueue> replyOnly;  // where a thread without a queue waits for answers
  int inSend = 0;                           // depth of messages from other threads being handled
  ThreadLink();
  ~ThreadLink();
  ThreadLink(const ThreadLink&) = delete;
  ThreadLink& operator=(const ThreadLink&) = delete;
};

ThreadLink& threadLink();

// Keeps the thread's last error as it was across calls that may fail harmlessly on the way (a
// window of a broadcast destroyed meanwhile), so that a call that succeeds reports no error.
class KeepLastError {
 public:
  KeepLastError() : m_error(core::currentThread().lastError) {}
  ~KeepLastError() { core::currentThread().lastError = m_error; }
  KeepLastError(const KeepLastError&) = delete;
  KeepLastError& operator=(const KeepLastError&) = delete;

 private:
  ERRORID m_error;
};
// The queue the calling thread waits on for answers to its sends.
std::shared_ptr<MessageQueue> replyQueue();
bool timeAdvancesByItself();

}  // namespace pm::win

#endif
