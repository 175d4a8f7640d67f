// The panels the help windows show, for the channel's `panels` command: the window tree shows a
// help window and its title, but not which panel it holds.
#ifndef PM_CONTROL_HELP_PANELS_H
#define PM_CONTROL_HELP_PANELS_H

#include <string>
#include <vector>

#include "pm/types.h"

namespace pm::control {

struct HelpPanelNode {
  HWND window = 0;    // the help window's frame
  USHORT panel = 0;   // the panel's res number, 0 when its heading has none
  std::string title;  // the panel's heading, code page 850
};

// Every help window on the desktop that shows a panel, top of the z-order first. Each window is
// asked on its own thread, no longer than a quarter of a second in all; a help window whose
// thread does not answer in time is left out.
std::vector<HelpPanelNode> collectHelpPanels();

// The panels as one line of JSON: [{"window":"0x...","panel":5001,"title":"..."}].
std::string helpPanelsJson(const std::vector<HelpPanelNode>& panels);

}  // namespace pm::control

#endif
