// The runtime-error box.
#include "services/runtime_error.h"

#include <array>
#include <cstdio>

#include "pm/win.h"

const char* GuiRuntimeErrorCause(LONG code) {
  static constexpr std::array<const char*, 8> kCauses = {
      "No Error",           "Out of memory",        "Divide by zero",         "Window load failed",
      "Window not created", "Recursive event loop", "Thread already started", "Thread not started"};
  if (code < 0 || code >= static_cast<LONG>(kCauses.size())) {
    return "Unknown error";
  }
  return kCauses[static_cast<std::size_t>(code)];
}

ULONG GuiRuntimeError(LONG code, LONG subcode, const char* detail) {
  // Both buffers are the box's 256 characters, but kept on the caller's stack so that two
  // threads reporting at once never share them. A detail too long for the message is cut off
  // at the buffer's end rather than written past it.
  std::array<char, 256> detailPart{};
  if (detail != nullptr && detail[0] != '\0') {
    if (std::snprintf(detailPart.data(), detailPart.size(), "(%s)", detail) < 0) {
      detailPart[0] = '\0';
    }
  }
  std::array<char, 256> message{};
  const int written = std::snprintf(
      message.data(), message.size(), "ErrCode: %08lX\nSubCode: %08lX %s\nCause: %s.",
      static_cast<unsigned long>(static_cast<ULONG>(code)),
      static_cast<unsigned long>(static_cast<ULONG>(subcode)), detailPart.data(), GuiRuntimeErrorCause(code));
  if (written < 0) {
    message[0] = '\0';
  }
  // The answer is not looked at: the box only informs.
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, message.data(), "Runtime Error", 0,
                MB_OK | MB_ERROR | MB_MOVEABLE);
  return 0;
}
