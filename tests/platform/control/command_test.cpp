// The channel's command language: every command with good and bad arguments, and the lines
// that must be refused before anything happens.
#include "control/command.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::control {
namespace {

// What a parsed command says, in one comparable line.
std::string describe(const Command& command) {
  // The visitor needs an overload for each alternative of Command. std::visit does not compile
  // with one missing, so a new command has to be described here before the tests build again.
  struct Describer {
    std::string operator()(const TreeCommand&) const { return "tree"; }
    std::string operator()(const BoxesCommand&) const { return "boxes"; }
    std::string operator()(const PanelsCommand&) const { return "panels"; }
    std::string operator()(const ShotCommand& c) const { return "shot [" + c.path + "]"; }
    std::string operator()(const PointerCommand& c) const {
      // Indexed by the numeric value of the action, so the words must stand in the order of the
      // enumerators: "down 5 6" has to arrive with value 2 to read "down". An action added to the
      // enumeration needs its word here at the same position, or the index runs past the array.
      static const char* const kNames[] = {"click", "move", "down", "up"};
      return std::string(kNames[static_cast<int>(c.action)]) + " " + std::to_string(c.point.x) + " " +
             std::to_string(c.point.y);
    }
    std::string operator()(const KeyCommand& c) const {
      // Modifiers are only counted, so Alt+F4 and Ctrl+F4 read the same here; which modifiers they
      // are, and the scan codes, is checked in the tests of parseKeyName. Numbers come out in
      // decimal: F1 has virtual key 0x20 and reads vk=32.
      return "key mods=" + std::to_string(c.chord.modifiers.size()) +
             " vk=" + std::to_string(c.chord.key.virtualKey) + " ch=" + std::to_string(c.chord.key.character);
    }
    std::string operator()(const TypeCommand& c) const {
      std::string out = "type";
      for (const KeyStroke& s : c.strokes) {
        // Characters are written as decimal codes, which keeps blanks and bytes above 127 visible
        // in the result: the code page 850 byte 0x82 reads 130.
        out += " " + std::to_string(s.character);
      }
      return out;
    }
    std::string operator()(const WaitIdleCommand& c) const {
      return "wait-idle " + std::to_string(c.timeoutMs);
    }
  };
  return std::visit(Describer{}, command);
}

// The meaning is the exact output of describe() for the line, so a change to the wording there has
// to be carried into this table.
struct GoodLine {
  const char* line;
  const char* meaning;
};

// Blanks and tabs both separate words, and a carriage return is dropped at the end of a line,
// though the table of bad lines has it refused in the middle. Key names ignore case ("Tab" and
// "tab" agree), while command words do not: "TREE" is refused.
constexpr GoodLine kGoodLines[] = {
    {"tree", "tree"},
    {"  tree  ", "tree"},
    {"tree\r", "tree"},
    {"boxes", "boxes"},
    {"panels", "panels"},
    {"shot /tmp/a.png", "shot [/tmp/a.png]"},
    // The path is everything after the command word, so names with blanks work.
    {"shot /tmp/my shot.png", "shot [/tmp/my shot.png]"},
    {"click 10 20", "click 10 20"},
    {"click\t10\t20", "click 10 20"},
    {"move 0 0", "move 0 0"},
    {"down 5 6", "down 5 6"},
    {"up 7 8", "up 7 8"},
    // Negative points parse; whether they are on the screen is checked when carried out.
    {"move -1 3", "move -1 3"},
    {"key F1", "key mods=0 vk=32 ch=0"},
    {"key Tab", "key mods=0 vk=6 ch=9"},
    {"key tab", "key mods=0 vk=6 ch=9"},
    {"key Alt+F4", "key mods=1 vk=35 ch=0"},
    {"key Enter", "key mods=0 vk=8 ch=13"},
    {"key Ctrl+Shift+Home", "key mods=2 vk=20 ch=0"},
    {"key a", "key mods=0 vk=0 ch=97"},
    {"type hello", "type 104 101 108 108 111"},
    // After "type " every byte is text: leading and inner blanks are typed.
    {"type  a b", "type 32 97 32 98"},
    // UTF-8 text is typed in code page 850; characters it lacks are left out.
    {"type \xC3\xA9\xE2\x82\xAC!", "type 130 33"},
    {"wait-idle", "wait-idle 10000"},
    {"wait-idle 250", "wait-idle 250"},
    {"wait-idle 0", "wait-idle 0"},
};

// The ASSERT ends the test at the first refused line, so describe() never reads the command of a
// failed result. A wrong meaning only marks the row as failed and the loop goes on.
TEST(CommandParser, AcceptsEveryCommandWithItsArguments) {
  for (const GoodLine& good : kGoodLines) {
    const ParseResult result = parseCommand(good.line);
    ASSERT_TRUE(result.ok) << "line [" << good.line << "]: " << result.error;
    EXPECT_EQ(describe(result.command), good.meaning) << "line [" << good.line << "]";
  }
}

// The line is a std::string, not a pointer, because some rows hold a zero byte or are built at run
// time with thousands of characters.
struct BadLine {
  std::string line;
  const char* errorStart;  // the error message begins with this
};

// Rows with numbers probe different limits: 99999999999 does not fit in 32 bits, 2147483647 fits
// but is out of range, and 1000001 is one past the bound. The long shot path must itself stay
// within kMaxLineLength, or the answer would be "line too long" instead of the path error. The
// explicit length 5 keeps the zero byte after "tree", which the constructor from a plain literal
// would cut off.
const BadLine kBadLines[] = {
    {"", "empty command"},
    {"   \t ", "empty command"},
    {"frobnicate", "unknown command \"frobnicate\""},
    {"TREE", "unknown command \"TREE\""},
    {"tree extra", "tree: takes no arguments"},
    {"boxes 1", "boxes: takes no arguments"},
    {"panels 5001", "panels: takes no arguments"},
    {"shot", "shot: needs an absolute file path"},
    {"shot relative.png", "shot: needs an absolute file path"},
    {"shot /" + std::string(5000, 'a'), "shot: file path too long"},
    {"click", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 1", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 1 2 3", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 1.5 2", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 0x10 2", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 1 2x", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 99999999999 2", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"click 2147483647 0", "click: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"move 1000001 0", "move: expected two whole numbers X Y, each from -1000000 to 1000000"},
    {"key", "key: needs one key name"},
    {"key Alt F4", "key: needs one key name"},
    {"key Hyper+F4", "key: unknown key \"Hyper+F4\""},
    {"key F0", "key: unknown key"},
    {"key F13", "key: unknown key"},
    {"key Alt+", "key: unknown key"},
    {"type", "type: needs text"},
    {"type \xFF\xFE", "type: text is not UTF-8"},
    {"wait-idle soon", "wait-idle: takes at most"},
    {"wait-idle -5", "wait-idle: takes at most"},
    {"wait-idle 600001", "wait-idle: takes at most"},
    {"wait-idle 1 2", "wait-idle: takes at most"},
    // Control characters could smuggle a second command or confuse a terminal.
    {std::string("tree\0", 5), "control character in line"},
    {"type a\x1b[2Jb", "control character in line"},
    {"tree\rboxes", "control character in line"},
    {"type \x7f", "control character in line"},
    {std::string(kMaxLineLength + 1, 'a'), "line too long"},
};

TEST(CommandParser, RefusesMalformedLinesWithAReason) {
  for (const BadLine& bad : kBadLines) {
    const ParseResult result = parseCommand(bad.line);
    // Both checks are EXPECTs, so every row is tried even after a failure. The line is cut to 60
    // characters to keep the failure report readable for the very long rows.
    EXPECT_FALSE(result.ok) << "line [" << bad.line.substr(0, 60) << "] was taken";
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. It lets a row give just "key: unknown key" and leave the quoted name open.
    EXPECT_EQ(result.error.rfind(bad.errorStart, 0), 0U)
        << "line [" << bad.line.substr(0, 60) << "]: got \"" << result.error << "\"";
  }
}

// The message quotes the word it did not know, so without a cut this line would yield an error of
// more than 500 characters.
TEST(CommandParser, QuotesOnlyTheStartOfAnUnknownCommand) {
  const ParseResult result = parseCommand(std::string(500, 'z'));
  ASSERT_FALSE(result.ok);
  EXPECT_LT(result.error.size(), 80U);
}

}  // namespace
}  // namespace pm::control
