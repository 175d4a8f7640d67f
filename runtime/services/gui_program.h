// Small services around the process: the message file and help library in use, quitting with
// an exit code, beeps and alarms, random numbers, and running and waiting for other programs.
//
// Meant for the main thread: they touch the runtime record without locks. Running and waiting
// block the calling thread until the child ends. None shows the runtime-error box.
#ifndef GUI_PROGRAM_H
#define GUI_PROGRAM_H

#include "pm/win.h"
#include "values/gui_string.h"

// The message file texts are read from next; null goes back to the default. Answers the bytes
// copied, terminator included; a longer name is cut to the field's 255 characters.
ULONG GuiSetMessageFile(const char* name);
// The help library (and the module of its help table) for the next help request; null goes back
// to the default library of module 0. Answers the bytes copied, terminator included.
ULONG GuiSetHelpLibrary(const char* name, HMODULE hmodHelpTable);

// Help requests to the help instance; 0 (nothing sent) without one.
MRESULT GuiHelpDisplay();
MRESULT GuiHelpIndex();
MRESULT GuiHelpContents();
MRESULT GuiHelpPanel(ULONG idPanel);

// Sets the exit code and posts WM_QUIT to the main thread's queue.
BOOL GuiQuit(SHORT code);
APIRET GuiBeep(ULONG frequency, ULONG duration);
BOOL GuiAlarm(SHORT style);

// Seeds the generator (0: the current time in seconds) and answers the seed used.
ULONG GuiRandomize(ULONG seed);
// low + (next number, 0 to 32767) modulo (high - low + 1); low when high is not above low.
LONG GuiRandom(LONG low, LONG high);

// The child's result code; -1 when the wait fails or (flag 0) the child has not ended.
LONG GuiWaitChild(PID pid, USHORT waitFlag);
// Starts a program (never through a shell): -1 on failure, the result code for EXEC_SYNC, the
// child's process id for the asynchronous flags.
LONG GuiRunProgram(const GuiString& program, const GuiString& arguments, ULONG execFlag);

#endif
