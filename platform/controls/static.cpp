// WC_STATIC: text, group boxes, rectangles and frames, icons and bitmaps.
//
// A static keeps its text, and the image its style shows, in a StaticState behind its window
// word. An SS_ICON or SS_BITMAP whose text names a resource ("#1000", or 0xFF and the id) loads
// it at WM_CREATE from its owner's resource module; SS_SYSICON shows the system pointer its text
// names. Images it loaded itself it destroys with itself; those given with SM_SETHANDLE belong
// to the caller. Statics take no input: they are transparent to the mouse and never take the
// focus, but a text static with DT_MNEMONIC answers WM_MATCHMNEMONIC so that the dialog moves
// the focus on to the control after it.
#include <string>

#include "controls/control_common.h"
#include "controls/control_image.h"
#include "core/startup.h"

namespace pm::controls {
namespace {

struct StaticState {
  std::string text;
  LHANDLE image = 0;       // HPOINTER for SS_ICON and SS_SYSICON, HBITMAP for SS_BITMAP
  bool ownsImage = false;  // loaded by the static itself
  ULONG imageKind = 0;     // the SS_ style the image was loaded for
};

constexpr ULONG kKindMask = 0x000F;
// The DT_ flags an SS_TEXT static takes from its style.
constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;

void releaseImage(StaticState& s) {
  if (s.ownsImage && s.image != 0) {
    if (s.imageKind == SS_BITMAP) {
      GpiDeleteBitmap(s.image);
    } else {
      WinDestroyPointer(s.image);
    }
  }
  s.image = 0;
  s.ownsImage = false;
}

void loadImage(StaticState& s, ULONG kind, HWND owner) {
  const std::optional<USHORT> id = imageIdFromText(s.text);
  if (!id) {
    return;
  }
  if (kind == SS_SYSICON) {
    s.image = WinQuerySysPointer(HWND_DESKTOP, *id, FALSE);
    s.ownsImage = false;
  } else {
    const HMODULE hmod = resourceModuleOf(owner);
    s.image = kind == SS_ICON ? loadIconResource(hmod, *id) : loadBitmapResource(hmod, *id);
    s.ownsImage = s.image != 0;
  }
  s.imageKind = kind;
}

MRESULT onCreate(HWND hwnd, MPARAM mp1, CREATESTRUCT* cs) {
  StaticState* s = attachState<StaticState>(hwnd);
  s->text = createText(cs);
  const ULONG kind = cs ? cs->flStyle & kKindMask : 0;
  if (kind == SS_ICON || kind == SS_BITMAP || kind == SS_SYSICON) {
    loadImage(*s, kind, cs->hwndOwner);
  }
  return WinDefWindowProc(hwnd, WM_CREATE, mp1, cs);
}

LONG colourFore(HWND hwnd, LONG sys) {
  return presColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, sys);
}

LONG colourBack(HWND hwnd) {
  return presColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
}

// Text drawn line by line: with DT_WORDBREAK each call draws what fits on one line and the rest
// goes on below, as long as there is room.
void paintText(HPS hps, HWND hwnd, const StaticState& s, const RECTL& r, ULONG style) {
  WinFillRect(hps, &r, colourBack(hwnd));
  ULONG flags = style & kTextFlags;
  if (!isEnabled(hwnd)) {
    flags |= DT_HALFTONE;
  }
  const LONG fore = colourFore(hwnd, SYSCLR_WINDOWSTATICTEXT);
  const LONG back = colourBack(hwnd);
  if ((flags & DT_WORDBREAK) == 0) {
    RECTL box = r;
    WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &box, fore, back, flags);
    return;
  }
  const LONG lineHeight = textMetrics(hps).height;
  RECTL box = r;
  std::size_t done = 0;
  while (done < s.text.size() && box.yTop - lineHeight >= r.yBottom - lineHeight / 2) {
    RECTL line = box;
    const LONG drawn = WinDrawText(hps, static_cast<LONG>(s.text.size() - done), s.text.c_str() + done, &line,
                                   fore, back, flags & ~(DT_VCENTER | DT_BOTTOM));
    if (drawn <= 0) {
      break;
    }
    done += static_cast<std::size_t>(drawn);
    box.yTop -= lineHeight;
  }
}

// A group box: an etched frame (a dark line with a light one beside it) whose top runs through
// the middle of the text, which sits on the background near the left end. The inside is not
// painted, so the controls within it show through whatever the z-order.
void paintGroupBox(HPS hps, HWND hwnd, const StaticState& s, const RECTL& r) {
  const TextMetrics tm = textMetrics(hps);
  const LONG textTop = r.yTop;
  const LONG lineY = textTop - tm.height / 2;
  const RECTL outer{r.xLeft, r.yBottom + 1, r.xRight - 1, lineY + 1};
  const RECTL inner{r.xLeft + 1, r.yBottom, r.xRight, lineY};
  const LONG dark = presColour(hwnd, PP_BORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  const LONG light = presColour(hwnd, PP_BORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  drawFrame(hps, inner, light);
  drawFrame(hps, outer, dark);
  if (s.text.empty()) {
    return;
  }
  const LONG indent = tm.aveWidth;
  RECTL label{r.xLeft + indent, textTop - tm.height, r.xRight - indent, textTop};
  RECTL extent = label;
  ULONG flags = DT_LEFT | DT_TOP | DT_MNEMONIC;
  WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &extent, 0, 0, flags | DT_QUERYEXTENT);
  const RECTL behind{extent.xLeft - 1, label.yBottom, extent.xRight + 1, label.yTop};
  WinFillRect(hps, &behind, colourBack(hwnd));
  if (!isEnabled(hwnd)) {
    flags |= DT_HALFTONE;
  }
  WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &label,
              colourFore(hwnd, SYSCLR_WINDOWSTATICTEXT), colourBack(hwnd), flags);
}

void paintHalftone(HPS hps, const RECTL& r, LONG fore, LONG back) {
  WinFillRect(hps, &r, back);
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) {
    return;
  }
  GpiSetColor(hps, fore);
  GpiSetPattern(hps, PATSYM_HALFTONE);
  POINTL from{r.xLeft, r.yBottom};
  POINTL to{r.xRight - 1, r.yTop - 1};
  GpiMove(hps, &from);
  GpiBox(hps, DRO_FILL, &to, 0, 0);
  GpiSetPattern(hps, PATSYM_DEFAULT);
}

// The frame's pels alternate between the foreground and the background colour, in the same
// checkerboard as the halftone rectangle's. Frames leave their inside alone.
void paintHalftoneFrame(HPS hps, const RECTL& r, LONG fore, LONG back) {
  drawFrame(hps, r, back);
  GpiSetColor(hps, fore);
  const auto dot = [hps](LONG x, LONG y) {
    if ((x + y) % 2 == 0) {
      POINTL pt{x, y};
      GpiSetPel(hps, &pt);
    }
  };
  for (LONG x = r.xLeft; x < r.xRight; ++x) {
    dot(x, r.yBottom);
    dot(x, r.yTop - 1);
  }
  for (LONG y = r.yBottom + 1; y < r.yTop - 1; ++y) {
    dot(r.xLeft, y);
    dot(r.xRight - 1, y);
  }
}

void paintImage(HPS hps, HWND hwnd, const StaticState& s, const RECTL& r, ULONG kind) {
  WinFillRect(hps, &r, colourBack(hwnd));
  const bool halftone = !isEnabled(hwnd);
  if (kind == SS_BITMAP) {
    drawBitmapCentred(hps, r, s.image, halftone);
  } else {
    drawPointerCentred(hps, r, s.image, halftone);
  }
}

void onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  const StaticState* s = stateOf<StaticState>(hwnd);
  const ULONG style = styleOf(hwnd);
  const RECTL r = windowRect(hwnd);
  const LONG frameColour = colourFore(hwnd, SYSCLR_WINDOWFRAME);
  const LONG back = colourBack(hwnd);
  // Image styles show the image the static has (loaded, or given by SM_SETHANDLE).
  switch (const ULONG kind = style & kKindMask; kind) {
    case SS_TEXT:
      if (s) {
        paintText(hps, hwnd, *s, r, style);
      }
      break;
    case SS_GROUPBOX:
      if (s) {
        paintGroupBox(hps, hwnd, *s, r);
      }
      break;
    case SS_ICON:
    case SS_BITMAP:
    case SS_SYSICON:
      if (s) {
        paintImage(hps, hwnd, *s, r, kind);
      }
      break;
    case SS_FGNDRECT: WinFillRect(hps, &r, frameColour); break;
    case SS_HALFTONERECT: paintHalftone(hps, r, frameColour, back); break;
    case SS_BKGNDRECT: WinFillRect(hps, &r, back); break;
    case SS_FGNDFRAME: drawFrame(hps, r, frameColour); break;
    case SS_HALFTONEFRAME: paintHalftoneFrame(hps, r, frameColour, back); break;
    case SS_BKGNDFRAME: drawFrame(hps, r, back); break;
    default: break;  // a style no static has draws nothing
  }
  WinEndPaint(hps);
}

MRESULT onSetHandle(HWND hwnd, LHANDLE handle) {
  StaticState* s = stateOf<StaticState>(hwnd);
  if (!s) {
    return MRFROMLONG(0);
  }
  releaseImage(*s);
  s->image = handle;
  s->imageKind = styleOf(hwnd) & kKindMask;
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return MRFROMLONG(0);
}

MRESULT onSetWindowParams(HWND hwnd, const WNDPARAMS* wp) {
  StaticState* s = stateOf<StaticState>(hwnd);
  if (!s || !takeWindowText(wp, s->text)) {
    return MRFROMLONG(FALSE);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return MRFROMLONG(TRUE);
}

MRESULT onMatchMnemonic(HWND hwnd, MPARAM mp1) {
  const StaticState* s = stateOf<StaticState>(hwnd);
  const ULONG style = styleOf(hwnd);
  const bool mnemonicText = (style & kKindMask) == SS_TEXT && (style & DT_MNEMONIC) != 0;
  return MRFROMLONG(s && mnemonicText && matchesMnemonic(s->text, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, mp1, static_cast<CREATESTRUCT*>(mp2));
    case WM_DESTROY:
      if (StaticState* s = stateOf<StaticState>(hwnd)) {
        releaseImage(*s);
      }
      detachState<StaticState>(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_HITTEST: return MRFROMLONG(HT_TRANSPARENT);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC: return onMatchMnemonic(hwnd, mp1);
    case SM_SETHANDLE: return onSetHandle(hwnd, LONGFROMMP(mp1));
    case SM_QUERYHANDLE: {
      const StaticState* s = stateOf<StaticState>(hwnd);
      return MRFROMLONG(s ? s->image : 0);
    }
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: {
      const StaticState* s = stateOf<StaticState>(hwnd);
      return s ? answerWindowParams(s->text, static_cast<WNDPARAMS*>(mp1))
               : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: WinInvalidateRect(hwnd, nullptr, FALSE); return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

const core::StartupRegistration kRegisterStatic(core::StartupStage::kClasses,
                                                [] { win::setPublicClassProcedure(WC_STATIC, staticProc); });

}  // namespace
}  // namespace pm::controls
