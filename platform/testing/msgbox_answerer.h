// The harness's answerer for message boxes: while it lives, every WinMessageBox of the process
// is answered at once with the button the test chose, and the boxes are kept for the test to
// look at.
//
// Contract: one at a time per process (the answerer slot and the record of boxes are
// process-wide); made and destroyed on the test's thread. The boxes may be shown on any thread.
#ifndef PM_TESTING_MSGBOX_ANSWERER_H
#define PM_TESTING_MSGBOX_ANSWERER_H

#include <functional>
#include <mutex>
#include <vector>

#include "frame/msgbox_record.h"

namespace pm::testing {

class MessageBoxAnswerer {
 public:
  // Presses the box's default button (the one Enter would press).
  MessageBoxAnswerer();
  // Presses the given MBID_ button when the box has it, else the default button.
  explicit MessageBoxAnswerer(ULONG button);
  // Asks the function which MBID_ value to answer.
  explicit MessageBoxAnswerer(std::function<ULONG(const frame::MessageBoxRecord&)> choose);
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  // The boxes answered so far, in order, each with the answer it got.
  std::vector<frame::MessageBoxRecord> boxes() const;
  // Changes the button pressed from now on.
  void answerWith(ULONG button);

 private:
  ULONG answer(const frame::MessageBoxRecord& box);

  mutable std::mutex m_mutex;
  std::function<ULONG(const frame::MessageBoxRecord&)> m_choose;
};

}  // namespace pm::testing

#endif
