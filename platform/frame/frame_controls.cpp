// Making the frame controls and keeping the system menu and min/max buttons in step.
#include "frame/frame_controls.h"

#include <initializer_list>

#include "frame/frame_data.h"

namespace pm::frame {
namespace {

// Builds a frame's standard controls as child windows and keeps their commands matching whether
// the frame is normal, minimised or maximised. createFrameControls makes what the FCF_ flags ask
// for, and createSystemMenu fills a pull-down from the table below and stores its handle in the
// frame's FrameData. syncFrameControls later reads that handle and the stored createFlags to
// disable menu items and rebuild the min/max buttons. Controls start with no size; the frame
// layout code places them.
struct SystemMenuItem {
  USHORT cmd;
  PCSZ text;
};

// The system menu as PM shows it, top to bottom; 0 is the separator.
constexpr SystemMenuItem kSystemMenuItems[] = {
    {SC_RESTORE, "~Restore\tAlt+F5"},   {SC_MOVE, "~Move\tAlt+F7"},          {SC_SIZE, "~Size\tAlt+F8"},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9"}, {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"}, {0, nullptr},
    {SC_CLOSE, "~Close\tAlt+F4"},
};

HWND makeControl(HWND frame, PCSZ cls, PCSZ text, ULONG style, ULONG id) {
  return WinCreateWindow(frame, cls, text, style | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr,
                         nullptr);
}

// MIT_END appends, so the order of calls is the order on screen. The item struct is on the stack,
// which works because WinSendMsg returns only after the menu has handled it.
void insertItem(HWND menu, USHORT style, USHORT attr, USHORT id, HWND sub, ULONG hItem, PCSZ text) {
  MENUITEM mi{MIT_END, style, attr, id, sub, hItem};
  WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

// Size depends on the frame's FS_SIZEBORDER style, not on fl, so the style must be set before the
// menu is built. With only FCF_MINBUTTON in fl, Minimize is inserted and Maximize is left out.
bool wantsItem(HWND frame, USHORT cmd, ULONG fl) {
  switch (cmd) {
    case SC_SIZE: return (WinQueryWindowULong(frame, QWL_STYLE) & FS_SIZEBORDER) != 0;
    case SC_MINIMIZE: return (fl & FCF_MINBUTTON) != 0;
    case SC_MAXIMIZE: return (fl & FCF_MAXBUTTON) != 0;
    default: return true;
  }
}

void createSystemMenu(HWND frame, ULONG fl) {
  const HWND sys = makeControl(frame, WC_MENU, nullptr, MS_TITLEBUTTON, FID_SYSMENU);
  if (!sys) {
    return;
  }
  // The pull-down lives below the object window until the menu shows it; the system menu owns it.
  const HWND pull = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, sys, HWND_BOTTOM,
                                    SC_SYSMENU, nullptr, nullptr);
  for (const SystemMenuItem& item : kSystemMenuItems) {
    if (item.cmd == 0) {
      insertItem(pull, MIS_SEPARATOR, 0, 0, 0, 0, nullptr);
    } else if (wantsItem(frame, item.cmd, fl)) {
      insertItem(pull, MIS_TEXT | MIS_SYSCOMMAND, 0, item.cmd, 0, 0, item.text);
    }
  }
  const auto bitmap = static_cast<ULONG>(WinGetSysBitmap(HWND_DESKTOP, SBMP_SYSMENU));
  insertItem(sys, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, pull, bitmap, nullptr);
  // The pull-down's parent is the object window, so WinWindowFromID on the frame can't find it;
  // this saved handle is how syncFrameControls reaches it.
  if (FrameData* data = frameData(frame)) {
    data->systemPullDown = pull;
  }
}

void setMinMaxItems(HWND minmax, ULONG fl, ULONG style) {
  // The ids present depend on the previous state, so all three are removed before the current set
  // is inserted. With both flags, a normal frame gets Minimize and Maximize, and a maximised one
  // gets Minimize and Restore.
  for (USHORT id : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
    WinSendMsg(minmax, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
  }
  const bool minimized = (style & WS_MINIMIZED) != 0;
  const bool maximized = (style & WS_MAXIMIZED) != 0;
  const auto bitmap = [](ULONG sbmp) { return static_cast<ULONG>(WinGetSysBitmap(HWND_DESKTOP, sbmp)); };
  // A minimised frame's min button restores it, a maximised frame's max button does.
  if ((fl & FCF_MINBUTTON) != 0) {
    const USHORT cmd = minimized ? SC_RESTORE : SC_MINIMIZE;
    insertItem(minmax, MIS_BITMAP | MIS_SYSCOMMAND, 0, cmd, 0,
               bitmap(minimized ? SBMP_RESTOREBUTTON : SBMP_MINBUTTON), nullptr);
  }
  if ((fl & FCF_MAXBUTTON) != 0) {
    const USHORT cmd = maximized ? SC_RESTORE : SC_MAXIMIZE;
    insertItem(minmax, MIS_BITMAP | MIS_SYSCOMMAND, 0, cmd, 0,
               bitmap(maximized ? SBMP_RESTOREBUTTON : SBMP_MAXBUTTON), nullptr);
  }
}

// Only the bits in mask change: on sets them, off clears them. With MIA_DISABLED, callers
// therefore pass the condition under which the command is unavailable.
void setAttr(HWND menu, USHORT id, USHORT mask, bool on) {
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(mask, on ? mask : 0));
}

}  // namespace

// Flags that ask for child controls, such as FCF_TITLEBAR, have no style here and drop out. More
// than one border style can result; borderSize then settles which one counts.
ULONG frameStyleOfFlags(ULONG fl) {
  ULONG style = 0;
  style |= (fl & FCF_DLGBORDER) != 0 ? FS_DLGBORDER : 0;
  style |= (fl & FCF_SIZEBORDER) != 0 ? FS_SIZEBORDER : 0;
  style |= (fl & FCF_BORDER) != 0 ? FS_BORDER : 0;
  style |= (fl & FCF_NOBYTEALIGN) != 0 ? FS_NOBYTEALIGN : 0;
  style |= (fl & FCF_SCREENALIGN) != 0 ? FS_SCREENALIGN : 0;
  style |= (fl & FCF_MOUSEALIGN) != 0 ? FS_MOUSEALIGN : 0;
  style |= (fl & FCF_ICON) != 0 ? FS_ICON : 0;
  style |= (fl & FCF_ACCELTABLE) != 0 ? FS_ACCELTABLE : 0;
  style |= (fl & FCF_SHELLPOSITION) != 0 ? FS_SHELLPOSITION : 0;
  style |= (fl & FCF_TASKLIST) != 0 ? FS_TASKLIST : 0;
  style |= (fl & FCF_NOMOVEWITHOWNER) != 0 ? FS_NOMOVEWITHOWNER : 0;
  style |= (fl & FCF_SYSMODAL) != 0 ? FS_SYSMODAL : 0;
  style |= (fl & FCF_AUTOICON) != 0 ? FS_AUTOICON : 0;
  return style;
}

// Each control is looked up by id first, so a repeated call adds only missing ones and leaves
// existing ones, title text included, untouched.
void createFrameControls(HWND frame, ULONG fl, PCSZ title) {
  if ((fl & FCF_SYSMENU) != 0 && !WinWindowFromID(frame, FID_SYSMENU)) {
    createSystemMenu(frame, fl);
  }
  if ((fl & FCF_TITLEBAR) != 0 && !WinWindowFromID(frame, FID_TITLEBAR)) {
    makeControl(frame, WC_TITLEBAR, title ? title : "", 0, FID_TITLEBAR);
  }
  if ((fl & (FCF_MINBUTTON | FCF_MAXBUTTON)) != 0 && !WinWindowFromID(frame, FID_MINMAX)) {
    const HWND minmax = makeControl(frame, WC_MENU, nullptr, MS_TITLEBUTTON, FID_MINMAX);
    setMinMaxItems(minmax, fl, WinQueryWindowULong(frame, QWL_STYLE));
  }
  if ((fl & FCF_VERTSCROLL) != 0 && !WinWindowFromID(frame, FID_VERTSCROLL)) {
    makeControl(frame, WC_SCROLLBAR, nullptr, SBS_VERT, FID_VERTSCROLL);
  }
  if ((fl & FCF_HORZSCROLL) != 0 && !WinWindowFromID(frame, FID_HORZSCROLL)) {
    makeControl(frame, WC_SCROLLBAR, nullptr, SBS_HORZ, FID_HORZSCROLL);
  }
}

void syncFrameControls(HWND frame) {
  const FrameData* data = frameData(frame);
  if (!data) {
    return;
  }
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if (HWND minmax = WinWindowFromID(frame, FID_MINMAX)) {
    // createFlags also gives the layout its button count, so the control's width and its items
    // come from the same field.
    setMinMaxItems(minmax, data->createFlags, style);
  }
  if (HWND pull = data->systemPullDown) {
    const bool normal = (style & (WS_MINIMIZED | WS_MAXIMIZED)) == 0;
    // A maximised frame ends with Restore and Minimize enabled and Maximize, Size and Move
    // disabled; a minimised one can still be moved.
    setAttr(pull, SC_RESTORE, MIA_DISABLED, normal);
    setAttr(pull, SC_MINIMIZE, MIA_DISABLED, (style & WS_MINIMIZED) != 0);
    setAttr(pull, SC_MAXIMIZE, MIA_DISABLED, (style & WS_MAXIMIZED) != 0);
    // A minimised or maximised frame keeps its size; it is restored first.
    setAttr(pull, SC_SIZE, MIA_DISABLED, !normal);
    setAttr(pull, SC_MOVE, MIA_DISABLED, (style & WS_MAXIMIZED) != 0);
  }
}

}  // namespace pm::frame
