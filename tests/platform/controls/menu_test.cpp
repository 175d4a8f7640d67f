// The menu control's items and messages: menus from templates (WinLoadMenu, WinCreateMenu),
// menus built item by item, and every MM_ message against a hand-written template.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu_fixture.h"
#include "pm/gpibitmap.h"

namespace pm::testing {
namespace {

const res::ResourceEntry kEntries[] = {{res::kTypeMenu, kMenuId, &kBarMenu, sizeof kBarMenu}};
const res::ModuleRegistration kModule(kMenuModule, kEntries, 1);

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), kOwnerClass, recordingProc, 0, 16);
    owner = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "owner", WS_VISIBLE, 10, 10, 200, 100, 0, HWND_TOP, 1,
                            nullptr, nullptr);
    ASSERT_NE(owner, 0U);
    menu = WinCreateMenu(owner, const_cast<res::MenuTemplate*>(&kBarMenu));
    ASSERT_NE(menu, 0U);
    options = submenuOf(menu, 2000);
    ASSERT_NE(options, 0U);
    clearRecorded();
  }
  void TearDown() override {
    resetIgnored();
    clearRecorded();
  }

  MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2 = nullptr) {
    return WinSendMsg(hwnd, msg, mp1, mp2);
  }
  SHORT shortAnswer(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2 = nullptr) {
    return static_cast<SHORT>(SHORT1FROMMR(send(hwnd, msg, mp1, mp2)));
  }
  std::string text(HWND hwnd, USHORT id, SHORT cch = 64) {
    char buffer[64] = {};
    const SHORT n = shortAnswer(hwnd, MM_QUERYITEMTEXT, MPFROM2SHORT(id, cch), MPFROMP(buffer));
    EXPECT_EQ(n, static_cast<SHORT>(std::strlen(buffer)));
    return buffer;
  }
  ERRORID lastError() { return ERRORIDERROR(WinGetLastError(m_session.hab())); }

  Session m_session;
  HWND owner = 0;
  HWND menu = 0;
  HWND options = 0;
};

// WinLoadMenu on a frame makes its action bar: FID_MENU, the frame as parent and owner, shown,
// and the frame told to lay it out; a second load replaces the first.
TEST_F(MenuTest, LoadedOntoAFrameAsItsOneActionBar) {
  const HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "frame", 0, 20, 20, 200, 100, 0, HWND_TOP, 7, nullptr, nullptr);
  ASSERT_NE(frame, 0U);
  recordWindow(frame, "frame");
  for (ULONG msg = 0; msg < WM_USER; ++msg) {
    if (msg != WM_UPDATEFRAME) {
      ignoreMessage(msg);
    }
  }
  clearRecorded();
  const HWND bar = WinLoadMenu(frame, kMenuModule, kMenuId);
  ASSERT_NE(bar, 0U);
  static constexpr MsgEntry kLoaded[] = {{WM_UPDATEFRAME, kSent | kMp1, FCF_MENU, 0, "frame"}};
  EXPECT_SEQUENCE(kLoaded, "WinLoadMenu on a frame");
  EXPECT_EQ(WinQueryWindowUShort(bar, QWS_ID), FID_MENU);
  EXPECT_EQ(WinQueryWindow(bar, QW_PARENT), frame);
  EXPECT_EQ(WinQueryWindow(bar, QW_OWNER), frame);
  EXPECT_NE(WinQueryWindowULong(bar, QWL_STYLE) & MS_ACTIONBAR, 0U);
  EXPECT_NE(WinQueryWindowULong(bar, QWL_STYLE) & WS_VISIBLE, 0U);
  const HWND sub = submenuOf(bar, 2000);
  EXPECT_EQ(WinQueryWindowUShort(sub, QWS_ID), 2000);
  EXPECT_EQ(WinQueryWindow(sub, QW_OWNER), bar);
  EXPECT_FALSE(WinIsWindowVisible(sub));

  const HWND again = WinLoadMenu(frame, kMenuModule, kMenuId);
  ASSERT_NE(again, 0U);
  EXPECT_FALSE(WinIsWindow(m_session.hab(), bar));
  EXPECT_FALSE(WinIsWindow(m_session.hab(), sub)) << "the old bar takes its submenus with it";
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), again);
  WinDestroyWindow(frame);
}

// Elsewhere the menu is a hidden pull-down with the resource's id; a missing resource gives 0
// and PM's error, with nothing created.
TEST_F(MenuTest, LoadedElsewhereAsAPulldownAndMissingGivesTheError) {
  const HWND popup = WinLoadMenu(owner, kMenuModule, kMenuId);
  ASSERT_NE(popup, 0U);
  EXPECT_EQ(WinQueryWindowUShort(popup, QWS_ID), kMenuId);
  EXPECT_EQ(WinQueryWindow(popup, QW_OWNER), owner);
  EXPECT_EQ(WinQueryWindowULong(popup, QWL_STYLE) & (MS_ACTIONBAR | WS_VISIBLE), 0U);

  EXPECT_EQ(WinLoadMenu(owner, kMenuModule, 4242), 0U);
  EXPECT_EQ(lastError(), PMERR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(WinLoadMenu(owner, 0x7777, kMenuId), 0U);
  EXPECT_EQ(lastError(), PMERR_RESOURCE_NOT_FOUND);
}

// A template that cannot be built fails the whole menu and leaves no window behind.
TEST_F(MenuTest, BrokenTemplatesFailCleanly) {
  static const res::MenuTemplate kNoItems{nullptr, 3, 850};
  EXPECT_EQ(WinCreateMenu(owner, const_cast<res::MenuTemplate*>(&kNoItems)), 0U);
  // A submenu that holds itself.
  static res::MenuItemTemplate loopItems[1] = {{"~Loop", 1, MIS_TEXT | MIS_SUBMENU, 0, nullptr}};
  static const res::MenuTemplate kLoop{loopItems, 1, 850};
  loopItems[0].submenu = &kLoop;
  HENUM before = WinBeginEnumWindows(HWND_DESKTOP);
  int windowsBefore = 0;
  while (WinGetNextWindow(before) != 0) {
    ++windowsBefore;
  }
  WinEndEnumWindows(before);
  EXPECT_EQ(WinCreateMenu(owner, const_cast<res::MenuTemplate*>(&kLoop)), 0U);
  HENUM after = WinBeginEnumWindows(HWND_DESKTOP);
  int windowsAfter = 0;
  while (WinGetNextWindow(after) != 0) {
    ++windowsAfter;
  }
  WinEndEnumWindows(after);
  EXPECT_EQ(windowsAfter, windowsBefore);
  EXPECT_EQ(WinCreateMenu(owner, nullptr), 0U);
}

// What the query messages answer, with and without searching the submenus.
TEST_F(MenuTest, QueriesAnswerAsPMDoes) {
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMCOUNT, nullptr), 2);
  EXPECT_EQ(shortAnswer(options, MM_QUERYITEMCOUNT, nullptr), 4);
  struct Case {
    MPARAM mp1;
    MPARAM mp2;
    const char* what;
    ULONG msg;
    SHORT want;
  };
  const Case cases[] = {
      {MPFROMSHORT(1), nullptr, "id at a position", MM_ITEMIDFROMPOSITION, 2010},
      {MPFROMSHORT(2), nullptr, "position past the end", MM_ITEMIDFROMPOSITION, MIT_ERROR},
      {MPFROMSHORT(static_cast<USHORT>(-2)), nullptr, "negative position", MM_ITEMIDFROMPOSITION, MIT_ERROR},
      {MPFROM2SHORT(2002, TRUE), nullptr, "position in the submenu that holds it", MM_ITEMPOSITIONFROMID, 1},
      {MPFROM2SHORT(2002, FALSE), nullptr, "not among the bar's own items", MM_ITEMPOSITIONFROMID, MIT_NONE},
      {MPFROMSHORT(2001), nullptr, "text with its marks", MM_QUERYITEMTEXTLENGTH, 16},
      {MPFROMSHORT(4242), nullptr, "no such item", MM_QUERYITEMTEXTLENGTH, 0},
      {MPFROM2SHORT(2003, TRUE), MPFROMSHORT(MIA_DISABLED), "disabled", MM_QUERYITEMATTR, MIA_DISABLED},
      {MPFROM2SHORT(2003, TRUE), MPFROMSHORT(MIA_CHECKED), "masked", MM_QUERYITEMATTR, 0},
      {MPFROM2SHORT(2002, FALSE), MPFROMSHORT(MIA_CHECKED), "not searched", MM_QUERYITEMATTR, 0},
      {MPFROM2SHORT(2002, TRUE), MPFROMSHORT(0xFFFF), "all", MM_QUERYITEMATTR,
       static_cast<SHORT>(MIA_CHECKED)},
      {MPFROM2SHORT(2001, TRUE), nullptr, "enabled item", MM_ISITEMVALID, TRUE},
      {MPFROM2SHORT(2003, TRUE), nullptr, "disabled item", MM_ISITEMVALID, FALSE},
      {MPFROM2SHORT(0, TRUE), nullptr, "separator", MM_ISITEMVALID, FALSE},
      {MPFROM2SHORT(2001, FALSE), nullptr, "not searched", MM_ISITEMVALID, FALSE},
      {MPFROM2SHORT(0, TRUE), nullptr, "nothing selected", MM_QUERYSELITEMID, MIT_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortAnswer(menu, c.msg, c.mp1, c.mp2), c.want) << c.what;
  }
  MENUITEM mi{};
  EXPECT_FALSE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2002, FALSE), MPFROMP(&mi)));
  ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2002, TRUE), MPFROMP(&mi)));
  EXPECT_EQ(mi.iPosition, 1);
  EXPECT_EQ(mi.afStyle, MIS_TEXT);
  EXPECT_EQ(mi.afAttribute, MIA_CHECKED);
  EXPECT_EQ(mi.id, 2002);
  EXPECT_EQ(mi.hwndSubMenu, 0U);
  ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2000, FALSE), MPFROMP(&mi)));
  EXPECT_EQ(mi.afStyle, MIS_TEXT | MIS_SUBMENU);
  EXPECT_EQ(mi.hwndSubMenu, options);

  EXPECT_EQ(text(menu, 2001), "~Settings\tCtrl+S");
  EXPECT_EQ(text(menu, 2001, 5), "~Set") << "cut to leave room for the terminator";
  EXPECT_EQ(text(menu, 0), "") << "a separator has no text";
  EXPECT_EQ(text(menu, 4242), "");

  // An item under a disabled submenu item cannot be chosen.
  EXPECT_TRUE(
      send(menu, MM_SETITEMATTR, MPFROM2SHORT(2000, FALSE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
  EXPECT_FALSE(send(menu, MM_ISITEMVALID, MPFROM2SHORT(2001, TRUE)));
}

// The setters change what the queries answer, in submenus too.
TEST_F(MenuTest, SettersChangeAttributesTextsAndHandles) {
  EXPECT_TRUE(send(menu, MM_SETITEMATTR, MPFROM2SHORT(2001, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)));
  EXPECT_TRUE(send(menu, MM_SETITEMATTR, MPFROM2SHORT(2002, TRUE), MPFROM2SHORT(MIA_CHECKED, 0)));
  EXPECT_TRUE(send(menu, MM_SETITEMATTR, MPFROM2SHORT(2003, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMATTR, MPFROM2SHORT(2001, TRUE), MPFROMSHORT(MIA_CHECKED)),
            MIA_CHECKED);
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMATTR, MPFROM2SHORT(2002, TRUE), MPFROMSHORT(MIA_CHECKED)), 0);
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMATTR, MPFROM2SHORT(2003, TRUE), MPFROMSHORT(MIA_DISABLED)), 0);
  EXPECT_FALSE(send(menu, MM_SETITEMATTR, MPFROM2SHORT(2001, FALSE), MPFROM2SHORT(MIA_CHECKED, 0)))
      << "not searched: no such item of the bar's own";

  EXPECT_TRUE(send(menu, MM_SETITEMTEXT, MPFROMSHORT(2002), MPFROMP("~Limits")));
  EXPECT_EQ(text(menu, 2002), "~Limits");
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2002)), 7);
  EXPECT_FALSE(send(menu, MM_SETITEMTEXT, MPFROMSHORT(4242), MPFROMP("x")));

  EXPECT_EQ(shortAnswer(options, MM_QUERYDEFAULTITEMID, nullptr), 0);
  EXPECT_TRUE(send(options, MM_SETDEFAULTITEMID, MPFROMSHORT(2002)));
  EXPECT_FALSE(send(options, MM_SETDEFAULTITEMID, MPFROMSHORT(2010))) << "not an item of this menu";
  EXPECT_EQ(shortAnswer(options, MM_QUERYDEFAULTITEMID, nullptr), 2002);

  EXPECT_TRUE(send(menu, MM_SETITEMHANDLE, MPFROMSHORT(2003), MPFROMLONG(0x1234)));
  MENUITEM mi{};
  ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2003, TRUE), MPFROMP(&mi)));
  EXPECT_EQ(mi.hItem, 0x1234U);

  // Selecting outside menu mode moves MIA_HILITED, one item at a time.
  EXPECT_TRUE(send(menu, MM_SELECTITEM, MPFROM2SHORT(2010, FALSE), MPFROM2SHORT(0, FALSE)));
  EXPECT_EQ(shortAnswer(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE)), 2010);
  EXPECT_TRUE(send(menu, MM_SELECTITEM, MPFROM2SHORT(2000, FALSE), MPFROM2SHORT(0, FALSE)));
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMATTR, MPFROM2SHORT(2010, FALSE), MPFROMSHORT(MIA_HILITED)), 0);
  EXPECT_EQ(shortAnswer(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE)), 2000);
  EXPECT_TRUE(send(menu, MM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(MIT_NONE)), MPFROM2SHORT(0, FALSE)));
  EXPECT_EQ(shortAnswer(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE)), MIT_NONE);
}

// MM_SETITEM finds the item by the record's id; a record read by MM_QUERYITEM and given a new id
// finds the item that query read (it keeps its place and takes the id), as the runtime's menu
// procedure relies on.
TEST_F(MenuTest, SetItemWithANewIdKeepsThePlace) {
  struct Case {
    USHORT oldId;
    USHORT newId;
    HWND* holder;
    SHORT position;
  };
  const Case cases[] = {{2002, 2102, &options, 1}, {2010, 2110, &menu, 1}, {2001, 2101, &options, 0}};
  for (const Case& c : cases) {
    MENUITEM mi{};
    ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(c.oldId, TRUE), MPFROMP(&mi))) << c.oldId;
    const std::string before = text(menu, c.oldId);
    mi.id = c.newId;
    EXPECT_TRUE(send(menu, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&mi))) << c.oldId;
    EXPECT_EQ(shortAnswer(*c.holder, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(c.newId, FALSE)), c.position)
        << c.newId;
    EXPECT_EQ(shortAnswer(menu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(c.oldId, TRUE)), MIT_NONE) << c.oldId;
    EXPECT_EQ(text(menu, c.newId), before) << "the text stays with the item";
  }
  EXPECT_EQ(shortAnswer(options, MM_QUERYITEMCOUNT, nullptr), 4);
  // A record whose id exists changes that item.
  MENUITEM mi{};
  ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2003, TRUE), MPFROMP(&mi)));
  mi.afAttribute = MIA_CHECKED;
  EXPECT_TRUE(send(menu, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&mi)));
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMATTR, MPFROM2SHORT(2003, TRUE), MPFROMSHORT(0xFFFF)),
            static_cast<SHORT>(MIA_CHECKED));
  // A record the menu never filled names no item: setting the id of an item that does not exist
  // renames nothing, even where the record's position is that of an item.
  MENUITEM missing{};
  EXPECT_FALSE(send(menu, MM_QUERYITEM, MPFROM2SHORT(4242, TRUE), MPFROMP(&missing)));
  missing.id = 2311;
  EXPECT_FALSE(send(menu, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&missing)));
  EXPECT_EQ(shortAnswer(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0)), 2000);
  EXPECT_EQ(shortAnswer(options, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0)), 2101);
  // Nor does a record moved to another position after the query.
  ASSERT_TRUE(send(menu, MM_QUERYITEM, MPFROM2SHORT(2101, TRUE), MPFROMP(&mi)));
  mi.id = 2201;
  mi.iPosition = 2;
  EXPECT_FALSE(send(menu, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&mi)));
}

// Insertion answers the position taken; deletion answers the items left and destroys the
// submenu, removal hands it back.
TEST_F(MenuTest, InsertDeleteAndRemove) {
  MENUITEM mi{1, MIS_TEXT, 0, 2020, 0, 0};
  EXPECT_EQ(shortAnswer(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~View")), 1);
  mi.iPosition = MIT_END;
  mi.id = 2030;
  EXPECT_EQ(shortAnswer(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~Window")), 3);
  EXPECT_EQ(shortAnswer(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1)), 2020);
  EXPECT_EQ(shortAnswer(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2)), 2010);
  EXPECT_EQ(shortAnswer(menu, MM_INSERTITEM, nullptr), MIT_ERROR);
  // A submenu must be another menu window: the menu itself, or a window of another class, would
  // leave a menu that opens into itself or into something it cannot track.
  for (HWND wrong : {menu, owner}) {
    MENUITEM bad{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, 2040, wrong, 0};
    EXPECT_EQ(shortAnswer(menu, MM_INSERTITEM, MPFROMP(&bad), MPFROMP("~Bad")), MIT_ERROR);
  }
  EXPECT_EQ(shortAnswer(menu, MM_QUERYITEMCOUNT, nullptr), 4);

  EXPECT_EQ(shortAnswer(menu, MM_DELETEITEM, MPFROM2SHORT(2003, TRUE)), 3) << "items left in the submenu";
  EXPECT_EQ(shortAnswer(menu, MM_DELETEITEM, MPFROM2SHORT(2003, TRUE)), 4)
      << "none deleted: the menu's count";

  const HWND removedSub = options;
  EXPECT_EQ(shortAnswer(menu, MM_REMOVEITEM, MPFROM2SHORT(2000, FALSE)), 3);
  EXPECT_TRUE(WinIsWindow(m_session.hab(), removedSub)) << "a removed item's submenu stays";
  mi = MENUITEM{0, MIS_TEXT | MIS_SUBMENU, 0, 2000, removedSub, 0};
  EXPECT_EQ(shortAnswer(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~Options")), 0);
  EXPECT_EQ(shortAnswer(menu, MM_DELETEITEM, MPFROM2SHORT(2000, FALSE)), 3);
  EXPECT_FALSE(WinIsWindow(m_session.hab(), removedSub)) << "a deleted item's submenu goes with it";
}

// A menu made item by item, its submenu given as a window: the frame's system menu is built
// this way, a bitmap button as big as its bitmap.
TEST_F(MenuTest, BuiltItemByItemWithASubmenuWindowAndABitmap) {
  const HWND sysmenu = WinCreateWindow(owner, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR | MS_TITLEBUTTON, 0,
                                       0, 20, 20, owner, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
  const HWND pulldown = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, HWND_DESKTOP, HWND_TOP,
                                        SC_SYSMENU, nullptr, nullptr);
  ASSERT_NE(sysmenu, 0U);
  ASSERT_NE(pulldown, 0U);
  for (USHORT id : {SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE}) {
    MENUITEM item{MIT_END, MIS_TEXT | MIS_SYSCOMMAND, 0, id, 0, 0};
    WinSendMsg(pulldown, MM_INSERTITEM, MPFROMP(&item), MPFROMP("x"));
  }
  const HBITMAP bitmap = WinGetSysBitmap(HWND_DESKTOP, SBMP_SYSMENU);
  MENUITEM button{MIT_END, MIS_BITMAP | MIS_SUBMENU, 0, SC_SYSMENU, pulldown, bitmap};
  EXPECT_EQ(shortAnswer(sysmenu, MM_INSERTITEM, MPFROMP(&button), nullptr), 0);
  EXPECT_EQ(WinQueryWindow(pulldown, QW_OWNER), sysmenu);
  EXPECT_EQ(shortAnswer(sysmenu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(SC_CLOSE, TRUE)), 3);
  RECTL r{};
  ASSERT_TRUE(send(sysmenu, MM_QUERYITEMRECT, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&r)));
  EXPECT_EQ(r.xRight - r.xLeft, 20);
  EXPECT_EQ(r.yTop - r.yBottom, 20);
  WinDestroyWindow(sysmenu);
  EXPECT_FALSE(WinIsWindow(m_session.hab(), pulldown));
}

// Items of an action bar sit side by side in a row, wrapping onto a second row when the bar is
// too narrow, and the bar asks for the height its rows need.
TEST_F(MenuTest, ActionBarItemsInRowsThatWrap) {
  WinSetWindowBits(menu, QWL_STYLE, MS_ACTIONBAR, MS_ACTIONBAR);
  WinSetWindowPos(menu, 0, 0, 0, 200, 1, SWP_SIZE | SWP_SHOW);
  RECTL a{};
  RECTL b{};
  ASSERT_TRUE(send(menu, MM_QUERYITEMRECT, MPFROM2SHORT(2000, FALSE), MPFROMP(&a)));
  ASSERT_TRUE(send(menu, MM_QUERYITEMRECT, MPFROM2SHORT(2010, FALSE), MPFROMP(&b)));
  SWP swp{};
  WinQueryWindowPos(menu, &swp);
  const LONG row = swp.cy;
  EXPECT_GE(row, WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
  EXPECT_EQ(a.xLeft, 0);
  EXPECT_EQ(a.xRight, b.xLeft);
  EXPECT_EQ(a.yBottom, b.yBottom);
  EXPECT_EQ(a.yTop, row);
  // Narrower than both items: the second wraps and the bar grows a row.
  WinSetWindowPos(menu, 0, 0, 0, a.xRight + 1, row, SWP_SIZE);
  WinQueryWindowPos(menu, &swp);
  EXPECT_EQ(swp.cy, 2 * row);
  ASSERT_TRUE(send(menu, MM_QUERYITEMRECT, MPFROM2SHORT(2010, FALSE), MPFROMP(&b)));
  EXPECT_EQ(b.xLeft, 0);
  EXPECT_EQ(b.yTop, row);
}

}  // namespace
}  // namespace pm::testing
