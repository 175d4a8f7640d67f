// Subclassing as message sequences: a chain of subclass procedures sees every message newest
// first (sent, posted, and those the system itself sends), QWP_PFNWP follows the chain, and
// unsubclassing in reverse order restores each earlier procedure.
#include "geom_fixture.h"

namespace pm::testing {
namespace {

// Each level records the message with its level number in mp2 and passes it on.
template <int Level>
struct Layer {
  static inline PFNWP previous = nullptr;
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg >= WM_USER || msg == WM_SIZE || msg == WM_DESTROY) {
      recordMessage(hwnd, msg, mp1, MPFROMLONG(Level), kDefProc);
    }
    return previous(hwnd, msg, mp1, mp2);
  }
};

using ConformanceSubclassTest = GeomTest;

TEST_F(ConformanceSubclassTest, AChainSeesEveryMessageNewestFirstAndUnwinds) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 10, 10, 0);
  Layer<1>::previous = WinSubclassWindow(w, Layer<1>::proc);
  Layer<2>::previous = WinSubclassWindow(w, Layer<2>::proc);
  ASSERT_EQ(Layer<1>::previous, &recordingProc);
  ASSERT_EQ(Layer<2>::previous, &Layer<1>::proc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), &Layer<2>::proc);
  ignoreMessage(WM_ADJUSTWINDOWPOS);
  ignoreMessage(WM_WINDOWPOSCHANGED);
  ignoreMessage(WM_MOVE);
  ignoreMessage(WM_PAINT);
  clearRecorded();

  // A send, a post and a message the system sends: each goes through layer 2, layer 1, then
  // the class procedure.
  WinSendMsg(w, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
  pumpUntilIdle();
  WinSetWindowPos(w, 0, 0, 0, 20, 20, SWP_SIZE);
  onWorker([w] { WinSendMsg(w, WM_USER + 3, nullptr, nullptr); });  // handled here meanwhile
  static constexpr MsgEntry kChain[] = {
      {WM_USER + 1, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 1, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 1, kSent, 0, 0, "w"},
      {WM_USER + 2, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 2, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 2, kPosted, 0, 0, "w"},
      {WM_SIZE, kDefProc | kMp2, 0, 2, "w"},
      {WM_SIZE, kDefProc | kMp2, 0, 1, "w"},
      {WM_SIZE, kSent, 0, 0, "w"},
      {WM_USER + 3, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 3, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 3, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kChain, "two subclass layers");

  // Taking layer 2 off leaves layer 1 in front of the class procedure.
  EXPECT_EQ(WinSubclassWindow(w, Layer<2>::previous), &Layer<2>::proc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), &Layer<1>::proc);
  WinSendMsg(w, WM_USER + 4, nullptr, nullptr);
  static constexpr MsgEntry kOne[] = {{WM_USER + 4, kDefProc | kMp2, 0, 1, "w"},
                                      {WM_USER + 4, kSent, 0, 0, "w"}};
  EXPECT_SEQUENCE(kOne, "one layer left");
  // Destruction reaches the procedure in front too.
  WinDestroyWindow(w);
  static constexpr MsgEntry kDestroy[] = {{WM_DESTROY, kDefProc | kMp2, 0, 1, "w"},
                                          {WM_DESTROY, kSent, 0, 0, "w"}};
  EXPECT_SEQUENCE(kDestroy, "WM_DESTROY through the subclass");
}

// Subclasses its own window while handling a message: the next message already goes to the
// new procedure, the rest of this one stays with the old.
struct SelfSubclass {
  static inline PFNWP previous = nullptr;
  static MRESULT replacement(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    recordMessage(hwnd, msg, mp1, MPFROMLONG(9), kDefProc);
    return previous(hwnd, msg, mp1, mp2);
  }
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 1 && previous == nullptr) {
      previous = WinSubclassWindow(hwnd, replacement);
      WinSendMsg(hwnd, WM_USER + 2, nullptr, nullptr);  // already through the replacement
    }
    return recordingProc(hwnd, msg, mp1, mp2);
  }
};

TEST_F(ConformanceSubclassTest, SubclassingInsideTheProcedureTakesEffectForTheNextMessage) {
  SelfSubclass::previous = nullptr;
  ASSERT_TRUE(WinRegisterClass(hab, "SelfSubclass", SelfSubclass::proc, 0, 0));
  const HWND w =
      WinCreateWindow(HWND_DESKTOP, "SelfSubclass", "w", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  labelWindow(w, "w");
  clearRecorded();
  WinSendMsg(w, WM_USER + 1, nullptr, nullptr);
  static constexpr MsgEntry kSelf[] = {
      {WM_USER + 2, kDefProc | kMp2, 0, 9, "w"},
      {WM_USER + 2, kSent, 0, 0, "w"},
      {WM_USER + 1, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kSelf, "WinSubclassWindow from inside the procedure");
  EXPECT_EQ(SelfSubclass::previous, &SelfSubclass::proc);
}

}  // namespace
}  // namespace pm::testing
