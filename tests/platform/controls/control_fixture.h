// A fixture for the control tests: a headless session, a dialog-like owner window that paints
// the dialog background and records the notifications its controls send it (WM_CONTROL,
// WM_COMMAND, WM_HELP, WM_SYSCOMMAND, and keys passed on with WM_CHAR), and helpers to make
// controls in it, to feed them input and to look at their pels by region.
#ifndef TESTS_PLATFORM_CONTROLS_CONTROL_FIXTURE_H
#define TESTS_PLATFORM_CONTROLS_CONTROL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "core/surface.h"
#include "pm/os2.h"
#include "testing/fake_clock.h"
#include "testing/image.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"
#include "win/input.h"

namespace pm::testing {

inline constexpr PCSZ kOwnerClass = "ControlOwner";

// What the owner answers WM_CONTROLPOINTER with (0: what it is offered).
inline HPOINTER g_pointerAnswer = 0;

inline MRESULT controlOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CONTROL:
    case WM_COMMAND:
    case WM_HELP:
    case WM_SYSCOMMAND:
    case WM_CHAR: recordMessage(hwnd, msg, mp1, mp2, 0); return MRFROMLONG(0);
    case WM_CONTROLPOINTER:
      recordMessage(hwnd, msg, mp1, mp2, 0);
      return g_pointerAnswer != 0 ? MRFROMLONG(g_pointerAnswer) : mp2;
    case WM_PAINT: {
      RECTL r{};
      const HPS hps = WinBeginPaint(hwnd, 0, &r);
      WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
      WinEndPaint(hps);
      return MRFROMLONG(0);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pointerAnswer = 0;
    win::resetInputState();
    ASSERT_TRUE(
        WinRegisterClass(session.hab(), kOwnerClass, controlOwnerProc, CS_CLIPCHILDREN, sizeof(void*)));
    owner = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "owner", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100,
                            0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(owner, 0U);
    labelWindow(owner, "owner");
    ASSERT_TRUE(session.waitIdle());
    // Every mouse move over a control asks the owner for the pointer; the tests that look at
    // that stop ignoring it.
    ignoreMessage(WM_CONTROLPOINTER);
    clearRecorded();
  }
  void TearDown() override {
    WinSetCapture(HWND_DESKTOP, 0);
    resetIgnored();
    clearRecorded();
  }

  // A control of a class in the owner window, owned by it.
  HWND make(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id,
            PVOID ctlData = nullptr, PVOID presParams = nullptr) {
    return WinCreateWindow(owner, cls, text, style | WS_VISIBLE, x, y, cx, cy, owner, HWND_TOP, id, ctlData,
                           presParams);
  }

  // Clicks button 1 at a point of a window (window coordinates). The clock moves on first, so
  // that clicks in a row are single clicks unless a double click is asked for.
  void clickAt(HWND hwnd, LONG x, LONG y, bool dbl = false) {
    POINTL pt{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    clock.advance(kPastDoubleClick);
    click(pt);
    if (dbl) {
      click(pt);
    }
    ASSERT_TRUE(session.waitIdle());
  }
  // Presses button 1 at one point of a window, moves to another and releases there.
  void drag(HWND hwnd, POINTL from, POINTL to) {
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &from, 1);
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &to, 1);
    clock.advance(kPastDoubleClick);
    buttonDown(from);
    movePointer(to);
    buttonUp(to);
    ASSERT_TRUE(session.waitIdle());
  }
  // Registers a private class that subclasses a public one as the runtime does (the base
  // class style without CS_PUBLIC, 16 bytes more of window data); answers the base procedure.
  PFNWP subclassOf(PCSZ base, PCSZ name, PFNWP proc) {
    CLASSINFO info{};
    EXPECT_TRUE(WinQueryClassInfo(session.hab(), base, &info));
    EXPECT_TRUE(
        WinRegisterClass(session.hab(), name, proc, info.flClassStyle & ~CS_PUBLIC, info.cbWindowData + 16));
    return info.pfnWindowProc;
  }
  void key(const char* name) {
    ASSERT_TRUE(pressKey(name)) << name;
    ASSERT_TRUE(session.waitIdle());
  }
  void type(const char* text) {
    ASSERT_TRUE(typeText(text));
    ASSERT_TRUE(session.waitIdle());
  }

  // The window's pels as it shows on the screen now.
  core::Surface shot(HWND hwnd) {
    EXPECT_TRUE(session.waitIdle());
    return session.snapshotOf(hwnd);
  }

  static constexpr ULONG kPastDoubleClick = 2000;

  // Time moves only when a test moves it: timers (the entry field's cursor) stay put, and
  // clicks are told apart from double clicks by the test.
  FakeClock clock;
  Session session;
  HWND owner = 0;
};

// The colours in a region of an image (PM coordinates, upper-right excluded).
inline std::set<std::uint32_t> coloursIn(const core::Surface& image, const RECTL& r) {
  std::set<std::uint32_t> colours;
  for (LONG y = r.yBottom; y < r.yTop; ++y) {
    for (LONG x = r.xLeft; x < r.xRight; ++x) {
      if (image.inside(x, y)) {
        colours.insert(image.at(x, y));
      }
    }
  }
  return colours;
}

// How many pels of a colour a region holds.
inline int countColour(const core::Surface& image, const RECTL& r, std::uint32_t colour) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y) {
    for (LONG x = r.xLeft; x < r.xRight; ++x) {
      n += image.inside(x, y) && image.at(x, y) == colour ? 1 : 0;
    }
  }
  return n;
}

// How many pels of a region differ from a colour (text drawn on it, whatever its smoothing).
inline int countOther(const core::Surface& image, const RECTL& r, std::uint32_t colour) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y) {
    for (LONG x = r.xLeft; x < r.xRight; ++x) {
      n += image.inside(x, y) && image.at(x, y) != colour ? 1 : 0;
    }
  }
  return n;
}

inline RECTL wholeOf(const core::Surface& image) {
  return RECTL{0, 0, image.width, image.height};
}

// The system colours the controls draw with by default.
inline std::uint32_t sysRgb(LONG clr) {
  return static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, clr, 0));
}

}  // namespace pm::testing

#endif
