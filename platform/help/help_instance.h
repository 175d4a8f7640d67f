// Help instances: the object window behind a HWND that WinCreateHelpInstance returns, its state,
// and how it answers the HM_ messages and the help requests of the HK_HELP hook.
//
// A HelpInstance belongs to its window, which lives on the thread that created it; the state is
// reached only through that window's procedure (other threads send it messages), so it needs no
// lock. The set of live instances is guarded by its own mutex and may be asked from any thread.
#ifndef PM_HELP_HELP_INSTANCE_H
#define PM_HELP_HELP_INSTANCE_H

#include <string>
#include <vector>

#include "help/help_library.h"
#include "help/help_table.h"
#include "pm/help.h"

namespace pm::help {

// The class of help-instance windows, registered at start.
extern const char* const kHelpInstanceClass;

// A help request that reached the HK_HELP hook, sent on to the instance so that it is handled
// on the instance's own thread: mp1 the HLPM_ mode in its low word, mp2 (topic, subtopic).
// In the help manager's own message range, below WM_USER.
constexpr ULONG HMP_HELP_REQUEST = 0x0F01;
// WinAssociateHelpInstance tied the instance to the window in mp1.
constexpr ULONG HMP_ASSOCIATED = 0x0F02;

struct HelpInstance {
  HAB hab = 0;
  std::vector<Library> libraries;
  HelpTable table;
  std::string windowTitle;
  bool showPanelIds = false;
  USHORT usingHelpPanel = 0;  // HM_REPLACE_USING_HELP: the program's own panel, 0 for the system's
  HWND activeWindow = 0;      // HM_SET_ACTIVE_WINDOW, 0 to follow the active window
  HWND lastAppWindow = 0;     // the program's window that was active when it last sent a message
  HWND viewer = 0;            // the help window, made at the first panel shown
  std::vector<HWND> associated;
};

// The procedure of help-instance windows.
MRESULT helpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// True while hwnd is a help instance that has not been destroyed.
bool isHelpInstance(HWND hwnd);
void noteInstanceCreated(HWND hwnd);

// The help instance of a window: its own, else the first along its owners and parents; 0 when
// there is none. Sets no error (the help hook asks it for every help request).
HWND findHelpInstance(HWND hwnd);

// The help window of an instance, 0 before the first panel (for tests and the channel).
HWND helpWindowOf(HWND hwndInstance);

}  // namespace pm::help

#endif
