// Key names and typed text as key strokes, and the code page 850 mapping beneath them.
#include "control/keys.h"

#include <gtest/gtest.h>

namespace pm::control {
namespace {

struct NamedCase {
  const char* name;
  KeyStroke key;
  std::size_t modifiers;
};

// Virtual keys, characters and scan codes as a PC keyboard delivers them to PM.
constexpr NamedCase kNamedCases[] = {
    {"F1", {0x20, 0, 0x3B}, 0},
    {"F10", {0x29, 0, 0x44}, 0},
    {"F11", {0x2A, 0, 0x57}, 0},
    {"F12", {0x2B, 0, 0x58}, 0},
    {"Tab", {vk::kTab, 0x09, 0x0F}, 0},
    {"Shift+Tab", {vk::kBacktab, 0, 0x0F}, 1},
    {"Enter", {vk::kNewline, 0x0D, 0x1C}, 0},
    {"KPEnter", {vk::kEnter, 0x0D, 0x5A}, 0},
    {"Esc", {vk::kEsc, 0x1B, 0x01}, 0},
    {"ESCAPE", {vk::kEsc, 0x1B, 0x01}, 0},
    {"Space", {vk::kSpace, 0x20, 0x39}, 0},
    {"Backspace", {vk::kBackspace, 0x08, 0x0E}, 0},
    {"Home", {vk::kHome, 0, 0x60}, 0},
    {"Up", {vk::kUp, 0, 0x61}, 0},
    {"PgUp", {vk::kPageUp, 0, 0x62}, 0},
    {"Left", {vk::kLeft, 0, 0x63}, 0},
    {"Right", {vk::kRight, 0, 0x64}, 0},
    {"End", {vk::kEnd, 0, 0x65}, 0},
    {"Down", {vk::kDown, 0, 0x66}, 0},
    {"PageDown", {vk::kPageDown, 0, 0x67}, 0},
    {"Insert", {vk::kInsert, 0, 0x68}, 0},
    {"Del", {vk::kDelete, 0, 0x69}, 0},
    {"Alt+F4", {0x23, 0, 0x3E}, 1},
    {"alt+ctrl+del", {vk::kDelete, 0, 0x69}, 2},
    // A repeated modifier is pressed once.
    {"Alt+Alt+x", {0, 'x', 0x2D}, 1},
    {"a", {0, 'a', 0x1E}, 0},
    {"Z", {0, 'Z', 0x2C}, 0},
    {"7", {0, '7', 0x08}, 0},
    {"Plus", {0, '+', 0x0D}, 0},
    {"Ctrl+c", {0, 'c', 0x2E}, 1},
    // A character outside ASCII comes as its code page 850 byte, with no scan code.
    {"\xC3\xBC", {0, 0x81, 0}, 0},
};

TEST(KeyNames, NameTheStrokesAKeyboardWouldSend) {
  for (const NamedCase& c : kNamedCases) {
    const auto chord = parseKeyName(c.name);
    ASSERT_TRUE(chord.has_value()) << c.name;
    EXPECT_EQ(chord->key, c.key) << c.name << ": vk " << chord->key.virtualKey << " ch "
                                 << chord->key.character << " scan " << int(chord->key.scanCode);
    EXPECT_EQ(chord->modifiers.size(), c.modifiers) << c.name;
  }
}

TEST(KeyNames, ModifiersArePressedInTheOrderWritten) {
  const auto chord = parseKeyName("Ctrl+Alt+Shift+F5");
  ASSERT_TRUE(chord.has_value());
  ASSERT_EQ(chord->modifiers.size(), 3U);
  EXPECT_EQ(chord->modifiers[0].virtualKey, vk::kCtrl);
  EXPECT_EQ(chord->modifiers[1].virtualKey, vk::kAlt);
  EXPECT_EQ(chord->modifiers[2].virtualKey, vk::kShift);
}

TEST(KeyNames, RefuseWhatIsNoKey) {
  for (const char* name : {"", "F0", "F13", "F01", "F1x", "Alt+", "Ctrl+Shift+", "Hyper+a", "ab",
                           "\xE2\x82\xAC", "\x01", "\xFF", "Return+", "Tabx"}) {
    EXPECT_FALSE(parseKeyName(name).has_value()) << "[" << name << "]";
  }
}

TEST(TypedText, GivesOneStrokePerCharacterInCodePage850) {
  const auto strokes = typedKeys("A b\xC3\xA9\xE2\x82\xAC");
  ASSERT_TRUE(strokes.has_value());
  ASSERT_EQ(strokes->size(), 4U);  // the euro sign has no CP850 byte and is left out
  EXPECT_EQ((*strokes)[0], (KeyStroke{0, 'A', 0x1E}));
  EXPECT_EQ((*strokes)[1], (KeyStroke{vk::kSpace, ' ', 0x39}));
  EXPECT_EQ((*strokes)[2], (KeyStroke{0, 'b', 0x30}));
  EXPECT_EQ((*strokes)[3], (KeyStroke{0, 0x82, 0}));
  EXPECT_FALSE(typedKeys("\xC3").has_value());
}

}  // namespace
}  // namespace pm::control
