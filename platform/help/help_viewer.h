// The help window: a standard frame of the help instance's thread, titled with the help window
// title, whose client shows one panel at a time: the panel's title, its text wrapped to the
// window and scrollable (arrows, Page Up and Page Down, Home and End, a click on the scroll
// track). A click on a link shows the panel it leads to; Esc goes back to the panel shown
// before and closes the window on the first; F1 shows the help on using help.
//
// The window belongs to its help instance, which creates it on first use and destroys it with
// itself; the functions below take the frame. The state lives behind the client's QWL_USER and
// is touched only on the window's own thread.
#ifndef PM_HELP_HELP_VIEWER_H
#define PM_HELP_HELP_VIEWER_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/help_library.h"
#include "pm/types.h"

namespace pm::help {

// The class of the help window, registered at start.
extern const char* const kHelpWindowClass;
MRESULT helpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A panel and the document that holds it (which keeps it alive).
struct ShownPanel {
  Library document;
  const Panel* panel = nullptr;
};

// What the help window shows: the window title and the libraries that its links lead into.
struct HelpWindowSetup {
  std::string title;
  std::vector<Library> libraries;
  bool showPanelIds = false;
};

// Creates the (hidden) help window of an instance on the calling thread; its frame.
HWND createHelpWindow(HWND hwndInstance);
// Shows a panel in the window, after the panels shown before (Esc goes back to them); the window
// is shown and activated.
void showHelpPanel(HWND hwndViewer, const HelpWindowSetup& setup, ShownPanel panel);
// Hides the window and forgets the panels it showed.
void dismissHelpWindow(HWND hwndViewer);
// The panel the window shows, or nothing when it is hidden.
std::optional<ShownPanel> shownHelpPanel(HWND hwndViewer);
// The first text line the window shows at its top (0 until it is scrolled).
LONG helpWindowTopLine(HWND hwndViewer);

}  // namespace pm::help

#endif
