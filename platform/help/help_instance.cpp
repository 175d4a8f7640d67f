// The help instance's window procedure: the HM_ messages, help requests from the HK_HELP hook,
// and the panels the help manager makes itself (using help, the index, the contents).
#include "help/help_instance.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <variant>

#include "help/help_viewer.h"
#include "pm/win.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"

namespace pm::help {

const char* const kHelpInstanceClass = "PMHelpInstance";

namespace {

struct InstanceSet {
  std::mutex mutex;
  std::set<HWND> live;
};

InstanceSet& instances() {
  static auto* set = new InstanceSet;
  return *set;
}

HelpInstance* stateOf(HWND hwnd) {
  return static_cast<HelpInstance*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// The help manager's own panel on using help, shown for HM_DISPLAY_HELP with no panel.
constexpr std::string_view kUsingHelp =
    ":userdoc.\n"
    ":h1 res=1.Using help\n"
    ":p.Help tells you about the window or the field you are working in. Press F1 to see the\n"
    "help for the field or choice that has the cursor; where a field has none, the help for its\n"
    "window is shown.\n"
    ":p.In the help window:\n"
    ":ul compact.\n"
    ":li.:hp2.Up Arrow:ehp2. and :hp2.Down Arrow:ehp2. scroll the text by a line.\n"
    ":li.:hp2.Page Up:ehp2. and :hp2.Page Down:ehp2. scroll it by a window.\n"
    ":li.:hp2.Home:ehp2. and :hp2.End:ehp2. go to its beginning and its end.\n"
    ":li.Click a highlighted word to see the help it leads to.\n"
    ":li.:hp2.Esc:ehp2. goes back to the help shown before, and closes the help window when there\n"
    "is none.\n"
    ":eul.\n"
    ":euserdoc.\n";

// A panel the help manager makes itself, as a library of its own so that the help window can
// hold it like any other.
ShownPanel madePanel(Panel panel) {
  auto doc = std::make_shared<HelpDocument>();
  doc->panels.push_back(std::move(panel));
  Library library = doc;
  return ShownPanel{library, &library->panels.front()};
}

ShownPanel usingHelpPanel() {
  static const Library library = [] {
    std::variant<HelpDocument, ParseError> parsed = parseHelpDocument(kUsingHelp);
    return std::make_shared<const HelpDocument>(std::move(std::get<HelpDocument>(parsed)));
  }();
  return ShownPanel{library, &library->panels.front()};
}

// A list of links to panels: the contents (in library order, indented by heading level) or
// the index (sorted by title).
ShownPanel linkListPanel(const HelpInstance& s, const std::string& title, bool sorted) {
  std::vector<const Panel*> panels;
  for (const Library& library : s.libraries) {
    for (const Panel& p : library->panels) {
      if (p.res != 0) {
        panels.push_back(&p);
      }
    }
  }
  if (sorted) {
    std::stable_sort(panels.begin(), panels.end(),
                     [](const Panel* a, const Panel* b) { return a->title < b->title; });
  }
  Panel list;
  list.title = title;
  for (const Panel* p : panels) {
    Block item;
    item.kind = Block::Kind::ListItem;
    item.level = sorted ? 1 : std::max(1, p->level);
    item.bullet = false;
    item.spans.push_back(Span{p->title, false, p->res});
    list.blocks.push_back(std::move(item));
  }
  return madePanel(std::move(list));
}

std::optional<ShownPanel> findPanel(const HelpInstance& s, USHORT res) {
  for (const Library& library : s.libraries) {
    if (const Panel* p = library->findPanel(res)) {
      return ShownPanel{library, p};
    }
  }
  return std::nullopt;
}

std::optional<ShownPanel> findPanel(const HelpInstance& s, std::string_view name) {
  for (const Library& library : s.libraries) {
    if (const Panel* p = library->findPanel(name)) {
      return ShownPanel{library, p};
    }
  }
  return std::nullopt;
}

// The program's window that is active, remembered so that it stays the one meant while the
// help window (which is the help manager's, not the program's) is active.
void noteAppWindow(HelpInstance& s) {
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  if (active != 0 && active != s.viewer) {
    s.lastAppWindow = active;
  }
}

// The window whose help table entry applies and which hears of errors: the one the program
// named with HM_SET_ACTIVE_WINDOW, else the program's active window, else the first window the
// instance is associated with.
HWND activeWindow(const HelpInstance& s) {
  if (s.activeWindow != 0 && WinIsWindow(s.hab, s.activeWindow)) {
    return s.activeWindow;
  }
  if (s.lastAppWindow != 0 && WinIsWindow(s.hab, s.lastAppWindow)) {
    return s.lastAppWindow;
  }
  for (HWND hwnd : s.associated) {
    if (WinIsWindow(s.hab, hwnd)) {
      return hwnd;
    }
  }
  return 0;
}

MRESULT reportError(const HelpInstance& s, ULONG error) {
  if (const HWND target = activeWindow(s); target != 0) {
    WinSendMsg(target, HM_ERROR, MPFROMLONG(error), MPVOID);
  }
  return MRFROMLONG(error);
}

MRESULT show(HWND hwnd, HelpInstance& s, ShownPanel panel) {
  if (s.viewer == 0 || !WinIsWindow(s.hab, s.viewer)) {
    s.viewer = createHelpWindow(hwnd);
    if (s.viewer == 0) {
      return reportError(s, HMERR_NO_MEMORY);
    }
  }
  showHelpPanel(s.viewer, HelpWindowSetup{s.windowTitle, s.libraries, s.showPanelIds}, std::move(panel));
  return MRFROMLONG(0);
}

MRESULT showById(HWND hwnd, HelpInstance& s, USHORT res) {
  std::optional<ShownPanel> panel = findPanel(s, res);
  if (!panel) {
    return reportError(s, HMERR_PANEL_NOT_FOUND);
  }
  return show(hwnd, s, std::move(*panel));
}

MRESULT showUsingHelp(HWND hwnd, HelpInstance& s) {
  if (s.usingHelpPanel != 0) {
    return showById(hwnd, s, s.usingHelpPanel);
  }
  return show(hwnd, s, usingHelpPanel());
}

// HM_DISPLAY_HELP: by res= number or by name; without a panel, the help on using help, as
// PM's help manager shows it.
MRESULT onDisplayHelp(HWND hwnd, HelpInstance& s, MPARAM mp1, MPARAM mp2) {
  if (mp1 == nullptr) {
    return showUsingHelp(hwnd, s);
  }
  if (LONGFROMMP(mp2) == HM_PANELNAME) {
    std::optional<ShownPanel> panel = findPanel(s, static_cast<PCSZ>(mp1));
    if (!panel) {
      return reportError(s, HMERR_PANEL_NOT_FOUND);
    }
    return show(hwnd, s, std::move(*panel));
  }
  return showById(hwnd, s, SHORT1FROMMP(mp1));
}

const HelpTableWindow* tableEntry(const HelpInstance& s, HWND active, USHORT topic) {
  if (s.activeWindow != 0 && active == s.activeWindow) {
    if (const HelpTableWindow* w = s.table.find(WinQueryWindowUShort(active, QWS_ID))) {
      return w;
    }
  }
  if (const HelpTableWindow* w = s.table.find(topic)) {
    return w;
  }
  return active != 0 ? s.table.find(WinQueryWindowUShort(active, QWS_ID)) : nullptr;
}

MRESULT showExtendedHelp(HWND hwnd, HelpInstance& s, const HelpTableWindow* entry, HWND active) {
  if (!entry || entry->idExtPanel == 0) {
    if (active != 0) {
      WinSendMsg(active, HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
    }
    return MRFROMLONG(HMERR_HELPITEM_NOT_FOUND);
  }
  return showById(hwnd, s, entry->idExtPanel);
}

// The subtable's panel for the control asked about, else for the window with the focus or one
// of its parents below the active window (a control made of several windows).
USHORT subtablePanel(const HelpTableWindow& entry, USHORT subTopic, HWND active, SHORT mode) {
  if (const USHORT panel = entry.panelOf(subTopic); panel != 0) {
    return panel;
  }
  if (mode != HLPM_WINDOW || active == 0) {
    return 0;
  }
  // Only windows inside the active window count: the focus may lie elsewhere (in a message box
  // that the active window owns).
  std::vector<USHORT> ids;
  HWND w = WinQueryFocus(HWND_DESKTOP);
  for (; w != 0 && w != active && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT)) {
    ids.push_back(WinQueryWindowUShort(w, QWS_ID));
  }
  if (w != active) {
    return 0;
  }
  for (USHORT id : ids) {
    if (const USHORT panel = entry.panelOf(id); panel != 0) {
      return panel;
    }
  }
  return 0;
}

// The window a request is about: the active one, or the owner of it that has the request's
// window id (a message box hands its Help to its owner), which then hears the help manager's
// messages.
HWND windowOfTopic(HWND active, USHORT topic) {
  HWND w = active;
  for (int depth = 0; w != 0 && depth < 64; ++depth, w = WinQueryWindow(w, QW_OWNER)) {
    if (WinQueryWindowUShort(w, QWS_ID) == topic) {
      return w;
    }
  }
  return active;
}

// The subtable's panel for the item, else the program's say on HM_HELPSUBITEM_NOT_FOUND, else
// the entry's extended help.
void helpFromEntry(HWND hwnd, HelpInstance& s, const HelpTableWindow& entry, HWND active, SHORT mode,
                   USHORT topic, USHORT subTopic) {
  if (mode == HLPM_FRAME) {
    showExtendedHelp(hwnd, s, &entry, active);
    return;
  }
  if (const USHORT panel = subtablePanel(entry, subTopic, active, mode); panel != 0) {
    showById(hwnd, s, panel);
    return;
  }
  if (active != 0 && LONGFROMMR(WinSendMsg(active, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(mode),
                                           MPFROM2SHORT(topic, subTopic))) != 0) {
    return;
  }
  showExtendedHelp(hwnd, s, &entry, active);
}

// A help request (F1, a help button, a menu item's help): the panel the active window's
// subtable gives for the control or item; when it has none, and the program does not take care
// of it on HM_HELPSUBITEM_NOT_FOUND, the window's extended help. A window the table does not
// know (a message box, known by its idWindow) is an item of the first of its owners that the
// table knows.
MRESULT onHelpRequest(HWND hwnd, HelpInstance& s, SHORT mode, USHORT topic, USHORT subTopic) {
  const HWND active = windowOfTopic(activeWindow(s), topic);
  if (const HelpTableWindow* entry = tableEntry(s, active, topic)) {
    helpFromEntry(hwnd, s, *entry, active, mode, topic, subTopic);
    return MRFROMLONG(TRUE);
  }
  HWND w = active != 0 ? WinQueryWindow(active, QW_OWNER) : 0;
  for (int depth = 0; w != 0 && depth < 64; ++depth, w = WinQueryWindow(w, QW_OWNER)) {
    if (const HelpTableWindow* entry = s.table.find(WinQueryWindowUShort(w, QWS_ID))) {
      helpFromEntry(hwnd, s, *entry, w, HLPM_WINDOW, WinQueryWindowUShort(w, QWS_ID), topic);
      return MRFROMLONG(TRUE);
    }
  }
  reportError(s, HMERR_HELPITEM_NOT_FOUND);
  return MRFROMLONG(TRUE);
}

MRESULT onExtHelp(HWND hwnd, HelpInstance& s) {
  const HWND active = activeWindow(s);
  const HelpTableWindow* entry =
      active != 0 ? tableEntry(s, active, WinQueryWindowUShort(active, QWS_ID)) : nullptr;
  return showExtendedHelp(hwnd, s, entry, active);
}

MRESULT onKeysHelp(HWND hwnd, HelpInstance& s) {
  const HWND active = activeWindow(s);
  const USHORT panel = active != 0 ? SHORT1FROMMR(WinSendMsg(active, HM_QUERY_KEYS_HELP, MPVOID, MPVOID)) : 0;
  if (panel == 0) {
    return reportError(s, HMERR_PANEL_NOT_FOUND);
  }
  return showById(hwnd, s, panel);
}

// HM_SET_HELP_LIBRARY_NAME: the libraries named replace the ones held. When one cannot be read
// the instance keeps what it had, so help goes on working, and the error is the answer.
MRESULT onSetLibraryName(HelpInstance& s, MPARAM mp1) {
  if (mp1 == nullptr) {
    return MRFROMLONG(HMERR_OPEN_LIB_FILE);
  }
  std::variant<std::vector<Library>, ULONG> loaded = loadHelpLibraries(static_cast<PCSZ>(mp1));
  if (const ULONG* rc = std::get_if<ULONG>(&loaded)) {
    return MRFROMLONG(*rc);
  }
  s.libraries = std::move(std::get<std::vector<Library>>(loaded));
  // The panel shown came from the library given up.
  if (s.viewer != 0) {
    dismissHelpWindow(s.viewer);
  }
  return MRFROMLONG(0);
}

// HM_LOAD_HELP_TABLE: mp1 the table's id (the resource form, 0xFFFF in the high word, or the
// bare id), mp2 the module.
MRESULT onLoadHelpTable(HelpInstance& s, MPARAM mp1, MPARAM mp2) {
  const ULONG value = LONGFROMMP(mp1);
  if ((value >> 16U) != 0 && (value >> 16U) != 0xFFFFU) {
    return MRFROMLONG(HMERR_HELPTABLE_UNDEFINE);
  }
  std::optional<HelpTable> table = loadHelpTable(LONGFROMMP(mp2), static_cast<USHORT>(value & 0xFFFFU));
  if (!table) {
    return MRFROMLONG(HMERR_HELPTABLE_UNDEFINE);
  }
  s.table = std::move(*table);
  return MRFROMLONG(0);
}

MRESULT onCreateHelpTable(HelpInstance& s, MPARAM mp1) {
  if (mp1 == nullptr) {
    return MRFROMLONG(HMERR_HELPTABLE_UNDEFINE);
  }
  ULONG error = HMERR_HELPTABLE_UNDEFINE;
  std::optional<HelpTable> table = readHelpTable(static_cast<const HELPTABLE*>(mp1), &error);
  if (!table) {
    return MRFROMLONG(error);
  }
  s.table = std::move(*table);
  return MRFROMLONG(0);
}

MRESULT onSetShowPanelId(HelpInstance& s, MPARAM mp1) {
  switch (LONGFROMMP(mp1)) {
    case CMIC_HIDE_PANEL_ID: s.showPanelIds = false; break;
    case CMIC_SHOW_PANEL_ID: s.showPanelIds = true; break;
    case CMIC_TOGGLE_PANEL_ID: s.showPanelIds = !s.showPanelIds; break;
    default: return MRFROMLONG(HMERR_INVALID_HELP_INSTANCE_HDL);
  }
  if (s.viewer != 0) {
    WinInvalidateRect(s.viewer, nullptr, FALSE);
  }
  return MRFROMLONG(0);
}

MRESULT onSetWindowTitle(HelpInstance& s, MPARAM mp1) {
  s.windowTitle = mp1 ? static_cast<PCSZ>(mp1) : "";
  if (s.viewer != 0) {
    WinSetWindowText(s.viewer, s.windowTitle.c_str());
    WinInvalidateRect(s.viewer, nullptr, FALSE);
  }
  return MRFROMLONG(0);
}

// The windows the instance was tied to forget it, and its help window goes with it.
MRESULT onDestroy(HWND hwnd) {
  {
    std::lock_guard lock(instances().mutex);
    instances().live.erase(hwnd);
  }
  HelpInstance* s = stateOf(hwnd);
  if (!s) {
    return MRFROMLONG(0);
  }
  for (HWND app : s->associated) {
    if (WinIsWindow(s->hab, app) &&
        static_cast<HWND>(LONGFROMMR(WinSendMsg(app, WM_QUERYHELPINFO, MPVOID, MPVOID))) == hwnd) {
      WinSendMsg(app, WM_SETHELPINFO, MPVOID, MPVOID);
    }
  }
  if (s->viewer != 0) {
    WinDestroyWindow(s->viewer);
  }
  delete s;
  WinSetWindowPtr(hwnd, QWL_USER, nullptr);
  return MRFROMLONG(0);
}

MRESULT dispatch(HWND hwnd, HelpInstance& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  noteAppWindow(s);
  switch (msg) {
    case HM_DISPLAY_HELP: return onDisplayHelp(hwnd, s, mp1, mp2);
    case HM_EXT_HELP: return onExtHelp(hwnd, s);
    case HM_KEYS_HELP: return onKeysHelp(hwnd, s);
    case HM_HELP_INDEX: return show(hwnd, s, linkListPanel(s, "Help index", true));
    case HM_HELP_CONTENTS: return show(hwnd, s, linkListPanel(s, "Contents", false));
    case HM_DISMISS_WINDOW: {
      if (s.viewer == 0 || !WinIsWindowVisible(s.viewer)) {
        return MRFROMLONG(HMERR_HELP_INST_CALLED_INVALID);
      }
      dismissHelpWindow(s.viewer);
      return MRFROMLONG(0);
    }
    case HM_SET_ACTIVE_WINDOW: s.activeWindow = HWNDFROMMP(mp1); return MRFROMLONG(TRUE);
    case HM_SET_HELP_LIBRARY_NAME: return onSetLibraryName(s, mp1);
    case HM_LOAD_HELP_TABLE: return onLoadHelpTable(s, mp1, mp2);
    case HM_CREATE_HELP_TABLE: return onCreateHelpTable(s, mp1);
    case HM_SET_HELP_WINDOW_TITLE: return onSetWindowTitle(s, mp1);
    case HM_SET_SHOW_PANEL_ID: return onSetShowPanelId(s, mp1);
    case HM_REPLACE_USING_HELP: s.usingHelpPanel = SHORT1FROMMP(mp1); return MRFROMLONG(0);
    case HMP_ASSOCIATED: {
      const HWND app = HWNDFROMMP(mp1);
      if (std::find(s.associated.begin(), s.associated.end(), app) == s.associated.end()) {
        s.associated.push_back(app);
      }
      return MRFROMLONG(TRUE);
    }
    case HMP_HELP_REQUEST:
      return onHelpRequest(hwnd, s, static_cast<SHORT>(SHORT1FROMMP(mp1)), SHORT1FROMMP(mp2),
                           SHORT2FROMMP(mp2));
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

MRESULT helpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DESTROY) {
    return onDestroy(hwnd);
  }
  if (HelpInstance* s = stateOf(hwnd)) {
    return dispatch(hwnd, *s, msg, mp1, mp2);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool isHelpInstance(HWND hwnd) {
  std::lock_guard lock(instances().mutex);
  return hwnd != 0 && instances().live.count(hwnd) != 0;
}

void noteInstanceCreated(HWND hwnd) {
  std::lock_guard lock(instances().mutex);
  instances().live.insert(hwnd);
}

HWND findHelpInstance(HWND hwnd) {
  // Owners before parents: a dialog gets the help of the window that owns it. The walk is
  // bounded so that an owner loop cannot hold it.
  for (int depth = 0; hwnd != 0 && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && depth < 64; ++depth) {
    const auto instance = static_cast<HWND>(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYHELPINFO, MPVOID, MPVOID)));
    if (instance != 0 && isHelpInstance(instance)) {
      return instance;
    }
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    hwnd = owner != 0 ? owner : WinQueryWindow(hwnd, QW_PARENT);
  }
  return 0;
}

HWND helpWindowOf(HWND hwndInstance) {
  if (!isHelpInstance(hwndInstance)) {
    return 0;
  }
  const HelpInstance* s = stateOf(hwndInstance);
  return s ? s->viewer : 0;
}

}  // namespace pm::help
