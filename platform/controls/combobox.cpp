// WC_COMBOBOX: an entry field with a list of choices.
//
// CBS_SIMPLE shows its list all the time below the entry field, inside the combo box.
// CBS_DROPDOWN and CBS_DROPDOWNLIST show the entry field with a button at its right; the list
// drops down below (above when the screen has no room below) as a top-level pop-up window on
// the button, Alt+Down or F4, and goes away again on Esc, on a choice, on the button or keys
// again, and when the focus leaves the combo box. Their window shrinks to the entry field's
// height and the rest of the height they were given is the list's. CBS_DROPDOWNLIST's entry
// field is read-only: a click on it drops the list, and letters choose items.
//
// The children carry PM's ids: the entry field CBID_EDIT, the list CBID_LIST, both owned by the
// combo box. LM_ messages go on to the list and EM_ messages to the entry field; the window
// text is the entry field's. A choice in the list puts its text in the entry field. The owner
// hears CBN_EFCHANGE and CBN_EFSCROLL from the entry field, CBN_LBSELECT and CBN_LBSCROLL from
// the list, CBN_ENTER for Enter or a double click on an item, and CBN_SHOWLIST when the list
// drops down.
//
// While the list is down the focus stays in the entry field and the combo box holds the
// pointer: a press on an item chooses it (dragging over items follows the pointer), the release
// there closes the list, presses on the list's scroll bar go on to the bar, and a press anywhere
// else closes the list. So the pop-up never takes the focus or the activation from the dialog.
//
// Contract. The state lives behind the window's control word from WM_CREATE to WM_DESTROY and
// is touched only on the window's own thread; the pop-up list belongs to the same thread and
// goes with the combo box.
#include <algorithm>
#include <string>

#include "controls/control_common.h"
#include "core/startup.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"

namespace pm::controls {
namespace {

constexpr LONG kEntryMargin = 3;  // the entry field's ES_MARGIN edge and space, each side
constexpr LONG kListBorder = 1;   // the list's sunken edge

struct Combo {
  HWND entry = 0;
  HWND list = 0;
  LONG listHeight = 0;  // of the drop-down list
  LONG itemHeight = 1;
  bool showing = false;
  bool buttonDown = false;  // the button pressed, drawn sunken
  bool choosing = false;    // button 1 down over the list's items
  HWND barPressed = 0;      // the list's scroll bar, while a press on it goes on
  PFNWP listProc = nullptr;
  PFNWP entryProc = nullptr;  // a drop-down list's entry field, which a press drops the list of
};

Combo* comboOf(HWND hwnd) {
  return stateOf<Combo>(hwnd);
}

ULONG kindOf(HWND hwnd) {
  const ULONG style = styleOf(hwnd);
  if ((style & CBS_DROPDOWNLIST) != 0) {
    return CBS_DROPDOWNLIST;
  }
  return (style & CBS_DROPDOWN) != 0 ? CBS_DROPDOWN : CBS_SIMPLE;
}

bool dropsDown(HWND hwnd) {
  return kindOf(hwnd) != CBS_SIMPLE;
}

LONG entryHeight(const Combo& c) {
  return c.itemHeight + 2 * kEntryMargin;
}

LONG buttonWidth() {
  return WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
}

RECTL buttonRect(HWND hwnd) {
  const RECTL r = windowRect(hwnd);
  return RECTL{std::max(r.xLeft, r.xRight - buttonWidth()), r.yBottom, r.xRight, r.yTop};
}

// ---- Layout -----------------------------------------------------------------------------------

// Puts the children in place; a drop-down combo box keeps only the entry field's height for
// itself and gives the rest to its list.
void layout(HWND hwnd, Combo& c) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  const LONG eh = entryHeight(c);
  if (dropsDown(hwnd)) {
    if (swp.cy > eh) {
      c.listHeight = swp.cy - eh;
      // Keeps the top edge where it was.
      swp.y += swp.cy - eh;
      swp.cy = eh;
      WinSetWindowPos(hwnd, 0, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
    }
    WinSetWindowPos(c.entry, 0, 0, 0, std::max<LONG>(0, swp.cx - buttonWidth()), swp.cy, SWP_MOVE | SWP_SIZE);
    // The list has its size before it first drops, so that it scrolls right while hidden.
    WinSetWindowPos(c.list, 0, 0, 0, swp.cx, std::max(c.listHeight, c.itemHeight + 2 * kListBorder),
                    SWP_SIZE);
    return;
  }
  const LONG top = std::max<LONG>(0, swp.cy - eh);
  WinSetWindowPos(c.entry, 0, 0, top, swp.cx, std::min(eh, swp.cy), SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(c.list, 0, 0, 0, swp.cx, top, SWP_MOVE | SWP_SIZE);
}

// ---- The drop-down list ---------------------------------------------------------------------

void copyChoiceToEntry(const Combo& c) {
  const auto i = static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  if (i < 0) {
    return;
  }
  const auto length =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), nullptr)));
  std::string text(static_cast<std::size_t>(std::max<SHORT>(length, 0)) + 1, '\0');
  WinSendMsg(c.list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, static_cast<USHORT>(text.size())),
             MPFROMP(text.data()));
  WinSetWindowText(c.entry, text.c_str());
  WinSendMsg(c.entry, EM_SETSEL, MPFROM2SHORT(0, static_cast<USHORT>(length)), nullptr);
}

void hideList(HWND hwnd, Combo& c) {
  if (!c.showing) {
    return;
  }
  c.showing = false;
  c.choosing = false;
  c.barPressed = 0;
  c.buttonDown = false;
  WinShowWindow(c.list, FALSE);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void showList(HWND hwnd, Combo& c) {
  if (c.showing || !dropsDown(hwnd) || !isEnabled(hwnd)) {
    return;
  }
  RECTL r = windowRect(hwnd);
  WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
  const LONG height = std::max(c.listHeight, c.itemHeight + 2 * kListBorder);
  LONG y = r.yBottom - height;
  if (y < 0) {
    y = r.yTop;  // no room below: above
  }
  WinSetWindowPos(c.list, HWND_TOP, r.xLeft, y, r.xRight - r.xLeft, height,
                  SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
  c.showing = true;
  if (!hasFocus(c.entry)) {
    WinSetFocus(HWND_DESKTOP, c.entry);
  }
  WinSetCapture(HWND_DESKTOP, hwnd);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  notifyOwner(hwnd, CBN_SHOWLIST);
}

// True for windows that are part of the combo box: itself, its entry field, its list and the
// list's scroll bar.
bool ours(HWND hwnd, const Combo& c, HWND w) {
  for (; w != 0 && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT)) {
    if (w == hwnd || w == c.list) {
      return true;
    }
  }
  return false;
}

// The list item under a point of the list window, or -1.
LONG itemAt(const Combo& c, POINTL pt) {
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(c.list, &r);
  const LONG top = r.yTop - kListBorder;
  const LONG right = r.xRight - kListBorder - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  if (pt.x < r.xLeft + kListBorder || pt.x >= right || pt.y >= top || pt.y < r.yBottom + kListBorder) {
    return -1;
  }
  const auto first = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYTOPINDEX, nullptr, nullptr)));
  const auto count =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
  const LONG i = std::max<SHORT>(first, 0) + (top - 1 - pt.y) / c.itemHeight;
  return i < count ? i : -1;
}

void choose(const Combo& c, LONG i) {
  if (i >= 0) {
    WinSendMsg(c.list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
  }
}

// The pointer while the list is down and the combo box holds it (points in the combo box's
// window).
void onCapturedPointer(HWND hwnd, Combo& c, ULONG msg, MPARAM mp1, MPARAM mp2) {
  POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  POINTL inList = pt;
  WinMapWindowPoints(hwnd, c.list, &inList, 1);
  // A press on the list's scroll bar goes on to it until the release.
  if (c.barPressed != 0) {
    POINTL inBar = pt;
    WinMapWindowPoints(hwnd, c.barPressed, &inBar, 1);
    const HWND bar = c.barPressed;
    if (msg == WM_BUTTON1UP) {
      c.barPressed = 0;
    }
    WinSendMsg(bar, msg, MPFROM2SHORT(inBar.x, inBar.y), mp2);
    WinSetCapture(HWND_DESKTOP, hwnd);
    return;
  }
  const bool down = msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK;
  const LONG item = itemAt(c, inList);
  if (down) {
    RECTL lr{0, 0, 0, 0};
    WinQueryWindowRect(c.list, &lr);
    const bool onList = WinPtInRect(0, &lr, &inList);
    if (item >= 0) {
      c.choosing = true;
      choose(c, item);
      if (msg == WM_BUTTON1DBLCLK) {
        hideList(hwnd, c);
        notifyOwner(hwnd, CBN_ENTER);
      }
      return;
    }
    if (onList) {
      const HWND bar = WinWindowFromPoint(c.list, &inList, FALSE);
      if (bar != 0 && bar != c.list) {
        c.barPressed = bar;
        POINTL inBar = pt;
        WinMapWindowPoints(hwnd, bar, &inBar, 1);
        WinSendMsg(bar, msg, MPFROM2SHORT(inBar.x, inBar.y), mp2);
        WinSetCapture(HWND_DESKTOP, hwnd);
      }
      return;
    }
    // Anywhere else (the button or the entry field among them) the list goes away.
    hideList(hwnd, c);
    return;
  }
  if (msg == WM_MOUSEMOVE && c.choosing && item >= 0) {
    const auto sel = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    if (sel != item) {
      choose(c, item);
    }
  } else if (msg == WM_BUTTON1UP && c.choosing) {
    c.choosing = false;
    if (item >= 0) {
      hideList(hwnd, c);
    }
  }
}

// ---- Painting ---------------------------------------------------------------------------------

void onPaint(HWND hwnd, const Combo& c) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  if (dropsDown(hwnd)) {
    const RECTL b = buttonRect(hwnd);
    drawRaisedButton(hps, hwnd, b, c.buttonDown || c.showing);
    const LONG ink = isEnabled(hwnd) ? presColour(hwnd, PP_ARROWCOLOR, 0, SYSCLR_WINDOWTEXT)
                                     : presColour(hwnd, PP_ARROWDISABLEDCOLOR, 0, SYSCLR_BUTTONDARK);
    drawArrow(hps, b, ArrowPoints::Down, ink);
  }
  WinEndPaint(hps);
}

// ---- Keys and notifications -----------------------------------------------------------------

bool isListKey(USHORT vk) {
  return vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN;
}

MRESULT onChar(HWND hwnd, Combo& c, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const USHORT vk = (fs & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
  const USHORT ch = SHORT1FROMMP(mp2);
  const bool up = (fs & KC_KEYUP) != 0;
  const bool alt = (fs & KC_ALT) != 0;
  if ((vk == VK_F4 && !alt) || (vk == VK_DOWN && alt)) {
    if (!up) {
      c.showing ? hideList(hwnd, c) : showList(hwnd, c);
    }
    return MRFROMLONG(TRUE);
  }
  if (vk == VK_ESC && c.showing) {
    if (!up) {
      hideList(hwnd, c);
    }
    return MRFROMLONG(TRUE);
  }
  if ((vk == VK_NEWLINE || vk == VK_ENTER) && !up) {
    const bool wasShowing = c.showing;
    hideList(hwnd, c);
    notifyOwner(hwnd, CBN_ENTER);
    if (wasShowing) {
      return MRFROMLONG(TRUE);
    }
  }
  const bool letter = (fs & KC_CHAR) != 0 && (fs & (KC_CTRL | KC_ALT)) == 0 && ch > 0x20 && ch <= 0xFF;
  if ((isListKey(vk) && !alt) || (letter && kindOf(hwnd) == CBS_DROPDOWNLIST)) {
    // The list moves its selection and tells the combo box, which copies the choice; with
    // nothing chosen yet an arrow chooses the first item.
    if (isListKey(vk) && !up &&
        static_cast<SHORT>(
            SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr))) < 0) {
      choose(c, 0);
      return MRFROMLONG(TRUE);
    }
    WinSendMsg(c.list, WM_CHAR, mp1, mp2);
    return MRFROMLONG(TRUE);
  }
  return passKeyToOwner(hwnd, mp1, mp2);
}

void onControl(HWND hwnd, Combo& c, USHORT id, USHORT code) {
  if (id == CBID_EDIT) {
    switch (code) {
      case EN_CHANGE: notifyOwner(hwnd, CBN_EFCHANGE); break;
      case EN_SCROLL: notifyOwner(hwnd, CBN_EFSCROLL); break;
      case EN_KILLFOCUS:
        if (!ours(hwnd, c, WinQueryFocus(HWND_DESKTOP))) {
          hideList(hwnd, c);
        }
        break;
      default: break;
    }
  } else if (id == CBID_LIST) {
    switch (code) {
      case LN_SELECT:
        copyChoiceToEntry(c);
        notifyOwner(hwnd, CBN_LBSELECT);
        break;
      case LN_SCROLL: notifyOwner(hwnd, CBN_LBSCROLL); break;
      case LN_ENTER:
        if (!dropsDown(hwnd)) {
          notifyOwner(hwnd, CBN_ENTER);
        }
        break;
      default: break;
    }
  }
}

// The procedure of a public class, for a subclassed child whose combo box has already gone (its
// own WM_DESTROY comes after the combo box's).
MRESULT classProc(PCSZ cls, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CLASSINFO info{};
  if (WinQueryClassInfo(0, cls, &info) && info.pfnWindowProc != nullptr) {
    return info.pfnWindowProc(hwnd, msg, mp1, mp2);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The list of a simple combo box passes the keys it does not use to the combo box; the pop-up
// list never has the focus.
MRESULT popupListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND combo = WinQueryWindow(hwnd, QW_OWNER);
  Combo* c = combo != 0 ? comboOf(combo) : nullptr;
  const PFNWP base = c != nullptr ? c->listProc : nullptr;
  if (base == nullptr) {
    return classProc(WC_LISTBOX, hwnd, msg, mp1, mp2);
  }
  // A press that reaches the pop-up itself (the combo box did not hold the pointer) is handled
  // as if it had.
  if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK || msg == WM_BUTTON1UP || msg == WM_MOUSEMOVE) {
    if (c->showing) {
      POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
      WinMapWindowPoints(hwnd, combo, &pt, 1);
      onCapturedPointer(combo, *c, msg, MPFROM2SHORT(pt.x, pt.y), mp2);
      return MRFROMLONG(TRUE);
    }
  }
  return base(hwnd, msg, mp1, mp2);
}

// A press on a CBS_DROPDOWNLIST's entry field drops the list (or takes it away), and a letter
// typed there goes to the combo box.
MRESULT entryOfListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND combo = WinQueryWindow(hwnd, QW_PARENT);
  Combo* c = combo != 0 ? comboOf(combo) : nullptr;
  if (c == nullptr || c->entryProc == nullptr) {
    return classProc(WC_ENTRYFIELD, hwnd, msg, mp1, mp2);
  }
  if ((msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) && isEnabled(combo)) {
    if (!hasFocus(hwnd)) {
      WinSetFocus(HWND_DESKTOP, hwnd);
    }
    c->showing ? hideList(combo, *c) : showList(combo, *c);
    return MRFROMLONG(TRUE);
  }
  // Letters choose items rather than being refused by the read-only field.
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & (KC_CHAR | KC_CTRL | KC_ALT)) == KC_CHAR) {
    return WinSendMsg(combo, WM_CHAR, mp1, mp2);
  }
  return c->entryProc(hwnd, msg, mp1, mp2);
}

// ---- Messages ---------------------------------------------------------------------------------

LONG fontHeight(HWND hwnd) {
  const HPS hps = WinGetPS(hwnd);
  const LONG h = std::max<LONG>(1, textMetrics(hps).height);
  WinReleasePS(hps);
  return h;
}

MRESULT onCreate(HWND hwnd, MPARAM mp2) {
  Combo* c = attachState<Combo>(hwnd);
  c->itemHeight = fontHeight(hwnd);
  const auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
  const std::string text = createText(cs);
  const ULONG kind = kindOf(hwnd);
  const ULONG entryStyle =
      WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL | (kind == CBS_DROPDOWNLIST ? ES_READONLY : 0);
  c->entry = WinCreateWindow(hwnd, WC_ENTRYFIELD, text.c_str(), entryStyle, 0, 0, 0, 0, hwnd, HWND_TOP,
                             CBID_EDIT, nullptr, nullptr);
  if (kind == CBS_DROPDOWNLIST) {
    c->entryProc = WinSubclassWindow(c->entry, entryOfListProc);
  }
  if (kind == CBS_SIMPLE) {
    c->list = WinCreateWindow(hwnd, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, CBID_LIST,
                              nullptr, nullptr);
  } else {
    c->list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, "", WS_SAVEBITS, 0, 0, 0, 0, hwnd, HWND_TOP,
                              CBID_LIST, nullptr, nullptr);
    c->listProc = WinSubclassWindow(c->list, popupListProc);
  }
  WinSendMsg(c->list, LM_SETITEMHEIGHT, MPFROMLONG(c->itemHeight), nullptr);
  if (cs != nullptr) {
    c->listHeight = std::max<LONG>(0, cs->cy - entryHeight(*c));
  }
  layout(hwnd, *c);
  return MRFROMLONG(FALSE);
}

void onDestroy(HWND hwnd, Combo& c) {
  hideList(hwnd, c);
  if (c.listProc != nullptr) {
    WinDestroyWindow(c.list);  // the pop-up is no child of ours
  }
  detachState<Combo>(hwnd);
}

void onButtonDown(HWND hwnd, Combo& c, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (c.showing) {
    onCapturedPointer(hwnd, c, msg, mp1, mp2);
    return;
  }
  if (!isEnabled(hwnd)) {
    return;
  }
  const POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  const RECTL b = buttonRect(hwnd);
  if (dropsDown(hwnd) && WinPtInRect(0, &b, &pt)) {
    showList(hwnd, c);
  }
}

MRESULT comboProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return onCreate(hwnd, mp2);
  }
  Combo* c = comboOf(hwnd);
  if (c == nullptr) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if ((msg >= LM_QUERYITEMCOUNT && msg <= LM_INSERTMULTITEMS) || msg == LM_SETITEMWIDTH) {
    return WinSendMsg(c->list, msg, mp1, mp2);
  }
  if (msg >= EM_QUERYCHANGED && msg <= EM_SETINSERTMODE) {
    return WinSendMsg(c->entry, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_DESTROY: onDestroy(hwnd, *c); return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd, *c); return MRFROMLONG(0);
    case WM_SIZE: layout(hwnd, *c); return MRFROMLONG(0);
    case CBM_SHOWLIST:
      SHORT1FROMMP(mp1) != 0 ? showList(hwnd, *c) : hideList(hwnd, *c);
      return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING: return MRFROMLONG(c->showing);
    case CBM_HILITE: {
      const ULONG sel = LONGFROMMR(WinSendMsg(c->entry, EM_QUERYSEL, nullptr, nullptr));
      const bool was = (sel & 0xFFFFU) != (sel >> 16);
      const USHORT length = static_cast<USHORT>(WinQueryWindowTextLength(c->entry));
      WinSendMsg(c->entry, EM_SETSEL, SHORT1FROMMP(mp1) != 0 ? MPFROM2SHORT(0, length) : MPFROM2SHORT(0, 0),
                 nullptr);
      return MRFROMLONG(was);
    }
    case WM_CONTROL: onControl(hwnd, *c, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)); return MRFROMLONG(0);
    case WM_CHAR: return onChar(hwnd, *c, mp1, mp2);
    case WM_SETFOCUS:
      // The combo box passes the focus on to its entry field.
      if (SHORT1FROMMP(mp2) != 0) {
        WinSetFocus(HWND_DESKTOP, c->entry);
      }
      return MRFROMLONG(0);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: onButtonDown(hwnd, *c, msg, mp1, mp2); return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
      if (c->showing) {
        onCapturedPointer(hwnd, *c, msg, mp1, mp2);
        return MRFROMLONG(TRUE);
      }
      break;
    case WM_QUERYDLGCODE: return MRFROMLONG(0);
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS: return WinSendMsg(c->entry, msg, mp1, mp2);
    case WM_ENABLE:
      WinEnableWindow(c->entry, SHORT1FROMMP(mp1));
      WinEnableWindow(c->list, SHORT1FROMMP(mp1));
      if (SHORT1FROMMP(mp1) == 0) {
        hideList(hwnd, *c);
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(0);
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: WinInvalidateRect(hwnd, nullptr, FALSE); break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const core::StartupRegistration kComboClass(core::StartupStage::kClasses,
                                            [] { win::setPublicClassProcedure(WC_COMBOBOX, comboProc); });

}  // namespace
}  // namespace pm::controls
