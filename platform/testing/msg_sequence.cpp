// The message-sequence recorder and its comparison.
#include "testing/msg_sequence.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "core/thread_state.h"
#include "win/dispatch_mark.h"

namespace pm::testing {
namespace {

// One mutex guards all the fields. Taking or clearing the record empties only that list: labels,
// thread names and saved procedures carry over to later comparisons, and the ignored set lasts
// until resetIgnored.
struct Recorder {
  std::mutex mutex;
  std::vector<RecordedMsg> record;
  std::map<HWND, std::string> labels;
  std::map<TID, std::string> threads;
  std::map<HWND, PFNWP> previous;  // procedures of windows recordWindow subclassed
  std::set<ULONG> ignored;
};

Recorder& recorder() {
  // Allocated and never destroyed, so a thread that still records while the process exits does not
  // meet a dead mutex.
  static auto* instance = new Recorder;
  return *instance;
}

// Keeps the low 32 bits, the width of the table's fields, so pointers in 64-bit builds are
// recorded cut short.
std::uint32_t low32(MPARAM mp) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mp));
}

// Passes no delivery kind, which leaves recordMessage to find it. The lock covers only the lookup
// and is released before the next procedure runs: that procedure may send messages to recorded
// windows, and coming back here with the mutex held would deadlock.
MRESULT subclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  PFNWP next = nullptr;
  {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    auto it = r.previous.find(hwnd);
    next = it != r.previous.end() ? it->second : nullptr;
  }
  return next ? next(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Names only the delivery kind and the optional mark, as in "posted|optional"; the parameter flags
// show through the values that describe prints.
std::string flagText(unsigned flags) {
  std::string out;
  out += (flags & kSent) ? "sent" : (flags & kPosted) ? "posted" : "";
  if (flags & kDefProc) {
    out += out.empty() ? "defproc" : "|defproc";
  }
  if (flags & kOptional) {
    out += out.empty() ? "optional" : "|optional";
  }
  return out;
}

// The name of the thread a message was received on, as the comparing thread sees it.
std::string threadName(const Recorder& r, TID tid, TID comparing) {
  // A name given by labelThread wins even for the comparing thread, so a test thread that named
  // itself no longer matches kTestThread. The caller must hold the recorder's mutex.
  if (auto it = r.threads.find(tid); it != r.threads.end()) {
    return it->second;
  }
  return tid == comparing ? kTestThread : "thread " + std::to_string(tid);
}

// Prints a parameter or thread only when the entry compares it, so the expected column shows just
// what was asked for.
std::string describe(const MsgEntry& e) {
  char buf[160];
  std::string params;
  if (e.flags & kMp1) {
    std::snprintf(buf, sizeof buf, " mp1=%08x", e.mp1);
    params += buf;
  }
  if (e.flags & kMp2) {
    std::snprintf(buf, sizeof buf, " mp2=%08x", e.mp2);
    params += buf;
  }
  if (e.thread) {
    params += std::string(" on ") + e.thread;
  }
  std::snprintf(buf, sizeof buf, "%s %s %s%s", e.window ? e.window : "*", messageName(e.msg).c_str(),
                flagText(e.flags).c_str(), params.c_str());
  return buf;
}

std::string describe(const RecordedMsg& m, const std::string& thread) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s %s %s mp1=%08x mp2=%08x on %s",
                m.window.empty() ? "?" : m.window.c_str(), messageName(m.msg).c_str(),
                flagText(m.flags).c_str(), m.mp1, m.mp2, thread.c_str());
  return buf;
}

bool matches(const MsgEntry& e, const RecordedMsg& m, const std::string& thread) {
  if (e.msg != m.msg) {
    return false;
  }
  const unsigned kinds = kSent | kPosted | kDefProc;
  // An entry with no delivery kind matches any. Otherwise all three bits must agree, so a kSent
  // entry does not match a message recorded with kDefProc.
  if ((e.flags & kinds) != 0 && (e.flags & kinds) != (m.flags & kinds)) {
    return false;
  }
  if (e.window && m.window != e.window) {
    return false;
  }
  if (e.thread && thread != e.thread) {
    return false;
  }
  // The exclusive or leaves the bits that differ, and the mask drops those that do not matter:
  // 0x00010005 and 0x00020005 agree under mask 0x0000FFFF.
  if ((e.flags & kMp1) && ((e.mp1 ^ m.mp1) & e.mp1Mask) != 0) {
    return false;
  }
  if ((e.flags & kMp2) && ((e.mp2 ^ m.mp2) & e.mp2Mask) != 0) {
    return false;
  }
  return true;
}

}  // namespace

// The label is set first, so that messages arriving as soon as the window is subclassed already
// carry it. The mutex is not held across labelWindow, which locks it itself.
void recordWindow(HWND hwnd, const char* label) {
  labelWindow(hwnd, label);
  const PFNWP old = WinSubclassWindow(hwnd, subclassProc);
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  r.previous[hwnd] = old;
}

void labelThread(const char* label) {
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  r.threads[core::currentTid()] = label;
}

void labelWindow(HWND hwnd, const char* label) {
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  r.labels[hwnd] = label;
}

MRESULT recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT recordingDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, kDefProc);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void recordMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, unsigned flags) {
  // The delivery kind is known only to the first recorder in the chain; kDefProc entries keep
  // theirs as given.
  if ((flags & (kSent | kPosted | kDefProc)) == 0) {
    // Runs before the ignore check, so the mark is asked for even when the message is then left
    // out of the record.
    flags |= win::takeDispatchMark(hwnd, msg) ? kPosted : kSent;
  }
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  if (r.ignored.count(msg) != 0) {
    return;
  }
  auto label = r.labels.find(hwnd);
  // A window first met at its WM_CREATE is known by the text it is created with.
  if (label == r.labels.end() && msg == WM_CREATE && mp2) {
    if (const auto* cs = static_cast<const CREATESTRUCT*>(mp2); cs->pszText && *cs->pszText) {
      label = r.labels.emplace(hwnd, cs->pszText).first;
    }
  }
  // The window's name is copied now, so a later labelWindow does not rename entries already
  // recorded. Thread names, by contrast, are looked up when the sequence is compared.
  r.record.push_back(RecordedMsg{hwnd, msg, flags, low32(mp1), low32(mp2),
                                 label != r.labels.end() ? label->second : "", core::currentTid()});
}

std::vector<RecordedMsg> takeRecorded() {
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  std::vector<RecordedMsg> out;
  // Swapping under the lock hands over the list and empties it in one step, so no message is lost
  // or returned twice.
  out.swap(r.record);
  return out;
}

void clearRecorded() {
  takeRecorded();
}

void ignoreMessage(ULONG msg) {
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  r.ignored.insert(msg);
}

void resetIgnored() {
  Recorder& r = recorder();
  std::lock_guard lock(r.mutex);
  r.ignored.clear();
}

std::string compareSequence(const MsgEntry* expected, std::size_t count, const char* context) {
  // Taken before anything is compared, so the record is cleared whatever the outcome and a failure
  // does not spill into the next comparison.
  const std::vector<RecordedMsg> actual = takeRecorded();
  std::vector<std::string> threads;
  {
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    const TID comparing = core::currentTid();
    for (const RecordedMsg& m : actual) {
      // Kept parallel to actual, so threads[j] belongs to actual[j]. The names are copied out here
      // so that the comparison can run without the lock.
      threads.push_back(threadName(r, m.tid, comparing));
    }
  }
  // Walk both lists; an optional entry that does not match is skipped, anything else that does
  // not match is the first difference.
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t failedAt = SIZE_MAX;
  // With A, optional B, C expected and A, C received, B is passed over and C matches. The walk
  // does not go back: an optional B followed by a required B, with one B received, gives it to the
  // optional entry and reports the required one missing.
  while (i < count && j < actual.size()) {
    if (matches(expected[i], actual[j], threads[j])) {
      ++i;
      ++j;
    } else if (expected[i].flags & kOptional) {
      ++i;
    } else {
      failedAt = i;
      break;
    }
  }
  // Optional entries at the end of the table have no message left to be tried against, so they are
  // passed over here.
  while (failedAt == SIZE_MAX && i < count && (expected[i].flags & kOptional)) {
    ++i;
  }
  if (failedAt == SIZE_MAX && i == count && j == actual.size()) {
    return {};
  }
  // One list ran out first. Either i stands at a required entry that never came, or it equals
  // count and messages are left over.
  if (failedAt == SIZE_MAX) {
    failedAt = i;
  }
  std::string out = std::string(context) + ": message sequence differs\n";
  // Holds any row whole with its newline: the two descriptions are at most 159 and 199 characters,
  // and the rest of the format adds 7.
  char line[400];
  std::snprintf(line, sizeof line, "   %-52s | %s\n", "expected", "actual");
  out += line;
  const std::size_t rows = std::max(count, actual.size());
  // Rows pair the lists by index, and the mark follows the expected one. After a skipped optional
  // entry, the message that failed to match stands a row above the mark.
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string e = row < count ? describe(expected[row]) : "";
    const std::string a = row < actual.size() ? describe(actual[row], threads[row]) : "";
    std::snprintf(line, sizeof line, "%s %-52s | %s\n", row == failedAt ? "=>" : "  ", e.c_str(), a.c_str());
    out += line;
  }
  return out;
}

std::string messageName(ULONG msg) {
  static const std::map<ULONG, const char*> kNames = {
      {WM_NULL, "WM_NULL"},
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SHOW, "WM_SHOW"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ADJUSTWINDOWPOS, "WM_ADJUSTWINDOWPOS"},
      {WM_CALCVALIDRECTS, "WM_CALCVALIDRECTS"},
      {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"},
      {WM_QUERYWINDOWPARAMS, "WM_QUERYWINDOWPARAMS"},
      {WM_HITTEST, "WM_HITTEST"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_SETSELECTION, "WM_SETSELECTION"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_HELP, "WM_HELP"},
      {WM_PAINT, "WM_PAINT"},
      {WM_TIMER, "WM_TIMER"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
      {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
      {WM_CONTROL, "WM_CONTROL"},
      {WM_CONTROLPOINTER, "WM_CONTROLPOINTER"},
      {WM_INITDLG, "WM_INITDLG"},
      {WM_FORMATFRAME, "WM_FORMATFRAME"},
      {WM_UPDATEFRAME, "WM_UPDATEFRAME"},
      {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
      {WM_MINMAXFRAME, "WM_MINMAXFRAME"},
      {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
      {WM_BUTTON1UP, "WM_BUTTON1UP"},
      {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
      {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
      {WM_BUTTON2UP, "WM_BUTTON2UP"},
      {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
      {WM_BUTTON3DOWN, "WM_BUTTON3DOWN"},
      {WM_BUTTON3UP, "WM_BUTTON3UP"},
      {WM_BUTTON3DBLCLK, "WM_BUTTON3DBLCLK"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SETACCELTABLE, "WM_SETACCELTABLE"},
      {WM_QUERYACCELTABLE, "WM_QUERYACCELTABLE"},
      {WM_TRANSLATEACCEL, "WM_TRANSLATEACCEL"},
  };
  auto it = kNames.find(msg);
  if (it != kNames.end()) {
    return it->second;
  }
  char buf[32];
  // Application messages are shown as an offset, the way they are usually defined; other numbers
  // missing from the table print in hex.
  if (msg >= WM_USER) {
    std::snprintf(buf, sizeof buf, "WM_USER+%u", msg - WM_USER);
  } else {
    std::snprintf(buf, sizeof buf, "0x%04x", msg);
  }
  return buf;
}

}  // namespace pm::testing
