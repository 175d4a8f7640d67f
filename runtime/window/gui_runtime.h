// The runtime's one process-wide record, its initialisation and shutdown, the message-filter
// hook of the main thread's modal loops, the program's names and its command line.
//
// GuiRuntime is written on the main thread only: during start-up, by GuiQuit, by the hook and
// by the loaded-window procedure. Worker threads never touch it. The six text fields are
// zero-terminated and hold at most 255 characters; longer names are cut to fit.
#ifndef GUI_RUNTIME_H
#define GUI_RUNTIME_H

#include "pm/win.h"
#include "values/gui_string.h"

constexpr int kGuiNameSize = 256;

struct GuiRuntime {
  HAB hab;
  HMQ hmq;
  PID pid;
  LONG argc;
  char** argv;  // as the program's start-up code passed it; not copied
  HWND hwndHelp;
  HWND hwndMainFrame;
  HWND hwndInitialFocus;
  char szTitle[kGuiNameSize];
  char szMsgFile[kGuiNameSize];
  char szCurMsgFile[kGuiNameSize];
  char szHelpFile[kGuiNameSize];
  char szLoadedHelpLib[kGuiNameSize];
  char szHelpLib[kGuiNameSize];
  HMODULE hmodHelpTable;
  SHORT sExitCode;
};

// The one record; never null.
GuiRuntime& GuiRuntimeGet();

// Initialises PM for the main thread, the predefined descriptors and the event nesting depth,
// and installs the message-filter hook; answers WinSetHook's result.
BOOL GuiInit(GuiRuntime& rt);
// Gives the focus back to the window that had it at start, ends the queue and PM for the thread.
BOOL GuiTerm();
// The hook: help-library switching on WM_HELP, the main frame's consent on WM_QUIT.
BOOL GuiMsgFilterHook(HAB hab, PQMSG pqmsg, ULONG msgf);

// Fixes the process id, the title, the message file and help library names, clears the help
// instance, main frame and exit code, then runs the start-up hooks.
void GuiSetProgramName(const char* name, const char* title);
LONG GuiSetArgs(LONG argc, char** argv);
SHORT GuiArgCount();
// The argument of that index (0 is the program path); empty for an index out of range.
void GuiArg(GuiString& out, SHORT index);

// Start-up hooks: run once each, in registration order, when the program names itself.
ULONG GuiAddStartupHook(void (*hook)());
void GuiRunStartupHooks();

// The event nesting depth the event guard counts; GuiInit sets it to 0.
LONG& GuiEventDepth();

namespace gui {
// Copies text (null counts as empty) into one of the record's name fields, cut to its 255
// characters; answers the bytes copied, terminator included.
ULONG copyName(char (&field)[kGuiNameSize], const char* text);
}  // namespace gui

#endif
