// WinMessageBox: a modal dialog made from the dialog machinery, with the icon, text and buttons
// its style asks for.
//
// The box is a dialog frame owned by hwndOwner, centred over the owner's frame (or the
// screen), made and run on the calling thread: its modal loop passes MSGF_MESSAGEBOX to the
// message-filter hook. MB_APPLMODAL disables the owner's frame while it runs, MB_SYSTEMMODAL
// every other top-level window. Its buttons are push buttons whose ids are the MBID_ values
// they answer, so Enter, Esc, mnemonics, Tab and the arrows work as in any dialog. A test
// answerer, when set, chooses the button and the box presses it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/thread_state.h"
#include "fonts/metrics.h"
#include "frame/dialog.h"
#include "frame/frame_data.h"
#include "frame/msgbox_record.h"

namespace pm::frame {
namespace {

// Posted to a box to press one of its buttons (mp1: the MBID_ value); platform-private.
constexpr ULONG kPressButton = 0x00EF;

// The box's state, in its QWL_USER while it is shown.
struct MessageBox {
  ULONG style = 0;
  ULONG idWindow = 0;
  HWND owner = 0;
  std::vector<ULONG> buttons;
  bool placed = false;  // set once the box has its place; an unmoveable box keeps it
};

// Layout figures in dialog units, as PM's boxes have them.
constexpr LONG kMarginDu = 6;
constexpr LONG kButtonHeightDu = 14;
constexpr LONG kButtonMinWidthDu = 40;
constexpr LONG kGapDu = 4;
// The widest a line of text gets before it wraps, in average characters.
constexpr LONG kWrapChars = 48;

fonts::DialogFontSize font() {
  return fonts::dialogFontSize();
}
LONG across(LONG du) {
  return du * font().averageCharWidth / 4;
}
LONG up(LONG du) {
  return du * font().height / 8;
}

LONG textWidth(HPS hps, const std::string& text) {
  if (text.empty()) {
    return 0;
  }
  POINTL box[TXTBOX_COUNT]{};
  GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.c_str(), TXTBOX_COUNT, box);
  return box[TXTBOX_CONCAT].x;
}

// The text broken into lines no wider than maxWidth, at blanks where it can, at line ends where
// it has them; a word wider than a line is cut.
std::vector<std::string> wrapText(HPS hps, const std::string& text, LONG maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string rest = text.substr(start, end - start);
    if (!rest.empty() && rest.back() == '\r') {
      rest.pop_back();
    }
    do {
      std::size_t cut = rest.size();
      while (cut > 0 && textWidth(hps, rest.substr(0, cut)) > maxWidth) {
        const std::size_t blank = rest.rfind(' ', cut - 1);
        cut = blank != std::string::npos && blank > 0 ? blank : cut - 1;
      }
      cut = std::max<std::size_t>(cut, std::min<std::size_t>(1, rest.size()));
      lines.push_back(rest.substr(0, cut));
      rest.erase(0, cut);
      while (!rest.empty() && rest.front() == ' ') {
        rest.erase(0, 1);
      }
    } while (!rest.empty());
    start = end + 1;
  }
  return lines;
}

LONG iconPointer(ULONG style) {
  switch (style & 0x00F0U) {
    case MB_ICONQUESTION: return SPTR_ICONQUESTION;
    case MB_ICONEXCLAMATION: return SPTR_ICONWARNING;
    case MB_ICONASTERISK: return SPTR_ICONINFORMATION;
    case MB_ICONHAND: return SPTR_ICONERROR;
    default: return 0;
  }
}

bool hasButton(const MessageBox& box, ULONG mbid) {
  return std::find(box.buttons.begin(), box.buttons.end(), mbid) != box.buttons.end();
}

MessageBox* boxOf(HWND hwnd) {
  return static_cast<MessageBox*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// A button pressed as a user presses it: the button gives its command to the box.
void pressButton(HWND hwnd, ULONG mbid) {
  if (const HWND button = WinWindowFromID(hwnd, mbid)) {
    WinSendMsg(button, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
  }
}

void onCommand(HWND hwnd, ULONG mbid) {
  MessageBox* box = boxOf(hwnd);
  if (!box) {
    return;
  }
  if (mbid == MBID_HELP) {
    // Help for a box is the owner's to give; the box's window id tells which box it is.
    if (box->owner) {
      WinSendMsg(box->owner, WM_HELP, MPFROMSHORT(box->idWindow), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
    return;
  }
  // Esc and Close come as Cancel: only a box that shows Cancel takes them.
  if (hasButton(*box, mbid)) {
    WinDismissDlg(hwnd, mbid);
  }
}

MRESULT EXPENTRY messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: onCommand(hwnd, SHORT1FROMMP(mp1)); return MRFROMLONG(0);
    case WM_HELP: onCommand(hwnd, MBID_HELP); return MRFROMLONG(0);
    case kPressButton: {
      const MessageBox* box = boxOf(hwnd);
      const ULONG mbid = LONGFROMMP(mp1);
      if (box) {
        pressButton(hwnd, hasButton(*box, mbid) ? mbid : messageBoxDefaultButton(box->style));
      }
      return MRFROMLONG(0);
    }
    // A box without MB_MOVEABLE stays where it was put, whoever tries to move it (a drag of its
    // title bar, the keyboard).
    case WM_ADJUSTWINDOWPOS:
      if (const MessageBox* box = boxOf(hwnd); box && box->placed && (box->style & MB_MOVEABLE) == 0 && mp1) {
        static_cast<PSWP>(mp1)->fl &= ~SWP_MOVE;
      }
      break;
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Where the box goes: centred over its owner's frame, or the screen, and kept on the screen.
POINTL centredPlace(HWND owner, LONG cx, LONG cy) {
  const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  RECTL over{0, 0, cxScreen, cyScreen};
  HWND frame = owner;
  while (frame && WinQueryWindow(frame, QW_PARENT) != WinQueryDesktopWindow(0, 0)) {
    frame = WinQueryWindow(frame, QW_PARENT);
  }
  if (owner && owner != HWND_DESKTOP && frame && WinIsWindowVisible(frame)) {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    over = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  }
  LONG x = over.xLeft + (over.xRight - over.xLeft - cx) / 2;
  LONG y = over.yBottom + (over.yTop - over.yBottom - cy) / 2;
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, cxScreen - cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, cyScreen - cy));
  return POINTL{x, y};
}

// Builds the box hidden: frame, icon, text lines and buttons, laid out from the top left.
HWND buildBox(HWND parent, HWND owner, const MessageBoxRecord& record, MessageBox* box) {
  const bool moveable = (record.style & MB_MOVEABLE) != 0;
  FRAMECDATA fcd{sizeof(FRAMECDATA),
                 FCF_TITLEBAR | FCF_DLGBORDER | FCF_NOBYTEALIGN | (moveable ? FCF_SYSMENU : 0U), 0, 0};
  const HWND hwnd =
      WinCreateWindow(parent, WC_FRAME, record.title.c_str(), FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS, 0,
                      0, 0, 0, owner, HWND_TOP, record.id, &fcd, nullptr);
  if (!hwnd) {
    return 0;
  }
  if (FrameData* data = frameData(hwnd)) {
    data->dialog = true;
  }
  setFrameFlagBits(hwnd, FF_DIALOGBOX, 0);
  WinSetWindowPtr(hwnd, QWL_USER, box);
  WinSubclassWindow(hwnd, messageBoxProc);

  HPS hps = WinGetScreenPS(HWND_DESKTOP);
  // Lines wrap at a comfortable reading width, narrower on a small screen.
  const LONG wrapAt =
      std::min(kWrapChars * font().averageCharWidth, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) * 2 / 3);
  const std::vector<std::string> lines = wrapText(hps, record.text, wrapAt);
  LONG textWide = 0;
  for (const std::string& line : lines) {
    textWide = std::max(textWide, textWidth(hps, line));
  }
  LONG buttonWide = across(kButtonMinWidthDu);
  for (ULONG mbid : box->buttons) {
    std::string label = messageBoxButtonText(mbid);
    label.erase(std::remove(label.begin(), label.end(), '~'), label.end());
    buttonWide = std::max(buttonWide, textWidth(hps, label) + across(8));
  }
  WinReleasePS(hps);

  const LONG margin = across(kMarginDu);
  const LONG lineHigh = font().height;
  const LONG pointer = iconPointer(record.style);
  const LONG iconSide = pointer ? WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER) : 0;
  const LONG textLeft = margin + (pointer ? iconSide + margin : 0);
  const auto count = static_cast<LONG>(box->buttons.size());
  const LONG rowWide = count * buttonWide + (count - 1) * across(kGapDu);
  const LONG contentHigh = std::max(iconSide, static_cast<LONG>(lines.size()) * lineHigh);
  const LONG buttonHigh = up(kButtonHeightDu);
  const LONG inner = std::max(textLeft + textWide + margin, rowWide + 2 * margin);
  RECTL frameRect{0, 0, inner, margin + buttonHigh + margin + contentHigh + margin};
  WinCalcFrameRect(hwnd, &frameRect, FALSE);
  const LONG cx = frameRect.xRight - frameRect.xLeft;
  const LONG cy = frameRect.yTop - frameRect.yBottom;
  const POINTL at = centredPlace(owner, cx, cy);
  WinSetWindowPos(hwnd, 0, at.x, at.y, cx, cy, SWP_MOVE | SWP_SIZE);
  box->placed = true;
  RECTL client{0, 0, cx, cy};
  WinCalcFrameRect(hwnd, &client, TRUE);

  const LONG top = client.yTop - margin;
  if (pointer) {
    const HWND icon =
        WinCreateWindow(hwnd, WC_STATIC, "", SS_ICON | WS_VISIBLE, client.xLeft + margin, top - iconSide,
                        iconSide, iconSide, hwnd, HWND_BOTTOM, 0, nullptr, nullptr);
    WinSendMsg(icon, SM_SETHANDLE, MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, pointer, FALSE)), MPVOID);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WinCreateWindow(hwnd, WC_STATIC, lines[i].c_str(), SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE,
                    client.xLeft + textLeft, top - static_cast<LONG>(i + 1) * lineHigh, textWide + 1,
                    lineHigh, hwnd, HWND_BOTTOM, 0, nullptr, nullptr);
  }
  const ULONG defaultButton = messageBoxDefaultButton(record.style);
  LONG x = client.xLeft + (client.xRight - client.xLeft - rowWide) / 2;
  for (std::size_t i = 0; i < box->buttons.size(); ++i) {
    const ULONG mbid = box->buttons[i];
    ULONG style = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0U);
    style |= mbid == defaultButton ? BS_DEFAULT : 0U;
    style |= mbid == MBID_HELP ? BS_HELP | BS_NOPOINTERFOCUS : 0U;
    WinCreateWindow(hwnd, WC_BUTTON, messageBoxButtonText(mbid), style, x, client.yBottom + margin,
                    buttonWide, buttonHigh, hwnd, HWND_BOTTOM, mbid, nullptr, nullptr);
    x += buttonWide + across(kGapDu);
  }
  // The default button starts with the focus, as Enter would press it.
  WinSetWindowULong(hwnd, QWL_HWNDFOCUSSAVE, WinWindowFromID(hwnd, defaultButton));
  return hwnd;
}

// MB_SYSTEMMODAL: every other top-level window is disabled while the box runs.
std::vector<HWND> disableOthers(HWND box) {
  std::vector<HWND> disabled;
  HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
  for (HWND top = WinGetNextWindow(henum); top; top = WinGetNextWindow(henum)) {
    if (top != box && WinIsWindowEnabled(top)) {
      disabled.push_back(top);
    }
  }
  WinEndEnumWindows(henum);
  for (HWND top : disabled) {
    WinEnableWindow(top, FALSE);
  }
  return disabled;
}

ULONG runBox(HWND parent, HWND owner, MessageBoxRecord record) {
  MessageBox box;
  box.style = record.style;
  box.idWindow = record.id;
  box.owner = owner == HWND_DESKTOP ? 0 : owner;
  box.buttons = messageBoxButtons(record.style);
  const HWND hwnd = buildBox(parent, owner, record, &box);
  if (!hwnd) {
    return MBID_ERROR;
  }
  record.hwnd = hwnd;
  recordMessageBox(record);
  std::vector<HWND> disabled;
  if ((record.style & MB_SYSTEMMODAL) != 0) {
    disabled = disableOthers(hwnd);
  }
  if (hasMessageBoxAnswerer()) {
    WinPostMsg(hwnd, kPressButton, MPFROMLONG(askMessageBoxAnswerer(record)), MPVOID);
  }
  // MB_APPLMODAL is the modal loop's own: the owner's frame is disabled while it runs.
  // A WM_QUIT that ends the loop presses no button: the answer is MBID_ERROR.
  ULONG answer = runModal(hwnd, MSGF_MESSAGEBOX, MBID_ERROR);
  if (answer == 0 || answer == DID_ERROR) {
    answer = MBID_ERROR;
  }
  for (HWND top : disabled) {
    if (WinIsWindow(0, top)) {
      WinEnableWindow(top, TRUE);
    }
  }
  recordMessageBoxAnswer(hwnd, answer);
  WinDestroyWindow(hwnd);
  return answer;
}

}  // namespace
}  // namespace pm::frame

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
  pm::frame::MessageBoxRecord record;
  record.parent = hwndParent;
  record.owner = hwndOwner;
  record.text = pszText ? pszText : "";
  record.title = pszCaption ? pszCaption : "";
  record.id = idWindow;
  record.style = flStyle;
  if (pm::core::currentThread().hmq == 0) {
    // A thread without a queue can show no window; a test answerer still gets its box.
    if (pm::frame::hasMessageBoxAnswerer()) {
      record.answer = pm::frame::askMessageBoxAnswerer(record);
      pm::frame::recordMessageBox(record);
      return record.answer;
    }
    pm::core::setError(PMERR_NO_MSG_QUEUE);
    return MBID_ERROR;
  }
  const HWND parent = hwndParent && WinIsWindow(0, hwndParent) ? hwndParent : HWND_DESKTOP;
  const HWND owner = hwndOwner && WinIsWindow(0, hwndOwner) ? hwndOwner : 0;
  return pm::frame::runBox(parent, owner, record);
}
