// The list box operations of application code.
#include "pm/winctl.h"
#include "values/gui_heap.h"
#include "window/gui_controls.h"

namespace {

// The message is sent, not posted, so the reply is ready on return and the text pointers in mp2
// need to last only for the call.
MRESULT send(const GuiWindow& list, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(list.hwndFrame, msg, mp1, mp2);
}

// The reply is 16 bits wide. Passing it through SHORT keeps its sign, so 0xFFFF becomes -1
// (LIT_NONE) and not 65535.
LONG shortResult(MRESULT mr) {
  return static_cast<SHORT>(SHORT1FROMMR(mr));
}

}  // namespace

LONG GuiListInsertItem(const GuiWindow& list, SHORT index, const GuiString& text) {
  return shortResult(send(list, LM_INSERTITEM, MPFROMSHORT(index), MPFROMP(GuiStrText(text))));
}

MRESULT GuiListSelectItem(const GuiWindow& list, SHORT index, SHORT select) {
  return send(list, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(select));
}

// LIT_FIRST starts the search; passing the last index found continues it in a multiple-selection
// list, until LIT_NONE.
LONG GuiListQuerySelection(const GuiWindow& list, SHORT start) {
  return shortResult(send(list, LM_QUERYSELECTION, MPFROMSHORT(start), MPVOID));
}

GuiString GuiListQueryItemText(const GuiWindow& list, SHORT index) {
  const auto length =
      static_cast<SHORT>(SHORT1FROMMR(send(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), MPVOID)));
  if (length <= 0) {
    return GuiStrEmpty();  // no text, LIT_ERROR, or an item that does not exist
  }
  auto* buffer = static_cast<char*>(guiAlloc(static_cast<std::size_t>(length) + 1));
  // An exhausted heap gives a string without buffer, unlike the empty text returned above.
  if (!buffer) {
    return GuiString();
  }
  // Terminated beforehand, so a query that writes nothing leaves empty text and not stray heap
  // bytes.
  buffer[0] = '\0';
  // The limit counts the terminator: a text of 5 characters asks for 6 bytes.
  send(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, length + 1), MPFROMP(buffer));
  buffer[length] = '\0';
  // The string takes the buffer over, so it must not be freed here.
  return GuiStrAdopt(buffer);
}

MRESULT GuiListSetItemText(const GuiWindow& list, SHORT index, const GuiString& text) {
  return send(list, LM_SETITEMTEXT, MPFROMSHORT(index), MPFROMP(GuiStrText(text)));
}

MRESULT GuiListSetItemHandle(const GuiWindow& list, SHORT index, ULONG handle) {
  return send(list, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMLONG(handle));
}

ULONG GuiListQueryItemHandle(const GuiWindow& list, SHORT index) {
  return LONGFROMMR(send(list, LM_QUERYITEMHANDLE, MPFROMSHORT(index), MPVOID));
}

MRESULT GuiListDeleteItem(const GuiWindow& list, SHORT index) {
  return send(list, LM_DELETEITEM, MPFROMSHORT(index), MPVOID);
}

MRESULT GuiListDeleteAll(const GuiWindow& list) {
  return send(list, LM_DELETEALL, MPVOID, MPVOID);
}
