// Answering message boxes for tests.
#include "testing/msgbox_answerer.h"

#include <algorithm>

namespace pm::testing {
namespace {

std::function<ULONG(const frame::MessageBoxRecord&)> pressing(ULONG button) {
  return [button](const frame::MessageBoxRecord& box) {
    const std::vector<ULONG> buttons = frame::messageBoxButtons(box.style);
    // A button the box does not show cannot be pressed; the user's Enter would press the default.
    if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
      return button;
    }
    return frame::messageBoxDefaultButton(box.style);
  };
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer()
    : MessageBoxAnswerer(
          [](const frame::MessageBoxRecord& box) { return frame::messageBoxDefaultButton(box.style); }) {}

MessageBoxAnswerer::MessageBoxAnswerer(ULONG button) : MessageBoxAnswerer(pressing(button)) {}

MessageBoxAnswerer::MessageBoxAnswerer(std::function<ULONG(const frame::MessageBoxRecord&)> choose)
    : m_choose(std::move(choose)) {
  frame::clearRecordedMessageBoxes();
  frame::setMessageBoxAnswerer([this](const frame::MessageBoxRecord& box) { return answer(box); });
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  frame::setMessageBoxAnswerer({});
}

std::vector<frame::MessageBoxRecord> MessageBoxAnswerer::boxes() const {
  // WinMessageBox records every box with its answer; the record was emptied when this
  // answerer took over, so it holds exactly the boxes answered here.
  return frame::recordedMessageBoxes();
}

void MessageBoxAnswerer::answerWith(ULONG button) {
  std::lock_guard lock(m_mutex);
  m_choose = pressing(button);
}

ULONG MessageBoxAnswerer::answer(const frame::MessageBoxRecord& box) {
  std::function<ULONG(const frame::MessageBoxRecord&)> choose;
  {
    std::lock_guard lock(m_mutex);
    choose = m_choose;
  }
  // The choice runs unlocked, so it may look at boxes() itself.
  return choose(box);
}

}  // namespace pm::testing
