// Message boxes whose texts come from the program's message file, and string resources.
//
// The shared GuiMsgSpec and these operations are for the main thread; the buffers they format
// into are their own call's.
#ifndef GUI_MESSAGE_H
#define GUI_MESSAGE_H

#include "pm/win.h"
#include "values/gui_string.h"
#include "window/gui_window.h"

// A message: its number in the message file (also the box's window id, by which the help
// manager finds help for the box) and the MB_ style of its box.
struct GuiMsgSpec {
  ULONG ulMsgId;
  ULONG flStyle;
};

GuiMsgSpec& GuiMsgSpecSet(GuiMsgSpec& spec, ULONG msgId, ULONG style);
// The runtime's shared spec, both fields cleared.
GuiMsgSpec& GuiMsgSpecClear();

// The message's text from the current message file, line ends at its end removed; empty when it
// cannot be read.
GuiString& GuiGetMessage(GuiString& out, const GuiMsgSpec& spec);
// Shows text in a box owned by the window's client. An empty caption is first set from the
// style's icon ("Warning", "Error") or to the program title. The MBID_ value pressed.
SHORT GuiMessageBox(const GuiWindow& owner, const GuiMsgSpec& spec, GuiString& caption,
                    const GuiString& text);
SHORT GuiShowMessage(const GuiWindow& owner, const GuiMsgSpec& spec);
// A string resource of the module; empty when it does not exist.
GuiString& GuiLoadString(GuiString& out, ULONG id, HMODULE hmod);

#endif
