// WinTranslateAccel's matching of keystrokes against a table, and the offer of every WM_CHAR
// that a message call hands out to the accelerator tables by WM_TRANSLATEACCEL.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pm/os2.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"

namespace pm::res {
namespace {

using testing::MsgEntry;

// Two tests hand hand-built WM_CHAR messages straight to WinTranslateAccel and check the QMSG it
// leaves behind; the third presses keys through the session and compares the recorded message
// sequence. All three draw on one table, which the fixture turns into a fresh handle for each test
// along with a target window. The direct calls work on a local QMSG that is rewritten in place,
// while the third test attaches the same table to the top window of a three-level tree and gives
// the focus to the innermost one.
constexpr USHORT kCmdF5 = 101, kCmdShiftF5 = 102, kCmdCtrlS = 103, kCmdQ = 104, kCmdScan = 105,
                 kCmdHelp = 106, kCmdLoneAlt = 107;
constexpr UCHAR kScanF1 = 0x3B;

// Builds the variable-length ACCELTABLE in a byte buffer: the fixed part up to aaccel, then the
// entries back to back. Sizing and copying both start from offsetof, since sizeof would also count
// the array element declared in the struct. The caller owns the returned handle and must destroy
// it, as TearDown does.
HACCEL makeTable(HAB hab, const std::vector<ACCEL>& entries) {
  std::vector<BYTE> buffer(offsetof(ACCELTABLE, aaccel) + entries.size() * sizeof(ACCEL));
  auto* table = reinterpret_cast<ACCELTABLE*>(buffer.data());
  // The count is narrowed to 16 bits, so a list must stay within 65535 entries to agree with the
  // buffer.
  table->cAccel = static_cast<USHORT>(entries.size());
  table->codepage = 850;
  std::memcpy(buffer.data() + offsetof(ACCELTABLE, aaccel), entries.data(), entries.size() * sizeof(ACCEL));
  return WinCreateAccelTable(hab, table);
}

// Each entry has its own command, so the value in mp1 tells which entry matched. VK_F5 appears
// twice, differing only in AF_SHIFT, and F1 is reachable both by scan code and by virtual key.
const std::vector<ACCEL> kTable{
    {AF_VIRTUALKEY, VK_F5, kCmdF5},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F5, kCmdShiftF5},
    {AF_CHAR | AF_CONTROL, 's', kCmdCtrlS},
    {AF_CHAR, 'q', kCmdQ},
    {AF_SCANCODE, kScanF1, kCmdScan},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F4, SC_CLOSE},
    {AF_VIRTUALKEY | AF_HELP, VK_F1, kCmdHelp},
    {AF_VIRTUALKEY | AF_LONEKEY, VK_ALT, kCmdLoneAlt},
};

class TranslateAccelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    haccel = makeTable(hab, kTable);
    // A failure here leaves SetUp and skips the test body, but TearDown still runs, then with both
    // handles 0.
    ASSERT_NE(haccel, 0U);
    target = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  }
  void TearDown() override {
    WinDestroyWindow(target);
    WinDestroyAccelTable(haccel);
  }

  // The session must stay declared before hab, whose initializer calls it. Members are destroyed
  // after TearDown, so the session outlives the window and the table.
  testing::Session session;
  HAB hab = session.hab();
  HACCEL haccel = 0;
  HWND target = 0;
};

TEST_F(TranslateAccelTest, KeystrokesTurnIntoTheCommandsTheTableNames) {
  constexpr USHORT vkDown = KC_VIRTUALKEY | KC_SCANCODE;
  // A release also carries KC_PREVDOWN, because the key was down before it.
  constexpr USHORT up = KC_KEYUP | KC_PREVDOWN;
  struct Case {
    const char* what;
    USHORT fs;
    UCHAR scan;
    USHORT ch;
    USHORT vk;
    ULONG msg;  // 0: stays a key
    USHORT cmd;
  };
  // The control code row follows from the letter: 's' is 0x73, and its low five bits give 0x13.
  // The F1 help row leaves out KC_SCANCODE and passes scan code 0, so the scan code entry for the
  // same key cannot be what matches.
  const Case cases[] = {
      {"F5", vkDown, 0x3F, 0, VK_F5, WM_COMMAND, kCmdF5},
      {"F5 held down repeats", vkDown | KC_PREVDOWN, 0x3F, 0, VK_F5, WM_COMMAND, kCmdF5},
      {"F5 released", vkDown | up, 0x3F, 0, VK_F5, 0, 0},
      {"Shift+F5 has an entry of its own", vkDown | KC_SHIFT, 0x3F, 0, VK_F5, WM_COMMAND, kCmdShiftF5},
      {"Ctrl+F5 has none", vkDown | KC_CTRL, 0x3F, 0, VK_F5, 0, 0},
      {"Ctrl+s", KC_CHAR | KC_CTRL | KC_SCANCODE, 0x1F, 's', 0, WM_COMMAND, kCmdCtrlS},
      {"Ctrl+Shift+S is the same letter", KC_CHAR | KC_CTRL | KC_SHIFT, 0x1F, 'S', 0, WM_COMMAND, kCmdCtrlS},
      {"Ctrl+s as its control code", KC_CHAR | KC_CTRL, 0x1F, 0x13, 0, WM_COMMAND, kCmdCtrlS},
      {"s alone", KC_CHAR | KC_SCANCODE, 0x1F, 's', 0, 0, 0},
      {"q", KC_CHAR | KC_SCANCODE, 0x10, 'q', 0, WM_COMMAND, kCmdQ},
      {"Q is another character", KC_CHAR | KC_SHIFT, 0x10, 'Q', 0, 0, 0},
      {"Alt+q", KC_CHAR | KC_ALT, 0x10, 'q', 0, 0, 0},
      {"a scan code", KC_SCANCODE, kScanF1, 0, 0, WM_COMMAND, kCmdScan},
      {"F1 asks for help", KC_VIRTUALKEY, 0, 0, VK_F1, WM_HELP, kCmdHelp},
      {"Alt+F4 is a system command", vkDown | KC_ALT, 0x3E, 0, VK_F4, WM_SYSCOMMAND, SC_CLOSE},
      {"F4 alone", vkDown, 0x3E, 0, VK_F4, 0, 0},
      {"Alt pressed", vkDown | KC_ALT, 0x38, 0, VK_ALT, 0, 0},
      {"Alt released alone", vkDown | up | KC_LONEKEY, 0x38, 0, VK_ALT, WM_COMMAND, kCmdLoneAlt},
      {"Alt released after another key", vkDown | up, 0x38, 0, VK_ALT, 0, 0},
  };
  for (const Case& c : cases) {
    // The window, time and pointer position hold recognisable values, so a change to them shows.
    // The character goes in the low half of mp2 and the virtual key in the high half.
    const QMSG key{0x4711, WM_CHAR, MPFROMSH2CH(c.fs, 1, c.scan), MPFROM2SHORT(c.ch, c.vk), 5, {1, 2}, 0};
    QMSG qmsg = key;
    const BOOL translated = WinTranslateAccel(hab, target, haccel, &qmsg);
    EXPECT_EQ(translated, c.msg != 0 ? TRUE : FALSE) << c.what;
    if (c.msg == 0) {
      // Comparing the whole structure also proves that hwnd is still 0x4711 and was not redirected
      // to the target.
      EXPECT_EQ(std::memcmp(&qmsg, &key, sizeof qmsg), 0) << c.what << ": a key no entry names is left alone";
      continue;
    }
    EXPECT_EQ(qmsg.hwnd, target) << c.what;
    EXPECT_EQ(qmsg.msg, c.msg) << c.what;
    EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), c.cmd) << c.what;
    EXPECT_EQ(SHORT1FROMMP(qmsg.mp2), CMDSRC_ACCELERATOR) << c.what;
    EXPECT_EQ(SHORT2FROMMP(qmsg.mp2), FALSE) << c.what << ": not from the pointer";
    EXPECT_EQ(qmsg.time, key.time) << c.what;
  }
}

TEST_F(TranslateAccelTest, OnlyKeysOfAValidTableForAWindowTranslate) {
  // This F5 press would translate with valid arguments, so each call below fails only for the one
  // thing it changes.
  const QMSG key{0, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F5), 0, {0, 0}, 0};
  QMSG qmsg = key;
  qmsg.msg = WM_BUTTON1DOWN;
  EXPECT_FALSE(WinTranslateAccel(hab, target, haccel, &qmsg));
  EXPECT_EQ(qmsg.msg, WM_BUTTON1DOWN);
  // The restored key serves the remaining calls; the last check shows that none of them turned it
  // into a command.
  qmsg = key;
  EXPECT_FALSE(WinTranslateAccel(hab, target, 0x1234, &qmsg));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HACCEL);
  EXPECT_FALSE(WinTranslateAccel(hab, 0x1234, haccel, &qmsg));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinTranslateAccel(hab, target, haccel, nullptr));
  EXPECT_EQ(qmsg.msg, WM_CHAR);
}

// A top-level window that answers WM_TRANSLATEACCEL with its own table, as a frame does.
MRESULT tableOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TRANSLATEACCEL) {
    const HAB hab = 0;  // the accelerator calls do not depend on it
    // mp1 carries a pointer to the QMSG on offer, so a translation rewrites the sender's message
    // in place. Passing hwnd as the target addresses the command to this window, and the returned
    // BOOL tells the sender whether the key was taken.
    return MRFROMLONG(WinTranslateAccel(hab, hwnd, WinQueryAccelTable(hab, hwnd), static_cast<PQMSG>(mp1)));
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(TranslateAccelTest, AMessageCallOffersEachKeyToTheWindowsAboveTheFocus) {
  ASSERT_TRUE(WinRegisterClass(hab, "TableOwner", tableOwnerProc, 0, 0));
  ASSERT_TRUE(WinRegisterClass(hab, "Plain", testing::recordingProc, 0, 0));
  const HWND top = WinCreateWindow(HWND_DESKTOP, "TableOwner", "top", WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP,
                                   1, nullptr, nullptr);
  const HWND middle =
      WinCreateWindow(top, "Plain", "middle", WS_VISIBLE, 0, 0, 80, 80, 0, HWND_TOP, 2, nullptr, nullptr);
  const HWND focus =
      WinCreateWindow(middle, "Plain", "focus", WS_VISIBLE, 0, 0, 50, 50, 0, HWND_TOP, 3, nullptr, nullptr);
  // The top window has its own procedure instead of recordingProc, so its messages are recorded by
  // registering it here.
  testing::recordWindow(top, "top");
  WinSetAccelTable(hab, haccel, top);
  WinSetFocus(HWND_DESKTOP, focus);
  ASSERT_TRUE(session.waitIdle());
  // Clearing comes after the wait, so that messages from creating the windows and moving the focus
  // do not end up in the first expected sequence.
  testing::clearRecorded();
  // WM_QUERYACCELTABLE is the top window asking itself for its table.
  for (ULONG ignored : {WM_PAINT, WM_QUERYDLGCODE, WM_QUERYACCELTABLE}) {
    testing::ignoreMessage(ignored);
  }

  // F5 down climbs to the top window, which makes it its command; F5 up climbs and stays a key.
  ASSERT_TRUE(testing::pressKey("F5"));
  ASSERT_TRUE(session.waitIdle());
  // No WM_CHAR for the press is expected, since the command took its place. The last field of the
  // final entry is a mask: only the KC_KEYUP bit of mp1 is compared.
  static constexpr MsgEntry kF5[] = {
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "focus"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "middle"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "top"},
      {WM_COMMAND, testing::kPosted | testing::kMp1 | testing::kMp2, kCmdF5, CMDSRC_ACCELERATOR, "top"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "focus"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "middle"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "top"},
      {WM_CHAR, testing::kPosted | testing::kMp1, KC_KEYUP, 0, "focus", KC_KEYUP},
  };
  EXPECT_SEQUENCE(kF5, "F5 pressed and released");

  // A key no table names reaches the focus window as it was.
  ASSERT_TRUE(testing::pressKey("F6"));
  ASSERT_TRUE(session.waitIdle());
  // In the press entry, mp1 must be 0 under the KC_KEYUP mask, which means key down, and the mask
  // 0xFFFF0000 limits mp2 to its high half, the virtual key.
  static constexpr MsgEntry kF6[] = {
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "focus"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "middle"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "top"},
      {WM_CHAR, testing::kPosted | testing::kMp1 | testing::kMp2, 0, VK_F6 << 16U, "focus", KC_KEYUP,
       0xFFFF0000U},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "focus"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "middle"},
      {WM_TRANSLATEACCEL, testing::kSent, 0, 0, "top"},
      {WM_CHAR, testing::kPosted | testing::kMp1, KC_KEYUP, 0, "focus", KC_KEYUP},
  };
  EXPECT_SEQUENCE(kF6, "F6 pressed and released");
  // The table is detached first because TearDown destroys the handle later. Destroying the top
  // window then takes its two descendants with it.
  WinSetAccelTable(hab, 0, top);
  WinDestroyWindow(top);
}

}  // namespace
}  // namespace pm::res
