// The task list: entries added, listed, changed, switched to and forgotten, and the window list
// that Ctrl+Esc shows.
#include "shell/switch_list.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pm/shell.h"
#include "pm/win.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "shell/window_list.h"
#include "testing/input.h"
#include "testing/session.h"

namespace pm::shell {
namespace {

class SwitchListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(session.hab(), "SwitchTestWindow", WinDefWindowProc, 0, 0);
    // Entries other tests of the binary left behind do not count here.
    for (const SWENTRY& e : switchEntries()) {
      WinRemoveSwitchEntry(e.hswitch);
    }
  }
  void TearDown() override {
    for (HSWITCH h : added) {
      WinRemoveSwitchEntry(h);
    }
  }

  HWND window(PCSZ title, LONG x = 20, ULONG style = WS_VISIBLE) {
    return WinCreateWindow(HWND_DESKTOP, "SwitchTestWindow", title, style, x, 20, 80, 60, 0, HWND_TOP, 0,
                           nullptr, nullptr);
  }

  HSWITCH add(HWND hwnd, PCSZ title, ULONG visibility = SWL_VISIBLE, ULONG jump = SWL_JUMPABLE,
              PID pid = static_cast<PID>(::getpid())) {
    SWCNTRL c{};
    c.hwnd = hwnd;
    c.idProcess = pid;
    c.uchVisibility = visibility;
    c.fbJump = jump;
    std::strncpy(c.szSwtitle, title, sizeof c.szSwtitle - 1);
    const HSWITCH h = WinAddSwitchEntry(&c);
    added.push_back(h);
    return h;
  }

  static std::vector<std::string> titles(const std::vector<SWENTRY>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const SWENTRY& e : entries) {
      out.emplace_back(e.swctl.szSwtitle);
    }
    return out;
  }

  testing::Session session;
  std::vector<HSWITCH> added;
};

TEST_F(SwitchListTest, EntriesAreListedInOrderChangedAndRemoved) {
  const HWND a = window("A");
  const HWND b = window("B");
  const HSWITCH ha = add(a, "Program A");
  const HSWITCH hb = add(b, "Program B");
  ASSERT_NE(ha, 0U);
  ASSERT_NE(hb, 0U);

  EXPECT_EQ(WinQuerySwitchList(session.hab(), nullptr, 0), 2U);
  // A block with room for one entry gets the first, and the answer is still the whole count.
  std::vector<BYTE> small(sizeof(SWBLOCK));
  auto* block = reinterpret_cast<SWBLOCK*>(small.data());
  EXPECT_EQ(WinQuerySwitchList(session.hab(), block, static_cast<ULONG>(small.size())), 2U);
  EXPECT_EQ(block->cswentry, 1U);
  EXPECT_EQ(block->aswentry[0].hswitch, ha);
  EXPECT_STREQ(block->aswentry[0].swctl.szSwtitle, "Program A");

  EXPECT_EQ(WinQuerySwitchHandle(b, 0), hb);
  EXPECT_EQ(WinQuerySwitchHandle(0, static_cast<PID>(::getpid())), ha);

  SWCNTRL c{};
  ASSERT_EQ(WinQuerySwitchEntry(hb, &c), 0U);
  std::strcpy(c.szSwtitle, "Renamed");
  EXPECT_EQ(WinChangeSwitchEntry(hb, &c), 0U);
  EXPECT_EQ(titles(switchEntries()), (std::vector<std::string>{"Program A", "Renamed"}));

  EXPECT_EQ(WinRemoveSwitchEntry(ha), 0U);
  EXPECT_EQ(WinRemoveSwitchEntry(ha), PMERR_INVALID_SWITCH_HANDLE);
  EXPECT_EQ(WinQuerySwitchEntry(ha, &c), PMERR_INVALID_SWITCH_HANDLE);
  EXPECT_EQ(titles(switchEntries()), (std::vector<std::string>{"Renamed"}));
}

TEST_F(SwitchListTest, LongTitlesAreCutAndStrangeHandlesRefused) {
  SWCNTRL c{};
  std::memset(c.szSwtitle, 'x', sizeof c.szSwtitle);  // no terminator
  const HSWITCH h = WinAddSwitchEntry(&c);
  added.push_back(h);
  ASSERT_NE(h, 0U);
  EXPECT_EQ(std::string(switchEntries().at(0).swctl.szSwtitle).size(), sizeof c.szSwtitle - 1);

  c.hwnd = 0x12345678;  // no window
  EXPECT_EQ(WinAddSwitchEntry(&c), 0U);
  EXPECT_EQ(WinAddSwitchEntry(nullptr), 0U);
  EXPECT_EQ(WinChangeSwitchEntry(0x22220000, &c), PMERR_INVALID_SWITCH_HANDLE);
  EXPECT_EQ(WinSwitchToProgram(0x22220000), PMERR_INVALID_SWITCH_HANDLE);
}

TEST_F(SwitchListTest, EntriesGoWithTheirWindowOrTheirProcess) {
  const HWND a = window("A");
  add(a, "Window goes");
  add(0, "Stays");
  // A child that has ended: its entry is forgotten.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  add(0, "Process ended", SWL_VISIBLE, SWL_JUMPABLE, static_cast<PID>(child));
  WinDestroyWindow(a);
  EXPECT_EQ(titles(switchEntries()), (std::vector<std::string>{"Stays"}));
  EXPECT_EQ(WinQuerySwitchHandle(a, 0), 0U);
}

TEST_F(SwitchListTest, SwitchingBringsTheWindowToTheFrontActiveAndShown) {
  const HWND back = window("Back", 20, 0);  // hidden
  const HWND front = window("Front", 40);
  const HSWITCH h = add(back, "Back");
  WinSetActiveWindow(HWND_DESKTOP, front);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(WinSwitchToProgram(h), 0U);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_TRUE(WinIsWindowVisible(back));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), back);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), back);
}

// Ctrl+Esc lists the visible, jumpable entries; Down and Enter switch to the second; the list
// closes and the window chosen is active.
TEST_F(SwitchListTest, CtrlEscShowsTheWindowListToSwitchFrom) {
  const HWND a = window("A", 10);
  const HWND b = window("B", 60);
  add(a, "Alpha");
  add(0, "Hidden", SWL_INVISIBLE);
  add(window("C", 110), "Not jumpable", SWL_VISIBLE, SWL_NOTJUMPABLE);
  add(b, "Beta");
  WinSetActiveWindow(HWND_DESKTOP, a);
  WinSetFocus(HWND_DESKTOP, a);
  ASSERT_TRUE(session.waitIdle());

  ASSERT_TRUE(testing::pressKey("Ctrl+Esc"));
  ASSERT_TRUE(session.waitIdle());
  const HWND list = windowListWindow();
  ASSERT_NE(list, 0U);
  EXPECT_TRUE(WinIsWindowVisible(list));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), list);
  EXPECT_EQ(titles(windowListEntries(list)), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(windowListSelection(list), 0);

  // Its title band, at the top, is drawn in the active title colour.
  const core::Surface shot = session.snapshotOf(list);
  const auto title = static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0));
  EXPECT_NE(std::count(shot.pixels.begin(), shot.pixels.begin() + std::ptrdiff_t{8} * shot.width, title), 0);

  testing::pressKey("Down");
  testing::pressKey("Enter");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(list));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);

  // Esc closes it without switching.
  testing::pressKey("Ctrl+Esc");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_TRUE(WinIsWindowVisible(list));
  testing::pressKey("Esc");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(list));
}

// A click on an entry switches to it.
TEST_F(SwitchListTest, AClickInTheWindowListSwitches) {
  const HWND a = window("A", 10);
  const HWND b = window("B", 60);
  add(a, "Alpha");
  add(b, "Beta");
  WinSetActiveWindow(HWND_DESKTOP, a);
  WinSetFocus(HWND_DESKTOP, a);
  showWindowList();
  ASSERT_TRUE(session.waitIdle());
  const HWND list = windowListWindow();
  // The second row is the one below the selection bar of the first.
  const std::optional<RECTL> r = session.screenRect(list);
  ASSERT_TRUE(r.has_value());
  const core::Surface shot = session.snapshotOf(list);
  const auto bar = static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
  // Down from the title band, the first run of the bar's colour (the border has it too).
  const auto title = static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0));
  const int x = shot.width / 2;
  int y = shot.height - 1;
  for (const auto& [colour, inside] : {std::pair{title, false}, {title, true}, {bar, false}}) {
    while (y > 0 && (shot.at(x, y) == colour) == inside) {
      --y;
    }
  }
  while (y > 0 && shot.at(x, y - 1) == bar) {
    --y;
  }
  const int barBottom = y;
  ASSERT_GT(barBottom, 4);
  testing::click(POINTL{r->xLeft + shot.width / 2, r->yBottom + barBottom - 4});
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(list));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);
}

}  // namespace
}  // namespace pm::shell
