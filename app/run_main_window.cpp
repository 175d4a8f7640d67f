// The window side of start-up: the classes, the help instance, the main window loaded, put on
// the task list and run until it is closed, and the help instance destroyed.
#include <cstdio>

#include "plenora.h"
#include "plenora_ids.h"
#include "pm/help.h"
#include "pm/shell.h"
#include "window/gui_controls.h"
#include "window/gui_runtime.h"
#include "window/gui_window_ops.h"

LONG RegisterWindowClasses() {
  const HAB hab = GuiRuntimeGet().hab;
  GuiRegisterButton(hab);
  GuiRegisterEntryField(hab);
  GuiRegisterListBox(hab);
  GuiRegisterStatic(hab);
  WinRegisterClass(hab, "PlenoraFrame1", &MainWindowProc, CS_SIZEREDRAW, 0);
  return 0;
}

namespace {

void createHelpInstance(GuiRuntime& rt) {
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = PHELPTABLEFROMID(ID_HELP_TABLE);
  init.pszHelpWindowTitle = rt.szTitle;
  init.pszHelpLibraryName = rt.szHelpFile;
  rt.hwndHelp = WinCreateHelpInstance(rt.hab, &init);
  if (init.ulReturnCode != 0) {
    rt.hwndHelp = 0;  // the program runs without help
  }
}

void addToTaskList(const GuiRuntime& rt) {
  SWCNTRL entry{};
  entry.hwnd = mainWindow.hwndFrame;
  entry.idProcess = rt.pid;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  // The title is cut to what the entry holds.
  std::snprintf(entry.szSwtitle, sizeof entry.szSwtitle, "%.*s", static_cast<int>(sizeof entry.szSwtitle - 1),
                rt.szTitle);
  WinAddSwitchEntry(&entry);
}

}  // namespace

void RunMainWindow() {
  GuiRuntime& rt = GuiRuntimeGet();
  RegisterWindowClasses();
  createHelpInstance(rt);
  GuiDefineWindow(mainWindow, ID_MAIN_WINDOW, "Frame", &MainWindowProc, 0);
  if (GuiLoadWindow(mainWindow, *GuiDesktopWindow())) {
    addToTaskList(rt);
    rt.hwndMainFrame = mainWindow.hwndFrame;
    GuiRunWindow(mainWindow);
  }
  if (rt.hwndHelp != 0) {
    WinDestroyHelpInstance(rt.hwndHelp);
  }
}
