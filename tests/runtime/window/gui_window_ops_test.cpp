// Window objects: a dialog and a frame defined from templates, loaded with their menu and icon,
// run modally, dismissed, run again and destroyed; controls and menu items bound by id and
// type; the loaded frame's procedure; the common procedure and the dialog keys.
#include "window/gui_window_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/gpibitmap.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "testing/input.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"
#include "window/gui_common.h"
#include "window/gui_controls.h"
#include "window/gui_menu.h"
#include "window/gui_messages.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

namespace {

// The two procedures answer WM_GUIGETWINDOW from these descriptors and test hwndFrame to see
// whether loading has got far enough. They are globals because a window procedure has no access to
// the fixture.
GuiWindow g_dialog;
GuiWindow g_main;
std::vector<ULONG> g_seen;  // the runtime messages and commands the procedures got

MRESULT dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUIGETWINDOW) {
    std::memcpy(PVOIDFROMMP(mp2), &g_dialog, sizeof g_dialog);
    return nullptr;
  }
  // Until the frame handle is filled in, commands and the loaded message go to the common
  // procedure like the rest. This keeps messages that arrive during creation from acting on an
  // empty descriptor.
  if (g_dialog.hwndFrame != 0 && msg == WM_GUIWINDOWLOADED) {
    g_seen.push_back(msg);
    return nullptr;
  }
  if (g_dialog.hwndFrame != 0 && msg == WM_COMMAND) {
    // The command id doubles as the dismissal result, so posting command 7 makes GuiRunWindow
    // return 7.
    g_seen.push_back(SHORT1FROMMP(mp1));
    GuiDismissWindow(g_dialog, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    return nullptr;
  }
  return GuiCommonProc(&WinDefDlgProc, hwnd, msg, mp1, mp2);
}

MRESULT clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUIGETWINDOW) {
    std::memcpy(PVOIDFROMMP(mp2), &g_main, sizeof g_main);
    return nullptr;
  }
  // The frame's handle takes the place of the client's own. A width set through the descriptor
  // therefore changes the frame, and without this the client would be resized inside it.
  if (g_main.hwndFrame != 0 && (msg == WM_GUIGETPROPERTY || msg == WM_GUISETPROPERTY)) {
    return GuiCommonProc(&WinDefWindowProc, g_main.hwndFrame, msg, mp1, mp2);
  }
  if (g_main.hwndFrame != 0 && (msg == WM_GUIWINDOWLOADED || msg == WM_COMMAND)) {
    // Commands are recorded by id, other messages by number, in one list. The dismissal result is
    // 0 whatever the command was.
    g_seen.push_back(msg == WM_COMMAND ? SHORT1FROMMP(mp1) : msg);
    if (msg == WM_COMMAND) {
      GuiDismissWindow(g_main, 0);
    }
    return nullptr;
  }
  return GuiCommonProc(&WinDefWindowProc, hwnd, msg, mp1, mp2);
}

class GuiWindowOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The descriptors are emptied first, so that the procedures do not act on handles from the
    // previous test.
    g_dialog = GuiWindow{};
    g_main = GuiWindow{};
    g_seen.clear();
    GuiRuntime& rt = GuiRuntimeGet();
    rt.hab = m_session.hab();
    rt.hmq = m_session.hmq();
    rt.hwndHelp = 0;
    GuiWindow& desktop = *GuiDesktopWindow();
    desktop = GuiWindow{};
    std::strcpy(desktop.szType, "Desktop");
    desktop.hwndFrame = desktop.hwndClient = WinQueryDesktopWindow(rt.hab, 0);
    // The control classes and the client class must exist before a window that uses them is
    // created.
    GuiRegisterButton(rt.hab);
    GuiRegisterEntryField(rt.hab);
    GuiRegisterStatic(rt.hab);
    WinRegisterClass(rt.hab, "RtClient", &clientProc, CS_SIZEREDRAW, 0);
  }

  // GuiDestroyWindow zeroes the handles, so a window that a test destroyed itself is skipped here.
  // This runs before the fixture's session member is destroyed, while the windows can still be
  // taken down properly.
  void TearDown() override {
    if (g_dialog.hwndFrame) {
      GuiDestroyWindow(g_dialog);
    }
    if (g_main.hwndFrame) {
      GuiDestroyWindow(g_main);
    }
  }

  // A failed ASSERT leaves only this helper, not the test that called it. The test then goes on
  // with an empty descriptor.
  void loadDialog() {
    GuiDefineWindow(g_dialog, 100, "Dialog", &dialogProc, 0);
    ASSERT_EQ(GuiLoadWindow(g_dialog, *GuiDesktopWindow()), 1U);
  }

  void loadMain() {
    GuiDefineWindow(g_main, 200, "Frame", &clientProc, 0);
    ASSERT_EQ(GuiLoadWindow(g_main, *GuiDesktopWindow()), 1U);
  }

  pm::testing::Session m_session;
  pm::testing::MessageBoxAnswerer m_boxes;
};

TEST_F(GuiWindowOpsTest, ADialogLoadsSubclassedWithItsFirstTabItemSaved) {
  loadDialog();
  // A dialog has no separate client window, so both handles are the same.
  EXPECT_EQ(g_dialog.hwndClient, g_dialog.hwndFrame);
  // dialogProc records this message only when the frame handle is set, so the entry also shows
  // that GuiLoadWindow fills in the descriptor before it sends the message.
  EXPECT_EQ(g_seen, std::vector<ULONG>{WM_GUIWINDOWLOADED});
  // Loading only prepares the dialog; it stays hidden until it is run.
  EXPECT_FALSE(WinIsWindowVisible(g_dialog.hwndFrame));
  const auto* data = static_cast<const GuiFrameData*>(WinQueryWindowPtr(g_dialog.hwndFrame, QWL_USER));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->idWindow, 100U);
  EXPECT_EQ(WinQueryWindowPtr(g_dialog.hwndFrame, QWP_PFNWP), reinterpret_cast<PVOID>(&GuiFrameSubclassProc));
  // 101 is the first tab item. Saving it as the focus window lets the focus go there when the
  // dialog is first activated.
  EXPECT_EQ(WinQueryWindowULong(g_dialog.hwndFrame, QWL_HWNDFOCUSSAVE),
            WinWindowFromID(g_dialog.hwndFrame, 101));
  // -1 marks a window that has no runtime area in its window words. Its data hangs from QWL_USER,
  // whereas the plain runtime windows of the property tests give 0.
  EXPECT_EQ(GuiDataIndex(g_dialog.hwndFrame), -1);
}

TEST_F(GuiWindowOpsTest, RunGivesTheDismissalResultAndRunsAgain) {
  loadDialog();
  // Posted before the run because GuiRunWindow does not return until the window is dismissed. The
  // command waits in the queue, the modal loop delivers it, and dialogProc dismisses with its id.
  WinPostMsg(g_dialog.hwndFrame, WM_COMMAND, MPFROMSHORT(7), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  EXPECT_EQ(GuiRunWindow(g_dialog), 7);
  EXPECT_TRUE(WinIsWindow(m_session.hab(), g_dialog.hwndFrame)) << "dismissed, not destroyed";
  WinPostMsg(g_dialog.hwndFrame, WM_COMMAND, MPFROMSHORT(9), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  EXPECT_EQ(GuiRunWindow(g_dialog), 9);
  EXPECT_EQ(GuiDestroyWindow(g_dialog), 1U);
  EXPECT_EQ(g_dialog.hwndFrame, 0U);
  EXPECT_EQ(g_dialog.hwndClient, 0U);
}

TEST_F(GuiWindowOpsTest, AFailedLoadReportsErrorThreeAndDoModalGivesMinusOne) {
  GuiWindow missing{};
  // No template with this id can be loaded, so the failure comes from the load and not from the
  // procedure or the type.
  GuiDefineWindow(missing, 4242, "Dialog", &dialogProc, 0);
  EXPECT_EQ(GuiDoModal(missing, *GuiDesktopWindow()), -1);
  ASSERT_EQ(m_boxes.boxes().size(), 1U);
  // rfind with position 0 tests only the start of the text. What follows the sub code label is
  // left open, because it depends on why the load failed.
  EXPECT_EQ(m_boxes.boxes()[0].text.rfind("ErrCode: 00000003\nSubCode: ", 0), 0U);
  EXPECT_EQ(missing.hwndFrame, 0U);
}

TEST_F(GuiWindowOpsTest, OperationsOnAWindowThatDoesNotExistReportErrorFour) {
  GuiWindow none{};
  GuiRunWindow(none);
  GuiDismissWindow(none, 1);
  GuiRestoreWindow(none);
  GuiFocusWindow(none);
  GuiActivateWindow(none);
  // A null window is a valid argument here and adds no box, which is why six calls give five.
  GuiCaptureMouse(nullptr);
  EXPECT_EQ(m_boxes.boxes().size(), 5U);
}

TEST_F(GuiWindowOpsTest, ControlsAreBoundByIdAndAMissingMenuBarLeavesNoWindow) {
  loadDialog();
  GuiWindow field{};
  // Binding creates nothing: it looks up the child with this id and records its handle, its parent
  // and the type name. The descriptor then works with the ordinary property wrappers.
  GuiBindControl(g_dialog, field, 101, "Entry Field");
  EXPECT_EQ(field.hwndFrame, WinWindowFromID(g_dialog.hwndFrame, 101));
  EXPECT_EQ(field.hwndParent, g_dialog.hwndFrame);
  EXPECT_STREQ(field.szType, "Entry Field");
  GuiSetText(field, PROP_TEXT, GuiStrFromText("42"));
  GuiString text;
  GuiGetText(field, PROP_TEXT, text);
  EXPECT_STREQ(GuiStrText(text), "42");
  GuiWindow bar{};
  // The dialog has no menu. Binding leaves the handle at 0 without a message, so the single box
  // counted below comes from the read that follows.
  GuiBindControl(g_dialog, bar, 0, "Menu Bar");
  EXPECT_EQ(bar.hwndFrame, 0U);
  GuiGetShort(bar, PROP_ID);
  EXPECT_EQ(m_boxes.boxes().size(), 1U) << "error 4 at the first use";
}

TEST_F(GuiWindowOpsTest, AFrameLoadsItsClientMenuAndIconAndAnswersPropertiesThroughTheClient) {
  loadMain();
  EXPECT_EQ(g_main.hwndClient, WinWindowFromID(g_main.hwndFrame, FID_CLIENT));
  const HWND menu = WinWindowFromID(g_main.hwndFrame, FID_MENU);
  ASSERT_NE(menu, 0U);
  // The menu is subclassed while loading. This procedure is what lets the menu bar answer for its
  // items.
  EXPECT_EQ(WinQueryWindowPtr(menu, QWP_PFNWP), reinterpret_cast<PVOID>(&GuiMenuProc));
  EXPECT_NE(LONGFROMMR(WinSendMsg(g_main.hwndFrame, WM_QUERYICON, MPVOID, MPVOID)), 0U);
  // The property reaches clientProc, which passes it on with the frame's handle. Both the window
  // manager and the property must then give 150.
  GuiSetShort(g_main, PROP_WIDTH, 150);
  SWP swp{};
  WinQueryWindowPos(g_main.hwndFrame, &swp);
  EXPECT_EQ(swp.cx, 150) << "the frame, not the client, took the width";
  EXPECT_EQ(GuiGetShort(g_main, PROP_WIDTH), 150);
}

TEST_F(GuiWindowOpsTest, MenuItemsAnswerTheirPropertiesThroughTheMenuBar) {
  loadMain();
  GuiWindow bar{};
  GuiBindControl(g_main, bar, 0, "Menu Bar");
  ASSERT_NE(bar.hwndFrame, 0U);
  GuiWindow item{};
  // A menu item is no window. It is bound with the menu bar as its parent and the item id, and its
  // properties are asked of the bar.
  GuiBindControl(bar, item, 2001, "Menu Item");
  GuiString text;
  GuiGetText(item, PROP_TEXT, text);
  EXPECT_STREQ(GuiStrText(text), "Settings");
  // Any value but 0 checks the item, and reading gives just 0 or 1, so 2 comes back as 1.
  // PROP_ENABLED treats the 5 below in the same way.
  GuiSetShort(item, PROP_MENU_CHECK, 2);
  EXPECT_EQ(GuiGetShort(item, PROP_MENU_CHECK), 1);
  GuiSetShort(item, PROP_ENABLED, 0);
  EXPECT_EQ(GuiGetShort(item, PROP_ENABLED), 0);
  // The menu keeps the opposite flag: an item whose enabled property is 0 has MIA_DISABLED set.
  // The TRUE makes the menu search its submenus too.
  EXPECT_NE(SHORT1FROMMR(WinSendMsg(bar.hwndFrame, MM_QUERYITEMATTR, MPFROM2SHORT(2001, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))),
            0);
  GuiSetShort(item, PROP_ENABLED, 5);
  EXPECT_EQ(GuiGetShort(item, PROP_ENABLED), 1);
  GuiSetText(item, PROP_TEXT, GuiStrFromText("Setup"));
  GuiGetText(item, PROP_TEXT, text);
  EXPECT_STREQ(GuiStrText(text), "Setup");
  GuiSetShort(item, PROP_ID, 2005);
  // The old descriptor still carries 2001, which the menu no longer holds. Reaching the item after
  // the change takes a binding with the new id.
  GuiWindow moved{};
  GuiBindControl(bar, moved, 2005, "Menu Item");
  EXPECT_EQ(GuiGetShort(moved, PROP_ID), 2005);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar.hwndFrame, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(2005, TRUE), MPVOID)),
            0U)
      << "the item kept its place";
  // An item the menu does not hold reads as id 0 and empty text; other numbers read 0.
  GuiWindow none{};
  GuiBindControl(bar, none, 4242, "Menu Item");
  EXPECT_EQ(GuiGetShort(none, PROP_ID), 0);
  GuiGetText(none, PROP_TEXT, text);
  EXPECT_STREQ(GuiStrText(text), "");
  EXPECT_EQ(GuiGetShort(item, PROP_X), 0);
  GuiWindow descriptor{};
  GuiSendMsg(bar.hwndFrame, WM_GUIGETWINDOW, MPVOID, MPFROMP(&descriptor));
  EXPECT_STREQ(descriptor.szType, "Menu Bar");
}

TEST_F(GuiWindowOpsTest, ACommandFromTheMenuReachesTheClientAndDismissesTheFrame) {
  loadMain();
  WinPostMsg(g_main.hwndFrame, WM_COMMAND, MPFROMSHORT(2001), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  EXPECT_EQ(GuiRunWindow(g_main), 0);
  // The command was posted to the frame, but clientProc recorded it, so the frame passes menu
  // commands on to its client. The loaded message comes first.
  EXPECT_EQ(g_seen, (std::vector<ULONG>{WM_GUIWINDOWLOADED, 2001}));
}

TEST_F(GuiWindowOpsTest, TheLoadedFrameAnswersHelpAndTheFrameControlsPointers) {
  loadMain();
  // The number is only compared and never used as a window. It is put back to 0 right after the
  // check, so that nothing later tries to reach a help instance there.
  GuiRuntimeGet().hwndHelp = 0x1234;
  EXPECT_EQ(LONGFROMMR(WinSendMsg(g_main.hwndFrame, WM_QUERYHELPINFO, MPVOID, MPVOID)), 0x1234U);
  GuiRuntimeGet().hwndHelp = 0;
  // An arbitrary value stands for the pointer the system proposes. It has to come back unchanged
  // for the title bar and for id 200.
  const MPARAM systemPointer = MPFROMLONG(0x77);
  EXPECT_EQ(WinSendMsg(g_main.hwndFrame, WM_CONTROLPOINTER, MPFROMSHORT(FID_TITLEBAR), systemPointer),
            systemPointer);
  EXPECT_EQ(WinSendMsg(g_main.hwndFrame, WM_CONTROLPOINTER, MPFROMSHORT(200), systemPointer), systemPointer);
}

TEST_F(GuiWindowOpsTest, TheCommonProcedureAnswersTheRuntimesQuestions) {
  loadDialog();
  const HWND dlg = g_dialog.hwndFrame;
  // GuiCommonProc is called directly, so dialogProc cannot answer first. The 1 is the consent
  // GuiMsgFilterHook needs to let a WM_QUIT pass; 0 would cancel it.
  EXPECT_EQ(LONGFROMMR(GuiCommonProc(&WinDefDlgProc, dlg, WM_GUIQUERYQUIT, MPVOID, MPVOID)), 1U);
  EXPECT_EQ(LONGFROMMR(GuiCommonProc(&WinDefDlgProc, dlg, WM_INITDLG, MPVOID, MPVOID)), 1U);
  // A zero answer to WM_CREATE lets the creation go on.
  EXPECT_EQ(GuiCommonProc(&WinDefDlgProc, dlg, WM_CREATE, MPVOID, MPVOID), nullptr);
  GuiImage wait;
  GuiImageFromHandle(wait, IMAGE_SYSPOINTER, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE));
  // The image ends up in the GuiFrameData behind QWL_USER, since a dialog has no runtime area with
  // a pointer slot. The read below must find it there as well.
  GuiSetLong(g_dialog, PROP_POINTER, &wait);
  const auto* data = static_cast<const GuiFrameData*>(WinQueryWindowPtr(dlg, QWL_USER));
  ASSERT_NE(data->pPointer, nullptr);
  EXPECT_EQ(GuiImageHandle(*data->pPointer), GuiImageHandle(wait));
  GuiImage read;
  GuiGetPointer(g_dialog, PROP_POINTER, read);
  EXPECT_EQ(GuiImageHandle(read), GuiImageHandle(wait));
}

TEST_F(GuiWindowOpsTest, DialogKeysMoveTheFocusAndPressButtons) {
  loadDialog();
  // This first run shows and activates the dialog and ends at once with the posted command. The
  // dialog still exists afterwards, so the keys can be tried without a modal loop running.
  WinPostMsg(g_dialog.hwndFrame, WM_COMMAND, MPFROMSHORT(1), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  GuiRunWindow(g_dialog);  // shown, active, the focus on the first tab item
  const HWND dlg = g_dialog.hwndFrame;
  g_seen.clear();
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 101));
  // Builds a key message with a repeat count of 1 and no scan code; the character goes in the low
  // word of the second parameter and the virtual key in the high word. A result of 1 means the key
  // was consumed.
  const auto key = [&](USHORT flags, USHORT vk, UCHAR ch = 0) {
    return GuiDialogKeys(dlg, WM_CHAR, MPFROMSH2CH(flags, 1, 0), MPFROM2SHORT(ch, vk));
  };
  EXPECT_EQ(key(KC_VIRTUALKEY, VK_TAB), 1U);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 102));
  // The release must be consumed without moving the focus again, or one press of Tab would advance
  // two items.
  EXPECT_EQ(key(KC_VIRTUALKEY | KC_KEYUP, VK_TAB), 1U) << "the release is consumed";
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 102));
  EXPECT_EQ(key(KC_VIRTUALKEY, VK_BACKTAB), 1U);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 101));
  EXPECT_EQ(key(KC_CHAR, 0, 'x'), 0U) << "no virtual key: not consumed";
  EXPECT_EQ(key(KC_VIRTUALKEY, VK_F5), 0U);
  EXPECT_EQ(key(KC_VIRTUALKEY, VK_ENTER), 1U);
  EXPECT_EQ(key(KC_ALT | KC_CHAR, 0, 'o'), 1U) << "the mnemonic of Other";
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 104));
  // Lets anything the key presses posted be handled before TearDown destroys the dialog.
  ASSERT_TRUE(m_session.waitIdle());
}

}  // namespace
