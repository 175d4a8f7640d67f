// Message boxes answered as a user answers them: by keyboard (Enter on the default button, Esc,
// a button's mnemonic, the arrows between buttons) and by a click on a button, each giving the
// button's MBID_ value.
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

// Clicks the box's button with the id when the box's loop takes its first message: the click
// is queued input, handled by the box like any other.
struct ClickOnShow {
  static inline USHORT button = 0;
  static inline bool clicked = false;
  static BOOL EXPENTRY hook(HAB, PQMSG, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX || clicked || button == 0) {
      return FALSE;
    }
    const HWND hwnd = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), button);
    SWP swp{};
    if (hwnd && WinQueryWindowPos(hwnd, &swp)) {
      POINTL at{swp.cx / 2, swp.cy / 2};
      WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
      click(at);
      clicked = true;
    }
    return FALSE;
  }
};

using MessageBoxInputTest = FrameTest;

TEST_F(MessageBoxInputTest, KeysAnswerTheBox) {
  struct Case {
    std::vector<const char*> keys;
    ULONG style;
    ULONG expected;
  };
  const Case cases[] = {
      {{"Enter"}, MB_OK, MBID_OK},
      {{"Enter"}, MB_YESNO | MB_DEFBUTTON2, MBID_NO},
      {{"Esc"}, MB_OKCANCEL, MBID_CANCEL},
      {{"Esc", "Enter"}, MB_YESNO, MBID_YES},  // no Cancel: Esc does nothing
      {{"n"}, MB_YESNOCANCEL, MBID_NO},
      {{"Alt+r"}, MB_ABORTRETRYIGNORE, MBID_RETRY},
      {{"Right", "Enter"}, MB_YESNO, MBID_NO},
      {{"Tab", "Tab", "Enter"}, MB_YESNOCANCEL, MBID_CANCEL},
  };
  for (const Case& c : cases) {
    for (const char* key : c.keys) {
      ASSERT_TRUE(pressKey(key)) << key;
    }
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Question", "Box", 0, c.style), c.expected)
        << c.keys.front() << " on " << c.style;
    idle();
  }
}

TEST_F(MessageBoxInputTest, AClickOnAButtonAnswersTheBox) {
  ASSERT_TRUE(
      WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&ClickOnShow::hook), 0));
  for (const ULONG button : {MBID_RETRY, MBID_CANCEL}) {
    ClickOnShow::button = static_cast<USHORT>(button);
    ClickOnShow::clicked = false;
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Try again?", "Box", 0, MB_RETRYCANCEL), button);
    EXPECT_TRUE(ClickOnShow::clicked);
  }
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&ClickOnShow::hook), 0);
}

}  // namespace
}  // namespace pm::testing
