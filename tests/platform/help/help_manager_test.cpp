// The help manager as a program uses it: a help instance made from a library and a help table
// of the program's resources, help requests from the controls of a dialog, panels shown by
// number and name, errors, and switching libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "help/help_instance.h"
#include "help/help_viewer.h"
#include "pm/help.h"
#include "pm/win.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "resources/resource_table.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"
#include "testing/temp_folder.h"
#include "win/modal.h"

namespace pm::help {
namespace {

// The test program's resources: a help table for two windows (a dialog with help for three of
// its controls and an extended-help panel, and a window with neither), in a module of its own.
constexpr HMODULE kModule = 0x51;
constexpr USHORT kDialog = 3001;
constexpr USHORT kBare = 3010;
constexpr USHORT kInterval = 3002;
constexpr USHORT kDrives = 3004;
constexpr USHORT kSave = 3006;
constexpr USHORT kNoHelp = 3007;
constexpr USHORT kMessageBox = 3099;  // the idWindow of a message box the dialog owns

constexpr res::HelpTableEntry kTableEntries[] = {{kDialog, 4002, 5000}, {kBare, 4004, 0}};
constexpr res::HelpTableTemplate kTable{kTableEntries, 2};
constexpr res::HelpSubItem kDialogItems[] = {
    {kInterval, 5004}, {kDrives, 5001}, {kSave, 5003}, {kMessageBox, 5005}};
constexpr res::HelpSubTableTemplate kDialogSub{kDialogItems, 4};
constexpr res::HelpSubTableTemplate kBareSub{nullptr, 0};
constexpr res::ResourceEntry kResources[] = {
    {res::kTypeHelpTable, 4000, &kTable, sizeof kTable},
    {res::kTypeHelpSubTable, 4002, &kDialogSub, sizeof kDialogSub},
    {res::kTypeHelpSubTable, 4004, &kBareSub, sizeof kBareSub},
};
const res::ModuleRegistration kRegistration(kModule, kResources, 3);

constexpr const char* kFirstLibrary =
    ":userdoc.\n"
    ":h1 res=5000 name=dialog.First: the dialog\n:p.Extended help of the dialog.\n"
    ":h1 res=5001.First: drive list\n:p.Choose one to five drives. See :link reftype=hd res=5000.the "
    "dialog:elink..\n"
    ":h1 res=5003.First: save\n:p.Saves the settings.\n"
    ":h1 res=5004.First: interval\n:p.Seconds between samples.\n"
    ":h1 res=5005.First: message box\n:p.Why the box appeared.\n"
    ":euserdoc.\n";
constexpr const char* kSecondLibrary =
    ":userdoc.\n"
    ":h1 res=5001.Second: drive list\n:p.The other library's text.\n"
    ":euserdoc.\n";

// True when a pixel of the colour lies in the top rows of the image (where a title bar is).
bool hasColourNearTop(const core::Surface& image, std::uint32_t rgb) {
  for (int y = image.height - 1; y >= image.height - 24 && y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == rgb) {
        return true;
      }
    }
  }
  return false;
}

// The messages the help manager sends to the program's window.
MRESULT dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == HM_ERROR || msg == HM_HELPSUBITEM_NOT_FOUND || msg == HM_EXT_HELP_UNDEFINED) {
    testing::recordMessage(hwnd, msg, mp1, mp2, testing::kSent);
    return MRFROMLONG(FALSE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HelpManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder / "first.hlp") << kFirstLibrary;
    std::ofstream(folder / "second.hlp") << kSecondLibrary;
    ::setenv("HELP", folder.path().c_str(), 1);
    WinRegisterClass(session.hab(), "HelpTestDialog", dialogProc, 0, 0);
    WinRegisterClass(session.hab(), "HelpTestControl", WinDefWindowProc, 0, 0);
    testing::clearRecorded();
  }
  void TearDown() override {
    if (instance != 0) {
      WinDestroyHelpInstance(instance);
    }
    ::unsetenv("HELP");
    testing::clearRecorded();
  }

  HELPINIT initFor(PCSZ library) {
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = PHELPTABLEFROMID(4000);
    init.hmodHelpTableModule = kModule;
    init.pszHelpWindowTitle = const_cast<PSZ>("Plenora");
    init.pszHelpLibraryName = const_cast<PSZ>(library);
    return init;
  }

  void createInstance(PCSZ library = "first.hlp") {
    HELPINIT init = initFor(library);
    instance = WinCreateHelpInstance(session.hab(), &init);
    ASSERT_NE(instance, 0U);
    ASSERT_EQ(init.ulReturnCode, 0U);
  }

  // A dialog as WinLoadDlg would build it: a top-level window with the template's id and
  // focusable controls with theirs, active, tied to the help instance.
  HWND makeDialog(USHORT id = kDialog) {
    const HWND dialog = WinCreateWindow(HWND_DESKTOP, "HelpTestDialog", "Setup", WS_VISIBLE, 10, 10, 200, 150,
                                        0, HWND_TOP, id, nullptr, nullptr);
    testing::labelWindow(dialog, "dialog");
    LONG y = 10;
    for (USHORT control : {kInterval, kDrives, kSave, kNoHelp}) {
      WinCreateWindow(dialog, "HelpTestControl", "", WS_VISIBLE, 10, y, 50, 20, dialog, HWND_TOP, control,
                      nullptr, nullptr);
      y += 30;
    }
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    WinAssociateHelpInstance(instance, dialog);
    return dialog;
  }

  // F1 with the focus on a control, as the frame's system accelerator turns it into WM_HELP.
  void pressF1On(HWND dialog, USHORT control) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, control));
    WinPostMsg(dialog, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    ASSERT_TRUE(session.waitIdle());
  }

  // The res= and title of the panel the help window shows, or 0 and "" when none is shown.
  std::pair<USHORT, std::string> shown() {
    const HWND viewer = helpWindowOf(instance);
    const std::optional<ShownPanel> panel = viewer != 0 ? shownHelpPanel(viewer) : std::nullopt;
    return panel ? std::make_pair(panel->panel->res, panel->panel->title)
                 : std::make_pair(USHORT{0}, std::string());
  }

  // The screen point of the first pixel of a window in a system colour, from the top.
  std::optional<POINTL> firstPixelOf(HWND hwnd, LONG sysColour) {
    const std::optional<RECTL> r = session.screenRect(hwnd);
    const core::Surface shot = session.snapshotOf(hwnd);
    const auto rgb = static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, sysColour, 0));
    for (int y = shot.height - 1; r && y >= 0; --y) {
      for (int x = 0; x < shot.width; ++x) {
        if (shot.at(x, y) == rgb) {
          return POINTL{r->xLeft + x, r->yBottom + y};
        }
      }
    }
    return std::nullopt;
  }

  testing::Session session;
  testing::TempFolder folder;
  HWND instance = 0;
};

TEST_F(HelpManagerTest, HelpOnEachControlShowsThePanelOfItsSubtable) {
  createInstance();
  const HWND dialog = makeDialog();
  const std::pair<USHORT, USHORT> cases[] = {{kDrives, 5001}, {kInterval, 5004}, {kSave, 5003}};
  for (const auto& [control, panel] : cases) {
    SCOPED_TRACE(control);
    pressF1On(dialog, control);
    EXPECT_EQ(shown().first, panel);
  }
  EXPECT_EQ(shown().second, "First: save");
  EXPECT_TRUE(WinIsWindowVisible(helpWindowOf(instance)));
  // Nothing went wrong, so the program heard nothing.
  EXPECT_SEQUENCE(nullptr, "help for controls with panels");
}

// A control the subtable does not name: the program is asked first (HM_HELPSUBITEM_NOT_FOUND,
// with the window and control ids), then the window's extended help is shown.
TEST_F(HelpManagerTest, AControlWithoutHelpGetsTheWindowsExtendedHelp) {
  createInstance();
  const HWND dialog = makeDialog();
  pressF1On(dialog, kNoHelp);
  const testing::MsgEntry expected[] = {
      {HM_HELPSUBITEM_NOT_FOUND, testing::kSent | testing::kMp1 | testing::kMp2,
       static_cast<USHORT>(HLPM_WINDOW), (ULONG{kNoHelp} << 16U) | kDialog, "dialog", 0xFFFFU},
  };
  EXPECT_SEQUENCE(expected, "help for a control without a panel");
  EXPECT_EQ(shown().first, 5000);
}

// A window whose entry has no extended help hears HM_EXT_HELP_UNDEFINED, and nothing is shown.
TEST_F(HelpManagerTest, AWindowWithoutExtendedHelpIsTold) {
  createInstance();
  const HWND bare = makeDialog(kBare);
  pressF1On(bare, kNoHelp);
  const testing::MsgEntry expected[] = {
      {HM_HELPSUBITEM_NOT_FOUND, testing::kSent, 0, 0, "dialog"},
      {HM_EXT_HELP_UNDEFINED, testing::kSent, 0, 0, "dialog"},
  };
  EXPECT_SEQUENCE(expected, "extended help that is not defined");
  EXPECT_EQ(shown().first, 0);
}

TEST_F(HelpManagerTest, PanelsShowByNumberAndByNameAndAMissingOneSendsHmError) {
  createInstance();
  makeDialog();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(5004), MPFROMSHORT(HM_RESOURCEID))),
            0U);
  EXPECT_EQ(shown().first, 5004);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMP("dialog"), MPFROMSHORT(HM_PANELNAME))),
            0U);
  EXPECT_EQ(shown().first, 5000);
  EXPECT_SEQUENCE(nullptr, "panels that exist");

  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(5999), MPFROMSHORT(HM_RESOURCEID))),
            HMERR_PANEL_NOT_FOUND);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMP("nothing"), MPFROMSHORT(HM_PANELNAME))),
            HMERR_PANEL_NOT_FOUND);
  const testing::MsgEntry expected[] = {
      {HM_ERROR, testing::kSent | testing::kMp1, HMERR_PANEL_NOT_FOUND, 0, "dialog"},
      {HM_ERROR, testing::kSent | testing::kMp1, HMERR_PANEL_NOT_FOUND, 0, "dialog"},
  };
  EXPECT_SEQUENCE(expected, "panels that do not exist");
  EXPECT_EQ(shown().first, 5000);  // what was shown stays
}

// HM_DISPLAY_HELP without a panel shows the help manager's own help on using help.
TEST_F(HelpManagerTest, DisplayHelpWithoutAPanelShowsUsingHelp) {
  createInstance();
  makeDialog();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPVOID, MPVOID)), 0U);
  EXPECT_EQ(shown().second, "Using help");
  EXPECT_SEQUENCE(nullptr, "using help");
}

// The runtime switches libraries and reloads its help table at the next help request.
TEST_F(HelpManagerTest, SwitchingLibrariesShowsTheOtherLibrarysPanel) {
  createInstance();
  const HWND dialog = makeDialog();
  pressF1On(dialog, kDrives);
  EXPECT_EQ(shown().second, "First: drive list");

  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP("second.hlp"), MPVOID)), 0U);
  EXPECT_EQ(
      LONGFROMMR(WinSendMsg(instance, HM_LOAD_HELP_TABLE, MPFROM2SHORT(4000, 0xFFFF), MPFROMLONG(kModule))),
      0U);
  EXPECT_EQ(shown().first, 0) << "the first library's panel is not left showing";
  pressF1On(dialog, kDrives);
  EXPECT_EQ(shown().second, "Second: drive list");

  // A library that cannot be read is refused, and help goes on from the one held.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP("missing.hlp"), MPVOID)),
            HMERR_OPEN_LIB_FILE);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(5001), MPFROMSHORT(HM_RESOURCEID))),
            0U);
  EXPECT_EQ(shown().second, "Second: drive list");
  EXPECT_EQ(
      LONGFROMMR(WinSendMsg(instance, HM_LOAD_HELP_TABLE, MPFROM2SHORT(4999, 0xFFFF), MPFROMLONG(kModule))),
      HMERR_HELPTABLE_UNDEFINE);
  EXPECT_SEQUENCE(nullptr, "switching libraries");
}

struct CreateCase {
  const char* what;
  const char* library;
  USHORT table;
  ULONG cb;
  ULONG returnCode;
};

// Creation fails with the reason in ulReturnCode, and no instance is left behind: the program
// runs on without help.
TEST_F(HelpManagerTest, AMissingLibraryOrTableLeavesNoInstanceAndAReturnCode) {
  std::ofstream(folder / "broken.hlp") << ":userdoc.\n:h1 res=1.A\n";
  const CreateCase cases[] = {
      {"missing library", "absent.hlp", 4000, sizeof(HELPINIT), HMERR_OPEN_LIB_FILE},
      {"broken library", "broken.hlp", 4000, sizeof(HELPINIT), HMERR_INVALID_LIB_FILE},
      {"no library named", "", 4000, sizeof(HELPINIT), HMERR_OPEN_LIB_FILE},
      {"missing help table", "first.hlp", 4999, sizeof(HELPINIT), HMERR_HELPTABLE_UNDEFINE},
      {"record of another size", "first.hlp", 4000, 12, HMERR_HELP_INSTANCE_UNDEFINE},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.what);
    HELPINIT init = initFor(c.library);
    init.phtHelpTable = PHELPTABLEFROMID(c.table);
    init.cb = c.cb;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WinCreateHelpInstance(session.hab(), &init), 0U);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(init.ulReturnCode, c.returnCode);
  }
  // A help request without an instance goes nowhere, and the windows work on, their thread's
  // last error untouched.
  const HWND dialog = makeDialog();
  WinGetLastError(session.hab());
  pressF1On(dialog, kDrives);
  EXPECT_EQ(WinGetLastError(session.hab()), 0U);
  EXPECT_TRUE(WinIsWindow(session.hab(), dialog));
  EXPECT_SEQUENCE(nullptr, "help without an instance");

  // PM's record size is taken too, for programs that state it.
  HELPINIT init = initFor("first.hlp");
  init.cb = 44;
  instance = WinCreateHelpInstance(session.hab(), &init);
  EXPECT_NE(instance, 0U);
  EXPECT_EQ(init.ulReturnCode, 0U);
}

// The instance found for a window is its own, or that of its owners and parents; destroying the
// instance unties the windows.
TEST_F(HelpManagerTest, WindowsFindTheInstanceOfTheirOwnersAndForgetItWhenItGoes) {
  createInstance();
  const HWND dialog = makeDialog();
  const HWND control = WinWindowFromID(dialog, kDrives);
  const HWND owned = WinCreateWindow(HWND_DESKTOP, "HelpTestDialog", "Owned", 0, 0, 0, 10, 10, dialog,
                                     HWND_TOP, 1, nullptr, nullptr);
  EXPECT_EQ(WinQueryHelpInstance(dialog), instance);
  EXPECT_EQ(WinQueryHelpInstance(control), instance);
  EXPECT_EQ(WinQueryHelpInstance(owned), instance);
  EXPECT_TRUE(WinDestroyHelpInstance(instance));
  EXPECT_EQ(WinQueryHelpInstance(dialog), 0U);
  EXPECT_FALSE(WinDestroyHelpInstance(instance));
  instance = 0;
}

// The help window scrolls by keys, follows links by a click, and Esc goes back, then closes.
TEST_F(HelpManagerTest, TheHelpWindowScrollsFollowsLinksAndClosesOnEsc) {
  std::string tall = ":userdoc.\n:h1 res=1.Tall\n";
  for (int i = 0; i < 60; ++i) {
    tall += ":p.Paragraph " + std::to_string(i) + "\n";
  }
  tall += ":h1 res=2.Linked\n:p.:link reftype=hd res=1.Go to tall:elink.\n:euserdoc.\n";
  std::ofstream(folder / "tall.hlp") << tall;
  createInstance("tall.hlp");
  makeDialog();
  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(2), MPFROMSHORT(HM_RESOURCEID));
  ASSERT_TRUE(session.waitIdle());
  const HWND viewer = helpWindowOf(instance);
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer);

  // The link is the text in the highlight colour; a click on it follows it.
  const std::optional<RECTL> r = session.screenRect(viewer);
  ASSERT_TRUE(r.has_value());
  const std::optional<POINTL> link = firstPixelOf(viewer, SYSCLR_HELPHILITE);
  ASSERT_TRUE(link.has_value());
  testing::click(*link);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(shown().second, "Tall");

  // Drawn in PM's look: the title band in the active title colour, the text on the help
  // background in the help text colour.
  const core::Surface before = session.snapshotOf(viewer);
  const auto colour = [](LONG sysColour) {
    return static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, sysColour, 0));
  };
  EXPECT_TRUE(hasColourNearTop(before, colour(SYSCLR_ACTIVETITLE)));
  EXPECT_EQ(before.at(8, 8), colour(SYSCLR_HELPBACKGROUND));
  EXPECT_NE(std::count(before.pixels.begin(), before.pixels.end(), colour(SYSCLR_HELPTEXT)), 0);

  testing::pressKey("PageDown");
  ASSERT_TRUE(session.waitIdle());
  const LONG page = helpWindowTopLine(viewer);
  EXPECT_GT(page, 1);
  EXPECT_NE(session.snapshotOf(viewer).pixels, before.pixels) << "the text scrolled";
  // A click on the scroll track below the thumb pages on.
  testing::click(POINTL{r->xRight - 6, r->yBottom + 6});
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(helpWindowTopLine(viewer), 2 * page);
  testing::pressKey("End");
  testing::pressKey("Home");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(helpWindowTopLine(viewer), 0);

  testing::pressKey("Esc");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(shown().second, "Linked");
  testing::pressKey("Esc");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(viewer));
}

// A help push button (BS_HELP, which keeps the focus where it was) asks for the help of the
// control with the focus.
TEST_F(HelpManagerTest, AHelpButtonShowsTheHelpOfTheFocusControl) {
  createInstance();
  const HWND dialog = makeDialog();
  const HWND button =
      WinCreateWindow(dialog, WC_BUTTON, "Help", WS_VISIBLE | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS,
                      120, 10, 50, 20, dialog, HWND_TOP, 99, nullptr, nullptr);
  ASSERT_NE(button, 0U);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kSave));
  ASSERT_TRUE(session.waitIdle());
  ASSERT_TRUE(session.click(button));
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(shown().first, 5003);
  EXPECT_SEQUENCE(nullptr, "help button");
}

// A message box's help: the box is active with the focus on its button; its Help either reaches
// the box's own default procedure, or (as the message box does) the owner with the box's
// idWindow. Either way the box's id is an item of the owner's subtable.
TEST_F(HelpManagerTest, AMessageBoxIsAnItemOfItsOwnerByItsId) {
  createInstance();
  const HWND dialog = makeDialog();
  const HWND box = WinCreateWindow(HWND_DESKTOP, "HelpTestDialog", "Box", WS_VISIBLE, 40, 40, 80, 40, dialog,
                                   HWND_TOP, kMessageBox, nullptr, nullptr);
  const HWND button = WinCreateWindow(box, "HelpTestControl", "Ok", WS_VISIBLE, 4, 4, 30, 12, box, HWND_TOP,
                                      1, nullptr, nullptr);
  const std::pair<HWND, MPARAM> requests[] = {{box, MPVOID}, {dialog, MPFROMSHORT(kMessageBox)}};
  for (const auto& [target, mp1] : requests) {
    SCOPED_TRACE(target == box ? "to the box" : "to the owner");
    WinSendMsg(instance, HM_DISMISS_WINDOW, MPVOID, MPVOID);
    WinSetActiveWindow(HWND_DESKTOP, box);
    WinSetFocus(HWND_DESKTOP, button);
    WinPostMsg(target, WM_HELP, mp1, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    ASSERT_TRUE(session.waitIdle());
    EXPECT_EQ(shown().first, 5005);
  }
  EXPECT_SEQUENCE(nullptr, "help for a message box");
}

// What the runtime relies on: a posted WM_HELP reaches the message-filter hook of the modal loop
// before it is dispatched, so a library switched there is the one the help comes from.
BOOL switchingFilter(HAB /*hab*/, PQMSG pqmsg, ULONG /*msgf*/) {
  if (pqmsg->msg == WM_HELP) {
    const HWND instance = WinQueryHelpInstance(pqmsg->hwnd);
    WinSendMsg(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP("second.hlp"), MPVOID);
    WinSendMsg(instance, HM_LOAD_HELP_TABLE, MPFROM2SHORT(4000, 0xFFFF), MPFROMLONG(kModule));
  }
  return FALSE;
}

TEST_F(HelpManagerTest, TheModalLoopsFilterSeesTheHelpRequestBeforeTheHelpManager) {
  createInstance();
  const HWND dialog = makeDialog();
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kDrives));
  ASSERT_TRUE(
      WinSetHook(session.hab(), session.hmq(), HK_MSGFILTER, reinterpret_cast<PFN>(switchingFilter), 0));
  WinPostMsg(dialog, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  WinPostMsg(dialog, WM_USER, MPVOID, MPVOID);  // ends the loop below
  QMSG qmsg{};
  while (win::modalGetMsg(session.hab(), qmsg, MSGF_DIALOGBOX) && qmsg.msg != WM_USER) {
    WinDispatchMsg(session.hab(), &qmsg);
  }
  WinReleaseHook(session.hab(), session.hmq(), HK_MSGFILTER, reinterpret_cast<PFN>(switchingFilter), 0);
  EXPECT_EQ(shown().second, "Second: drive list");
}

// F1 in the help window itself is help on using help.
TEST_F(HelpManagerTest, HelpInTheHelpWindowIsUsingHelp) {
  createInstance();
  makeDialog();
  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(5001), MPFROMSHORT(HM_RESOURCEID));
  WinPostMsg(helpWindowOf(instance), WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(shown().second, "Using help");
}

// The index and the contents list the library's panels as links.
TEST_F(HelpManagerTest, IndexAndContentsListThePanels) {
  createInstance();
  makeDialog();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_CONTENTS, MPVOID, MPVOID)), 0U);
  std::optional<ShownPanel> contents = shownHelpPanel(helpWindowOf(instance));
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->panel->title, "Contents");
  ASSERT_EQ(contents->panel->blocks.size(), 5U);
  EXPECT_EQ(contents->panel->blocks[0].spans[0].link, 5000);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_INDEX, MPVOID, MPVOID)), 0U);
  std::optional<ShownPanel> index = shownHelpPanel(helpWindowOf(instance));
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->panel->title, "Help index");
  EXPECT_EQ(index->panel->blocks[0].spans[0].text, "First: drive list");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISMISS_WINDOW, MPVOID, MPVOID)), 0U);
  EXPECT_FALSE(WinIsWindowVisible(helpWindowOf(instance)));
}

}  // namespace
}  // namespace pm::help
