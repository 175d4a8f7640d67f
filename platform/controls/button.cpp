// WC_BUTTON: push buttons, check boxes, radio buttons, 3-state boxes and user buttons.
//
// A button keeps its text, check state, highlight and image in a ButtonState behind its window
// word. Its kind and BS_DEFAULT are read from QWL_STYLE whenever it draws or acts, so a style
// changed under it (BM_SETDEFAULT, WinSetWindowBits) takes effect at once. A click is a press
// and a release inside the button, with the mouse (button 1, captured between the two) or the
// space bar; it notifies the owner: WM_COMMAND (posted, CMDSRC_PUSHBUTTON) for a push button,
// WM_HELP for BS_HELP, WM_SYSCOMMAND for BS_SYSCOMMAND, WM_CONTROL BN_CLICKED (sent) for the
// others, after the automatic kinds changed their state. A double click on a button other than
// a push button notifies BN_DBLCLICKED in place of that click's BN_CLICKED.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "controls/control_image.h"
#include "core/startup.h"

namespace pm::controls {
namespace {

struct ButtonState {
  std::string text;
  USHORT check = 0;        // 0 unchecked, 1 checked, 2 indeterminate
  bool hilite = false;     // drawn pressed
  LHANDLE image = 0;       // BS_ICON: HPOINTER, BS_BITMAP: HBITMAP
  bool ownsImage = false;  // loaded by the button itself from its "#id" text
  bool mouseDown = false;  // button 1 pressed on it and captured
  bool spaceDown = false;
  bool doubleClick = false;  // the press under way began with a double click
  ULONG paintedState = 0;    // a user button's state when it was last painted (fsStateOld)
};

constexpr LONG kBoxSize = 13;  // the check box and radio button images
constexpr LONG kBoxGap = 4;    // between the image and the text

ULONG kindOf(ULONG style) {
  return style & BS_PRIMARYSTYLES;
}

bool isPush(ULONG style) {
  return kindOf(style) == BS_PUSHBUTTON;
}

bool isRadio(ULONG style) {
  return kindOf(style) == BS_RADIOBUTTON || kindOf(style) == BS_AUTORADIOBUTTON;
}

bool isCheckKind(ULONG style) {
  const ULONG k = kindOf(style);
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}

ButtonState* state(HWND hwnd) {
  return stateOf<ButtonState>(hwnd);
}

void redraw(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Creation -------------------------------------------------------------------------------

void loadImage(ButtonState& s, ULONG style, HWND owner) {
  const std::optional<USHORT> id = imageIdFromText(s.text);
  if (!id) {
    return;
  }
  const HMODULE hmod = resourceModuleOf(owner);
  s.image = (style & BS_ICON) != 0 ? loadIconResource(hmod, *id) : loadBitmapResource(hmod, *id);
  s.ownsImage = s.image != 0;
}

void releaseImage(const ButtonState& s, ULONG style) {
  if (!s.ownsImage || s.image == 0) {
    return;
  }
  if ((style & BS_ICON) != 0) {
    WinDestroyPointer(s.image);
  } else {
    GpiDeleteBitmap(s.image);
  }
}

// The control data comes in mp1 (a subclass may pass its own); only the fields its cb covers
// are read, since callers give shorter records.
void takeControlData(ButtonState& s, const void* data) {
  if (!data) {
    return;
  }
  BTNCDATA cd{};
  std::memcpy(&cd.cb, data, sizeof cd.cb);
  const std::size_t n = std::min<std::size_t>(cd.cb, sizeof cd);
  std::memcpy(&cd, data, n);
  if (n >= 4) {
    s.check = cd.fsCheckState <= 2 ? cd.fsCheckState : 1;
  }
  if (n >= 6) {
    s.hilite = cd.fsHiliteState != 0;
  }
  if (n >= sizeof cd) {
    s.image = cd.hImage;
  }
}

MRESULT onCreate(HWND hwnd, MPARAM mp1, CREATESTRUCT* cs) {
  ButtonState* s = attachState<ButtonState>(hwnd);
  s->text = createText(cs);
  takeControlData(*s, mp1);
  const ULONG style = cs ? cs->flStyle : 0;
  if (s->image == 0 && (style & (BS_ICON | BS_BITMAP)) != 0 && cs) {
    loadImage(*s, style, cs->hwndOwner);
  }
  return WinDefWindowProc(hwnd, WM_CREATE, mp1, cs);
}

// ---- Acting ---------------------------------------------------------------------------------

// The radio buttons of a button's group: its siblings from the WS_GROUP at or before it up to
// the next WS_GROUP, in z-order (a dialog's template order).
std::vector<HWND> radioGroup(HWND hwnd) {
  std::vector<HWND> siblings;
  const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  for (HWND h = WinQueryWindow(parent, QW_TOP); h != 0; h = WinQueryWindow(h, QW_NEXT)) {
    siblings.push_back(h);
  }
  const auto self = std::find(siblings.begin(), siblings.end(), hwnd);
  if (self == siblings.end()) {
    return {hwnd};
  }
  const auto startsGroup = [](HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_GROUP) != 0; };
  auto first = self;
  while (first != siblings.begin() && !startsGroup(*first)) {
    --first;
  }
  auto last = self + 1;
  while (last != siblings.end() && !startsGroup(*last)) {
    ++last;
  }
  std::vector<HWND> group;
  // A radio button is what says so, whatever class a program subclassed it into.
  for (auto it = first; it != last; ++it) {
    if ((LONGFROMMR(WinSendMsg(*it, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_RADIOBUTTON) != 0) {
      group.push_back(*it);
    }
  }
  return group;
}

void setCheck(HWND hwnd, ButtonState& s, USHORT check) {
  if (s.check != check) {
    s.check = check;
    redraw(hwnd);
  }
}

// What a completed click does: the automatic kinds change their state first, then the owner
// hears of it.
void click(HWND hwnd, ButtonState& s, bool byPointer) {
  const ULONG style = styleOf(hwnd);
  const bool dbl = s.doubleClick;
  s.doubleClick = false;
  switch (kindOf(style)) {
    case BS_AUTOCHECKBOX: setCheck(hwnd, s, s.check == 0 ? 1 : 0); break;
    case BS_AUTO3STATE: setCheck(hwnd, s, static_cast<USHORT>((s.check + 1) % 3)); break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : radioGroup(hwnd)) {
        if (other != hwnd &&
            (WinQueryWindowULong(other, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON) {
          WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
        }
      }
      setCheck(hwnd, s, 1);
      break;
    default: break;
  }
  if (isPush(style)) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const ULONG msg = (style & BS_HELP) != 0         ? WM_HELP
                      : (style & BS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                                                     : WM_COMMAND;
    if (owner != 0) {
      WinPostMsg(owner, msg, MPFROMSHORT(idOf(hwnd)),
                 MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
    }
    return;
  }
  notifyOwner(hwnd, dbl ? BN_DBLCLICKED : BN_CLICKED);
}

void setHilite(HWND hwnd, ButtonState& s, bool hilite) {
  if (s.hilite != hilite) {
    s.hilite = hilite;
    redraw(hwnd);
  }
}

bool inside(HWND hwnd, MPARAM mp1) {
  const RECTL r = windowRect(hwnd);
  const POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  return pt.x >= r.xLeft && pt.x < r.xRight && pt.y >= r.yBottom && pt.y < r.yTop;
}

MRESULT onButtonDown(HWND hwnd, bool dbl) {
  ButtonState* s = state(hwnd);
  if (!s || !isEnabled(hwnd)) {
    return MRFROMLONG(TRUE);
  }
  const ULONG style = styleOf(hwnd);
  s->doubleClick = dbl && !isPush(style);
  if ((style & BS_NOPOINTERFOCUS) == 0 && !hasFocus(hwnd)) {
    s->mouseDown = true;  // so that an auto radio button does not click itself on the focus
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  s = state(hwnd);
  if (!s) {
    return MRFROMLONG(TRUE);
  }
  s->mouseDown = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
  setHilite(hwnd, *s, true);
  return MRFROMLONG(TRUE);
}

MRESULT onMouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ButtonState* s = state(hwnd);
  if (s && s->mouseDown) {
    setHilite(hwnd, *s, inside(hwnd, mp1));
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT onButtonUp(HWND hwnd, MPARAM mp1) {
  ButtonState* s = state(hwnd);
  if (!s || !s->mouseDown) {
    return MRFROMLONG(TRUE);
  }
  s->mouseDown = false;
  WinSetCapture(HWND_DESKTOP, 0);
  const bool clicked = inside(hwnd, mp1) && s->hilite;
  setHilite(hwnd, *s, false);
  if (clicked) {
    click(hwnd, *s, true);
  } else {
    s->doubleClick = false;
  }
  return MRFROMLONG(TRUE);
}

// The space bar presses the button and its release clicks it; other keys go on to the owner.
MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ButtonState* s = state(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT vk = SHORT2FROMMP(mp2);
  const bool space = (flags & KC_VIRTUALKEY) != 0 && vk == VK_SPACE && (flags & (KC_ALT | KC_CTRL)) == 0;
  if (!s || !space || !isEnabled(hwnd)) {
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  if ((flags & KC_KEYUP) == 0) {
    if (!s->spaceDown) {
      s->spaceDown = true;
      setHilite(hwnd, *s, true);
    }
  } else if (s->spaceDown) {
    s->spaceDown = false;
    setHilite(hwnd, *s, false);
    click(hwnd, *s, false);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onSetFocus(HWND hwnd, bool gaining) {
  ButtonState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(0);
  }
  const ULONG style = styleOf(hwnd);
  if (!gaining) {
    // A press under way ends without a click when the focus goes.
    s->spaceDown = false;
    if (!s->mouseDown) {
      setHilite(hwnd, *s, false);
    }
  } else if (kindOf(style) == BS_AUTORADIOBUTTON && (style & BS_NOCURSORSELECT) == 0 && !s->mouseDown &&
             s->check == 0) {
    // An auto radio button the cursor moves to is selected (BS_NOCURSORSELECT keeps it from that).
    click(hwnd, *s, false);
  }
  redraw(hwnd);
  return MRFROMLONG(0);
}

MRESULT onClick(HWND hwnd) {
  ButtonState* s = state(hwnd);
  if (s && isEnabled(hwnd)) {
    click(hwnd, *s, false);
  }
  return MRFROMLONG(TRUE);
}

// The index, within its group, of the radio button that is checked; -1 for none.
MRESULT onQueryCheckIndex(HWND hwnd) {
  SHORT index = 0;
  for (HWND radio : radioGroup(hwnd)) {
    if (SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, MPVOID, MPVOID)) != 0) {
      return MRFROMSHORT(index);
    }
    ++index;
  }
  return MRFROMSHORT(-1);
}

MRESULT onQueryDlgCode(HWND hwnd) {
  const ULONG style = styleOf(hwnd);
  if (isPush(style)) {
    return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) != 0 ? DLGC_DEFAULT : 0));
  }
  if (isRadio(style)) {
    return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
  }
  if (isCheckKind(style)) {
    return MRFROMLONG(DLGC_BUTTON | DLGC_CHECKBOX);
  }
  return MRFROMLONG(DLGC_BUTTON);
}

MRESULT onSetDefault(HWND hwnd, bool on) {
  const ULONG style = styleOf(hwnd);
  const ULONG wanted = on ? style | BS_DEFAULT : style & ~BS_DEFAULT;
  if (wanted != style) {
    WinSetWindowULong(hwnd, QWL_STYLE, wanted);
    redraw(hwnd);
  }
  return MRFROMLONG(TRUE);
}

// ---- Drawing --------------------------------------------------------------------------------

ULONG userState(HWND hwnd, bool hilite) {
  ULONG st = hilite ? BDS_HILITED : 0;
  if (!isEnabled(hwnd)) {
    st |= BDS_DISABLED;
  }
  if ((styleOf(hwnd) & BS_DEFAULT) != 0) {
    st |= BDS_DEFAULT;
  }
  return st;
}

void paintUser(HWND hwnd, HPS hps, ButtonState& s) {
  USERBUTTON ub{hwnd, hps, userState(hwnd, s.hilite), s.paintedState};
  s.paintedState = ub.fsState;
  notifyOwner(hwnd, BN_PAINT, &ub);
}

// The label, and around it the dotted focus frame while the button has the focus.
void drawLabel(HPS hps, HWND hwnd, const ButtonState& s, RECTL box, LONG fore, LONG back, ULONG align) {
  ULONG flags = align | DT_VCENTER | DT_MNEMONIC;
  RECTL extent = box;
  if (!isEnabled(hwnd)) {
    flags |= DT_HALFTONE;
  }
  WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &box, fore, back, flags);
  if (hasFocus(hwnd) && !s.text.empty()) {
    WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &extent, 0, 0, flags | DT_QUERYEXTENT);
    drawFocusFrame(hps, inflated(extent, 1), fore);
  }
}

// A push button: a black outline (two pels for the default button), a raised 3-D edge two pels
// wide around the face, sunk and with the label one pel down and right while it is pressed, and
// the focus shown as a dotted frame around the label.
void paintPush(HWND hwnd, HPS hps, const ButtonState& s) {
  const ULONG style = styleOf(hwnd);
  RECTL r = windowRect(hwnd);
  const LONG face = presColour(hwnd, PP_BUTTONBACKGROUNDCOLOR, 0, SYSCLR_BUTTONMIDDLE);
  const LONG fore = presColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_MENUTEXT);
  const LONG light = presColour(hwnd, PP_BUTTONBORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  const LONG dark = presColour(hwnd, PP_BUTTONBORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  const LONG outline = presColour(hwnd, PP_BORDERDEFAULTCOLOR, 0, SYSCLR_BUTTONDEFAULT);
  WinFillRect(hps, &r, face);
  if ((style & BS_NOBORDER) == 0) {
    drawFrame(hps, r, outline);
    r = inflated(r, -1);
    if ((style & BS_DEFAULT) != 0) {
      drawFrame(hps, r, outline);
      r = inflated(r, -1);
    }
    for (int i = 0; i < 2; ++i) {
      drawEdge(hps, r, s.hilite ? dark : light, s.hilite ? light : dark);
      r = inflated(r, -1);
    }
  }
  if (s.hilite) {
    r.xLeft += 1;
    r.xRight += 1;
    r.yBottom -= 1;
    r.yTop -= 1;
  }
  const bool halftone = !isEnabled(hwnd);
  if (s.image != 0 && (style & BS_ICON) != 0) {
    drawPointerCentred(hps, r, s.image, halftone);
  } else if (s.image != 0 && (style & BS_BITMAP) != 0) {
    drawBitmapCentred(hps, r, s.image, halftone);
  } else {
    drawLabel(hps, hwnd, s, r, fore, face, DT_CENTER);
  }
}

// Check boxes, radio buttons and 3-state boxes: the system's 13-pel image of the kind and
// state at the left, vertically centred, and the label beside it.
void paintCheck(HWND hwnd, HPS hps, const ButtonState& s) {
  const ULONG style = styleOf(hwnd);
  const RECTL r = windowRect(hwnd);
  const LONG back = presColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
  const LONG fore = presColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, SYSCLR_WINDOWTEXT);
  WinFillRect(hps, &r, back);
  const LONG row = isRadio(style)                                                   ? 1
                   : (kindOf(style) == BS_3STATE || kindOf(style) == BS_AUTO3STATE) ? 2
                                                                                    : 0;
  const LONG column = s.hilite ? 3 : std::min<LONG>(s.check, 2);
  if (const HBITMAP boxes = WinGetSysBitmap(HWND_DESKTOP, SBMP_CHECKBOXES); boxes != 0) {
    // Rows of the image run from the top: check box, radio button, 3-state box.
    const LONG top = 3 * kBoxSize - row * kBoxSize;
    RECTL src{column * kBoxSize, top - kBoxSize, (column + 1) * kBoxSize, top};
    POINTL at{r.xLeft, r.yBottom + (r.yTop - r.yBottom - kBoxSize) / 2};
    WinDrawBitmap(hps, boxes, &src, &at, 0, 0, isEnabled(hwnd) ? DBM_NORMAL : DBM_HALFTONE);
    GpiDeleteBitmap(boxes);
  }
  RECTL label{r.xLeft + kBoxSize + kBoxGap, r.yBottom, r.xRight, r.yTop};
  drawLabel(hps, hwnd, s, label, fore, back, DT_LEFT);
}

void onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  if (ButtonState* s = state(hwnd)) {
    const ULONG style = styleOf(hwnd);
    if (kindOf(style) == BS_USERBUTTON) {
      paintUser(hwnd, hps, *s);  // the owner gets the space as PM hands it out, in index mode
    } else if (isPush(style)) {
      useRgb(hps);
      paintPush(hwnd, hps, *s);
    } else {
      useRgb(hps);
      paintCheck(hwnd, hps, *s);
    }
  }
  WinEndPaint(hps);
}

// ---- Messages -------------------------------------------------------------------------------

MRESULT onSetCheck(HWND hwnd, USHORT check) {
  ButtonState* s = state(hwnd);
  if (!s || isPush(styleOf(hwnd))) {
    return MRFROMSHORT(0);
  }
  const USHORT old = s->check;
  setCheck(hwnd, *s, check <= 2 ? check : 1);
  return MRFROMSHORT(old);
}

MRESULT onSetHilite(HWND hwnd, bool hilite) {
  ButtonState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(FALSE);
  }
  const bool old = s->hilite;
  setHilite(hwnd, *s, hilite);
  return MRFROMLONG(old ? TRUE : FALSE);
}

MRESULT onSetWindowParams(HWND hwnd, const WNDPARAMS* wp) {
  ButtonState* s = state(hwnd);
  if (!s || !takeWindowText(wp, s->text)) {
    return MRFROMLONG(FALSE);
  }
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, mp1, static_cast<CREATESTRUCT*>(mp2));
    case WM_DESTROY:
      if (const ButtonState* s = state(hwnd)) {
        releaseImage(*s, styleOf(hwnd));
      }
      detachState<ButtonState>(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_BUTTON1DOWN: return onButtonDown(hwnd, false);
    case WM_BUTTON1DBLCLK: return onButtonDown(hwnd, true);
    case WM_BUTTON1UP: return onButtonUp(hwnd, mp1);
    case WM_MOUSEMOVE: return onMouseMove(hwnd, mp1, mp2);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_SETFOCUS: return onSetFocus(hwnd, SHORT1FROMMP(mp2) != 0);
    case WM_QUERYDLGCODE: return onQueryDlgCode(hwnd);
    case WM_MATCHMNEMONIC: {
      const ButtonState* s = state(hwnd);
      return MRFROMLONG(s && matchesMnemonic(s->text, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
    }
    case BM_CLICK: return onClick(hwnd);
    case BM_QUERYCHECK: {
      const ButtonState* s = state(hwnd);
      return MRFROMSHORT(s ? s->check : 0);
    }
    case BM_SETCHECK: return onSetCheck(hwnd, SHORT1FROMMP(mp1));
    case BM_QUERYCHECKINDEX: return onQueryCheckIndex(hwnd);
    case BM_QUERYHILITE: {
      const ButtonState* s = state(hwnd);
      return MRFROMLONG(s && s->hilite ? TRUE : FALSE);
    }
    case BM_SETHILITE: return onSetHilite(hwnd, SHORT1FROMMP(mp1) != 0);
    case BM_SETDEFAULT: return onSetDefault(hwnd, SHORT1FROMMP(mp1) != 0);
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: {
      const ButtonState* s = state(hwnd);
      return s ? answerWindowParams(s->text, static_cast<WNDPARAMS*>(mp1))
               : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: redraw(hwnd); return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

const core::StartupRegistration kRegisterButton(core::StartupStage::kClasses,
                                                [] { win::setPublicClassProcedure(WC_BUTTON, buttonProc); });

}  // namespace
}  // namespace pm::controls
