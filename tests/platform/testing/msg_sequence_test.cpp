// The message-sequence recorder: delivery kinds, optional entries, parameter masks, and a dump
// that shows where expected and actual part.
#include "testing/msg_sequence.h"

#include <gtest/gtest.h>

#include "core/thread_state.h"
#include "testing/window_thread.h"

namespace pm::testing {
namespace {

// Sends and posts messages to an object window whose procedure records them, then compares the
// record with tables of expected entries. An empty string from compareSequence means a match;
// otherwise it returns a dump of both sides. Comparing or taking the record also empties it, so a
// test that compares twice must send its messages twice. The record and the list of ignored
// messages outlive a single test, which is why the fixture clears the one before the test and the
// other after it.
class MsgSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Rec", recordingProc, 0, 0);
    hwnd = WinCreateWindow(HWND_OBJECT, "Rec", "rec", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // Comes last, so that messages recorded while the window was being created do not count.
    clearRecorded();
  }
  void TearDown() override {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    resetIgnored();
  }
  HAB hab = 0;
  HMQ hmq = 0;
  HWND hwnd = 0;
};

TEST_F(MsgSequenceTest, RecordsSentAndPostedWithTheirParameters) {
  WinSendMsg(hwnd, WM_USER, MPFROM2SHORT(1, 2), MPFROMLONG(0x12345678));
  WinPostMsg(hwnd, WM_USER + 1, nullptr, nullptr);
  QMSG qmsg{};
  WinGetMsg(hab, &qmsg, 0, 0, 0);
  // A posted message waits in the queue; the window procedure sees it once it is fetched and
  // dispatched here.
  WinDispatchMsg(hab, &qmsg);
  const std::vector<RecordedMsg> record = takeRecorded();
  ASSERT_EQ(record.size(), 2U);
  EXPECT_EQ(record[0].flags, kSent);
  // MPFROM2SHORT puts its first argument in the low word: 1 and 2 give 0x00020001.
  EXPECT_EQ(record[0].mp1, 0x00020001U);
  EXPECT_EQ(record[0].mp2, 0x12345678U);
  EXPECT_EQ(record[0].window, "rec");
  EXPECT_EQ(record[0].tid, core::currentTid());
  EXPECT_EQ(record[1].flags, kPosted);
}

TEST_F(MsgSequenceTest, OptionalEntriesMayBeMissingAndMasksLimitTheComparison) {
  // The parameter is 0x00630007; the entry's mask of 0xFFFF leaves 7, so the 99 in the high word
  // does not matter.
  WinSendMsg(hwnd, WM_USER, MPFROM2SHORT(7, 99), nullptr);
  WinSendMsg(hwnd, WM_USER + 2, nullptr, nullptr);
  static constexpr MsgEntry kExpected[] = {
      {WM_USER, kSent | kMp1, 7, 0, "rec", 0xFFFF},  // only the low word matters
      {WM_USER + 1, kSent | kOptional},              // may or may not come
      {WM_USER + 2, kSent},
      {WM_USER + 3, kOptional},
  };
  EXPECT_EQ(compareSequence(kExpected, "optional"), "");
}

TEST_F(MsgSequenceTest, MismatchDumpsBothSidesAndMarksTheFirstDifference) {
  WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
  WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
  // The first entry matches and the second does not, so the arrow in the dump must stand at
  // WM_DESTROY. That entry names no window, which the dump shows as an asterisk.
  static constexpr MsgEntry kExpected[] = {{WM_USER, kSent}, {WM_DESTROY, kSent}};
  const std::string dump = compareSequence(kExpected, "close");
  EXPECT_NE(dump.find("close: message sequence differs"), std::string::npos) << dump;
  EXPECT_NE(dump.find("=> * WM_DESTROY sent"), std::string::npos) << dump;
  EXPECT_NE(dump.find("| rec WM_CLOSE sent"), std::string::npos) << dump;
  EXPECT_TRUE(takeRecorded().empty()) << "comparing clears the record";
  WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
  // A null table expects no messages at all.
  EXPECT_NE(compareSequence(nullptr, "nothing expected"), "")
      << "an unexpected extra message is a difference";
}

// An entry may name the thread its message must arrive on: the comparing thread is kTestThread,
// another thread the name it gave itself.
TEST_F(MsgSequenceTest, EntriesNameTheThreadTheMessageArrivesOn) {
  // A window's messages are handled on the thread that created it, so this one must be created
  // inside the worker for its messages to arrive there.
  WindowThread worker([](HAB) {
    labelThread("far");
    return WinCreateWindow(HWND_OBJECT, "Rec", "far", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  });
  // Drops what the creation of the second window recorded.
  clearRecorded();
  const auto sendBoth = [&] {
    WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
    WinSendMsg(worker.hwnd(), WM_USER + 1, nullptr, nullptr);
  };
  sendBoth();
  static constexpr MsgEntry kRight[] = {
      {.msg = WM_USER, .flags = kSent, .window = "rec", .thread = kTestThread},
      {.msg = WM_USER + 1, .flags = kSent, .window = "far", .thread = "far"}};
  EXPECT_SEQUENCE(kRight, "each on its own thread");
  // The comparison above emptied the record, so both messages are sent again.
  sendBoth();
  // Differs from kRight in the thread of the second entry alone, so the mismatch can come from
  // nothing else.
  static constexpr MsgEntry kWrong[] = {
      {.msg = WM_USER, .flags = kSent, .window = "rec", .thread = kTestThread},
      {.msg = WM_USER + 1, .flags = kSent, .window = "far", .thread = kTestThread}};
  const std::string dump = compareSequence(kWrong, "on the wrong thread");
  EXPECT_NE(dump.find("=> far WM_USER+1 sent on test"), std::string::npos) << dump;
  EXPECT_NE(dump.find("on far"), std::string::npos) << dump;
}

TEST_F(MsgSequenceTest, IgnoredMessagesStayOutOfTheRecord) {
  // Both messages are sent, but the expected table holds just WM_USER; a recorded WM_TIMER would
  // count as an extra message and fail the comparison.
  ignoreMessage(WM_TIMER);
  WinSendMsg(hwnd, WM_TIMER, nullptr, nullptr);
  WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
  static constexpr MsgEntry kExpected[] = {{WM_USER, kSent}};
  EXPECT_SEQUENCE(kExpected, "ignored WM_TIMER");
}

}  // namespace
}  // namespace pm::testing
