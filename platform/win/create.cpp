// WinCreateWindow and WinDestroyWindow, and the end of a queue's windows.
//
// Creation: the record is made and linked in front of (or behind) its siblings with the given
// rectangle and without WS_VISIBLE, its presentation parameters are applied, WM_CREATE goes to
// its procedure with the control data and the CREATESTRUCT, and only when that accepts is it
// positioned and shown by the position module. Destruction: WM_DESTROY goes to the window first
// and then to each descendant, parent before children, while all of them still work; then the
// other modules let go of them, and the handles become invalid, children first.
#include <algorithm>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/class_registry.h"
#include "win/queue.h"
#include "win/thread_link.h"
#include "win/window.h"

namespace pm::win {
namespace {

// The class style bits that are also window style bits, and pass from class to window.
constexpr ULONG kClassWindowBits =
    CS_SYNCPAINT | CS_SAVEBITS | CS_PARENTCLIP | CS_CLIPSIBLINGS | CS_CLIPCHILDREN;

// Drops the records of a destroyed subtree (preorder list, root first) and returns the queues
// that held them, each once. The caller holds the lock. Windows they owned lose their owner
// rather than keep a handle that no longer works.
std::vector<std::shared_ptr<MessageQueue>> freeSubtree(const std::vector<HWND>& preorder) {
  std::vector<std::shared_ptr<MessageQueue>> queues;
  if (preorder.empty()) {
    return queues;
  }
  if (Window* root = findWindow(preorder.front()); root && root->parent) {
    if (Window* parent = findWindow(root->parent)) {
      unlinkChild(*parent, root->hwnd);
    }
  }
  for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
    std::unique_ptr<Window> w = removeWindow(*it);
    if (!w) {
      continue;
    }
    if (w->queue && std::find(queues.begin(), queues.end(), w->queue) == queues.end()) {
      queues.push_back(w->queue);  // once each, so each queue's timers are swept once
    }
    if (Window* owner = w->owner != 0 ? findWindow(w->owner) : nullptr) {
      owner->owned.erase(w->created);
    }
    for (const auto& [created, hwnd] : w->owned) {
      if (Window* owned = findWindow(hwnd)) {
        owned->owner = 0;
      }
    }
  }
  return queues;
}

// Ends a subtree already marked destroying: tells the watchers, frees the windows, and stops
// their timers on every queue that held them.
void releaseSubtree(const std::vector<HWND>& preorder) {
  for (HWND h : preorder) {
    noteWindowDestroyed(h);
    callDestroyWindowHooks(h);
  }
  std::vector<std::shared_ptr<MessageQueue>> queues;
  {
    core::WmLock lock;
    queues = freeSubtree(preorder);
  }
  for (const auto& queue : queues) {
    for (HWND hwnd : preorder) {
      stopWindowTimers(hwnd, *queue);
    }
  }
}

BOOL destroyOnOwnThread(HWND hwnd) {
  std::vector<HWND> subtree;
  {
    core::WmLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
      core::setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    if (w->destroying) {
      return TRUE;  // already on its way (destroyed again from a WM_DESTROY handler)
    }
    collectPreorder(*w, subtree);
    for (HWND h : subtree) {
      findWindow(h)->destroying = true;
    }
  }
  noteWindowDestroying(hwnd);
  {
    const KeepLastError keep;  // a window destroyed meanwhile by another thread is no error
    for (HWND h : subtree) {
      sendMessage(h, WM_DESTROY, nullptr, nullptr);
    }
  }
  releaseSubtree(subtree);
  return TRUE;
}

}  // namespace

// The windows of a queue that no other window of the queue lies above, in creation order: each
// goes with its subtree, so the queue's windows are each destroyed once, parents before children.
std::vector<HWND> queueRoots(const MessageQueue* queue) {
  core::WmLock lock;
  std::vector<HWND> roots;
  for (HWND hwnd : windowsOfQueue(queue)) {
    bool covered = false;
    for (const Window* a = findWindow(findWindow(hwnd)->parent); a && !covered; a = findWindow(a->parent)) {
      covered = a->queue.get() == queue;
    }
    if (!covered) {
      roots.push_back(hwnd);
    }
  }
  return roots;
}

// Makes the record of a new window from its creation arguments and links it among its
// siblings; 0 (with the last error set) when an argument is not valid. proc gets the class
// procedure for WM_CREATE.
HWND linkNewWindow(const CREATESTRUCT& cs, const std::shared_ptr<MessageQueue>& queue, PFNWP& proc) {
  core::WmLock lock;
  Window* parent = findWindowOrFail(cs.hwndParent);
  if (!parent || (cs.hwndOwner != 0 && !findWindowOrFail(cs.hwndOwner))) {
    return 0;
  }
  const WindowClass* windowClass = findClass(cs.pszClass);
  if (!windowClass) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  auto w = std::make_unique<Window>();
  w->windowClass = windowClass;
  // Shown only after WM_CREATE accepted, by the position module.
  w->style = (cs.flStyle & ~WS_VISIBLE) | (windowClass->style & kClassWindowBits);
  w->id = static_cast<USHORT>(cs.id);
  w->parent = cs.hwndParent;
  w->rect = RECTL{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  w->words.assign(windowClass->cbWindowData, 0);
  w->proc = windowClass->proc;
  w->text = cs.pszText ? cs.pszText : "";
  w->textFromCreate = true;
  w->queue = queue;
  w->tid = queue->tid;
  proc = w->proc;
  const HWND hwnd = addWindow(std::move(w));
  if (!hwnd) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
    return 0;
  }
  insertChild(*parent, hwnd, cs.hwndInsertBehind);
  setOwner(*findWindow(hwnd), cs.hwndOwner);
  return hwnd;
}

void destroyQueueWindows(MessageQueue* queue, bool notify) {
  if (notify) {
    // A procedure may destroy or create windows meanwhile, so the roots are asked for again
    // until none is left.
    for (std::vector<HWND> roots = queueRoots(queue); !roots.empty(); roots = queueRoots(queue)) {
      bool progress = false;
      for (HWND hwnd : roots) {
        bool live = false;
        {
          core::WmLock lock;
          const Window* w = findWindow(hwnd);
          live = w && !w->destroying;
        }
        if (live) {
          destroyOnOwnThread(hwnd);
          progress = true;
        }
      }
      if (!progress) {
        break;  // what is left is being destroyed further up the stack
      }
    }
    return;
  }
  for (HWND root : queueRoots(queue)) {
    std::vector<HWND> subtree;
    {
      core::WmLock lock;
      if (Window* w = findWindow(root)) {
        collectPreorder(*w, subtree);
        for (HWND h : subtree) {
          findWindow(h)->destroying = true;
        }
      }
    }
    releaseSubtree(subtree);
  }
}

}  // namespace pm::win

using namespace pm;

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
  std::shared_ptr<win::MessageQueue> queue = win::currentQueue();
  if (!queue) {
    core::setError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  CREATESTRUCT cs{pPresParams,
                  pCtlData,
                  id,
                  hwndInsertBehind,
                  hwndOwner,
                  cy,
                  cx,
                  y,
                  x,
                  flStyle,
                  const_cast<PSZ>(pszName),
                  const_cast<PSZ>(pszClass),
                  hwndParent};
  PFNWP proc = nullptr;
  const HWND hwnd = win::linkNewWindow(cs, queue, proc);
  if (!hwnd) {
    return 0;
  }
  win::applyCreatePresParams(hwnd, pPresParams);
  core::assertWmLockFree();
  // A procedure that answers WM_CREATE with TRUE refuses to be created.
  if (LONGFROMMR(proc(hwnd, WM_CREATE, pCtlData, &cs)) != 0) {
    WinDestroyWindow(hwnd);
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (!WinIsWindow(0, hwnd)) {
    return 0;  // it destroyed itself while being created
  }
  win::endCreateText(hwnd);
  win::applyInitialPosition(hwnd, cs);
  // Its first WM_SIZE or WM_SHOW may have destroyed it as well; a handle that no longer works is
  // no window created.
  if (!WinIsWindow(0, hwnd)) {
    return 0;
  }
  return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
  if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
    core::setError(PMERR_INVALID_HWND);  // the system windows cannot be destroyed
    return FALSE;
  }
  // A window is destroyed on the thread that owns it, where its procedure runs; another
  // thread's call waits for that as a send does.
  const MRESULT done =
      win::runOnOwnerThread(hwnd, [hwnd] { return MRFROMLONG(win::destroyOnOwnThread(hwnd)); });
  return LONGFROMMR(done) != 0 ? TRUE : FALSE;
}
