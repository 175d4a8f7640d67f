// Bad handles: every call given a handle that is not what it takes (destroyed, made up, of
// another kind) fails with its failure value and the matching last error and touches nothing;
// the system windows refuse what would break them; missing records and bad codes fail without
// a crash.
#include <functional>

#include "geom_fixture.h"

namespace pm::testing {
namespace {

using HandlesTest = GeomTest;

// Only the address of this function matters. Each call that receives it is expected to fail,
// either for its queue handle or because the hook was never set.
BOOL noFilter(HAB, PQMSG, ULONG) {
  return FALSE;
}

// The kind of handle a call takes: a window, the desktop alone, a queue, an enumeration.
enum class Kind { kWindow, kDesktop, kQueue, kEnum };
using enum Kind;

// One row of the table. The failure values differ between calls (nullptr, 0, FALSE, or -1 for
// WinQuerySysColor), so each row's closure reduces its own to a bool and a single loop can drive
// them all. The call text serves only to name the row when a check fails.
struct BadHandleCase {
  const char* call;
  std::function<bool(ULONG bad)> fails;  // runs the call with the bad handle; true when it failed
  Kind kind;                             // what it takes; live handles of the other kinds are bad
  ULONG error;                           // the last error it must leave
  bool zeroMeansSomethingElse = false;   // 0 is a valid argument (the current queue, no window...)
};

// Crosses each row with a list of bad handles, checking the failure value and the last error each
// time, then looks at the good window, the system colour and the capture for side effects. A new
// call needs only a new row, provided that its arguments other than the handle are valid.
TEST_F(HandlesTest, EveryCallGivenABadHandleFailsWithItsError) {
  // Static storage lets the WinSetWindowPtr row take the address without capturing anything.
  static int data = 0;
  // Serves as the valid argument in rows that take two handles, as the live window handed to rows
  // of other kinds, and as the witness examined after the loop. The closures capture it by
  // reference, so it has to be declared before the table.
  const HWND good = make("good", HWND_DESKTOP, 0, 0, 20, 20);
  const auto filter = reinterpret_cast<PFN>(&noFilter);
  const BadHandleCase cases[] = {
      {"WinSendMsg", [](ULONG bad) { return WinSendMsg(bad, WM_USER, nullptr, nullptr) == nullptr; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinPostMsg", [](ULONG bad) { return !WinPostMsg(bad, WM_USER, nullptr, nullptr); }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinDispatchMsg",
       [](ULONG bad) {
         // Here the handle under test travels inside the message record rather than as an
         // argument. The zero case is left out because a message may belong to no window.
         QMSG qmsg{bad, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
         return WinDispatchMsg(0, &qmsg) == nullptr;
       },
       kWindow, PMERR_INVALID_HWND, true},
      {"WinPeekMsg filter",
       [](ULONG bad) {
         // An empty queue makes WinPeekMsg return FALSE as well, so it is the last error that
         // shows the filter handle was refused.
         QMSG qmsg{};
         return !WinPeekMsg(0, &qmsg, bad, 0, 0, PM_REMOVE);
       },
       kWindow, PMERR_INVALID_HWND, true},
      {"WinBroadcastMsg",
       [](ULONG bad) { return !WinBroadcastMsg(bad, WM_USER, nullptr, nullptr, BMSG_SEND); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinDestroyWindow", [](ULONG bad) { return !WinDestroyWindow(bad); }, kWindow, PMERR_INVALID_HWND},
      {"WinIsWindow", [](ULONG bad) { return !WinIsWindow(0, bad); }, kWindow, PMERR_INVALID_HWND},
      {"WinQueryWindow", [](ULONG bad) { return WinQueryWindow(bad, QW_PARENT) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetParent window", [](ULONG bad) { return !WinSetParent(bad, HWND_DESKTOP, FALSE); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetParent parent", [&](ULONG bad) { return !WinSetParent(good, bad, FALSE); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetOwner window", [&](ULONG bad) { return !WinSetOwner(bad, good); }, kWindow, PMERR_INVALID_HWND},
      {"WinSetOwner owner", [&](ULONG bad) { return !WinSetOwner(good, bad); }, kWindow, PMERR_INVALID_HWND,
       true},
      {"WinQueryWindowProcess",
       [](ULONG bad) {
         // Real variables for both results leave the window handle as the only thing wrong with
         // the call.
         PID pid = 0;
         TID tid = 0;
         return !WinQueryWindowProcess(bad, &pid, &tid);
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinBeginEnumWindows", [](ULONG bad) { return WinBeginEnumWindows(bad) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinWindowFromID", [](ULONG bad) { return WinWindowFromID(bad, 1) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQueryWindowULong", [](ULONG bad) { return WinQueryWindowULong(bad, QWL_STYLE) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQueryWindowUShort", [](ULONG bad) { return WinQueryWindowUShort(bad, QWS_ID) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQueryWindowPtr", [](ULONG bad) { return WinQueryWindowPtr(bad, QWL_USER) == nullptr; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetWindowULong", [](ULONG bad) { return !WinSetWindowULong(bad, QWL_STYLE, 0); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetWindowUShort", [](ULONG bad) { return !WinSetWindowUShort(bad, QWS_ID, 1); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetWindowPtr", [](ULONG bad) { return !WinSetWindowPtr(bad, QWL_USER, &data); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSetWindowBits", [](ULONG bad) { return !WinSetWindowBits(bad, QWL_STYLE, 1, 1); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinSubclassWindow", [](ULONG bad) { return WinSubclassWindow(bad, WinDefWindowProc) == nullptr; },
       kWindow, PMERR_INVALID_HWND},
      {"WinSetWindowText", [](ULONG bad) { return !WinSetWindowText(bad, "x"); }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQueryWindowText",
       [](ULONG bad) {
         char buf[8] = "keep";
         return WinQueryWindowText(bad, sizeof buf, buf) == 0;
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinQueryWindowTextLength", [](ULONG bad) { return WinQueryWindowTextLength(bad) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQueryClassName",
       [](ULONG bad) {
         char buf[8];
         return WinQueryClassName(bad, sizeof buf, buf) == 0;
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinCreateWindow parent",
       [](ULONG bad) {
         return WinCreateWindow(bad, kRecClass, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr) == 0;
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinCreateWindow owner",
       [](ULONG bad) {
         // The parent is the valid desktop, so only the owner is in question. An owner of 0 means
         // no owner, which is what make() passes by default, hence the row skips zero.
         return WinCreateWindow(HWND_DESKTOP, kRecClass, "", 0, 0, 0, 1, 1, bad, HWND_TOP, 0, nullptr,
                                nullptr) == 0;
       },
       kWindow, PMERR_INVALID_HWND, true},
      {"WinStartTimer", [](ULONG bad) { return WinStartTimer(0, bad, 1, 10) == 0; }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinStopTimer", [](ULONG bad) { return !WinStopTimer(0, bad, 1); }, kWindow, PMERR_INVALID_HWND, true},
      {"WinPostQueueMsg", [](ULONG bad) { return !WinPostQueueMsg(bad, WM_USER, nullptr, nullptr); }, kQueue,
       PMERR_INVALID_HMQ},
      {"WinCancelShutdown", [](ULONG bad) { return !WinCancelShutdown(bad, TRUE); }, kQueue,
       PMERR_INVALID_HMQ},
      {"WinSetHook", [&](ULONG bad) { return !WinSetHook(hab, bad, HK_MSGFILTER, filter, 0); }, kQueue,
       PMERR_INVALID_HMQ, true},
      {"WinReleaseHook", [&](ULONG bad) { return !WinReleaseHook(hab, bad, HK_MSGFILTER, filter, 0); },
       kQueue, PMERR_INVALID_HMQ, true},
      {"WinGetNextWindow", [](ULONG bad) { return WinGetNextWindow(bad) == 0; }, kEnum, PMERR_INVALID_HENUM},
      {"WinEndEnumWindows", [](ULONG bad) { return !WinEndEnumWindows(bad); }, kEnum, PMERR_INVALID_HENUM},
      {"WinSetActiveWindow", [](ULONG bad) { return !WinSetActiveWindow(HWND_DESKTOP, bad); }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinFocusChange", [](ULONG bad) { return !WinFocusChange(HWND_DESKTOP, bad, 0); }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinQueryActiveWindow desktop", [](ULONG bad) { return WinQueryActiveWindow(bad) == 0; }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinSetCapture", [](ULONG bad) { return !WinSetCapture(HWND_DESKTOP, bad); }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinQueryUpdateRect",
       [](ULONG bad) {
         RECTL r{};
         return !WinQueryUpdateRect(bad, &r);
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinMapWindowPoints to",
       [&](ULONG bad) {
         POINTL p{1, 1};
         return !WinMapWindowPoints(good, bad, &p, 1);
       },
       kWindow, PMERR_INVALID_HWND, true},
      {"WinSetWindowPos behind",
       [&](ULONG bad) { return !WinSetWindowPos(good, bad, 0, 0, 0, 0, SWP_ZORDER); }, kWindow,
       PMERR_INVALID_HWND, true},
      {"WinSetMultWindowPos",
       [&](ULONG bad) {
         // The bad record first: the records are applied in order up to the first that fails.
         SWP swp[2] = {{SWP_MOVE, 0, 0, 5, 5, 0, bad, 0, 0}, {SWP_MOVE, 0, 0, 3, 3, 0, good, 0, 0}};
         // If the call carried on past the bad record, the good window would move to (3, 3) and
         // the checks after the loop, which expect x and y to be 0, would fail.
         return !WinSetMultWindowPos(hab, swp, 2);
       },
       kWindow, PMERR_INVALID_HWND},
      {"WinQueryObjectWindow", [](ULONG bad) { return WinQueryObjectWindow(bad) == 0; }, kWindow,
       PMERR_INVALID_HWND},
      {"WinQuerySysColor desktop", [](ULONG bad) { return WinQuerySysColor(bad, SYSCLR_WINDOW, 0) == -1; },
       kDesktop, PMERR_INVALID_HWND, true},
      {"WinSetSysColors desktop",
       [](ULONG bad) {
         // One pair of colour index and value, which makes the count passed below 2. The value is
         // the one the check after the loop expects not to find in SYSCLR_WINDOW, so change both
         // together.
         const LONG rgb[] = {SYSCLR_WINDOW, 0x123456};
         return !WinSetSysColors(bad, 0, 1, 0, 2, rgb);
       },
       kDesktop, PMERR_INVALID_HWND, true},
      {"WinSetSysValue desktop", [](ULONG bad) { return !WinSetSysValue(bad, SV_DBLCLKTIME, 400); }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinSetActiveWindow desktop", [&](ULONG bad) { return !WinSetActiveWindow(bad, good); }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinFocusChange desktop", [&](ULONG bad) { return !WinFocusChange(bad, good, 0); }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinQueryCapture desktop", [](ULONG bad) { return WinQueryCapture(bad) == 0; }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinQueryPointerPos desktop",
       [](ULONG bad) {
         POINTL p{};
         return !WinQueryPointerPos(bad, &p);
       },
       kDesktop, PMERR_INVALID_HWND},
      {"WinSetPointerPos desktop", [](ULONG bad) { return !WinSetPointerPos(bad, 1, 1); }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinGetKeyState desktop", [](ULONG bad) { return WinGetKeyState(bad, VK_SHIFT) == 0; }, kDesktop,
       PMERR_INVALID_HWND},
      {"WinDefWindowProc",
       [](ULONG bad) { return WinDefWindowProc(bad, WM_CLOSE, nullptr, nullptr) == nullptr; }, kWindow,
       PMERR_INVALID_HWND, true},
  };
  // A destroyed window gives a number that used to be a real handle, which tests more than the
  // invented numbers do.
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(WinDestroyWindow(gone));
  // The same idea for enumerations: begun and properly ended, so that its handle is stale by the
  // time the rows run.
  const HENUM ended = WinBeginEnumWindows(HWND_DESKTOP);
  ASSERT_TRUE(WinEndEnumWindows(ended));
  // Stays open during the whole loop as the live enumeration handle. The test relies on its value
  // differing from the ended one; if the number were reused, the kEnum rows would be given a
  // handle that works.
  const HENUM live = WinBeginEnumWindows(HWND_DESKTOP);
  // Handles that are nothing of any kind, then live handles of one kind each.
  const ULONG nothing[] = {gone, ended, 0x12345678U, 0x80001234U, 0x8FFFFFFFU, 0xA0009999U, 0xFFFFFFFFU, 0};
  // There is no kDesktop entry, so rows that take the desktop are given all three of these as bad
  // handles.
  const std::pair<Kind, ULONG> others[] = {{kWindow, good}, {kQueue, hmq}, {kEnum, live}};
  for (const BadHandleCase& c : cases) {
    // A fresh copy for each row, because what is added depends on the row's kind. A kWindow row
    // ends up with 8 + 2 = 10 handles and a kDesktop row with 8 + 3 = 11, before zero is skipped
    // where it is a valid argument.
    std::vector<ULONG> bads(std::begin(nothing), std::end(nothing));
    for (const auto& [kind, handle] : others) {
      if (kind != c.kind) {  // a live window is no desktop either
        bads.push_back(handle);
      }
    }
    for (ULONG bad : bads) {
      if (bad == 0 && c.zeroMeansSomethingElse) {
        continue;
      }
      // Drops any error left by earlier calls. Otherwise a stale error with the same number could
      // satisfy the check below for a call that set none.
      core::takeError();
      EXPECT_TRUE(c.fails(bad)) << c.call << " with " << std::hex << bad;
      // For several calls the failure value is also an ordinary answer: WinQueryCapture gives 0
      // when nothing is captured, and WinGetKeyState gives 0 for a key that is up. This check is
      // what tells a refusal from such an answer.
      EXPECT_EQ(lastErrorNumber(), c.error) << c.call << " with " << std::hex << bad;
    }
  }
  // Besides closing the enumeration, this shows that it survived being passed as a bad handle to
  // the window, queue and desktop rows.
  ASSERT_TRUE(WinEndEnumWindows(live));
  EXPECT_TRUE(WinIsWindow(hab, good)) << "the good window came through untouched";
  // The owner and parent would differ here if a WinSetOwner or WinSetParent row had stored its bad
  // handle before refusing it.
  EXPECT_EQ(WinQueryWindow(good, QW_OWNER), 0U);
  EXPECT_EQ(WinQueryWindow(good, QW_PARENT), HWND_DESKTOP);
  // Nothing of the good window changed on the way, and the system colour stayed.
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(good, &swp));
  EXPECT_EQ(swp.x, 0);
  EXPECT_EQ(swp.y, 0);
  EXPECT_NE(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x123456);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  // A queue that was destroyed is as bad as a made-up one, and so are its hooks.
  std::thread([&] {
    // A PM thread has one message queue, and the test thread already has the fixture's, so the
    // queue to be destroyed is made on another thread. Joining at once keeps the locals captured
    // by reference alive while the checks run.
    const HAB otherHab = WinInitialize(0);
    const HMQ other = WinCreateMsgQueue(otherHab, 0);
    WinDestroyMsgQueue(other);
    WinTerminate(otherHab);
    core::takeError();
    EXPECT_FALSE(WinPostQueueMsg(other, WM_USER, nullptr, nullptr));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HMQ);
    // The anchor block is the test thread's, since the one created here has already been
    // terminated. That leaves the dead queue as the argument under test.
    EXPECT_FALSE(WinSetHook(hab, other, HK_INPUT, filter, 0));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HMQ);
  }).join();
}

// Tries each operation on both the desktop and the object window, then confirms that neither was
// destroyed, reparented or resized.
TEST_F(HandlesTest, SystemWindowsRefuseToBeDestroyedMovedOrReparented) {
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 20, 20);
  // Has no error field, unlike the table above: the loop asks only that some error is left, not
  // which one.
  struct SystemCase {
    const char* call;
    std::function<bool(HWND system)> fails;
  };
  const SystemCase cases[] = {
      {"WinDestroyWindow", [](HWND sys) { return !WinDestroyWindow(sys); }},
      {"WinSetParent of the system window", [](HWND sys) { return !WinSetParent(sys, HWND_DESKTOP, FALSE); }},
      {"WinSetParent under a child", [&](HWND sys) { return !WinSetParent(sys, top, FALSE); }},
      {"WinSetOwner", [&](HWND sys) { return !WinSetOwner(sys, top); }},
      {"WinSetWindowPos", [](HWND sys) { return !WinSetWindowPos(sys, 0, 5, 5, 9, 9, SWP_MOVE | SWP_SIZE); }},
  };
  for (const SystemCase& c : cases) {
    for (HWND sys : {HWND_DESKTOP, HWND_OBJECT}) {
      core::takeError();
      EXPECT_TRUE(c.fails(sys)) << c.call << " on " << sys;
      EXPECT_NE(lastErrorNumber(), PMERR_OK) << c.call << " on " << sys;
    }
  }
  EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
  EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT), 0U);
  EXPECT_EQ(WinQueryWindow(HWND_OBJECT, QW_PARENT), 0U);
  EXPECT_EQ(WinQueryWindow(top, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), 0U) << "no system window went under the child";
  RECTL r{};
  // The refused WinSetWindowPos asked for a size of 9 by 9. Had it taken effect, xRight would be 9
  // instead of the screen width.
  ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &r));
  EXPECT_EQ(r.xRight, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
}

// Each call is followed by lastErrorNumber(), which also clears the error, so every check speaks
// for the call just before it. Keep the pairs together when adding cases.
TEST_F(HandlesTest, MissingRecordsAndBadCodesFailWithoutACrash) {
  const HWND good = make("good", HWND_DESKTOP, 0, 0, 20, 20);
  core::takeError();
  EXPECT_EQ(WinQueryWindow(good, 99), 0U);
  EXPECT_NE(lastErrorNumber(), PMERR_OK) << "an unknown QW_ code";
  EXPECT_EQ(WinQueryWindow(good, -1), 0U);
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  // WinGetMsg normally waits on an empty queue, so the missing record has to be noticed before any
  // waiting or the test would hang here. FALSE is also its answer to WM_QUIT, which is why the
  // error is checked too.
  EXPECT_FALSE(WinGetMsg(hab, nullptr, 0, 0, 0));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinPeekMsg(hab, nullptr, 0, 0, 0, PM_REMOVE));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_EQ(WinDispatchMsg(hab, nullptr), nullptr);
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinQueryWindowPos(good, nullptr));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinQueryWindowRect(good, nullptr));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinQueryClassInfo(hab, "NoSuchClass", nullptr));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  // The call above had two faults, an unknown class and no record. With a real record, the next
  // two calls each isolate one: the unknown name, then the null name.
  CLASSINFO ci{};
  EXPECT_FALSE(WinQueryClassInfo(hab, "NoSuchClass", &ci));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinQueryClassInfo(hab, nullptr, &ci));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr),
            0U);
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, nullptr, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr), 0U);
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinRegisterClass(hab, nullptr, WinDefWindowProc, 0, 0));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinSetMultWindowPos(hab, nullptr, 1));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, nullptr, TRUE), 0U);
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinQueryPointerPos(HWND_DESKTOP, nullptr));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  // The queue and hook type are valid here, so the null procedure is what must be refused.
  EXPECT_FALSE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, nullptr, 0));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinReleaseHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&noFilter), 0))
      << "a hook that was never set";
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_TRUE(WinIsWindow(hab, good));
}

}  // namespace
}  // namespace pm::testing
