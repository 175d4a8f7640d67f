// Parsing the channel's command lines.
#include "control/command.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <utility>

namespace pm::control {
namespace {

// Turns one line of client text into a typed Command or a reason for refusing it, without carrying
// anything out. parseCommand cleans and checks the line, splits it into words and lets dispatch
// pick a parser by the first word; that parser checks the arguments and ends in accept or refuse.
// The words are views into the line, not copies, so the line's storage must outlive the parse.
// Limits that depend on the screen are left to the execution step.
constexpr std::size_t kMaxPathLength = PATH_MAX - 1;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Runs of blanks count as one separator, and leading or trailing blanks give no empty words, so a
// blank line returns an empty vector.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) {
      ++i;
    }
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) {
      ++end;
    }
    if (end > i) {
      out.push_back(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// A whole word as a decimal integer with an optional minus sign, within +-limit.
bool parseInteger(std::string_view word, LONG limit, LONG& out) {
  // Requiring ptr to reach the end refuses "12x", where from_chars stops after 12. It takes no
  // plus sign, and a number too big for LONG sets ec. out may be written even when the result is
  // false.
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return !word.empty() && ec == std::errc() && ptr == end && out >= -limit && out <= limit;
}

// The TreeCommand only fills the variant; read command after checking ok.
ParseResult refuse(std::string why) {
  return ParseResult{false, TreeCommand{}, std::move(why)};
}
ParseResult accept(Command command) {
  return ParseResult{true, std::move(command), {}};
}

ParseResult parsePointer(PointerAction action, const std::vector<std::string_view>& args) {
  POINTL point{0, 0};
  // The count is tested first, because args[0] and args[1] exist only when it is two.
  if (args.size() != 2 || !parseInteger(args[0], kMaxCoordinate, point.x) ||
      !parseInteger(args[1], kMaxCoordinate, point.y)) {
    return refuse("expected two whole numbers X Y, each from -" + std::to_string(kMaxCoordinate) + " to " +
                  std::to_string(kMaxCoordinate));
  }
  return accept(PointerCommand{action, point});
}

ParseResult parseShot(std::string_view rest) {
  // Works on the raw rest of the line, so blanks inside a path survive: " /tmp/a b.png " becomes
  // "/tmp/a b.png".
  const std::string_view path = trimmed(rest);
  if (path.empty() || path.front() != '/') {
    return refuse("needs an absolute file path");
  }
  // PATH_MAX counts the terminating null, hence the limit one below it.
  if (path.size() > kMaxPathLength) {
    return refuse("file path too long");
  }
  return accept(ShotCommand{std::string(path)});
}

ParseResult parseKey(const std::vector<std::string_view>& args) {
  if (args.size() != 1) {
    return refuse("needs one key name");
  }
  auto chord = parseKeyName(args[0]);
  if (!chord) {
    return refuse("unknown key \"" + std::string(args[0]) + "\"");
  }
  return accept(KeyCommand{std::move(*chord)});
}

ParseResult parseType(std::string_view rest) {
  // The text is not trimmed, since blanks are characters to type too: "type" and "type " are
  // refused, while "type" followed by two blanks types one.
  if (rest.empty()) {
    return refuse("needs text");
  }
  auto strokes = typedKeys(rest);
  if (!strokes) {
    return refuse("text is not UTF-8");
  }
  return accept(TypeCommand{std::move(*strokes)});
}

ParseResult parseWaitIdle(const std::vector<std::string_view>& args) {
  WaitIdleCommand command;
  LONG ms = 0;
  // parseInteger's range is symmetric, so negative times need their own test; it also keeps the
  // cast to ULONG below from wrapping. Without an argument the command keeps its default time.
  if (args.size() > 1 || (args.size() == 1 && (!parseInteger(args[0], kMaxIdleWaitMs, ms) || ms < 0))) {
    return refuse("takes at most a time in milliseconds (0 to " + std::to_string(kMaxIdleWaitMs) + ")");
  }
  if (args.size() == 1) {
    command.timeoutMs = static_cast<ULONG>(ms);
  }
  return accept(command);
}

ParseResult parseNoArguments(Command command, const std::vector<std::string_view>& args) {
  if (!args.empty()) {
    return refuse("takes no arguments");
  }
  return accept(std::move(command));
}

// The text after the command word and the one blank that ends it.
std::string_view restAfterWord(std::string_view line, std::string_view word) {
  // word must be a view into line, as words() returns it, or the pointer difference means nothing.
  // For "type  hi" start is 4, and the result is " hi": one blank is dropped, the second kept.
  const std::size_t start = static_cast<std::size_t>(word.data() - line.data()) + word.size();
  return start < line.size() ? line.substr(start + 1) : std::string_view{};
}

// The command the word names, parsed; nothing when no command has that name.
std::optional<ParseResult> dispatch(std::string_view name, std::string_view line,
                                    const std::vector<std::string_view>& args) {
  if (name == "tree") return parseNoArguments(TreeCommand{}, args);
  if (name == "boxes") return parseNoArguments(BoxesCommand{}, args);
  if (name == "panels") return parseNoArguments(PanelsCommand{}, args);
  // shot and type get the raw rest of the line instead of args, which have lost the blanks between
  // words.
  if (name == "shot") return parseShot(restAfterWord(line, name));
  if (name == "click") return parsePointer(PointerAction::Click, args);
  if (name == "move") return parsePointer(PointerAction::Move, args);
  if (name == "down") return parsePointer(PointerAction::Down, args);
  if (name == "up") return parsePointer(PointerAction::Up, args);
  if (name == "key") return parseKey(args);
  if (name == "type") return parseType(restAfterWord(line, name));
  if (name == "wait-idle") return parseWaitIdle(args);
  return std::nullopt;
}

}  // namespace

// The carriage return goes first, or the control character test would refuse it and it would count
// towards the length. "click 10 20\r" thus gives a Click at 10, 20.
ParseResult parseCommand(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  if (line.size() > kMaxLineLength) {
    return refuse("line too long");
  }
  const bool control = std::any_of(line.begin(), line.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
  if (control) {
    return refuse("control character in line");
  }
  const std::vector<std::string_view> all = words(line);
  if (all.empty()) {
    return refuse("empty command");
  }
  const std::string_view name = all.front();
  std::optional<ParseResult> result =
      dispatch(name, line, std::vector<std::string_view>(all.begin() + 1, all.end()));
  // Nothing means an unknown name; a known command with bad arguments comes back as a result with
  // ok false.
  if (!result) {
    // The name may be nearly as long as the line, so at most 40 bytes of it are echoed.
    return refuse("unknown command \"" + std::string(name.substr(0, 40)) + "\"");
  }
  if (!result->ok) {
    // The parsers leave out the command's name; it is put in front here, as in "key: needs one key
    // name".
    result->error = std::string(name) + ": " + result->error;
  }
  return std::move(*result);
}

std::string commandSummary() {
  // The limits come from the constants the parsers check, so the help text follows when they
  // change.
  const std::string limit = std::to_string(kMaxCoordinate);
  return "tree               the window tree as one line of JSON\n"
         "boxes              the message boxes shown, as one line of JSON\n"
         "panels             the panels the help windows show, as one line of JSON\n"
         "shot FILE          the desktop as a PNG file: a new file, or a regular file of yours\n"
         "click X Y          button 1 pressed and released at a screen point\n"
         "move X Y           the pointer moved to a screen point\n"
         "down X Y           button 1 pressed at a screen point\n"
         "up X Y             button 1 released at a screen point\n"
         "key NAME           a key with its modifiers: F1, Tab, Enter, Esc, Up, Alt+F4, Shift+Tab...\n"
         "type TEXT          the characters of TEXT (UTF-8) as key presses\n"
         "wait-idle [MS]     until every queue is empty and nothing needs painting (at most MS\n"
         "                   milliseconds, 0 to " +
         std::to_string(kMaxIdleWaitMs) + ", " + std::to_string(kDefaultIdleWaitMs) +
         " by default; \"busy\" when a window thread\n"
         "                   does not answer in that time)\n"
         "Points are screen pels in PM coordinates (origin lower left), whole numbers from -" +
         limit + " to " + limit + ".\n";
}

}  // namespace pm::control
