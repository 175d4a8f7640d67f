// The help manager's calls (WinCreateHelpInstance and the others) and its HK_HELP hook.
#include <cstdio>
#include <variant>

#include "core/startup.h"
#include "core/thread_state.h"
#include "help/help_instance.h"
#include "pm/help.h"
#include "pm/win.h"
#include "pm/wininput.h"

namespace pm::help {
namespace {

// PM's HELPINIT is 44 bytes. A program written for it that states that size still hands over a
// whole record of this platform's layout (it was compiled against it), so both are taken.
constexpr ULONG kPmHelpInitSize = 44;

// The window whose help instance a help request goes to: the active window, else the top-level
// window of the focus.
HWND requestingWindow() {
  if (const HWND active = WinQueryActiveWindow(HWND_DESKTOP); active != 0) {
    return active;
  }
  HWND w = WinQueryFocus(HWND_DESKTOP);
  while (w != 0) {
    const HWND parent = WinQueryWindow(w, QW_PARENT);
    if (parent == 0 || parent == HWND_DESKTOP || parent == HWND_OBJECT) {
      break;
    }
    w = parent;
  }
  return w;
}

// The help manager's HK_HELP hook: WinDefWindowProc calls it with the help requests no window
// took. The instance of the requesting window handles them on its own thread.
BOOL helpHook(HAB /*hab*/, SHORT mode, USHORT idTopic, USHORT idSubTopic, PRECTL /*position*/) {
  const HWND window = requestingWindow();
  const HWND instance = window != 0 ? findHelpInstance(window) : 0;
  if (instance == 0) {
    return FALSE;
  }
  return LONGFROMMR(WinSendMsg(instance, HMP_HELP_REQUEST, MPFROMSHORT(static_cast<USHORT>(mode)),
                               MPFROM2SHORT(idTopic, idSubTopic))) != 0
             ? TRUE
             : FALSE;
}

const core::StartupRegistration kStart(core::StartupStage::kServices, [] {
  WinRegisterClass(0, kHelpInstanceClass, helpInstanceProc, 0, sizeof(void*));
  WinSetHook(0, 0, HK_HELP, reinterpret_cast<PFN>(helpHook), 0);
});

// The help table the record names: none, a resource of the module, or a table in memory.
ULONG loadInitialTable(HelpInstance& s, const HELPINIT& init) {
  if (!init.phtHelpTable) {
    return 0;
  }
  const auto value = reinterpret_cast<std::uintptr_t>(init.phtHelpTable);
  if (const std::optional<USHORT> id = helpTableResourceId(value)) {
    std::optional<HelpTable> table = loadHelpTable(init.hmodHelpTableModule, *id);
    if (!table) {
      std::fprintf(stderr, "help: help table %u not found in module %u\n", *id, init.hmodHelpTableModule);
      return HMERR_HELPTABLE_UNDEFINE;
    }
    s.table = std::move(*table);
    return 0;
  }
  ULONG error = HMERR_HELPTABLE_UNDEFINE;
  std::optional<HelpTable> table = readHelpTable(init.phtHelpTable, &error);
  if (!table) {
    return error;
  }
  s.table = std::move(*table);
  return 0;
}

}  // namespace
}  // namespace pm::help

using namespace pm;

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
  if (!phinit) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (phinit->cb != sizeof(HELPINIT) && phinit->cb != help::kPmHelpInitSize) {
    phinit->ulReturnCode = HMERR_HELP_INSTANCE_UNDEFINE;
    return 0;
  }
  auto state = std::make_unique<help::HelpInstance>();
  state->hab = hab;
  state->windowTitle = phinit->pszHelpWindowTitle ? phinit->pszHelpWindowTitle : "Help";
  state->showPanelIds = phinit->fShowPanelId == CMIC_SHOW_PANEL_ID;
  std::variant<std::vector<help::Library>, ULONG> libraries =
      help::loadHelpLibraries(phinit->pszHelpLibraryName ? phinit->pszHelpLibraryName : "");
  if (const ULONG* rc = std::get_if<ULONG>(&libraries)) {
    phinit->ulReturnCode = *rc;
    return 0;
  }
  state->libraries = std::move(std::get<std::vector<help::Library>>(libraries));
  if (const ULONG rc = help::loadInitialTable(*state, *phinit); rc != 0) {
    phinit->ulReturnCode = rc;
    return 0;
  }
  const HWND hwnd = WinCreateWindow(HWND_OBJECT, help::kHelpInstanceClass, nullptr, 0, 0, 0, 0, 0, 0,
                                    HWND_BOTTOM, 0, nullptr, nullptr);
  if (hwnd == 0) {
    phinit->ulReturnCode = HMERR_NO_MEMORY;
    return 0;
  }
  WinSetWindowPtr(hwnd, QWL_USER, state.release());
  help::noteInstanceCreated(hwnd);
  phinit->ulReturnCode = 0;
  return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  if (!help::isHelpInstance(hwndHelpInstance)) {
    core::setError(HMERR_INVALID_DESTROY_HELP_INST);
    return FALSE;
  }
  return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  if (hwndHelpInstance != 0 && !help::isHelpInstance(hwndHelpInstance)) {
    core::setError(HMERR_INVALID_ASSOC_HELP_INST);
    return FALSE;
  }
  if (!WinIsWindow(0, hwndApp)) {
    core::setError(HMERR_INVALID_ASSOC_APP_WND);
    return FALSE;
  }
  WinSendMsg(hwndApp, WM_SETHELPINFO, MPFROMHWND(hwndHelpInstance), MPVOID);
  if (hwndHelpInstance != 0) {
    // The instance remembers its windows so that they forget it when it goes; it is told on its
    // own thread.
    WinSendMsg(hwndHelpInstance, help::HMP_ASSOCIATED, MPFROMHWND(hwndApp), MPVOID);
  }
  return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
  if (!WinIsWindow(0, hwndApp)) {
    core::setError(HMERR_INVALID_QUERY_APP_WND);
    return 0;
  }
  const HWND instance = help::findHelpInstance(hwndApp);
  if (instance == 0) {
    core::setError(HMERR_NO_HELP_INST_IN_CHAIN);
  }
  return instance;
}

BOOL WinLoadHelpTable(HWND hwndHelpInstance, ULONG idHelpTable, HMODULE Module) {
  if (!help::isHelpInstance(hwndHelpInstance)) {
    core::setError(HMERR_INVALID_HELP_INSTANCE_HDL);
    return FALSE;
  }
  return LONGFROMMR(WinSendMsg(hwndHelpInstance, HM_LOAD_HELP_TABLE, MPFROM2SHORT(idHelpTable, 0xFFFF),
                               MPFROMLONG(Module))) == 0
             ? TRUE
             : FALSE;
}

BOOL WinCreateHelpTable(HWND hwndHelpInstance, PHELPTABLE phtHelpTable) {
  if (!help::isHelpInstance(hwndHelpInstance)) {
    core::setError(HMERR_INVALID_HELP_INSTANCE_HDL);
    return FALSE;
  }
  return LONGFROMMR(WinSendMsg(hwndHelpInstance, HM_CREATE_HELP_TABLE, MPFROMP(phtHelpTable), MPVOID)) == 0
             ? TRUE
             : FALSE;
}
