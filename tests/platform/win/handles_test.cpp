// Every window call given a handle that is not a window (destroyed, made up, of another kind)
// fails with its failure value and PMERR_INVALID_HWND, and never touches anything.
#include <functional>

#include "win_fixture.h"

namespace pm::testing {
namespace {

using HandlesTest = WinTest;

struct BadHandleCase {
  const char* call;
  std::function<bool(HWND bad, HWND good)> fails;  // runs the call; true when it failed
  bool zeroMeansSomethingElse = false;             // 0 is a valid argument to this call
};

TEST_F(HandlesTest, CallsGivenAHandleThatIsNoWindowFailCleanly) {
  static int data = 0;
  const BadHandleCase cases[] = {
      {"WinSendMsg", [](HWND bad, HWND) { return WinSendMsg(bad, WM_USER, nullptr, nullptr) == nullptr; }},
      {"WinPostMsg", [](HWND bad, HWND) { return !WinPostMsg(bad, WM_USER, nullptr, nullptr); }, true},
      {"WinDispatchMsg",
       [](HWND bad, HWND) {
         QMSG qmsg{bad, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
         return WinDispatchMsg(0, &qmsg) == nullptr;
       },
       true},
      {"WinPeekMsg filter",
       [](HWND bad, HWND) {
         QMSG qmsg{};
         return !WinPeekMsg(0, &qmsg, bad, 0, 0, PM_REMOVE);
       },
       true},
      {"WinBroadcastMsg",
       [](HWND bad, HWND) { return !WinBroadcastMsg(bad, WM_USER, nullptr, nullptr, BMSG_SEND); }},
      {"WinDestroyWindow", [](HWND bad, HWND) { return !WinDestroyWindow(bad); }},
      {"WinIsWindow", [](HWND bad, HWND) { return !WinIsWindow(0, bad); }},
      {"WinQueryWindow", [](HWND bad, HWND) { return WinQueryWindow(bad, QW_PARENT) == 0; }},
      {"WinSetParent window", [](HWND bad, HWND) { return !WinSetParent(bad, HWND_DESKTOP, FALSE); }},
      {"WinSetParent parent", [](HWND bad, HWND good) { return !WinSetParent(good, bad, FALSE); }},
      {"WinSetOwner window", [](HWND bad, HWND good) { return !WinSetOwner(bad, good); }},
      {"WinSetOwner owner", [](HWND bad, HWND good) { return !WinSetOwner(good, bad); }, true},
      {"WinQueryWindowProcess",
       [](HWND bad, HWND) {
         PID pid = 0;
         TID tid = 0;
         return !WinQueryWindowProcess(bad, &pid, &tid);
       }},
      {"WinBeginEnumWindows", [](HWND bad, HWND) { return WinBeginEnumWindows(bad) == 0; }},
      {"WinWindowFromID", [](HWND bad, HWND) { return WinWindowFromID(bad, 1) == 0; }},
      {"WinQueryWindowULong", [](HWND bad, HWND) { return WinQueryWindowULong(bad, QWL_STYLE) == 0; }},
      {"WinQueryWindowUShort", [](HWND bad, HWND) { return WinQueryWindowUShort(bad, QWS_ID) == 0; }},
      {"WinQueryWindowPtr", [](HWND bad, HWND) { return WinQueryWindowPtr(bad, QWL_USER) == nullptr; }},
      {"WinSetWindowULong", [](HWND bad, HWND) { return !WinSetWindowULong(bad, QWL_STYLE, 0); }},
      {"WinSetWindowUShort", [](HWND bad, HWND) { return !WinSetWindowUShort(bad, QWS_ID, 1); }},
      {"WinSetWindowPtr", [](HWND bad, HWND) { return !WinSetWindowPtr(bad, QWL_USER, &data); }},
      {"WinSetWindowBits", [](HWND bad, HWND) { return !WinSetWindowBits(bad, QWL_STYLE, 1, 1); }},
      {"WinSubclassWindow",
       [](HWND bad, HWND) { return WinSubclassWindow(bad, WinDefWindowProc) == nullptr; }},
      {"WinSetWindowText", [](HWND bad, HWND) { return !WinSetWindowText(bad, "x"); }},
      {"WinQueryWindowText",
       [](HWND bad, HWND) {
         char buf[8] = "keep";
         return WinQueryWindowText(bad, sizeof buf, buf) == 0;
       }},
      {"WinQueryWindowTextLength", [](HWND bad, HWND) { return WinQueryWindowTextLength(bad) == 0; }},
      {"WinQueryClassName",
       [](HWND bad, HWND) {
         char buf[8];
         return WinQueryClassName(bad, sizeof buf, buf) == 0;
       }},
      {"WinCreateWindow parent",
       [](HWND bad, HWND) {
         return WinCreateWindow(bad, kRecClass, "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr) == 0;
       }},
      {"WinCreateWindow owner",
       [](HWND bad, HWND) {
         return WinCreateWindow(HWND_DESKTOP, kRecClass, "", 0, 0, 0, 1, 1, bad, HWND_TOP, 0, nullptr,
                                nullptr) == 0;
       },
       true},
      {"WinStartTimer", [](HWND bad, HWND) { return WinStartTimer(0, bad, 1, 10) == 0; }, true},
      {"WinStopTimer", [](HWND bad, HWND) { return !WinStopTimer(0, bad, 1); }, true},
  };
  const HWND destroyed = create("gone");
  WinDestroyWindow(destroyed);
  const HWND good = create("good");
  const HWND bads[] = {destroyed, 0x12345678U, 0x80001234U, 0x8FFFFFFFU, hmq /* another kind */, 0};
  for (const BadHandleCase& c : cases) {
    for (HWND bad : bads) {
      if (bad == 0 && c.zeroMeansSomethingElse) {
        continue;
      }
      WinGetLastError(hab);
      EXPECT_TRUE(c.fails(bad, good)) << c.call << " with " << std::hex << bad;
      EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND)
          << c.call << " with " << std::hex << bad;
    }
  }
  EXPECT_TRUE(WinIsWindow(hab, good)) << "the good window came through untouched";
  EXPECT_EQ(WinQueryWindow(good, QW_OWNER), 0U);
  EXPECT_EQ(WinQueryWindow(good, QW_PARENT), HWND_DESKTOP);
}

}  // namespace
}  // namespace pm::testing
