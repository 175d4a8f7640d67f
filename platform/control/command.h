// The automation channel's command language: one command per line, parsed by a pure function
// so that every line a client may send can be tested and fuzzed without a window system.
//
//   tree                 the window tree as JSON
//   boxes                the message boxes shown, as JSON
//   panels               the panels the help windows show, as JSON
//   shot FILE            the desktop as a PNG file; FILE is an absolute path
//   click X Y            button 1 pressed and released at a screen point
//   move X Y | down X Y | up X Y
//   key NAME             a key with its modifiers: F1, Tab, Alt+F4, Enter, Esc, Up...
//   type TEXT            the characters of TEXT (UTF-8), everything after "type "
//   wait-idle [MS]       until every queue is empty and nothing needs painting (10 s default)
//
// Points are screen pels in PM's coordinates (origin lower left, y up), as the tree gives
// window rectangles. Words are separated by blanks or tabs; a trailing carriage return is
// ignored. A line with a control character, an unknown command or bad arguments is an error.
#ifndef PM_CONTROL_COMMAND_H
#define PM_CONTROL_COMMAND_H

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "control/keys.h"
#include "pm/types.h"

namespace pm::control {

// The longest line the channel takes, newline excluded.
constexpr std::size_t kMaxLineLength = 8192;
// The default and the largest wait of wait-idle, in milliseconds.
constexpr ULONG kDefaultIdleWaitMs = 10000;
constexpr ULONG kMaxIdleWaitMs = 600000;
// The largest coordinate a point may have before it is checked against the screen.
constexpr LONG kMaxCoordinate = 1000000;

enum class PointerAction { Click, Move, Down, Up };

struct TreeCommand {};
struct BoxesCommand {};
struct PanelsCommand {};
struct ShotCommand {
  std::string path;
};
struct PointerCommand {
  PointerAction action;
  POINTL point;
};
struct KeyCommand {
  KeyChord chord;
};
struct TypeCommand {
  std::vector<KeyStroke> strokes;
};
struct WaitIdleCommand {
  ULONG timeoutMs = kDefaultIdleWaitMs;
};

using Command = std::variant<TreeCommand, BoxesCommand, PanelsCommand, ShotCommand, PointerCommand,
                             KeyCommand, TypeCommand, WaitIdleCommand>;

struct ParseResult {
  bool ok = false;
  Command command;
  std::string error;  // why the line was refused, when !ok
};

ParseResult parseCommand(std::string_view line);

// The commands and their arguments, one a line, as `pmctl help` lists them.
std::string commandSummary();

}  // namespace pm::control

#endif
