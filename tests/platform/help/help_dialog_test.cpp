// F1 in a dialog loaded from its template: the frame turns the key into WM_HELP, the dialog's
// default procedure hands it to the help hook, and the help manager shows the panel that the
// dialog's subtable names for the control with the focus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "help/help_instance.h"
#include "help/help_viewer.h"
#include "pm/help.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "resources/resource_table.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"
#include "testing/temp_folder.h"

namespace pm::help {
namespace {

// Runs F1 help end to end on resources held in memory and a library written to a temporary folder.
// The fixture creates the help instance from both; each test then loads the dialog, ties it to the
// instance, shows it, sets the focus and presses F1. After each key it waits for the session to go
// idle before it looks at the help window. The ids must agree across the dialog template, the help
// tables and the library text, since they are the only link between them.
constexpr HMODULE kModule = 0x52;
constexpr USHORT kSetup = 3001;
constexpr USHORT kInterval = 3002;
constexpr USHORT kDrives = 3004;
constexpr USHORT kSave = 3006;
constexpr USHORT kOther = 3007;
constexpr PCSZ kControlClass = "HelpDialogControl";

constexpr ULONG kControlStyle = WS_VISIBLE | WS_TABSTOP;
constexpr res::DialogItem control(USHORT id, SHORT y) {
  return res::DialogItem{kControlClass, "", kControlStyle, 0, id, 8, y, 40, 10, nullptr, 0, nullptr, 0, nullptr, 0};
}
constexpr res::DialogItem kSetupItems[] = {control(kInterval, 60), control(kDrives, 45), control(kSave, 30),
                                           control(kOther, 15)};
constexpr res::DialogItem kSetupRoot{WC_FRAME,
                                     "Setup",
                                     FS_DLGBORDER | FS_NOBYTEALIGN | FS_SCREENALIGN | WS_CLIPSIBLINGS | WS_SAVEBITS,
                                     FCF_TITLEBAR | FCF_SYSMENU | FCF_NOBYTEALIGN,
                                     kSetup,
                                     10,
                                     10,
                                     120,
                                     90,
                                     nullptr,
                                     0,
                                     nullptr,
                                     0,
                                     kSetupItems,
                                     4};
constexpr res::DialogTemplate kSetupTemplate{&kSetupRoot, 850};

// Ties window 3001 to subtable 4002 and extended help panel 5000. F1 on kDrives goes from 3001 to
// 4002, finds 3004 there and shows 5001.
constexpr res::HelpTableEntry kTableEntries[] = {{kSetup, 4002, 5000}};
constexpr res::HelpTableTemplate kTable{kTableEntries, 1};
// kOther is left out, so F1 on it finds no item and falls back to panel 5000.
constexpr res::HelpSubItem kSetupHelp[] = {{kInterval, 5004}, {kDrives, 5001}, {kSave, 5003}};
constexpr res::HelpSubTableTemplate kSetupSub{kSetupHelp, 3};
constexpr res::ResourceEntry kResources[] = {
    {res::kTypeDialog, kSetup, &kSetupTemplate, sizeof kSetupTemplate},
    {res::kTypeHelpTable, 4000, &kTable, sizeof kTable},
    {res::kTypeHelpSubTable, 4002, &kSetupSub, sizeof kSetupSub},
};
// The last argument is the number of entries in kResources and must change with it.
const res::ModuleRegistration kRegistration(kModule, kResources, 3);

constexpr const char* kLibrary =
    ":userdoc.\n"
    ":h1 res=5000.Setup\n:p.The dialog.\n"
    ":h1 res=5001.Drive list\n:p.Choose drives.\n"
    ":h1 res=5003.Save\n:p.Save the settings.\n"
    ":h1 res=5004.Interval\n:p.Seconds.\n"
    ":euserdoc.\n";

// A control that takes the focus and leaves every key to the dialog.
MRESULT controlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_QUERYDLGCODE) {
    return MRFROMLONG(DLGC_ENTRYFIELD);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT setupProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages are recorded and still passed on: WM_HELP has to reach WinDefDlgProc, or no help
  // would be shown.
  if (msg == WM_HELP || msg == HM_HELPSUBITEM_NOT_FOUND || msg == HM_ERROR) {
    testing::recordMessage(hwnd, msg, mp1, mp2, testing::kSent);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class HelpDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream closes at the end of this statement, so the library is complete on disk
    // before the help instance is created.
    std::ofstream(folder / "setup.hlp") << kLibrary;
    ::setenv("HELP", folder.path().c_str(), 1);
    WinRegisterClass(session.hab(), kControlClass, controlProc, 0, 0);
    HELPINIT init{};
    init.cb = sizeof init;
    // The pointer carries resource id 4000, not an address; the table is looked up in kModule.
    init.phtHelpTable = PHELPTABLEFROMID(4000);
    init.hmodHelpTableModule = kModule;
    init.pszHelpWindowTitle = const_cast<PSZ>("Setup help");
    init.pszHelpLibraryName = const_cast<PSZ>("setup.hlp");
    instance = WinCreateHelpInstance(session.hab(), &init);
    ASSERT_NE(instance, 0U);
    testing::clearRecorded();
  }
  void TearDown() override {
    WinDestroyHelpInstance(instance);
    ::unsetenv("HELP");
    testing::clearRecorded();
  }

  // Returns 0 when no panel is shown, a number that no panel in kLibrary uses.
  USHORT shownPanel() {
    const std::optional<ShownPanel> panel = shownHelpPanel(helpWindowOf(instance));
    return panel ? panel->panel->res : 0;
  }

  testing::Session session;
  testing::TempFolder folder;
  HWND instance = 0;
};

TEST_F(HelpDialogTest, F1OnEachControlShowsItsPanelAndElseTheDialogsExtendedHelp) {
  const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, setupProc, kModule, kSetup, nullptr);
  ASSERT_NE(dialog, 0U);
  WinAssociateHelpInstance(instance, dialog);
  // The template has no WS_VISIBLE, so the dialog is shown here. Without SWP_MOVE or SWP_SIZE the
  // four zeros are ignored.
  WinSetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  ASSERT_TRUE(session.waitIdle());
  const std::pair<USHORT, USHORT> cases[] = {{kDrives, 5001}, {kInterval, 5004}, {kSave, 5003}, {kOther, 5000}};
  for (const auto& [control, panel] : cases) {
    SCOPED_TRACE(control);
    // The previous round's F1 left the help window active, so the dialog is activated again before
    // its control gets the focus.
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, control));
    ASSERT_TRUE(session.waitIdle());
    // Drops earlier records, so that the first one seen below comes from this F1.
    testing::clearRecorded();
    ASSERT_TRUE(testing::pressKey("F1"));
    ASSERT_TRUE(session.waitIdle());
    EXPECT_EQ(shownPanel(), panel);
    // The key reached the dialog as WM_HELP from the system's accelerator.
    const std::vector<testing::RecordedMsg> seen = testing::takeRecorded();
    ASSERT_FALSE(seen.empty());
    // Only the first record is checked, because for kOther HM_HELPSUBITEM_NOT_FOUND can follow
    // WM_HELP.
    EXPECT_EQ(seen.front().msg, WM_HELP);
    // The low word of mp2 holds the command source; the mask drops the pointer flag in the high
    // word.
    EXPECT_EQ(seen.front().mp2 & 0xFFFFU, CMDSRC_ACCELERATOR);
  }
}

// Esc in the help window takes it away, and the dialog is active again.
TEST_F(HelpDialogTest, EscInTheHelpWindowClosesIt) {
  const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, setupProc, kModule, kSetup, nullptr);
  ASSERT_NE(dialog, 0U);
  WinAssociateHelpInstance(instance, dialog);
  WinSetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kDrives));
  ASSERT_TRUE(session.waitIdle());
  testing::pressKey("F1");
  ASSERT_TRUE(session.waitIdle());
  const HWND viewer = helpWindowOf(instance);
  // Esc goes to the active window, so the test stops here if F1 did not activate the help window.
  ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer);
  testing::pressKey("Esc");
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinIsWindowVisible(viewer));
}

}  // namespace
}  // namespace pm::help
