// String resources.
#include <array>

#include "pm/winframe.h"
#include "services/gui_message.h"
#include "window/gui_runtime.h"

// The return value is not needed: the buffer starts zeroed, so a load that writes nothing assigns
// empty text.
GuiString& GuiLoadString(GuiString& out, ULONG id, HMODULE hmod) {
  std::array<char, 258> buffer{};
  WinLoadString(GuiRuntimeGet().hab, hmod, id, static_cast<LONG>(buffer.size()), buffer.data());
  return GuiStrAssignText(out, buffer.data());
}
