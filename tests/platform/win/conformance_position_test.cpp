// Message sequences of restacking, minimising, maximising and restoring: what each call sends,
// with the sizes and state flags it carries, and how activation moves when the active window
// is minimised.
#include "geom_fixture.h"

namespace pm::testing {
namespace {

// What the last WM_WINDOWPOSCHANGED said of the new position.
SWP g_fresh{};

MRESULT trackingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_WINDOWPOSCHANGED) {
    g_fresh = static_cast<const SWP*>(mp1)[0];
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

class ConformancePositionTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Tracked", trackingProc, 0, kFrameData));
    ignoreMessage(WM_PAINT);
    g_fresh = SWP{};
  }
  HWND tracked(PCSZ name, LONG x, LONG y, LONG cx, LONG cy) {
    return make(name, HWND_DESKTOP, x, y, cx, cy, WS_VISIBLE, "Tracked");
  }
  static std::vector<HWND> frontToBack() {
    std::vector<HWND> out;
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h != 0; h = WinQueryWindow(h, QW_NEXT)) {
      out.push_back(h);
    }
    return out;
  }
};

TEST_F(ConformancePositionTest, RestackingNotifiesWithoutMoveOrSize) {
  const HWND a = tracked("a", 0, 0, 50, 50);
  const HWND b = tracked("b", 10, 10, 50, 50);
  const HWND c = tracked("c", 20, 20, 50, 50);
  ASSERT_EQ(frontToBack(), (std::vector<HWND>{c, b, a}));
  clearRecorded();

  // WinSetWindowPos(a, HWND_TOP, SWP_ZORDER): the change is announced, nothing moved or sized.
  static constexpr MsgEntry kToTop[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "a"},
      {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, AWP_RESTORED, "a"},
  };
  ASSERT_TRUE(WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kToTop, "SWP_ZORDER to HWND_TOP");
  EXPECT_NE(g_fresh.fl & SWP_ZORDER, 0U);
  EXPECT_EQ(g_fresh.fl & (SWP_MOVE | SWP_SIZE), 0U);
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, c, b}));

  // Behind a sibling, and to the bottom: the same two messages, to the window restacked only.
  static constexpr MsgEntry kBehind[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "a"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "a"},
  };
  ASSERT_TRUE(WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kBehind, "SWP_ZORDER behind a sibling");
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{c, a, b}));
  static constexpr MsgEntry kBottom[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "c"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "c"},
  };
  ASSERT_TRUE(WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kBottom, "SWP_ZORDER to HWND_BOTTOM");
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));

  // Restacking behind itself leaves the order as it was.
  ASSERT_TRUE(WinSetWindowPos(b, b, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));
  // Restacking behind what is no window fails and leaves the order.
  EXPECT_FALSE(WinSetWindowPos(c, 0x8FFF0001U, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));
}

struct StateStep {
  const char* call;
  ULONG fl;
  ULONG awp;        // the state flag WM_WINDOWPOSCHANGED carries in mp2
  ULONG sizeFrom;   // WM_SIZE's mp1 (old size) ...
  ULONG sizeTo;     // ... and mp2 (new size)
  ULONG styleBits;  // WS_MINIMIZED / WS_MAXIMIZED afterwards
};

TEST_F(ConformancePositionTest, MinimizeMaximizeAndRestoreSendTheirStateAndSizes) {
  const HWND w = tracked("w", 0, 0, 50, 30);
  const auto icon = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
  const auto iconY = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
  const auto cxScreen = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  const auto cyScreen = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  const ULONG normal = MAKEULONG(50, 30);
  const ULONG iconic = MAKEULONG(icon, iconY);
  const ULONG full = MAKEULONG(cxScreen, cyScreen);
  const StateStep steps[] = {
      {"SWP_MINIMIZE", SWP_MINIMIZE, AWP_MINIMIZED, normal, iconic, WS_MINIMIZED},
      {"SWP_RESTORE from minimised", SWP_RESTORE, AWP_RESTORED, iconic, normal, 0},
      {"SWP_MAXIMIZE", SWP_MAXIMIZE, AWP_MAXIMIZED, normal, full, WS_MAXIMIZED},
      {"SWP_MINIMIZE from maximised", SWP_MINIMIZE, AWP_MINIMIZED, full, iconic, WS_MINIMIZED},
      {"SWP_RESTORE back to maximised", SWP_RESTORE, AWP_MAXIMIZED, iconic, full, WS_MAXIMIZED},
      {"SWP_RESTORE from maximised", SWP_RESTORE, AWP_RESTORED, full, normal, 0},
  };
  for (const StateStep& step : steps) {
    clearRecorded();
    ASSERT_TRUE(WinSetWindowPos(w, 0, 0, 0, 0, 0, step.fl)) << step.call;
    // WinSetWindowPos(w, step.fl): the request, the change with its state, the new size.
    const MsgEntry expected[] = {
        {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
        {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, step.awp, "w"},
        {WM_SIZE, kSent | kMp1 | kMp2, step.sizeFrom, step.sizeTo, "w"},
        // The window is at the origin in every state here, so nothing else moves it; a window
        // that its minimised place moves also hears WM_MOVE.
        {WM_MOVE, kSent | kOptional, 0, 0, "w"},
    };
    EXPECT_SEQUENCE(expected, step.call);
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), step.styleBits) << step.call;
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(MAKEULONG(static_cast<USHORT>(swp.cx), static_cast<USHORT>(swp.cy)), step.sizeTo) << step.call;
  }
}

TEST_F(ConformancePositionTest, MinimisingTheActiveWindowActivatesTheNextOne) {
  const HWND back = tracked("back", 100, 100, 50, 50);
  const HWND front = tracked("front", 0, 0, 50, 50);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, front));
  clearRecorded();
  // WinSetWindowPos(front, SWP_MINIMIZE) while front has the focus: front is minimised and
  // deactivated, then back comes to the front and is activated with the focus.
  static constexpr MsgEntry kMinimize[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "front"},
      {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, AWP_MINIMIZED, "front"},
      {WM_SIZE, kSent, 0, 0, "front"},
      {WM_MOVE, kSent | kOptional, 0, 0, "front"},  // only where the icon's place differs
      {WM_FOCUSCHANGE, kSent | kMp2, 0, FALSE, "front", nullptr, 0, 0xFFFFU},
      {WM_SETSELECTION, kSent | kMp1, FALSE, 0, "front"},
      {WM_ACTIVATE, kSent | kMp1, FALSE, 0, "front"},
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "front"},
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "back"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "back"},
      {WM_FOCUSCHANGE, kSent | kMp2, 0, TRUE, "back", nullptr, 0, 0xFFFFU},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "back"},
      {WM_SETSELECTION, kSent | kMp1, TRUE, 0, "back"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "back"},
  };
  ASSERT_TRUE(WinSetWindowPos(front, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  EXPECT_SEQUENCE(kMinimize, "SWP_MINIMIZE of the active window");
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), back);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), back);

  // Restoring with SWP_ACTIVATE brings it back active, and back loses the focus to it.
  clearRecorded();
  ASSERT_TRUE(WinSetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE | SWP_ZORDER));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), front);
  EXPECT_EQ(WinQueryWindowULong(front, QWL_STYLE) & WS_MINIMIZED, 0U);
  const std::vector<RecordedMsg> seen = takeRecorded();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().msg, WM_ADJUSTWINDOWPOS);
  EXPECT_EQ(seen.front().window, "front") << "the restore comes before the activation it asks for";
}

}  // namespace
}  // namespace pm::testing
