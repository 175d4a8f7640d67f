// The message-sequence recorder: what windows received, in order, compared with an expected
// table the way windowing conformance suites test a window system.
//
// A test makes its windows record (recordWindow subclasses a window with a recording procedure
// that passes every message on; recordingProc and recordingDefWindowProc serve as class
// procedures), runs the call under test, and compares with EXPECT_SEQUENCE(table, "context"),
// which prints expected and actual side by side on a mismatch and clears the record. The
// recorder is process-wide and thread-safe; every thread's messages land in the one list in the
// order they were received.
#ifndef PM_TESTING_MSG_SEQUENCE_H
#define PM_TESTING_MSG_SEQUENCE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pm/win.h"

namespace pm::testing {

// Flags of expected and recorded entries.
enum MsgFlag : unsigned {
  kSent = 0x01,      // reached the procedure by a send (or a direct call of the system)
  kPosted = 0x02,    // reached it through WinDispatchMsg (posted, or made by the queue)
  kDefProc = 0x04,   // seen by recordingDefWindowProc, the default procedure's recorder
  kOptional = 0x08,  // expected only: may be missing (say why next to the entry)
  kMp1 = 0x10,       // expected only: compare mp1 under mp1Mask
  kMp2 = 0x20,       // expected only: compare mp2 under mp2Mask
};

// The thread that compares a sequence is known as kTestThread unless it named itself; other
// threads are known by the name labelThread gave them.
inline constexpr const char* kTestThread = "test";

struct MsgEntry {
  ULONG msg = 0;
  unsigned flags = 0;
  std::uint32_t mp1 = 0;
  std::uint32_t mp2 = 0;
  const char* window = nullptr;  // the recorded window's label; null matches any window
  std::uint32_t mp1Mask = 0xFFFFFFFFU;
  std::uint32_t mp2Mask = 0xFFFFFFFFU;
  // The thread the procedure ran on; null matches any thread. Entries that name it are written
  // with designated fields: {.msg = WM_SETFOCUS, .flags = kSent, .window = "w", .thread = kTestThread}.
  const char* thread = nullptr;
};

struct RecordedMsg {
  HWND hwnd = 0;
  ULONG msg = 0;
  unsigned flags = 0;
  std::uint32_t mp1 = 0;
  std::uint32_t mp2 = 0;
  std::string window;
  TID tid = 0;  // the thread the procedure ran on
};

// Subclasses hwnd with a procedure that records each message under label and passes it on to
// the procedure it had. The label is also what recordingProc windows are known by.
void recordWindow(HWND hwnd, const char* label);
// Names the calling thread for the entries' thread field (a worker calls it as it starts).
void labelThread(const char* label);
// Names a window for the record without subclassing it (for windows whose class procedure
// records already). A window not named by the time of its WM_CREATE is named by its text.
void labelWindow(HWND hwnd, const char* label);
// A class procedure that records and then answers as WinDefWindowProc does.
MRESULT recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Records with kDefProc and calls WinDefWindowProc: for test procedures to pass messages on.
MRESULT recordingDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Adds an entry by hand (for hooks and callbacks that want their calls in the sequence).
void recordMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, unsigned flags);
// Messages recorded so far (and forgets them), or just forgets them.
std::vector<RecordedMsg> takeRecorded();
void clearRecorded();
// Leaves out of the record messages that a test does not look at (WM_PAINT, WM_TIMER...).
void ignoreMessage(ULONG msg);
void resetIgnored();

// Compares the record with the expected table and clears it; empty when they agree, else an
// aligned dump of both with the first difference marked.
std::string compareSequence(const MsgEntry* expected, std::size_t count, const char* context);
template <std::size_t N>
std::string compareSequence(const MsgEntry (&expected)[N], const char* context) {
  return compareSequence(expected, N, context);
}
inline std::string compareSequence(std::nullptr_t, const char* context) {
  return compareSequence(static_cast<const MsgEntry*>(nullptr), 0, context);
}

// The name of a message number for the dumps ("WM_CREATE", or the number in hex).
std::string messageName(ULONG msg);

}  // namespace pm::testing

#define EXPECT_SEQUENCE(table, context)                                                \
  do {                                                                                 \
    const std::string pmSequenceDiff = ::pm::testing::compareSequence(table, context); \
    EXPECT_TRUE(pmSequenceDiff.empty()) << pmSequenceDiff;                             \
  } while (0)

#endif
