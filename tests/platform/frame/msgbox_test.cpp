// WinMessageBox as a real dialog: the buttons, icon and default button its style asks for, its
// place over its owner, the owner's frame disabled while it runs (every other window for
// MB_SYSTEMMODAL), help through its owner, its loop on the calling thread, and the answers the
// harness's answerer gets by pressing the box's buttons.
#include <thread>
#include <vector>

#include "frame/msgbox_record.h"
#include "frame_fixture.h"
#include "testing/msgbox_answerer.h"

namespace pm::testing {
namespace {

// What a box looked like while it ran, seen from the message-filter hook its loop calls.
struct BoxView {
  HWND box = 0;
  std::vector<USHORT> buttonIds;
  std::vector<std::string> buttonTexts;
  USHORT defaultId = 0;
  bool hasIcon = false;
  SWP place{};
  bool ownerEnabled = true;
  bool otherEnabled = true;
  SWP afterMove{};
};

struct BoxSpy {
  static inline BoxView view;
  static inline HWND owner = 0;
  static inline HWND other = 0;
  static inline std::vector<ULONG> codes;
  // Commands the hook sends the box while it runs, as its buttons would (0: none).
  static inline std::vector<ULONG> commands;

  static std::string textOf(HWND hwnd) {
    char text[64] = {};
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
  }

  static BOOL EXPENTRY hook(HAB, PQMSG, ULONG msgf) {
    codes.push_back(msgf);
    if (msgf != MSGF_MESSAGEBOX || view.box != 0) {
      return FALSE;
    }
    // The box runs active; the first message may be for another window (its owner's paint).
    const HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    if (!box || box == owner) {
      return FALSE;
    }
    view.box = box;
    HENUM henum = WinBeginEnumWindows(box);
    for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
      char cls[8] = {};
      WinQueryClassName(child, sizeof cls, cls);
      const ULONG style = WinQueryWindowULong(child, QWL_STYLE);
      if (std::string(cls) == WC_BUTTON) {
        view.buttonIds.push_back(WinQueryWindowUShort(child, QWS_ID));
        view.buttonTexts.push_back(textOf(child));
        if ((style & BS_DEFAULT) != 0) {
          view.defaultId = WinQueryWindowUShort(child, QWS_ID);
        }
      } else if (std::string(cls) == WC_STATIC && (style & 0x7F) == SS_ICON) {
        view.hasIcon = true;
      }
    }
    WinEndEnumWindows(henum);
    WinQueryWindowPos(box, &view.place);
    view.ownerEnabled = owner == 0 || WinIsWindowEnabled(owner);
    view.otherEnabled = other == 0 || WinIsWindowEnabled(other);
    WinSetWindowPos(box, 0, view.place.x + 10, view.place.y + 10, 0, 0, SWP_MOVE);
    WinQueryWindowPos(box, &view.afterMove);
    for (ULONG cmd : commands) {
      WinSendMsg(box, WM_COMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
    return FALSE;
  }
};

class MessageBoxTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    BoxSpy::view = BoxView{};
    BoxSpy::owner = 0;
    BoxSpy::other = 0;
    BoxSpy::codes.clear();
    BoxSpy::commands.clear();
    ASSERT_TRUE(
        WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&BoxSpy::hook), 0));
  }
  void TearDown() override {
    WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&BoxSpy::hook), 0);
    FrameTest::TearDown();
  }

  HWND makeMain(HWND* client) { return makeMainWindow(client, 20, 30, 240, 180); }
};

// Each button style gives its buttons, in order, with their MBID_ values as ids and PM's texts;
// MB_DEFBUTTON2 and 3 move the default; the answerer's button is the one pressed.
TEST_F(MessageBoxTest, ButtonsByStyleAndTheAnswerPressed) {
  struct Case {
    ULONG style;
    std::vector<USHORT> ids;
    USHORT defaultId;
    ULONG press;
  };
  const Case cases[] = {
      {MB_OK, {MBID_OK}, MBID_OK, MBID_OK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {MBID_OK, MBID_CANCEL}, MBID_CANCEL, MBID_CANCEL},
      {MB_YESNO, {MBID_YES, MBID_NO}, MBID_YES, MBID_NO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {MBID_YES, MBID_NO, MBID_CANCEL}, MBID_CANCEL, MBID_YES},
      {MB_RETRYCANCEL, {MBID_RETRY, MBID_CANCEL}, MBID_RETRY, MBID_RETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {MBID_ABORT, MBID_RETRY, MBID_IGNORE}, MBID_RETRY, MBID_IGNORE},
      {MB_ENTER, {MBID_ENTER}, MBID_ENTER, MBID_ENTER},
      {MB_CANCEL, {MBID_CANCEL}, MBID_CANCEL, MBID_CANCEL},
      {MB_OK | MB_HELP, {MBID_OK, MBID_HELP}, MBID_OK, MBID_OK},
  };
  for (const Case& c : cases) {
    BoxSpy::view = BoxView{};
    const MessageBoxAnswerer answerer(c.press);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Some text", "Title", 5, c.style), c.press)
        << c.style;
    EXPECT_EQ(BoxSpy::view.buttonIds, c.ids) << c.style;
    EXPECT_EQ(BoxSpy::view.defaultId, c.defaultId) << c.style;
    const std::vector<frame::MessageBoxRecord> boxes = answerer.boxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].answer, c.press);
    EXPECT_EQ(boxes[0].hwnd, BoxSpy::view.box);
    // The box is gone once answered.
    EXPECT_FALSE(WinIsWindow(session.hab(), BoxSpy::view.box));
  }
  ASSERT_FALSE(BoxSpy::codes.empty());
  EXPECT_EQ(BoxSpy::codes.front(), MSGF_MESSAGEBOX);
}

// An icon style gives the box its icon; the box is centred over its owner's frame and the frame
// is disabled while the box runs (MB_APPLMODAL), enabled after.
TEST_F(MessageBoxTest, CentredOverItsOwnerWhoseFrameIsDisabledMeanwhile) {
  HWND client = 0;
  const HWND main = makeMain(&client);
  BoxSpy::owner = main;
  const MessageBoxAnswerer answerer;
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Disk C is nearly full.", "Warning", 0, MB_OK | MB_WARNING),
            MBID_OK);
  EXPECT_TRUE(BoxSpy::view.hasIcon);
  EXPECT_FALSE(BoxSpy::view.ownerEnabled);
  EXPECT_TRUE(WinIsWindowEnabled(main));
  const SWP& p = BoxSpy::view.place;
  EXPECT_NEAR(p.x + p.cx / 2, 20 + 240 / 2, 1);
  EXPECT_NEAR(p.y + p.cy / 2, 30 + 180 / 2, 1);
  // Without an owner it is centred on the screen, and without an icon style it has none.
  BoxSpy::view = BoxView{};
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Plain", "", 0, MB_OK);
  EXPECT_FALSE(BoxSpy::view.hasIcon);
  EXPECT_NEAR(BoxSpy::view.place.x + BoxSpy::view.place.cx / 2, Session::kScreen.cx / 2, 1);
  WinDestroyWindow(main);
}

// MB_SYSTEMMODAL disables every other window while the box runs.
TEST_F(MessageBoxTest, SystemModalDisablesEveryOtherWindow) {
  const HWND other = WinCreateWindow(HWND_DESKTOP, kClientClass, "other", WS_VISIBLE, 0, 0, 30, 30, 0,
                                     HWND_TOP, 3, nullptr, nullptr);
  BoxSpy::other = other;
  const MessageBoxAnswerer answerer;
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Stop.", "", 0, MB_OK | MB_SYSTEMMODAL);
  EXPECT_FALSE(BoxSpy::view.otherEnabled);
  EXPECT_TRUE(WinIsWindowEnabled(other));
  WinDestroyWindow(other);
}

// Only an MB_MOVEABLE box can be moved once it is shown.
TEST_F(MessageBoxTest, OnlyAMoveableBoxMoves) {
  const MessageBoxAnswerer answerer;
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Fixed", "", 0, MB_OK);
  EXPECT_EQ(BoxSpy::view.afterMove.x, BoxSpy::view.place.x);
  BoxSpy::view = BoxView{};
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Moves", "", 0, MB_OK | MB_MOVEABLE);
  EXPECT_EQ(BoxSpy::view.afterMove.x, BoxSpy::view.place.x + 10);
}

// Long text is wrapped to lines no wider than the box, which grows downwards instead.
TEST_F(MessageBoxTest, LongTextIsWrapped) {
  const MessageBoxAnswerer answerer;
  const std::string longText(400, 'x');
  std::string words;
  for (int i = 0; i < 60; ++i) {
    words += "word ";
  }
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, words.c_str(), "", 0, MB_OK);
  const SWP wrapped = BoxSpy::view.place;
  EXPECT_LT(wrapped.cx, Session::kScreen.cx);
  BoxSpy::view = BoxView{};
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "word", "", 0, MB_OK);
  EXPECT_GT(wrapped.cy, BoxSpy::view.place.cy);
}

// The Help button asks the owner for help with WM_HELP, carrying the box's window id; the box
// stays open until another button answers it.
TEST_F(MessageBoxTest, HelpGoesToTheOwnerWithTheBoxesId) {
  HWND client = 0;
  const HWND main = makeMain(&client);
  labelWindow(client, "client");
  clearRecorded();
  BoxSpy::commands = {MBID_HELP, MBID_OK};
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Help?", "", 4711, MB_OK | MB_HELP), MBID_OK);
  bool helped = false;
  for (const RecordedMsg& m : takeRecorded()) {
    helped = helped || (m.msg == WM_HELP && m.hwnd == client && (m.mp1 & 0xFFFF) == 4711);
  }
  EXPECT_TRUE(helped);
  WinDestroyWindow(main);
}

// A WM_QUIT reaching the box's loop ends it without an answer, and is posted again for the loop
// around it.
TEST_F(MessageBoxTest, QuitEndsTheBoxWithoutAnAnswer) {
  WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Bye", "", 0, MB_OKCANCEL), MBID_ERROR);
  QMSG qmsg{};
  EXPECT_FALSE(WinGetMsg(session.hab(), &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

// A worker thread with a queue shows its box on its own thread and runs the loop there.
TEST_F(MessageBoxTest, AWorkerThreadRunsItsBoxOnItsOwnThread) {
  TID boxThread = 0;
  TID workerThread = 0;
  const MessageBoxAnswerer answerer([&boxThread](const frame::MessageBoxRecord& box) {
    PID pid = 0;
    WinQueryWindowProcess(box.hwnd, &pid, &boxThread);
    return MBID_YES;
  });
  ULONG answer = 0;
  std::thread worker([&answer, &workerThread] {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    PID pid = 0;
    const HWND probe =
        WinCreateWindow(HWND_OBJECT, kClientClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    WinQueryWindowProcess(probe, &pid, &workerThread);
    WinDestroyWindow(probe);
    answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "From a worker", "", 0, MB_YESNO);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  worker.join();
  EXPECT_EQ(answer, MBID_YES);
  EXPECT_NE(workerThread, 0U);
  EXPECT_EQ(boxThread, workerThread);
}

}  // namespace
}  // namespace pm::testing
