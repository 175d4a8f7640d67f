// The modal-loop step: the message-filter hook sees every message first, and a WM_QUIT it lets
// pass ends the loop and every enclosing one.
#include "win/modal.h"

#include <vector>

#include "win_fixture.h"

namespace pm::testing {
namespace {

using ModalTest = WinTest;

struct QuitGuard {
  static inline std::vector<ULONG> seen;
  static inline int quitsToCancel = 0;
  static BOOL hook(HAB, PQMSG pqmsg, ULONG msgf) {
    seen.push_back(pqmsg->msg);
    EXPECT_EQ(msgf, MSGF_DIALOGBOX);
    if (pqmsg->msg == WM_QUIT && quitsToCancel > 0) {
      --quitsToCancel;
      return TRUE;
    }
    return FALSE;
  }
};

TEST_F(ModalTest, FilterSeesEachMessageAndAQuitItLetsPassEndsEveryLoop) {
  QuitGuard::seen.clear();
  QuitGuard::quitsToCancel = 1;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&QuitGuard::hook), 0));
  const HWND hwnd = create("dialog");
  clearRecorded();
  WinPostMsg(hwnd, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(0, WM_QUIT, nullptr, nullptr);  // cancelled by the hook
  WinPostMsg(hwnd, WM_USER + 2, nullptr, nullptr);
  WinPostMsg(0, WM_QUIT, MPFROMLONG(1), nullptr);  // let through

  QMSG qmsg{};
  int dispatched = 0;
  while (win::modalGetMsg(hab, qmsg, MSGF_DIALOGBOX)) {
    WinDispatchMsg(hab, &qmsg);
    ++dispatched;
  }
  EXPECT_EQ(dispatched, 2);
  EXPECT_EQ(QuitGuard::seen, (std::vector<ULONG>{WM_USER + 1, WM_QUIT, WM_USER + 2, WM_QUIT}));
  static constexpr MsgEntry kDispatched[] = {{WM_USER + 1, kPosted}, {WM_USER + 2, kPosted}};
  EXPECT_SEQUENCE(kDispatched, "modal loop");

  // The quit was posted again, so the thread's own loop ends next, with the same parameters.
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  EXPECT_EQ(LONGFROMMP(qmsg.mp1), 1U);
  WinReleaseHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&QuitGuard::hook), 0);
}

}  // namespace
}  // namespace pm::testing
