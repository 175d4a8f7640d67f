// Creation and destruction edge cases as message sequences: a window that destroys itself on
// its first notifications is not reported as created, a child that destroys its parent from
// its own WM_DESTROY, and a window destroyed in the middle of painting.
#include "geom_fixture.h"

namespace pm::testing {
namespace {

// Destroys itself on the message its window id names, passing everything on to the recorder.
MRESULT selfDestroyingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT result = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WinQueryWindowUShort(hwnd, QWS_ID)) {
    WinDestroyWindow(hwnd);
  }
  return result;
}

class ConformanceLifecycleTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "SelfDestroying", selfDestroyingProc, 0, 0));
    ignoreMessage(WM_PAINT);
  }
  HWND createDying(PCSZ name, HWND parent, ULONG style, ULONG dieOn) {
    return WinCreateWindow(parent, "SelfDestroying", name, style, 0, 0, 10, 10, 0, HWND_TOP, dieOn, nullptr,
                           nullptr);
  }
};

TEST_F(ConformanceLifecycleTest, AWindowGoneBeforeCreationEndsIsNotReportedAsCreated) {
  struct Case {
    const char* name;
    ULONG dieOn;
  };
  const Case cases[] = {{"WM_CREATE", WM_CREATE}, {"WM_SIZE", WM_SIZE}, {"WM_SHOW", WM_SHOW}};
  for (const Case& c : cases) {
    const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 50, 50);
    clearRecorded();
    core::takeError();
    EXPECT_EQ(createDying("dying", parent, WS_VISIBLE, c.dieOn), 0U) << "destroyed on " << c.name;
    EXPECT_NE(lastErrorNumber(), PMERR_OK) << c.name;
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), 0U) << c.name;
    // Whatever came before, the window heard its WM_DESTROY once and nothing after it.
    const std::vector<RecordedMsg> seen = takeRecorded();
    ASSERT_FALSE(seen.empty()) << c.name;
    EXPECT_EQ(seen.front().msg, WM_CREATE) << c.name;
    EXPECT_EQ(seen.back().msg, WM_DESTROY) << c.name;
    int destroys = 0;
    for (const RecordedMsg& m : seen) {
      destroys += m.msg == WM_DESTROY ? 1 : 0;
    }
    EXPECT_EQ(destroys, 1) << c.name;
    WinDestroyWindow(parent);
  }
  // A window that survives its creation is reported as usual.
  const HWND kept = createDying("kept", HWND_DESKTOP, WS_VISIBLE, WM_USER);
  EXPECT_TRUE(WinIsWindow(hab, kept));
}

TEST_F(ConformanceLifecycleTest, AChildThatDestroysItsParentFromItsWmDestroy) {
  const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 50, 50);
  const HWND sibling = make("sibling", parent, 0, 0, 5, 5);
  // The child destroys its parent when it hears WM_DESTROY, which it hears as a child of a
  // parent being destroyed already: each window still hears WM_DESTROY once.
  const HWND child =
      WinCreateWindow(parent, "SelfDestroying", "child", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(child, 0U);
  clearRecorded();
  ASSERT_TRUE(WinDestroyWindow(parent));
  static constexpr MsgEntry kDestroy[] = {
      {WM_DESTROY, kSent, 0, 0, "parent"},
      {WM_DESTROY, kSent, 0, 0, "child"},
      {WM_DESTROY, kSent, 0, 0, "sibling"},
  };
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow(parent)");
  for (HWND hwnd : {parent, sibling, child}) {
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
  }
}

// Destroys itself between WinBeginPaint and WinEndPaint.
MRESULT dyingPainter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    recordMessage(hwnd, msg, mp1, mp2, 0);
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinDestroyWindow(hwnd);
    WinFillRect(hps, &rcl, CLR_RED);  // draws nowhere, harms nothing
    EXPECT_TRUE(WinEndPaint(hps)) << "the space is still the caller's to end";
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(ConformanceLifecycleTest, AWindowDestroyedWhilePaintingEndsItsPaintCleanly) {
  resetIgnored();
  ignoreMessage(WM_ERASEBACKGROUND);
  ASSERT_TRUE(WinRegisterClass(hab, "DyingPainter", dyingPainter, 0, 0));
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 40, 40);
  const HWND w =
      WinCreateWindow(top, "DyingPainter", "w", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
  labelWindow(w, "w");
  for (ULONG msg : {WM_CREATE, WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_SHOW}) {
    ignoreMessage(msg);
  }
  pumpUntilIdle();
  const std::vector<RecordedMsg> seen = takeRecorded();
  EXPECT_FALSE(WinIsWindow(hab, w));
  EXPECT_TRUE(WinIsWindow(hab, top));
  int paintsOfW = 0;
  bool destroyed = false;
  for (const RecordedMsg& m : seen) {
    if (m.hwnd == w) {
      EXPECT_FALSE(destroyed) << "nothing after WM_DESTROY: " << messageName(m.msg);
      paintsOfW += m.msg == WM_PAINT ? 1 : 0;
      destroyed |= m.msg == WM_DESTROY;
    }
  }
  EXPECT_EQ(paintsOfW, 1);
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace pm::testing
