// Message-box bookkeeping: the record of boxes shown, the test answerer and the button sets.
#include "frame/msgbox_record.h"

#include <mutex>

#include "pm/win.h"

namespace pm::frame {
namespace {

// Keeps the list of message boxes and the answerer behind one mutex, and works out the buttons a
// style gives. recordMessageBox appends a box, and recordMessageBoxAnswer later finds that entry
// by its window, so a box has to be recorded before its answer. The button functions touch no
// shared state: messageBoxDefaultButton picks from the list that messageBoxButtons builds.
struct MessageBoxLog {
  std::mutex mutex;
  MessageBoxAnswerer answerer;
  std::vector<MessageBoxRecord> boxes;
};

MessageBoxLog& log() {
  // Allocated once and not deleted, so a call made while static objects are being destroyed still
  // finds a live mutex and list.
  static MessageBoxLog* instance = new MessageBoxLog;
  return *instance;
}

}  // namespace

void setMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  std::lock_guard lock(log().mutex);
  log().answerer = std::move(answerer);
}

bool hasMessageBoxAnswerer() {
  std::lock_guard lock(log().mutex);
  return static_cast<bool>(log().answerer);
}

ULONG askMessageBoxAnswerer(const MessageBoxRecord& box) {
  // The copy lets the answerer run after the mutex is released. std::mutex is not recursive, so an
  // answerer that called recordedMessageBoxes() under the lock would deadlock.
  MessageBoxAnswerer answerer;
  {
    std::lock_guard lock(log().mutex);
    answerer = log().answerer;
  }
  return answerer ? answerer(box) : 0;
}

void recordMessageBox(const MessageBoxRecord& box) {
  std::lock_guard lock(log().mutex);
  log().boxes.push_back(box);
}

void recordMessageBoxAnswer(HWND hwnd, ULONG answer) {
  std::lock_guard lock(log().mutex);
  // Searches from the newest entry, so if a handle occurs twice the later open box gets the
  // answer. With no open match nothing changes.
  for (auto it = log().boxes.rbegin(); it != log().boxes.rend(); ++it) {
    if (it->hwnd == hwnd && it->answer == 0) {
      it->answer = answer;
      return;
    }
  }
}

std::vector<MessageBoxRecord> recordedMessageBoxes() {
  std::lock_guard lock(log().mutex);
  return log().boxes;
}

void clearRecordedMessageBoxes() {
  std::lock_guard lock(log().mutex);
  log().boxes.clear();
}

std::vector<ULONG> messageBoxButtons(ULONG style) {
  std::vector<ULONG> buttons;
  switch (style & 0x000FU) {
    case MB_OKCANCEL: buttons = {MBID_OK, MBID_CANCEL}; break;
    case MB_RETRYCANCEL: buttons = {MBID_RETRY, MBID_CANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {MBID_ABORT, MBID_RETRY, MBID_IGNORE}; break;
    case MB_YESNO: buttons = {MBID_YES, MBID_NO}; break;
    case MB_YESNOCANCEL: buttons = {MBID_YES, MBID_NO, MBID_CANCEL}; break;
    case MB_CANCEL: buttons = {MBID_CANCEL}; break;
    case MB_ENTER: buttons = {MBID_ENTER}; break;
    case MB_ENTERCANCEL: buttons = {MBID_ENTER, MBID_CANCEL}; break;
    default: buttons = {MBID_OK}; break;
  }
  if ((style & MB_HELP) != 0) {
    buttons.push_back(MBID_HELP);
  }
  return buttons;
}

ULONG messageBoxDefaultButton(ULONG style) {
  const std::vector<ULONG> buttons = messageBoxButtons(style);
  std::size_t index = 0;
  if ((style & MB_DEFBUTTON3) != 0) {
    index = 2;
  } else if ((style & MB_DEFBUTTON2) != 0) {
    index = 1;
  }
  // The help button never answers the box; a default past the real buttons falls back to
  // the first one.
  const std::size_t answering = buttons.size() - ((style & MB_HELP) != 0 ? 1 : 0);
  // MB_YESNO with MB_HELP gives three buttons, two of them answering; MB_DEFBUTTON3 makes the
  // index 2, which is not below 2, so Yes is returned.
  return index < answering ? buttons[index] : buttons.front();
}

const char* messageBoxButtonText(ULONG mbid) {
  switch (mbid) {
    case MBID_OK: return "OK";
    case MBID_CANCEL: return "Cancel";
    case MBID_ABORT: return "~Abort";
    case MBID_RETRY: return "~Retry";
    case MBID_IGNORE: return "~Ignore";
    case MBID_YES: return "~Yes";
    case MBID_NO: return "~No";
    case MBID_HELP: return "Help";
    case MBID_ENTER: return "~Enter";
    default: return "";
  }
}

}  // namespace pm::frame
