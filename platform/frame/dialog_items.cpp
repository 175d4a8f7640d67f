// The dialog item calls: a dialog's child by its id, its text and its text as a number.
#include <cstdio>
#include <string>

#include "core/thread_state.h"
#include "pm/os2.h"

namespace {

// Every call here resolves the id through this lookup first, which sets the error when there is no
// such child; the caller then returns zero, FALSE or an empty string. The number calls sit on top
// of the text: setting formats a 16-bit value as decimal, querying reads the whole text back
// through parseShort.
HWND itemOf(HWND dlg, ULONG id) {
  const HWND item = WinWindowFromID(dlg, id);
  if (!item) {
    pm::core::setError(PMERR_INVALID_HWND);
  }
  return item;
}

std::string textOf(HWND hwnd) {
  const LONG n = WinQueryWindowTextLength(hwnd);
  // The extra byte holds the terminator; the resize then cuts the string to the length actually
  // copied.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, n + 1, text.data())));
  return text;
}

// A number as PM's dialog manager reads one: blanks around it, an optional minus sign when
// signed, decimal digits, and a value that fits the 16 bits.
bool parseShort(const std::string& text, bool fSigned, SHORT& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  // In unsigned mode a minus is left in place, so "-5" fails for having no digits.
  if (fSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t digitsFrom = i;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps a long run of digits from overflowing value.
    if (value > 65535) {
      return false;
    }
    ++i;
  }
  if (i == digitsFrom) {
    return false;
  }
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  // Anything left over, as in "12a" or "1 2", rejects the whole text.
  if (i != text.size()) {
    return false;
  }
  if (negative) {
    value = -value;
  }
  // Signed text allows -32768 to 32767, so "40000" passes only as unsigned.
  if (fSigned ? (value < -32768 || value > 32767) : value > 65535) {
    return false;
  }
  // Unsigned values above 32767 keep their bits but look negative: 65535 is stored as -1, and the
  // caller casts back to USHORT.
  out = static_cast<SHORT>(value);
  return true;
}

}  // namespace

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND item = itemOf(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : MRFROMLONG(0);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  const HWND item = itemOf(hwndDlg, idItem);
  return item ? WinSetWindowText(item, pszText) : FALSE;
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  const HWND item = itemOf(hwndDlg, idItem);
  if (!item) {
    // Leaves the caller a terminated string even when the item does not exist.
    if (pchBuffer && cchBufferMax > 0) {
      *pchBuffer = '\0';
    }
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}

LONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem) {
  const HWND item = itemOf(hwndDlg, idItem);
  return item ? WinQueryWindowTextLength(item) : 0;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
  // The longest result, "-32768", needs seven bytes with its terminator.
  char text[8];
  if (fSigned) {
    // The cast to SHORT brings back the sign: 65535 is written as "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(usValue)));
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(usValue));
  }
  return WinSetDlgItemText(hwndDlg, idItem, text);
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned) {
  const HWND item = itemOf(hwndDlg, idItem);
  if (!item || !pResult) {
    return FALSE;
  }
  SHORT value = 0;
  // On text that is not a number, *pResult keeps its old value, so callers must test the return
  // value.
  if (!parseShort(textOf(item), fSigned != FALSE, value)) {
    return FALSE;
  }
  *pResult = value;
  return TRUE;
}
