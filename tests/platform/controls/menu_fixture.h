// What the menu and title-bar tests share: hand-written menu templates (the application's
// "Options" menu with a check mark, a disabled item and a separator), a recording owner class,
// and a thread of its own for windows whose modal loops (menu mode, tracking) must run while
// the test thread injects input and looks at the screen.
#ifndef TESTS_PLATFORM_CONTROLS_MENU_FIXTURE_H
#define TESTS_PLATFORM_CONTROLS_MENU_FIXTURE_H

#include <gtest/gtest.h>

#include "pm/win.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/winpos.h"
#include "resources/resource_table.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"
#include "testing/window_thread.h"

namespace pm::testing {

// "Options" with Settings (an accelerator text), Thresholds (checked), a separator and About
// (disabled), then a plain "Help" item.
inline constexpr res::MenuItemTemplate kOptionsItems[] = {
    {"~Settings\tCtrl+S", 2001, MIS_TEXT, 0, nullptr},
    {"~Thresholds", 2002, MIS_TEXT, MIA_CHECKED, nullptr},
    {nullptr, 0, MIS_SEPARATOR, 0, nullptr},
    {"~About", 2003, MIS_TEXT, MIA_DISABLED, nullptr},
};
inline constexpr res::MenuTemplate kOptionsMenu{kOptionsItems, 4, 850};
inline constexpr res::MenuItemTemplate kBarItems[] = {
    {"~Options", 2000, MIS_TEXT | MIS_SUBMENU, 0, &kOptionsMenu},
    {"~Help", 2010, MIS_TEXT | MIS_HELP, 0, nullptr},
};
inline constexpr res::MenuTemplate kBarMenu{kBarItems, 2, 850};

inline constexpr HMODULE kMenuModule = 0x4D45;
inline constexpr ULONG kMenuId = 3000;

inline constexpr PCSZ kOwnerClass = "MenuOwner";

// The menu notifications and commands are what these tests compare; everything else an owner
// receives is left out of the record.
inline void recordOnlyMenuTraffic() {
  for (ULONG msg = 0; msg < WM_USER; ++msg) {
    if (msg != WM_INITMENU && msg != WM_MENUSELECT && msg != WM_MENUEND && msg != WM_COMMAND &&
        msg != WM_SYSCOMMAND && msg != WM_HELP) {
      ignoreMessage(msg);
    }
  }
}

// The middle of a menu item on the screen.
inline POINTL itemCentre(HWND menu, USHORT id) {
  RECTL r{};
  EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
  POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  WinMapWindowPoints(menu, HWND_DESKTOP, &p, 1);
  return p;
}

inline HWND submenuOf(HWND menu, USHORT id) {
  MENUITEM mi{};
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&mi));
  return mi.hwndSubMenu;
}

}  // namespace pm::testing

#endif
