// Message-file boxes and the shared message specification.
#include "services/gui_message.h"

#include <algorithm>
#include <array>

#include "pm/dosmsg.h"
#include "window/gui_runtime.h"

namespace {

// Handed out by reference, so each GuiMsgSpecClear also wipes the values an earlier caller still
// refers to.
GuiMsgSpec g_sharedSpec;

// The icon bits of a message box style.
constexpr ULONG kIconBits = 0x70;

}  // namespace

GuiMsgSpec& GuiMsgSpecSet(GuiMsgSpec& spec, ULONG msgId, ULONG style) {
  spec.ulMsgId = msgId;
  spec.flStyle = style;
  return spec;
}

GuiMsgSpec& GuiMsgSpecClear() {
  return GuiMsgSpecSet(g_sharedSpec, 0, 0);
}

GuiString& GuiGetMessage(GuiString& out, const GuiMsgSpec& spec) {
  std::array<char, 1024> text{};
  ULONG length = 0;
  // One byte is held back because DosGetMessage reports a length and does not terminate the text.
  if (DosGetMessage(nullptr, 0, text.data(), static_cast<ULONG>(text.size() - 1), spec.ulMsgId,
                    GuiRuntimeGet().szCurMsgFile, &length) != NO_ERROR) {
    return GuiStrAssign(out, GuiStrEmpty());
  }
  // At most 1023, so the terminator written below stays inside the array.
  length = std::min<ULONG>(length, static_cast<ULONG>(text.size() - 1));
  // "Saved" with CR and LF shrinks from 7 to 5; line ends alone shrink to 0.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) {
    --length;
  }
  text[length] = '\0';
  return GuiStrAssignText(out, text.data());
}

SHORT GuiMessageBox(const GuiWindow& owner, const GuiMsgSpec& spec, GuiString& caption,
                    const GuiString& text) {
  // The default is written into the caller's string, so a later call with that string keeps it,
  // whatever the icon.
  if (GuiStrLength(caption) == 0) {
    const ULONG icon = spec.flStyle & kIconBits;
    GuiStrAssignText(caption, icon == MB_WARNING ? "Warning"
                              : icon == MB_ERROR ? "Error"
                                                 : GuiRuntimeGet().szTitle);
  }
  const ULONG pressed = WinMessageBox(HWND_DESKTOP, owner.hwndClient, GuiStrText(text), GuiStrText(caption),
                                      spec.ulMsgId, spec.flStyle);
  return static_cast<SHORT>(pressed);
}

SHORT GuiShowMessage(const GuiWindow& owner, const GuiMsgSpec& spec) {
  GuiString text;
  // An unreadable message leaves the text empty, and the box is still shown.
  GuiGetMessage(text, spec);
  GuiString caption;
  return GuiMessageBox(owner, spec, caption, text);
}
