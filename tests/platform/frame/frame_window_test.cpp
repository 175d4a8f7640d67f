// Frame windows: the frame controls FCF_ flags make and where the frame puts them, the client
// rectangle both ways, the system's accelerator keys, system commands (close, minimise,
// maximise, restore, move by keys), the icon, and what the frame passes on to its client.
#include <string>
#include <vector>

#include "dialog_templates.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

LONG sv(LONG id) {
  return WinQuerySysValue(HWND_DESKTOP, id);
}

class FrameWindowTest : public FrameTest {
 protected:
  HWND makeFrame(ULONG fl, HWND* client, ULONG style = 0) {
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, style, &fl, kClientClass, "Hello", 0, 0, 7, client);
    EXPECT_NE(frame, 0U);
    WinSetWindowPos(frame, HWND_TOP, 16, 16, 200, 150,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    labelWindow(*client, "client");
    clearRecorded();
    return frame;
  }

  static RECTL rectOf(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  }

  static std::string className(HWND hwnd) {
    char name[16] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return name;
  }
};

// FCF_ flags make their frame controls, of the classes PM uses, laid out along the top: the
// system menu at the left, the min/max buttons at the right, the title bar between, the menu row
// and the client below; FS_ border styles set the border.
TEST_F(FrameWindowTest, FrameControlsAreMadeAndLaidOut) {
  HWND client = 0;
  const HWND frame = makeFrame(
      FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SIZEBORDER | FCF_VERTSCROLL, &client);
  const HWND sys = WinWindowFromID(frame, FID_SYSMENU);
  const HWND title = WinWindowFromID(frame, FID_TITLEBAR);
  const HWND minmax = WinWindowFromID(frame, FID_MINMAX);
  const HWND vert = WinWindowFromID(frame, FID_VERTSCROLL);
  ASSERT_TRUE(sys && title && minmax && vert);
  EXPECT_EQ(className(sys), WC_MENU);
  EXPECT_EQ(className(title), WC_TITLEBAR);
  EXPECT_EQ(className(minmax), WC_MENU);
  EXPECT_EQ(className(vert), WC_SCROLLBAR);
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), 0U);
  EXPECT_NE(WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER, 0U);
  char text[16] = {};
  WinQueryWindowText(title, sizeof text, text);
  EXPECT_STREQ(text, "Hello");

  const LONG b = sv(SV_CXSIZEBORDER);
  const LONG rowBottom = 150 - b - sv(SV_CYTITLEBAR);
  const LONG button = sv(SV_CXMINMAXBUTTON);
  struct Case {
    HWND hwnd;
    RECTL rect;
  };
  const Case cases[] = {
      {sys, {b, rowBottom, b + button, 150 - b}},
      {title, {b + button, rowBottom, 200 - b - 2 * button, 150 - b}},
      {minmax, {200 - b - 2 * button, rowBottom, 200 - b, 150 - b}},
      {vert, {200 - b - sv(SV_CXVSCROLL), b, 200 - b, rowBottom}},
      {client, {b, b, 200 - b - sv(SV_CXVSCROLL), rowBottom}},
  };
  for (const Case& c : cases) {
    const RECTL r = rectOf(c.hwnd);
    EXPECT_EQ(r.xLeft, c.rect.xLeft) << className(c.hwnd);
    EXPECT_EQ(r.yBottom, c.rect.yBottom) << className(c.hwnd);
    EXPECT_EQ(r.xRight, c.rect.xRight) << className(c.hwnd);
    EXPECT_EQ(r.yTop, c.rect.yTop) << className(c.hwnd);
  }
  // Five frame controls and the client.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)), 5);
  WinDestroyWindow(frame);
}

// WinCalcFrameRect turns a frame rectangle into its client rectangle and back.
TEST_F(FrameWindowTest, CalcFrameRectGoesBothWays) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, &client);
  RECTL r{16, 16, 216, 166};
  ASSERT_TRUE(WinCalcFrameRect(frame, &r, TRUE));
  const LONG b = sv(SV_CXDLGFRAME);
  EXPECT_EQ(r.xLeft, 16 + b);
  EXPECT_EQ(r.yBottom, 16 + b);
  EXPECT_EQ(r.xRight, 216 - b);
  EXPECT_EQ(r.yTop, 166 - b - sv(SV_CYTITLEBAR));
  ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
  EXPECT_EQ(r.xLeft, 16);
  EXPECT_EQ(r.yBottom, 16);
  EXPECT_EQ(r.xRight, 216);
  EXPECT_EQ(r.yTop, 166);
  // The client the frame placed is the client rectangle of its own rectangle.
  RECTL own{};
  WinQueryWindowRect(frame, &own);
  WinCalcFrameRect(frame, &own, TRUE);
  const RECTL placed = rectOf(client);
  EXPECT_EQ(own.xLeft, placed.xLeft);
  EXPECT_EQ(own.yTop, placed.yTop);
  EXPECT_FALSE(WinCalcFrameRect(frame, nullptr, TRUE));
  WinDestroyWindow(frame);
}

// The system's accelerators, as the frame translates them in WM_TRANSLATEACCEL.
TEST_F(FrameWindowTest, SystemKeysTranslateToTheirCommands) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
  struct Case {
    USHORT vk;
    USHORT kc;
    ULONG msg;
    USHORT cmd;
  };
  const Case cases[] = {
      {VK_F4, KC_ALT, WM_SYSCOMMAND, SC_CLOSE},
      {VK_F5, KC_ALT, WM_SYSCOMMAND, SC_RESTORE},
      {VK_F7, KC_ALT, WM_SYSCOMMAND, SC_MOVE},
      {VK_F8, KC_ALT, WM_SYSCOMMAND, SC_SIZE},
      {VK_F9, KC_ALT, WM_SYSCOMMAND, SC_MINIMIZE},
      {VK_F10, KC_ALT, WM_SYSCOMMAND, SC_MAXIMIZE},
      {VK_SPACE, KC_ALT, WM_SYSCOMMAND, SC_SYSMENU},
      {VK_F10, 0, WM_SYSCOMMAND, SC_APPMENU},
      {VK_F1, 0, WM_HELP, 0},
  };
  for (const Case& c : cases) {
    QMSG q{client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | c.kc, 1, 0), MPFROM2SHORT(0, c.vk), 0, {0, 0}, 0};
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&q), MPVOID))) << c.vk;
    EXPECT_EQ(q.hwnd, frame);
    EXPECT_EQ(q.msg, c.msg) << c.vk;
    EXPECT_EQ(SHORT1FROMMP(q.mp1), c.cmd) << c.vk;
    EXPECT_EQ(SHORT1FROMMP(q.mp2), CMDSRC_ACCELERATOR);
  }
  // Key releases, other shift states and plain characters are not the system's.
  QMSG up{client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_ALT | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_F4), 0,
          {0, 0}, 0};
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&up), MPVOID)));
  QMSG ctrl{client, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_CTRL, 1, 0), MPFROM2SHORT(0, VK_F4), 0,
            {0, 0}, 0};
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&ctrl), MPVOID)));
  QMSG letter{client, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('a', 0), 0, {0, 0}, 0};
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(frame, WM_TRANSLATEACCEL, MPFROMP(&letter), MPVOID)));
  WinDestroyWindow(frame);
}

// Close from the system menu reaches the client as WM_CLOSE; the client's default answer ends the
// thread's message loop.
TEST_F(FrameWindowTest, CloseReachesTheClientAndEndsTheLoop) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
  ignoreMessage(WM_QUERYDLGCODE);
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(session.hab(), &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_CLOSE);
  WinDispatchMsg(session.hab(), &qmsg);
  static constexpr MsgEntry kClose[] = {{WM_CLOSE, kSent, 0, 0, "client"}};
  EXPECT_SEQUENCE(kClose, "SC_CLOSE");
  EXPECT_FALSE(WinGetMsg(session.hab(), &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  WinDestroyWindow(frame);
}

// Commands, control notifications, help and menu notifications the frame receives go to its
// client, with their parameters.
TEST_F(FrameWindowTest, TheFramePassesItsClientsMessagesOn) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
  for (ULONG msg :
       {WM_COMMAND, WM_CONTROL, WM_HELP, WM_INITMENU, WM_MENUSELECT, WM_MENUEND, WM_VSCROLL, WM_HSCROLL}) {
    WinSendMsg(frame, msg, MPFROMSHORT(77), MPFROMSHORT(CMDSRC_MENU));
  }
  static constexpr MsgEntry kPassed[] = {
      {WM_COMMAND, kSent | kMp1 | kMp2, 77, CMDSRC_MENU, "client"},
      {WM_CONTROL, kSent | kMp1, 77, 0, "client"},
      {WM_HELP, kSent | kMp1, 77, 0, "client"},
      {WM_INITMENU, kSent | kMp1, 77, 0, "client"},
      {WM_MENUSELECT, kSent | kMp1, 77, 0, "client"},
      {WM_MENUEND, kSent | kMp1, 77, 0, "client"},
      {WM_VSCROLL, kSent | kMp1 | kMp2, 77, CMDSRC_MENU, "client"},
      {WM_HSCROLL, kSent | kMp1 | kMp2, 77, CMDSRC_MENU, "client"},
  };
  EXPECT_SEQUENCE(kPassed, "forwarding");
  WinDestroyWindow(frame);
}

// The wheel over the client of a frame with scroll bars comes to the client from the frame's
// bars, as their arrows would: the turn from FID_VERTSCROLL, the tilt from FID_HORZSCROLL.
TEST_F(FrameWindowTest, TheWheelOverTheClientScrollsThroughTheFramesBars) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_VERTSCROLL | FCF_HORZSCROLL, &client);
  for (const HWND bar : {WinWindowFromID(frame, FID_VERTSCROLL), WinWindowFromID(frame, FID_HORZSCROLL)}) {
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(4), MPFROM2SHORT(0, 9));
  }
  idle();
  SWP swp{};
  WinQueryWindowPos(client, &swp);
  POINTL middle{swp.cx / 2, swp.cy / 2};
  WinMapWindowPoints(client, HWND_DESKTOP, &middle, 1);
  for (const ULONG msg : {WM_MOUSEMOVE, WM_HITTEST, WM_CONTROLPOINTER}) {
    ignoreMessage(msg);
  }
  clearRecorded();
  turnWheel(middle, -1);
  turnWheel(middle, 1, true);
  idle();
  static constexpr MsgEntry kScrolled[] = {
      {WM_VSCROLL, kSent | kMp1 | kMp2, FID_VERTSCROLL, MAKEULONG(4, SB_LINEDOWN), "client"},
      {WM_VSCROLL, kSent | kMp1 | kMp2, FID_VERTSCROLL, MAKEULONG(4, SB_ENDSCROLL), "client"},
      {WM_HSCROLL, kSent | kMp1 | kMp2, FID_HORZSCROLL, MAKEULONG(4, SB_LINELEFT), "client"},
      {WM_HSCROLL, kSent | kMp1 | kMp2, FID_HORZSCROLL, MAKEULONG(4, SB_ENDSCROLL), "client"},
  };
  EXPECT_SEQUENCE(kScrolled, "a turn and a tilt of the wheel");
  WinDestroyWindow(frame);
}

// Painting the frame asks the client whether to erase its area.
TEST_F(FrameWindowTest, TheFrameAsksTheClientToEraseItsBackground) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, &client);
  idle();
  clearRecorded();
  WinInvalidateRect(frame, nullptr, TRUE);
  idle();
  const std::vector<RecordedMsg> got = takeRecorded();
  bool asked = false;
  for (const RecordedMsg& m : got) {
    asked = asked || (m.msg == WM_ERASEBACKGROUND && m.hwnd == client);
  }
  EXPECT_TRUE(asked);
  WinDestroyWindow(frame);
}

// Minimise and restore: the frame becomes its icon, its controls and client hidden, and comes
// back whole; without a min button Minimize is not offered and does nothing. Maximise keeps the
// border off the screen.
TEST_F(FrameWindowTest, MinimiseMaximiseAndRestore) {
  HWND client = 0;
  const HWND frame =
      makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SIZEBORDER, &client);
  const RECTL before = rectOf(frame);
  // Without FS_NOBYTEALIGN the client starts on a byte boundary of the screen.
  EXPECT_EQ((before.xLeft + sv(SV_CXSIZEBORDER)) % 8, 0);
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPVOID);
  EXPECT_NE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED, 0U);
  EXPECT_FALSE(WinIsWindowVisible(client));
  EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(frame, FID_TITLEBAR)));
  const RECTL icon = rectOf(frame);
  EXPECT_EQ(icon.xRight - icon.xLeft, sv(SV_CXICON));
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPVOID);
  EXPECT_EQ(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED, 0U);
  EXPECT_TRUE(WinIsWindowVisible(client));
  const RECTL back = rectOf(frame);
  EXPECT_EQ(back.xLeft, before.xLeft);
  EXPECT_EQ(back.xRight, before.xRight);

  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPVOID);
  const RECTL full = rectOf(frame);
  const LONG b = sv(SV_CXSIZEBORDER);
  EXPECT_EQ(full.xLeft, -b);
  EXPECT_EQ(full.xRight, sv(SV_CXSCREEN) + b);
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPVOID);
  WinDestroyWindow(frame);

  const HWND plain = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
  WinSendMsg(plain, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPVOID);
  EXPECT_EQ(WinQueryWindowULong(plain, QWL_STYLE) & WS_MINIMIZED, 0U);
  WinDestroyWindow(plain);
}

// The icon a frame is given is the one it answers; a minimised frame shows it, not the system's
// stand-in.
TEST_F(FrameWindowTest, TheIconIsKeptAndShownWhenMinimised) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, &client);
  const HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE);
  ASSERT_NE(icon, 0U);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), MPVOID)));
  EXPECT_EQ(static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, MPVOID, MPVOID))), icon);
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPVOID);
  idle();
  const core::Surface shown = session.snapshotOf(frame);
  // The icon's pels: the same icon drawn on the desktop colour in a memory picture of its own.
  const LONG cx = sv(SV_CXICON);
  const LONG cy = sv(SV_CYICON);
  ASSERT_EQ(shown.width, cx);
  ASSERT_EQ(shown.height, cy);
  const std::uint32_t desk = static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0));
  int differing = 0;
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      differing += (shown.at(x, y) & 0xFFFFFF) != desk ? 1 : 0;
    }
  }
  // Something other than the desktop shows: the icon.
  EXPECT_GT(differing, 50);
  WinDestroyWindow(frame);
}

// Move by keys (Alt+F7): the arrows move the frame in steps, Enter keeps the place; every message
// of the tracking loop passes the message-filter hook with MSGF_TRACK. Esc puts it back.
struct TrackLog {
  static inline std::vector<ULONG> codes;
  static BOOL EXPENTRY hook(HAB, PQMSG, ULONG msgf) {
    codes.push_back(msgf);
    return FALSE;
  }
};

TEST_F(FrameWindowTest, MoveByKeysTracksInALoopThatCallsTheFilterHook) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
  idle();
  TrackLog::codes.clear();
  ASSERT_TRUE(
      WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&TrackLog::hook), 0));
  for (const char* key : {"Right", "Right", "Up", "Enter"}) {
    ASSERT_TRUE(pressKey(key));
  }
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPVOID);
  RECTL r = rectOf(frame);
  EXPECT_EQ(r.xLeft, 16 + 16);
  EXPECT_EQ(r.yBottom, 16 + 8);
  ASSERT_FALSE(TrackLog::codes.empty());
  for (ULONG code : TrackLog::codes) {
    EXPECT_EQ(code, MSGF_TRACK);
  }
  for (const char* key : {"Left", "Down", "Esc"}) {
    ASSERT_TRUE(pressKey(key));
  }
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPVOID);
  r = rectOf(frame);
  EXPECT_EQ(r.xLeft, 32);
  EXPECT_EQ(r.yBottom, 24);
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&TrackLog::hook), 0);
  WinDestroyWindow(frame);
}

// The system menu opens by its command (Alt+Space) and its items give their commands: its
// Close, picked by its mnemonic, closes through the client; a click on the min button
// minimises.
TEST_F(FrameWindowTest, SystemMenuAndMinButtonGiveTheirCommands) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, &client);
  idle();
  ignoreMessage(WM_QUERYDLGCODE);
  clearRecorded();
  ASSERT_TRUE(pressKey("c"));
  WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  idle();
  bool closed = false;
  for (const RecordedMsg& m : takeRecorded()) {
    closed = closed || (m.msg == WM_CLOSE && m.hwnd == client);
  }
  EXPECT_TRUE(closed);
  QMSG quit{};
  WinPeekMsg(session.hab(), &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);  // the client's default answer

  ASSERT_TRUE(session.click(WinWindowFromID(frame, FID_MINMAX)));
  idle();
  EXPECT_NE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED, 0U);
  WinDestroyWindow(frame);
}

// FCF_ACCELTABLE loads the table of the frame's resource id; keys typed into the client are
// offered to it first, then to the system's keys: Ctrl+S and F4 give the table's commands to
// the client, Alt+F4 still closes.
TEST_F(FrameWindowTest, TheFramesAcceleratorTableComesBeforeTheSystemKeys) {
  ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_ACCELTABLE;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, kClientClass, "Keys", 0, kTestModule,
                                        kMainId, &client);
  ASSERT_NE(frame, 0U);
  EXPECT_NE(WinQueryAccelTable(session.hab(), frame), 0U);
  idle();
  labelWindow(client, "client");
  ignoreMessage(WM_QUERYDLGCODE);
  clearRecorded();
  for (const char* key : {"Ctrl+s", "F4", "Alt+F4"}) {
    ASSERT_TRUE(pressKey(key));
  }
  idle();
  std::vector<ULONG> got;
  for (const RecordedMsg& m : takeRecorded()) {
    if (m.hwnd == client && (m.msg == WM_COMMAND || m.msg == WM_CLOSE)) {
      got.push_back(m.msg == WM_COMMAND ? (m.mp1 & 0xFFFF) : WM_CLOSE);
    }
  }
  EXPECT_EQ(got, (std::vector<ULONG>{2005, 2006, WM_CLOSE}));
  QMSG quit{};
  WinPeekMsg(session.hab(), &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
  WinDestroyWindow(frame);
}

// Dragging the sizing border sizes the frame by the edge pressed, in a tracking loop that passes
// MSGF_TRACK to the hook; the client follows.
TEST_F(FrameWindowTest, DraggingTheSizingBorderSizesTheFrame) {
  HWND client = 0;
  const HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_NOBYTEALIGN, &client);
  idle();
  const RECTL before = rectOf(frame);
  TrackLog::codes.clear();
  ASSERT_TRUE(
      WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&TrackLog::hook), 0));
  // The middle of the right border, then 30 pels to the right and 5 up.
  const POINTL press{before.xRight - 2, (before.yBottom + before.yTop) / 2};
  buttonDown(press);
  movePointer(POINTL{press.x + 15, press.y});
  buttonUp(POINTL{press.x + 30, press.y + 5});
  idle();
  const RECTL after = rectOf(frame);
  EXPECT_EQ(after.xLeft, before.xLeft);
  EXPECT_EQ(after.xRight, before.xRight + 30);
  EXPECT_EQ(after.yTop, before.yTop);
  EXPECT_EQ(after.yBottom, before.yBottom);
  EXPECT_EQ(rectOf(client).xRight, after.xRight - after.xLeft - sv(SV_CXSIZEBORDER));
  ASSERT_FALSE(TrackLog::codes.empty());
  EXPECT_EQ(TrackLog::codes.back(), MSGF_TRACK);
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&TrackLog::hook), 0);
  WinDestroyWindow(frame);
}

std::size_t childrenWithId(HWND parent, USHORT id) {
  std::size_t n = 0;
  HENUM henum = WinBeginEnumWindows(parent);
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    n += WinQueryWindowUShort(child, QWS_ID) == id ? 1U : 0U;
  }
  WinEndEnumWindows(henum);
  return n;
}

// A frame loaded from a template with a client, menu and icon flags: the frame loads the menu of
// the template's id as its menu bar, and WinLoadMenu on it again (as a loader does) replaces that
// menu, so there is never a second FID_MENU; the client fills what the frame controls leave.
TEST_F(FrameWindowTest, AFrameWithAClientAndMenuFromATemplate) {
  const HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, kMainId, nullptr);
  ASSERT_NE(frame, 0U);
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  ASSERT_NE(client, 0U);
  EXPECT_NE(WinWindowFromID(frame, FID_TITLEBAR), 0U);
  EXPECT_NE(WinWindowFromID(frame, FID_MINMAX), 0U);
  const HWND menu = WinWindowFromID(frame, FID_MENU);
  ASSERT_NE(menu, 0U);
  EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), frame);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1);
  const HWND again = WinLoadMenu(frame, kTestModule, kMainId);
  ASSERT_NE(again, 0U);
  EXPECT_EQ(childrenWithId(frame, FID_MENU), 1U);
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), again);
  EXPECT_FALSE(WinIsWindow(session.hab(), menu));
  RECTL expected{};
  WinQueryWindowRect(frame, &expected);
  WinCalcFrameRect(frame, &expected, TRUE);
  const RECTL placed = rectOf(client);
  EXPECT_EQ(placed.xLeft, expected.xLeft);
  EXPECT_EQ(placed.yBottom, expected.yBottom);
  EXPECT_EQ(placed.xRight, expected.xRight);
  EXPECT_EQ(placed.yTop, expected.yTop);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace pm::testing
