// The record of message boxes shown, and the answerer that tests set to press a button.
//
// Every WinMessageBox call is recorded (owner, text, title, id, style, the answer given) so
// that tests and the automation channel can see which boxes appeared, the open ones too. When
// an answerer is set it decides the button, which the box then presses as a user would;
// otherwise the box waits for the user. The record and the answerer
// are process-wide and locked; the answerer runs on the thread that called WinMessageBox,
// without the lock.
#ifndef PM_FRAME_MSGBOX_RECORD_H
#define PM_FRAME_MSGBOX_RECORD_H

#include <functional>
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm::frame {

struct MessageBoxRecord {
  HWND hwnd = 0;  // the box's frame while it is shown; it is gone once the box is answered
  HWND parent = 0;
  HWND owner = 0;
  std::string text;
  std::string title;
  ULONG id = 0;
  ULONG style = 0;
  ULONG answer = 0;  // 0 while the box is still open
};

using MessageBoxAnswerer = std::function<ULONG(const MessageBoxRecord&)>;

// Sets the answerer (an empty function removes it).
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);
bool hasMessageBoxAnswerer();
// Asks the answerer for a box; returns 0 when none is set.
ULONG askMessageBoxAnswerer(const MessageBoxRecord& box);

void recordMessageBox(const MessageBoxRecord& box);
// Fills in the answer of the open box with that window.
void recordMessageBoxAnswer(HWND hwnd, ULONG answer);
std::vector<MessageBoxRecord> recordedMessageBoxes();
void clearRecordedMessageBoxes();

// The MBID_ values of the buttons a style asks for, in their order on the box.
std::vector<ULONG> messageBoxButtons(ULONG style);
// The button that Enter presses: the first, or the one MB_DEFBUTTON2/3 names.
ULONG messageBoxDefaultButton(ULONG style);
// The button's text ("OK", "Cancel", "~Yes"...).
const char* messageBoxButtonText(ULONG mbid);

}  // namespace pm::frame

#endif
