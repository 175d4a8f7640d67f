// Worker threads that are full PM threads: each has an anchor block and a message queue of its
// own, so its function may create windows and send messages to other threads' windows.
//
// A GuiThread is a reference-counted handle to a shared GuiThreadRecord. Copying a handle adds a
// reference, destroying or re-assigning one drops it, and a running worker holds one reference
// of its own from a successful start until its end; whoever drops the last reference frees the
// record (a handle's destruction or assignment, or the worker's end when every handle is gone).
// The count is atomic, since the worker's end and the owner's handles change it from two
// threads; the other fields follow the start and end protocol: the starting thread writes
// pfnThread, hwndNotify, fEnded and tid before the worker runs, the worker writes hab and hmq at
// its start and fEnded at its end, inside the process's critical section.
#ifndef GUI_THREAD_H
#define GUI_THREAD_H

#include <atomic>

#include "pm/win.h"
#include "window/gui_window.h"

// Posted to the notification window when a worker ends: mp1 the record, mp2 the exit code.
#include "window/gui_messages.h"

using GuiThreadFunction = void (*)();

struct GuiThreadRecord {
  std::atomic<HAB> hab{0};
  std::atomic<HMQ> hmq{0};
  std::atomic<LONG> tid{-1};
  std::atomic<ULONG> fEnded{0};
  GuiThreadFunction pfnThread = nullptr;
  HWND hwndNotify = 0;
  std::atomic<LONG> lRefs{1};
};

class GuiThread {
 public:
  GuiThread() noexcept = default;
  GuiThread(const GuiThread& other) noexcept;
  explicit GuiThread(GuiThreadRecord* record) noexcept;
  GuiThread& operator=(const GuiThread& other) noexcept;
  ~GuiThread();

  GuiThreadRecord* record() const noexcept { return m_record; }

 private:
  friend ULONG GuiThreadStart(GuiThread& thread, GuiThreadFunction fn, ULONG stackSize, HWND hwndNotify);
  GuiThreadRecord* m_record = nullptr;
};

// The stack a start with size 0 asks for; the platform raises any request to its own minimum.
constexpr ULONG kGuiDefaultThreadStack = 16384;

// A copy of the process-wide null handle.
GuiThread GuiThreadNone();
// Starts fn on a new worker; 1 when it started. Starting a running thread shows runtime error 6.
ULONG GuiThreadStart(GuiThread& thread, GuiThreadFunction fn, ULONG stackSize, HWND hwndNotify);
// A new handle whose worker was started with the window's client as notification window.
GuiThread GuiThreadCreate(GuiThreadFunction fn, ULONG stackSize, const GuiWindow& window);
ULONG GuiThreadWait(GuiThread& thread);
ULONG GuiThreadSuspend(GuiThread& thread);
ULONG GuiThreadResume(GuiThread& thread);
// Called by the worker itself: ends it now with code in the end message. Returns 0 (with error 7)
// only for a handle that names no started thread; otherwise it does not return.
ULONG GuiThreadEnd(GuiThread& thread, ULONG code);
LONG GuiThreadId(const GuiThread& thread);
ULONG GuiThreadEqual(const GuiThread& a, const GuiThread& b);
ULONG GuiThreadNotEqual(const GuiThread& a, const GuiThread& b);

#endif
