// Helpers shared by the position, focus, paint, presentation-parameter and input tests: windows
// of a recording class with room for the frame words, and a worker thread that runs a call on
// a window of the test thread while the test thread keeps handling messages.
#ifndef TESTS_PLATFORM_WIN_GEOM_FIXTURE_H
#define TESTS_PLATFORM_WIN_GEOM_FIXTURE_H

#include <atomic>
#include <functional>
#include <thread>

#include "core/thread_state.h"
#include "pm/os2.h"
#include "win_fixture.h"

namespace pm::testing {

// Room for the frame words (QWS_FLAGS, QWL_HWNDFOCUSSAVE...), as frames have.
inline constexpr ULONG kFrameData = 0x60;
inline constexpr PCSZ kGeomClass = "GeomTest";
inline constexpr PCSZ kQuietClass = "GeomQuiet";
// The name of onWorker's thread in message sequences.
inline constexpr const char* kWorkerThread = "worker";

class GeomTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, kGeomClass, recordingProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, kQuietClass, WinDefWindowProc, 0, kFrameData));
  }

  // A recording window at a given place, labelled name.
  HWND make(PCSZ name, HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE,
            PCSZ cls = kGeomClass, HWND owner = 0) {
    const HWND hwnd =
        WinCreateWindow(parent, cls, name, style, x, y, cx, cy, owner, HWND_TOP, 0, nullptr, nullptr);
    labelWindow(hwnd, name);
    return hwnd;
  }

  // Runs work on a thread of its own (with an anchor block and queue when withQueue is set)
  // while this thread handles the messages it sends; returns when work has finished.
  void onWorker(const std::function<void()>& work, bool withQueue = true) {
    std::atomic<bool> done{false};
    const HWND wake =
        WinCreateWindow(HWND_OBJECT, kQuietClass, "wake", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    std::thread worker([&] {
      HAB workerHab = 0;
      HMQ workerHmq = 0;
      if (withQueue) {
        workerHab = WinInitialize(0);
        workerHmq = WinCreateMsgQueue(workerHab, 0);
      }
      workerTid = core::currentTid();
      labelThread(kWorkerThread);
      work();
      if (withQueue) {
        WinDestroyMsgQueue(workerHmq);
        WinTerminate(workerHab);
      }
      done = true;
      WinPostMsg(wake, WM_USER, MPVOID, MPVOID);
    });
    QMSG qmsg{};
    while (!done && WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(hab, &qmsg);
    }
    worker.join();
    WinDestroyWindow(wake);
    // What the worker's wake-up left behind is not part of any sequence.
    pumpUntilIdle();
  }

  TID workerTid = 0;
};

// The last error's PM error number, clearing it.
inline ULONG lastErrorNumber() {
  return ERRORIDERROR(core::takeError());
}

}  // namespace pm::testing

#endif
