// The help windows' panels, asked of each help window on its own thread.
#include "control/help_panels.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "control/json.h"
#include "control/window_tree.h"
#include "help/help_viewer.h"
#include "pm/os2.h"
#include "win/window.h"

namespace pm::control {
namespace {

constexpr auto kPanelWait = std::chrono::milliseconds(250);

bool isHelpWindow(HWND frame) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  char name[64] = {};
  const LONG length = client != 0 ? WinQueryClassName(client, sizeof name, name) : 0;
  return length > 0 && std::strcmp(name, help::kHelpWindowClass) == 0;
}

}  // namespace

std::vector<HelpPanelNode> collectHelpPanels() {
  const auto deadline = std::chrono::steady_clock::now() + kPanelWait;
  std::vector<HelpPanelNode> panels;
  for (const HWND frame : childrenOf(HWND_DESKTOP)) {
    if (!isHelpWindow(frame)) {
      continue;
    }
    // The viewer's state belongs to its thread; the answer is shared with a call that may run
    // after the wait has ended.
    auto answer = std::make_shared<std::optional<HelpPanelNode>>();
    const std::optional<MRESULT> done = win::runOnOwnerThreadUntil(
        frame,
        [frame, answer]() -> MRESULT {
          if (const std::optional<help::ShownPanel> shown = help::shownHelpPanel(frame)) {
            *answer = HelpPanelNode{frame, shown->panel->res, shown->panel->title};
          }
          return MRFROMLONG(1);
        },
        deadline);
    if (done && *answer) {
      panels.push_back(std::move(**answer));
    }
  }
  return panels;
}

std::string helpPanelsJson(const std::vector<HelpPanelNode>& panels) {
  std::string out = "[";
  for (std::size_t i = 0; i < panels.size(); ++i) {
    out += (i > 0 ? ",{" : "{");
    out += "\"window\":" + jsonHex(panels[i].window) + ",\"panel\":" + std::to_string(panels[i].panel) +
           ",\"title\":" + jsonCp850String(panels[i].title) + "}";
  }
  return out + "]";
}

}  // namespace pm::control
