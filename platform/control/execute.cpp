// The commands' effects.
#include "control/execute.h"

#include <mutex>

#include "control/boxes.h"
#include "control/help_panels.h"
#include "control/idle.h"
#include "control/window_tree.h"
#include "display/display.h"
#include "display/input.h"
#include "display/png.h"
#include "frame/msgbox_record.h"

namespace pm::control {
namespace {

// Carries out a parsed command and words the answer. execute visits the variant with Executor,
// whose overload for the command returns a Reply, and formatReply turns that into the text sent
// back. Key, text and pointer commands share one mutex, held for the whole sequence of events. The
// send functions do not lock it themselves, so direct callers get no such ordering.
constexpr int kButton1 = 1;

// Clients are served on threads of their own; one client's chord or text must not be
// interleaved with another's.
std::mutex& inputMutex() {
  static std::mutex mutex;
  return mutex;
}

void pressAndRelease(const KeyStroke& stroke) {
  display::inputKey(stroke.virtualKey, stroke.character, stroke.scanCode, true);
  display::inputKey(stroke.virtualKey, stroke.character, stroke.scanCode, false);
}

// std::visit needs an overload for every alternative of Command, so a new command without one does
// not compile.
struct Executor {
  Reply operator()(const TreeCommand&) const { return Reply{windowTreeJson(collectWindowTree()) + "\n", {}}; }

  Reply operator()(const BoxesCommand&) const {
    return Reply{boxesJson(frame::recordedMessageBoxes()) + "\n", {}};
  }

  Reply operator()(const PanelsCommand&) const {
    return Reply{helpPanelsJson(collectHelpPanels()) + "\n", {}};
  }

  Reply operator()(const ShotCommand& shot) const {
    std::string why;
    if (!display::writePng(display::snapshot(), shot.path, why)) {
      return Reply{{}, why};
    }
    return {};
  }

  Reply operator()(const PointerCommand& pointer) const {
    const SIZEL screen = display::screenSize();
    const POINTL p = pointer.point;
    // The upper bounds are exclusive: on a screen 1024 wide, x may be 0 to 1023. A refused point
    // sends no input at all.
    if (p.x < 0 || p.y < 0 || p.x >= screen.cx || p.y >= screen.cy) {
      return Reply{{},
                   "point " + std::to_string(p.x) + " " + std::to_string(p.y) + " is outside the " +
                       std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + " screen"};
    }
    // Held over the move and the button events, so another client's move cannot fall between them.
    std::lock_guard lock(inputMutex());
    sendPointer(pointer.action, p, kButton1);
    return {};
  }

  Reply operator()(const KeyCommand& key) const {
    std::lock_guard lock(inputMutex());
    sendKeyChord(key.chord);
    return {};
  }

  Reply operator()(const TypeCommand& type) const {
    std::lock_guard lock(inputMutex());
    sendKeyStrokes(type.strokes);
    return {};
  }

  // Takes no input lock, so a long wait does not hold up other clients' input.
  Reply operator()(const WaitIdleCommand& wait) const {
    switch (waitUntilIdle(wait.timeoutMs)) {
      case IdleResult::Idle: return {};
      case IdleResult::NotIdle: return Reply{{}, "not idle after " + std::to_string(wait.timeoutMs) + " ms"};
      case IdleResult::Busy:
        return Reply{{},
                     "busy: a window thread did not answer within " + std::to_string(wait.timeoutMs) + " ms"};
    }
    return {};
  }
};

}  // namespace

Reply execute(const Command& command) {
  return std::visit(Executor{}, command);
}

// Alt+F4 sends Alt down, F4 down, F4 up, Alt up; the modifier must still be down when the key is
// released.
void sendKeyChord(const KeyChord& chord) {
  for (const KeyStroke& modifier : chord.modifiers) {
    display::inputKey(modifier.virtualKey, modifier.character, modifier.scanCode, true);
  }
  pressAndRelease(chord.key);
  for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it) {
    display::inputKey(it->virtualKey, it->character, it->scanCode, false);
  }
}

void sendKeyStrokes(const std::vector<KeyStroke>& strokes) {
  for (const KeyStroke& stroke : strokes) {
    pressAndRelease(stroke);
  }
}

// The move comes first for all actions. Click meets both conditions below, Move neither.
void sendPointer(PointerAction action, POINTL at, int button) {
  display::inputMouseMove(at);
  if (action == PointerAction::Click || action == PointerAction::Down) {
    display::inputMouseButton(button, true, at);
  }
  if (action == PointerAction::Click || action == PointerAction::Up) {
    display::inputMouseButton(button, false, at);
  }
}

// An empty error is what counts as success, so a failing command must fill it in. Any body is kept
// and sent before the error line.
std::string formatReply(const Reply& reply) {
  if (!reply.error.empty()) {
    return reply.body + "error: " + reply.error + "\n";
  }
  return reply.body + "ok\n";
}

}  // namespace pm::control
