// What the standard controls share: their state behind the window word, the colours they draw
// with (presentation parameters before system colours), their text as WM_SETWINDOWPARAMS and
// WM_QUERYWINDOWPARAMS carry it, notifications to the owner, mnemonics and 3-D edges.
//
// Every function runs on the control's own thread, inside its window procedure, without the
// window-manager lock.
#ifndef PM_CONTROLS_CONTROL_COMMON_H
#define PM_CONTROLS_CONTROL_COMMON_H

#include <string>
#include <string_view>

#include "pm/os2.h"
#include "win/class_registry.h"
#include "win/defproc.h"

namespace pm::controls {

// ---- State ------------------------------------------------------------------------------------

// The control's state, made at WM_CREATE and freed at WM_DESTROY; null before and after.
template <typename State>
State* stateOf(HWND hwnd) {
  return static_cast<State*>(WinQueryWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset)));
}
template <typename State>
State* attachState(HWND hwnd) {
  auto* state = new State;
  WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), state);
  return state;
}
template <typename State>
void detachState(HWND hwnd) {
  delete stateOf<State>(hwnd);
  WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), nullptr);
}

ULONG styleOf(HWND hwnd);
USHORT idOf(HWND hwnd);
bool isEnabled(HWND hwnd);
bool hasFocus(HWND hwnd);

// ---- Colours ----------------------------------------------------------------------------------

// A colour as RGB: the window's (or its owner chain's) presentation parameter ppRgb or its
// index form ppIndex, else the system colour.
LONG presColour(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColour);
// The usual colours of a control.
struct ControlColours {
  LONG fore;          // text
  LONG back;          // background
  LONG disabledFore;  // text of a disabled control
  LONG hiliteFore;    // selected text
  LONG hiliteBack;    // selected background
  LONG border;        // frames and group boxes
  LONG light;         // the lit edge of 3-D shapes
  LONG dark;          // the shaded edge
};
// fore and back default to the system colours given; the others to PM's for controls.
ControlColours controlColours(HWND hwnd, LONG sysFore, LONG sysBack);

// Puts a presentation space into RGB mode, so every colour above draws as given.
void useRgb(HPS hps);

// ---- Drawing ----------------------------------------------------------------------------------

// A one-pel 3-D edge just inside r: light at the left and top, dark at the right and bottom
// (raised), or the other way round.
void drawEdge(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight);
// A one-pel rectangle outline just inside r.
void drawFrame(HPS hps, const RECTL& r, LONG colour);
// A one-pel dotted outline just inside r, as the focus emphasis is drawn.
void drawFocusFrame(HPS hps, const RECTL& r, LONG colour);
RECTL windowRect(HWND hwnd);
RECTL inflated(const RECTL& r, LONG by);
// A push-button face: the button colour, a raised 3-D edge (sunken when pressed), from the
// button presentation parameters; as scroll-bar arrows and thumbs and the combo box's button
// are drawn.
void drawRaisedButton(HPS hps, HWND hwnd, const RECTL& r, bool pressed);
// A solid triangle seven pels across its base, centred in r, its tip the way it points.
enum class ArrowPoints { Up, Down, Left, Right };
void drawArrow(HPS hps, const RECTL& r, ArrowPoints points, LONG colour);
// The font's height and average character width in the window's PS.
struct TextMetrics {
  LONG height;     // lMaxBaselineExt
  LONG ascender;   // lMaxAscender
  LONG descender;  // lMaxDescender
  LONG aveWidth;
};
TextMetrics textMetrics(HPS hps);
// The width of text in pels.
LONG textWidth(HPS hps, std::string_view text);

// ---- Text -------------------------------------------------------------------------------------

// The controls keep their text themselves and answer WM_SETWINDOWPARAMS and
// WM_QUERYWINDOWPARAMS as WinDefWindowProc does.
using win::answerWindowParams;
using win::takeWindowText;
// The text a CREATESTRUCT carries ("" for none).
std::string createText(const CREATESTRUCT* cs);

// ---- Clipboard --------------------------------------------------------------------------------

// Puts text on the process's clipboard as CF_TEXT (emptying it first); false when the clipboard
// could not be opened or did not take it.
bool putClipboardText(const std::string& text);
// The clipboard's CF_TEXT, "" when it has none.
std::string clipboardText();

// ---- Owner ------------------------------------------------------------------------------------

// WM_CONTROL (id, code) to the owner, sent; mp2 is the control's handle unless given.
MRESULT notifyOwner(HWND hwnd, USHORT code);
MRESULT notifyOwner(HWND hwnd, USHORT code, MPARAM mp2);
// A key the control does not use goes on to its owner (a dialog's keyboard interface lives
// there); FALSE without an owner.
MRESULT passKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2);
// Asks the owner which pointer to show over the control, offering `pointer`, and shows it.
void showControlPointer(HWND hwnd, HPOINTER pointer);

// ---- Mnemonics --------------------------------------------------------------------------------

// True when the character (WM_MATCHMNEMONIC's mp1) is the text's mnemonic: the character after
// the first "~", compared without case.
bool matchesMnemonic(std::string_view text, USHORT character);

}  // namespace pm::controls

#endif
