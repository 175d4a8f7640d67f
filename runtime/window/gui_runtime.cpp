// The runtime record, GuiInit and GuiTerm, the program's names, its command line and the
// start-up hooks.
#include "window/gui_runtime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pm/dos.h"
#include "pm/wininput.h"
#include "window/gui_window.h"

namespace {

// Static storage starts zeroed, so GuiArgCount gives 0 and GuiArg empty text before GuiSetArgs has
// run.
GuiRuntime g_runtime;
LONG g_eventDepth = 0;

// The start-up hooks: a heap array that grows by one entry per registration.
using StartupHook = void (*)();
StartupHook* g_hooks = nullptr;
LONG g_hookCount = 0;

// The name with an extension, cut to fit: a name too long for the field loses the extension
// first, as a cut formatted text would.
void formatName(char (&field)[kGuiNameSize], const char* name, const char* extension) {
  // copyName counts the terminator, so one less is the length of the name and the place where the
  // extension starts.
  const ULONG used = gui::copyName(field, name) - 1;
  // A name of 253 characters leaves 256 - 1 - 253 = 2, so ".msg" is cut to ".m"; one of 255 leaves
  // no room at all.
  const std::size_t room = sizeof field - 1 - used;
  const std::size_t add = std::min(std::strlen(extension), room);
  std::memcpy(field + used, extension, add);
  field[used + add] = '\0';
}

void clearDescriptor(GuiWindow& w) {
  std::memset(&w, 0, sizeof w);
}

}  // namespace

ULONG gui::copyName(char (&field)[kGuiNameSize], const char* text) {
  const char* source = text ? text : "";
  const std::size_t length = std::min(std::strlen(source), sizeof field - 1);
  // memmove, so a text that already lies in the same field may be copied onto itself.
  std::memmove(field, source, length);
  field[length] = '\0';
  return static_cast<ULONG>(length + 1);
}

GuiRuntime& GuiRuntimeGet() {
  return g_runtime;
}

LONG& GuiEventDepth() {
  return g_eventDepth;
}

BOOL GuiInit(GuiRuntime& rt) {
  rt.hab = WinInitialize(0);
  // The queue comes before the window queries and the hook, which is set on the current thread's
  // queue through HMQ_CURRENT.
  rt.hmq = WinCreateMsgQueue(rt.hab, 0);
  GuiWindow& desktopWindow = *GuiDesktopWindow();
  GuiWindow& objectWindow = *GuiObjectWindow();
  // Cleared before filling, so the fields not set below, such as the id, are zero.
  clearDescriptor(desktopWindow);
  clearDescriptor(objectWindow);
  clearDescriptor(*GuiForeignWindow());
  std::strcpy(desktopWindow.szType, "Desktop");
  std::strcpy(objectWindow.szType, "Object");
  const HWND desktop = WinQueryDesktopWindow(rt.hab, NULLHANDLE);
  desktopWindow.hwndFrame = desktop;
  desktopWindow.hwndClient = desktop;
  const HWND object = WinQueryObjectWindow(HWND_DESKTOP);
  objectWindow.hwndFrame = object;
  objectWindow.hwndClient = object;
  g_eventDepth = 0;
  // Read before the program makes its own windows, so that GuiTerm can give the focus back.
  rt.hwndInitialFocus = WinQueryFocus(HWND_DESKTOP);
  return WinSetHook(rt.hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&GuiMsgFilterHook), NULLHANDLE);
}

BOOL GuiTerm() {
  GuiRuntime& rt = g_runtime;
  // The window may have been destroyed while the program ran, so it is checked first.
  if (WinIsWindow(rt.hab, rt.hwndInitialFocus)) {
    WinSetFocus(HWND_DESKTOP, rt.hwndInitialFocus);
  }
  // The queue goes before the anchor block it was created with; WinTerminate has to be the last
  // call.
  WinDestroyMsgQueue(rt.hmq);
  return WinTerminate(rt.hab);
}

void GuiSetProgramName(const char* name, const char* title) {
  GuiRuntime& rt = g_runtime;
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  // If the query fails, the process id keeps its earlier value.
  if (DosGetInfoBlocks(&tib, &pib) == NO_ERROR && pib) {
    rt.pid = pib->pib_ulpid;
  }
  // A name "app" gives "app.msg" here and "app.hlp" below.
  formatName(rt.szMsgFile, name, ".msg");
  gui::copyName(rt.szCurMsgFile, rt.szMsgFile);
  formatName(rt.szHelpFile, name, ".hlp");
  // Both library names start out equal, so the message-filter hook switches nothing until
  // szHelpLib is changed.
  gui::copyName(rt.szLoadedHelpLib, rt.szHelpFile);
  gui::copyName(rt.szHelpLib, rt.szHelpFile);
  rt.hmodHelpTable = 0;
  gui::copyName(rt.szTitle, title);
  rt.hwndMainFrame = 0;
  rt.hwndHelp = 0;
  rt.sExitCode = 0;
  // Runs last, so the hooks find the names ready, and a handle or exit code they set is not
  // cleared again.
  GuiRunStartupHooks();
}

LONG GuiSetArgs(LONG argc, char** argv) {
  g_runtime.argc = argc;
  g_runtime.argv = argv;
  return argc;
}

SHORT GuiArgCount() {
  return static_cast<SHORT>(g_runtime.argc);
}

void GuiArg(GuiString& out, SHORT index) {
  // Valid indexes run from 0 to argc - 1.
  if (index < 0 || index >= g_runtime.argc || !g_runtime.argv) {
    GuiStrAssign(out, GuiStrEmpty());
    return;
  }
  GuiStrAssignText(out, g_runtime.argv[index]);
}

ULONG GuiAddStartupHook(void (*hook)()) {
  // The array grows by exactly one entry; when it cannot, the hooks added before stay.
  void* grown = std::realloc(static_cast<void*>(g_hooks),
                             sizeof(StartupHook) * static_cast<std::size_t>(g_hookCount + 1));
  if (!grown) {
    return 0;
  }
  // realloc may have moved the array, so the old pointer must not be used after this point.
  g_hooks = static_cast<StartupHook*>(grown);
  g_hooks[g_hookCount++] = hook;
  return 1;
}

void GuiRunStartupHooks() {
  // The count and the array are read anew each round, so a hook that registers another one may
  // move the array, and the new hook still runs in this pass. Nothing is removed, so a second call
  // runs them all again.
  for (LONG i = 0; i < g_hookCount; ++i) {
    g_hooks[i]();
  }
}
