// A fixture for frame and dialog tests: a headless session, a stand-in control class whose
// WM_QUERYDLGCODE answer comes from its style (so dialogs can be tested before the real
// controls), a recording client class, and a module of hand-written dialog templates.
#ifndef TESTS_PLATFORM_FRAME_FRAME_FIXTURE_H
#define TESTS_PLATFORM_FRAME_FRAME_FIXTURE_H

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "pm/os2.h"
#include "resources/resource_table.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"

namespace pm::testing {

inline constexpr PCSZ kCtlClass = "FrameTestCtl";
inline constexpr PCSZ kClientClass = "FrameTestClient";
// Module handle of the tests' own templates.
inline constexpr HMODULE kTestModule = 0x7E01;

// What a stand-in control is, in the low bits of its style.
inline constexpr ULONG kPush = 0x01;
inline constexpr ULONG kDefault = 0x02;
inline constexpr ULONG kRadio = 0x04;
inline constexpr ULONG kStatic = 0x08;
inline constexpr ULONG kEntry = 0x10;

// What a stand-in asks its owner while it is being created, as the runtime's controls ask for
// their descriptor (the owner must already answer it).
inline constexpr ULONG kAskOwner = WM_USER + 2;

inline ULONG standInCode(ULONG style) {
  ULONG code = 0;
  code |= (style & kPush) != 0 ? DLGC_BUTTON | DLGC_PUSHBUTTON : 0;
  code |= (style & kDefault) != 0 ? DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT : 0;
  code |= (style & kRadio) != 0 ? DLGC_BUTTON | DLGC_RADIOBUTTON : 0;
  code |= (style & kStatic) != 0 ? DLGC_STATIC : 0;
  code |= (style & kEntry) != 0 ? DLGC_ENTRYFIELD : 0;
  return code;
}

// The stand-in control: records what it gets, answers its dialog code and mnemonic, turns
// BM_CLICK into the WM_COMMAND (push buttons) or the check (radio buttons) a button gives, and
// leaves the keys it does not use to its owner, as controls do.
inline MRESULT EXPENTRY standInProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  switch (msg) {
    case WM_CREATE:
      WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), kAskOwner, MPVOID, MPVOID);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_QUERYDLGCODE: return MRFROMLONG(standInCode(style));
    case WM_MATCHMNEMONIC: {
      char text[64] = {};
      WinQueryWindowText(hwnd, sizeof text, text);
      const char* tilde = std::strchr(text, '~');
      const int want = std::toupper(SHORT1FROMMP(mp1) & 0xFF);
      return MRFROMLONG(tilde && std::toupper(static_cast<unsigned char>(tilde[1])) == want ? TRUE : FALSE);
    }
    case BM_CLICK:
      if ((style & (kPush | kDefault)) != 0) {
        WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_COMMAND,
                   MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      } else if ((style & kRadio) != 0) {
        WinSetWindowULong(hwnd, QWL_USER, 1);
      }
      return MRFROMLONG(0);
    case WM_CHAR: return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CHAR, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A client that records and asks for its background to be erased.
inline MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  if (msg == WM_ERASEBACKGROUND) {
    return MRFROMLONG(TRUE);
  }
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinEndPaint(hps);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// compareSequence for a table built at run time (entries that hold window handles).
inline std::string compareSequenceOf(const std::vector<MsgEntry>& expected, const char* context) {
  return compareSequence(expected.data(), expected.size(), context);
}
#define EXPECT_SEQUENCE_N(expected, context)                                                \
  do {                                                                                      \
    const std::string pmSequenceDiff = ::pm::testing::compareSequenceOf(expected, context); \
    EXPECT_TRUE(pmSequenceDiff.empty()) << pmSequenceDiff;                                  \
  } while (0)

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WinRegisterClass(session.hab(), kCtlClass, standInProc, 0, sizeof(PVOID)));
    ASSERT_TRUE(WinRegisterClass(session.hab(), kClientClass, clientProc, 0, 0));
    ignoreMessage(WM_PAINT);
    clearRecorded();
  }
  void TearDown() override {
    resetIgnored();
    clearRecorded();
  }

  // A main window: a visible, active frame with title bar, system menu and a client.
  HWND makeMainWindow(HWND* client, LONG x, LONG y, LONG cx, LONG cy) {
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, kClientClass, "Main", 0, 0, 1, client);
    WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    return frame;
  }

  // Loads a dialog of the tests' module (dialog_templates.h), shows it and makes it active.
  HWND showDialog(ULONG id) {
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, id, nullptr);
    EXPECT_NE(dlg, 0U);
    WinShowWindow(dlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    return dlg;
  }

  // Pumps the test thread's messages and waits for the others'.
  void idle() { ASSERT_TRUE(session.waitIdle()); }

  Session session;
};

// A dialog item of the stand-in class (or another class), in dialog units.
constexpr res::DialogItem standIn(PCSZ text, ULONG style, USHORT id, SHORT x, SHORT y, SHORT cx = 40,
                                  SHORT cy = 12, PCSZ cls = kCtlClass) {
  return res::DialogItem{cls,     text, style | WS_VISIBLE, 0, id, x, y, cx, cy, nullptr, 0, nullptr, 0,
                         nullptr, 0};
}

}  // namespace pm::testing

#endif
