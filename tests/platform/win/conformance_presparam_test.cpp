// Presentation-parameter changes as message sequences: an inheritor on another thread hears the
// change on its own thread before the call returns, a window with its own value stops the
// change for everything it owns, and a new owner is inherited from at once.
#include <latch>
#include <thread>

#include "geom_fixture.h"

namespace pm::testing {
namespace {

class ConformancePresParamTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    for (ULONG msg :
         {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT, WM_CREATE}) {
      ignoreMessage(msg);
    }
  }
  static BOOL setColour(HWND hwnd, ULONG id, LONG value) {
    return WinSetPresParam(hwnd, id, sizeof value, &value);
  }
  static LONG query(HWND hwnd, ULONG id, ULONG fs = 0) {
    LONG value = -1;
    return WinQueryPresParam(hwnd, id, 0, nullptr, sizeof value, &value, fs) == sizeof value ? value : -1;
  }
};

TEST_F(ConformancePresParamTest, AnInheritorOnAnotherThreadHearsOnItsOwnThreadBeforeTheCallReturns) {
  const HWND owner = make("owner", HWND_DESKTOP, 0, 0, 10, 10);
  std::latch ready{1};
  HWND owned = 0;
  TID otherTid = 0;
  HMQ otherQueue = 0;
  std::thread other([&] {
    const HAB otherHab = WinInitialize(0);
    otherQueue = WinCreateMsgQueue(otherHab, 0);
    WinRegisterClass(otherHab, "OtherOwned", recordingProc, 0, 0);
    owned = WinCreateWindow(HWND_OBJECT, "OtherOwned", "owned", 0, 0, 0, 0, 0, owner, HWND_TOP, 0, nullptr,
                            nullptr);
    labelWindow(owned, "owned");
    otherTid = core::currentTid();
    ready.count_down();
    QMSG qmsg{};
    while (WinGetMsg(otherHab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(otherHab, &qmsg);
    }
    WinDestroyMsgQueue(otherQueue);
    WinTerminate(otherHab);
  });
  ready.wait();
  clearRecorded();
  ASSERT_TRUE(setColour(owner, PP_FOREGROUNDCOLOR, 0x112233));
  recordMessage(owner, WM_USER + 99, nullptr, nullptr, kSent);  // the call has returned
  // WinSetPresParam(owner): the owner, then the owned window on its own thread, then the return.
  static constexpr MsgEntry kChange[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owner"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owned"},
      {WM_USER + 99, kSent, 0, 0, "owner"},
  };
  const std::vector<RecordedMsg> seen = takeRecorded();
  ASSERT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen[1].tid, otherTid);
  for (const RecordedMsg& m : seen) {
    recordMessage(m.hwnd, m.msg, MPFROMLONG(static_cast<LONG>(m.mp1)), MPFROMLONG(static_cast<LONG>(m.mp2)),
                  m.flags);
  }
  EXPECT_SEQUENCE(kChange, "WinSetPresParam with an inheritor on another thread");
  EXPECT_EQ(query(owned, PP_FOREGROUNDCOLOR), 0x112233);
  ignoreMessage(WM_DESTROY);
  WinPostQueueMsg(otherQueue, WM_QUIT, nullptr, nullptr);
  other.join();
}

TEST_F(ConformancePresParamTest, AnOwnValueShieldsEverythingItOwns) {
  // top <- middle <- bottom along the owner chain; middle has its own background.
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND middle = make("middle", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, top);
  const HWND bottom = make("bottom", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, middle);
  ASSERT_TRUE(setColour(middle, PP_BACKGROUNDCOLOR, 0x00FF00));
  clearRecorded();
  // WinSetPresParam(top, PP_BACKGROUNDCOLOR): middle and what it owns keep middle's value.
  static constexpr MsgEntry kTop[] = {{WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "top"}};
  ASSERT_TRUE(setColour(top, PP_BACKGROUNDCOLOR, 0xFF0000));
  EXPECT_SEQUENCE(kTop, "a change above an own value");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0x00FF00);
  // WinRemovePresParam(middle): middle and bottom now see top's value, and hear of it.
  static constexpr MsgEntry kRemove[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "middle"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "bottom"},
  };
  ASSERT_TRUE(WinRemovePresParam(middle, PP_BACKGROUNDCOLOR));
  EXPECT_SEQUENCE(kRemove, "removing the own value");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0xFF0000);
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR, QPF_NOINHERIT), -1);
  // A new owner is inherited from at once; the change of owner itself announces nothing.
  const HWND other = make("other", HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(setColour(other, PP_BACKGROUNDCOLOR, 0x0000FF));
  clearRecorded();
  ASSERT_TRUE(WinSetOwner(middle, other));
  EXPECT_SEQUENCE(nullptr, "WinSetOwner");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0x0000FF);
  // Parents are no part of inheritance: a child of top with no owner inherits nothing.
  const HWND child = make("child", top, 0, 0, 5, 5);
  EXPECT_EQ(query(child, PP_BACKGROUNDCOLOR), -1);
}

}  // namespace
}  // namespace pm::testing
