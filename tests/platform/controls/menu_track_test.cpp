// Menu mode: choosing items with the pointer and with keys, the notifications the owner gets
// on the way, the message-filter hook and WM_QUIT inside the loop. The menus live on a thread of
// their own, whose menu loop runs while the test injects input and looks.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pm/gpibitmap.h"
#include "pm/wininput.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

std::atomic<bool> g_sawMenuFilter{false};

BOOL menuFilterHook(HAB, PQMSG, ULONG msgf) {
  if (msgf == MSGF_MENU) {
    g_sawMenuFilter = true;
  }
  return FALSE;
}

// An owner window at (20, 100) with an action bar at its top, "Options" and "Help", built item
// by item as a frame builds its menus, with the focus on the bar.
class MenuModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sawMenuFilter = false;
    m_thread = std::make_unique<WindowThread>([this](HAB hab) {
      WinRegisterClass(hab, kOwnerClass, recordingProc, 0, 16);
      WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&menuFilterHook), 0);
      owner = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "owner", WS_VISIBLE, 20, 100, 200, 100, 0, HWND_TOP,
                              1, nullptr, nullptr);
      bar = WinCreateWindow(owner, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 70, 200, 20, owner,
                            HWND_TOP, FID_MENU, nullptr, nullptr);
      options = WinCreateMenu(HWND_DESKTOP, const_cast<res::MenuTemplate*>(&kOptionsMenu));
      WinSetWindowUShort(options, QWS_ID, 2000);
      MENUITEM item{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, 2000, options, 0};
      WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Options"));
      item = MENUITEM{MIT_END, MIS_TEXT | MIS_HELP, 0, 2010, 0, 0};
      WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Help"));
      WinSetActiveWindow(HWND_DESKTOP, owner);
      WinSetFocus(HWND_DESKTOP, bar);
      return owner;
    });
    ASSERT_NE(bar, 0U);
    ASSERT_TRUE(m_session.waitIdle());
    recordOnlyMenuTraffic();
    clearRecorded();
  }
  void TearDown() override {
    m_thread.reset();
    resetIgnored();
    clearRecorded();
  }

  bool inMenuMode() { return WinQueryCapture(HWND_DESKTOP) == bar; }

  // Presses each key in turn and lets the system settle.
  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      ASSERT_TRUE(pressKey(name)) << name;
    }
    ASSERT_TRUE(m_session.waitIdle());
  }
  void clickAt(POINTL p) {
    click(p);
    ASSERT_TRUE(m_session.waitIdle());
  }

  Session m_session;
  std::unique_ptr<WindowThread> m_thread;
  HWND owner = 0;
  HWND bar = 0;
  HWND options = 0;
};

constexpr std::uint32_t kHwndMask = 0;

// Menu mode entered on "Options" without the pointer, its pull-down opened on "Settings", the
// selection moved on to "Thresholds" and that item chosen: by keys or by the program.
constexpr MsgEntry kThresholdsByKeys[] = {
    {WM_INITMENU, kSent | kMp1, FID_MENU, 0, "owner"},
    {WM_MENUSELECT, kSent | kMp1, 2000, 0, "owner"},
    {WM_INITMENU, kSent | kMp1, 2000, 0, "owner"},
    {WM_MENUSELECT, kSent | kMp1, 2001, 0, "owner"},
    {WM_MENUSELECT, kSent | kMp1, 2002, 0, "owner"},
    {WM_MENUSELECT, kSent | kMp1, MAKEULONG(2002, TRUE), 0, "owner"},
    {WM_MENUEND, kSent | kMp1, 2000, 0, "owner"},
    {WM_MENUEND, kSent | kMp1, FID_MENU, 0, "owner"},
    {WM_COMMAND, kPosted | kMp1 | kMp2, 2002, MAKEULONG(CMDSRC_MENU, FALSE), "owner"},
};

// A press on "Options" opens its pull-down; dragging to "Settings" and letting go chooses it.
// The owner hears of each step; the command is posted after both menus ended.
TEST_F(MenuModeTest, ChosenByPressDragAndRelease) {
  buttonDown(itemCentre(bar, 2000));
  ASSERT_TRUE(m_session.waitIdle());
  ASSERT_TRUE(WinIsWindowVisible(options));
  EXPECT_TRUE(inMenuMode());
  const POINTL settings = itemCentre(options, 2001);
  movePointer(settings);
  buttonUp(settings);
  ASSERT_TRUE(m_session.waitIdle());
  static constexpr MsgEntry kChosen[] = {
      {WM_INITMENU, kSent | kMp1 | kMp2, FID_MENU, 0, "owner", 0xFFFFFFFFU, kHwndMask},
      {WM_MENUSELECT, kSent | kMp1, 2000, 0, "owner"},
      {WM_INITMENU, kSent | kMp1, 2000, 0, "owner"},
      {WM_MENUSELECT, kSent | kMp1, 2001, 0, "owner"},
      {WM_MENUSELECT, kSent | kMp1, MAKEULONG(2001, TRUE), 0, "owner"},
      {WM_MENUEND, kSent | kMp1, 2000, 0, "owner"},
      {WM_MENUEND, kSent | kMp1, FID_MENU, 0, "owner"},
      {WM_COMMAND, kPosted | kMp1 | kMp2, 2001, 0x00010002, "owner"},
  };
  EXPECT_SEQUENCE(kChosen, "press on Options, drag to Settings, release");
  EXPECT_FALSE(WinIsWindowVisible(options));
  EXPECT_FALSE(inMenuMode());
}

// Dragging into the pull-down and back to its title, then letting go, leaves the pull-down open
// with nothing selected in it; nothing is chosen.
TEST_F(MenuModeTest, DraggedBackToTheTitleAndReleased) {
  const POINTL title = itemCentre(bar, 2000);
  buttonDown(title);
  ASSERT_TRUE(m_session.waitIdle());
  movePointer(itemCentre(options, 2002));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), nullptr)), 2002);
  movePointer(title);
  buttonUp(title);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_TRUE(inMenuMode());
  EXPECT_TRUE(WinIsWindowVisible(options));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), nullptr)), 2000);
  keys({"Esc", "Esc"});
  EXPECT_FALSE(inMenuMode());
  for (const RecordedMsg& r : takeRecorded()) {
    EXPECT_NE(r.msg, WM_COMMAND);
  }
}

// F10 enters menu mode on the first item; Down opens its pull-down on its first item; Enter
// chooses the selected one.
TEST_F(MenuModeTest, ChosenByKeys) {
  keys({"F10", "Down", "Down", "Enter"});
  EXPECT_SEQUENCE(kThresholdsByKeys, "F10, Down, Down, Enter");
  EXPECT_FALSE(inMenuMode());
}

// The keyboard interface: mnemonics, arrows that wrap and pass over separators, disabled items
// that can be reached but not chosen, Esc backing out a level at a time, Left and Right moving
// across the bar, a lone Alt and Alt with a mnemonic.
TEST_F(MenuModeTest, KeyboardInterface) {
  struct Case {
    std::vector<std::string> keys;
    ULONG msg;  // the command posted, 0 for none
    USHORT id;
  };
  const Case cases[] = {
      {{"F10", "o", "t"}, WM_COMMAND, 2002},
      {{"F10", "o", "a", "Esc", "Esc"}, 0, 0},
      {{"F10", "Down", "Up", "Enter", "Up", "Enter"}, WM_COMMAND, 2002},
      {{"F10", "Right", "Enter"}, WM_HELP, 2010},
      {{"F10", "Down", "Right", "Enter"}, WM_HELP, 2010},
      {{"F10", "Right", "Right", "Down", "Enter"}, WM_COMMAND, 2001},
      {{"Alt+o", "s"}, WM_COMMAND, 2001},
      {{"Alt", "Down", "Enter"}, WM_COMMAND, 2001},
      {{"F10", "F10"}, 0, 0},
      {{"Alt", "Alt"}, 0, 0},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& k : c.keys) {
      name += k + " ";
    }
    keys(c.keys);
    EXPECT_FALSE(inMenuMode()) << name;
    const std::vector<RecordedMsg> got = takeRecorded();
    std::vector<const RecordedMsg*> commands;
    for (const RecordedMsg& r : got) {
      if (r.msg == WM_COMMAND || r.msg == WM_HELP || r.msg == WM_SYSCOMMAND) {
        commands.push_back(&r);
      }
    }
    ASSERT_FALSE(got.empty()) << name;
    EXPECT_EQ(got.back().msg, c.msg == 0 ? WM_MENUEND : c.msg) << name;
    if (c.msg == 0) {
      EXPECT_TRUE(commands.empty()) << name;
    } else {
      ASSERT_EQ(commands.size(), 1U) << name;
      EXPECT_EQ(commands[0]->msg, c.msg) << name;
      EXPECT_EQ(commands[0]->mp1, c.id) << name;
      EXPECT_EQ(commands[0]->mp2, MAKEULONG(CMDSRC_MENU, FALSE)) << name;
    }
    WinSetFocus(HWND_DESKTOP, bar);
    ASSERT_TRUE(m_session.waitIdle());
    clearRecorded();
  }
}

// A click opens the pull-down below its item, on top of everything, and leaves it open; the
// pointer moving to another item of the bar moves the selection; a click on the open item's
// title or outside the menus ends menu mode without a command.
TEST_F(MenuModeTest, PulldownOpensBelowItsItemAndClicksDismissIt) {
  const POINTL title = itemCentre(bar, 2000);
  clickAt(title);
  ASSERT_TRUE(inMenuMode());
  ASSERT_TRUE(WinIsWindowVisible(options));
  RECTL item{};
  WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(2000, FALSE), MPFROMP(&item));
  WinMapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&item), 2);
  const std::optional<RECTL> pulldown = m_session.screenRect(options);
  ASSERT_TRUE(pulldown);
  EXPECT_EQ(pulldown->xLeft, item.xLeft);
  EXPECT_EQ(pulldown->yTop, item.yBottom);
  const POINTL inside{(pulldown->xLeft + pulldown->xRight) / 2, pulldown->yTop - 4};
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &inside, TRUE), options) << "the pull-down is in front";
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner) << "the pull-down takes no activation";
  // The selected title shows in the selection colour.
  const core::Surface shot = m_session.snapshot();
  EXPECT_EQ(shot.at(item.xLeft + 1, item.yTop - 2), 0x000080U);

  clickAt(title);
  static constexpr MsgEntry kClosedByTitle[] = {
      {WM_INITMENU, kSent | kMp1, FID_MENU, 0, "owner"}, {WM_MENUSELECT, kSent | kMp1, 2000, 0, "owner"},
      {WM_INITMENU, kSent | kMp1, 2000, 0, "owner"},     {WM_MENUEND, kSent | kMp1, 2000, 0, "owner"},
      {WM_MENUEND, kSent | kMp1, FID_MENU, 0, "owner"},
  };
  EXPECT_SEQUENCE(kClosedByTitle, "click on Options twice");
  EXPECT_FALSE(inMenuMode());

  clickAt(title);
  movePointer(itemCentre(bar, 2010));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(options)) << "moving to Help closes the Options pull-down";
  clickAt(POINTL{300, 10});
  static constexpr MsgEntry kMovedAndDismissed[] = {
      {WM_INITMENU, kSent | kMp1, FID_MENU, 0, "owner"}, {WM_MENUSELECT, kSent | kMp1, 2000, 0, "owner"},
      {WM_INITMENU, kSent | kMp1, 2000, 0, "owner"},     {WM_MENUEND, kSent | kMp1, 2000, 0, "owner"},
      {WM_MENUSELECT, kSent | kMp1, 2010, 0, "owner"},   {WM_MENUEND, kSent | kMp1, FID_MENU, 0, "owner"},
  };
  EXPECT_SEQUENCE(kMovedAndDismissed, "open Options, move to Help, click outside");
  EXPECT_FALSE(inMenuMode());
}

// A program starts menu mode with MM_STARTMENUMODE, selects items with MM_SELECTITEM and
// chooses one by selecting it with fDismissed.
TEST_F(MenuModeTest, StartedAndChosenByTheProgram) {
  WinPostMsg(bar, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
  ASSERT_TRUE(m_session.waitIdle());
  ASSERT_TRUE(inMenuMode());
  EXPECT_TRUE(WinIsWindowVisible(options))
      << "fShowSubmenu opens the first item's submenu, on its first item";
  EXPECT_TRUE(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(2002, TRUE), MPFROM2SHORT(0, FALSE)));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), nullptr)), 2002);
  EXPECT_TRUE(WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(2002, TRUE), MPFROM2SHORT(0, TRUE)));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_FALSE(inMenuMode());
  EXPECT_SEQUENCE(kThresholdsByKeys, "MM_STARTMENUMODE, MM_SELECTITEM, MM_SELECTITEM dismissing");
}

// A program ends menu mode from another thread with MM_ENDMENUMODE.
TEST_F(MenuModeTest, EndedByTheProgram) {
  keys({"F10", "Down"});
  ASSERT_TRUE(inMenuMode());
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), nullptr)), 2001);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, MPFROM2SHORT(0, FALSE), nullptr)), 2000);
  EXPECT_TRUE(WinSendMsg(bar, MM_ENDMENUMODE, MPFROMSHORT(TRUE), nullptr));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_FALSE(inMenuMode());
  EXPECT_FALSE(WinIsWindowVisible(options));
}

// Every message of menu mode passes the message-filter hook with the menu's code; a WM_QUIT
// ends menu mode without a command and then the thread's own loop.
TEST_F(MenuModeTest, FilterHookAndQuit) {
  keys({"F10", "Down"});
  ASSERT_TRUE(inMenuMode());
  EXPECT_TRUE(g_sawMenuFilter);
  clearRecorded();
  WinPostQueueMsg(m_thread->hmq(), WM_QUIT, nullptr, nullptr);
  m_thread->join();
  static constexpr MsgEntry kQuit[] = {
      {WM_MENUEND, kSent | kMp1, 2000, 0, "owner"},
      {WM_MENUEND, kSent | kMp1, FID_MENU, 0, "owner"},
  };
  EXPECT_SEQUENCE(kQuit, "WM_QUIT in menu mode");
}

// The frame's bitmap menus: a click on the minimise button of FID_MINMAX posts its system
// command; a double click on the system menu's button closes the window.
class FrameButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), kOwnerClass, recordingProc, 0, 16);
    frame = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "frame", WS_VISIBLE, 40, 40, 200, 100, 0, HWND_TOP, 1,
                            nullptr, nullptr);
    sysmenu = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR | MS_TITLEBUTTON, 0, 80, 20,
                              20, frame, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    const HWND pulldown = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, HWND_DESKTOP,
                                          HWND_TOP, SC_SYSMENU, nullptr, nullptr);
    MENUITEM close{MIT_END, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_CLOSE, 0, 0};
    WinSendMsg(pulldown, MM_INSERTITEM, MPFROMP(&close), MPFROMP("~Close\tAlt+F4"));
    MENUITEM button{MIT_END,  MIS_BITMAP | MIS_SUBMENU,
                    0,        SC_SYSMENU,
                    pulldown, WinGetSysBitmap(HWND_DESKTOP, SBMP_SYSMENU)};
    WinSendMsg(sysmenu, MM_INSERTITEM, MPFROMP(&button), nullptr);
    minmax = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 160, 80, 40, 20, frame,
                             HWND_TOP, FID_MINMAX, nullptr, nullptr);
    for (auto [id, bitmap] :
         {std::pair{SC_MINIMIZE, SBMP_MINBUTTON}, std::pair{SC_MAXIMIZE, SBMP_MAXBUTTON}}) {
      MENUITEM item{MIT_END, MIS_BITMAP | MIS_SYSCOMMAND, 0, id, 0, WinGetSysBitmap(HWND_DESKTOP, bitmap)};
      WinSendMsg(minmax, MM_INSERTITEM, MPFROMP(&item), nullptr);
    }
    WinSetActiveWindow(HWND_DESKTOP, frame);
    ASSERT_TRUE(m_session.waitIdle());
    for (ULONG msg = 0; msg < WM_USER; ++msg) {
      if (msg != WM_SYSCOMMAND) {
        ignoreMessage(msg);
      }
    }
    clearRecorded();
  }
  void TearDown() override {
    resetIgnored();
    clearRecorded();
  }

  Session m_session;
  HWND frame = 0;
  HWND sysmenu = 0;
  HWND minmax = 0;
};

TEST_F(FrameButtonsTest, MinimiseButtonAndSystemMenuDoubleClick) {
  click(itemCentre(minmax, SC_MINIMIZE));
  ASSERT_TRUE(m_session.waitIdle());
  static constexpr MsgEntry kMinimize[] = {
      {WM_SYSCOMMAND, kPosted | kMp1 | kMp2, SC_MINIMIZE, MAKEULONG(CMDSRC_MENU, TRUE), "frame"}};
  EXPECT_SEQUENCE(kMinimize, "click on the minimise button");

  const POINTL button = itemCentre(sysmenu, SC_SYSMENU);
  click(button);
  click(button);
  ASSERT_TRUE(m_session.waitIdle());
  static constexpr MsgEntry kClose[] = {
      {WM_SYSCOMMAND, kPosted | kMp1 | kMp2, SC_CLOSE, MAKEULONG(CMDSRC_MENU, TRUE), "frame"}};
  EXPECT_SEQUENCE(kClose, "double click on the system menu");
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
}

}  // namespace
}  // namespace pm::testing
