// The JSON the channel writes: escaping, code page 850 text, the window tree and the boxes.
#include "control/json.h"

#include <gtest/gtest.h>

#include "control/boxes.h"
#include "control/window_tree.h"
#include "pm/win.h"

namespace pm::control {
namespace {

TEST(Json, EscapesWhatAStringLiteralCannotHold) {
  struct Case {
    // A std::string, because one input contains a zero byte and needs its length given.
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("nul\0!", 5), "\"nul\\u0000!\""},
      {"\x1b[0m\x7f", "\"\\u001b[0m\\u007f\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
      // Bytes that are not UTF-8 must not make the reply invalid JSON.
      {"bad\xFF\xC3", "\"bad\\ufffd\\ufffd\""},
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonString(c.in), c.out) << c.in;
  }
}

TEST(Json, WindowTextIsCodePage850) {
  // The literals are split before the "e" because a hex escape takes every hex digit that follows;
  // unsplit, \xE1e would be read as one number. Bytes 0x94 and 0xE1 are o umlaut and sharp s.
  EXPECT_EQ(jsonCp850String("Gr\x94\xE1"
                            "e"),
            "\"Gr\xC3\xB6\xC3\x9F"
            "e\"");
  EXPECT_EQ(jsonHex(0x8001000AU), "\"0x8001000A\"");
}

TEST(WindowTreeJson, NestsChildrenWithEveryField) {
  // Fields not set here show their defaults in the expected text: empty class and text, zero id
  // and style, false flags.
  WindowNode root;
  root.hwnd = HWND_DESKTOP;
  root.rect = RECTL{0, 0, 320, 240};
  root.visible = true;
  root.enabled = true;
  WindowNode child;
  child.hwnd = 0x80010002U;
  child.className = "#3";
  child.id = 7;
  child.text = "~Ok \"now\"";
  child.rect = RECTL{10, 20, 110, 50};
  child.style = 0x80000000U;
  child.visible = true;
  child.focus = true;
  child.active = false;
  // The child is copied into the root, so its fields must be set before this line.
  root.children.push_back(child);
  // The whole text is compared, which fixes the order of the fields as well as their values. The
  // rectangle keeps the RECTL order, left, bottom, right, top.
  EXPECT_EQ(windowTreeJson(root),
            "{\"handle\":\"0x00000001\",\"class\":\"\",\"id\":0,\"text\":\"\","
            "\"rect\":{\"xLeft\":0,\"yBottom\":0,\"xRight\":320,\"yTop\":240},\"style\":\"0x00000000\","
            "\"visible\":true,\"enabled\":true,\"focus\":false,\"active\":false,\"children\":["
            "{\"handle\":\"0x80010002\",\"class\":\"#3\",\"id\":7,\"text\":\"~Ok \\\"now\\\"\","
            "\"rect\":{\"xLeft\":10,\"yBottom\":20,\"xRight\":110,\"yTop\":50},\"style\":\"0x80000000\","
            "\"visible\":true,\"enabled\":false,\"focus\":true,\"active\":false,\"children\":[]}]}");
}

TEST(BoxesJson, ListsEachBoxWithItsButtons) {
  EXPECT_EQ(boxesJson({}), "[]");
  frame::MessageBoxRecord box;
  box.owner = 0x80010003U;
  box.parent = HWND_DESKTOP;
  box.title = "Plenora";
  box.text = "Profile\nmissing";
  box.id = 0;
  // The three flags add up to the 0x00002014 expected below: 0x0004, 0x2000 and 0x0010. The button
  // list is derived from this style, with Help after the answers.
  box.style = MB_YESNO | MB_HELP | MB_ICONQUESTION;
  box.answer = MBID_YES;
  EXPECT_EQ(boxesJson({box}),
            "[{\"window\":\"0x00000000\",\"open\":false,"
            "\"owner\":\"0x80010003\",\"parent\":\"0x00000001\",\"title\":\"Plenora\","
            "\"text\":\"Profile\\nmissing\",\"id\":0,\"style\":\"0x00002014\","
            "\"buttons\":[\"Yes\",\"No\",\"Help\"],\"answer\":6}]");
  // An open box: its window, and no answer yet.
  box.hwnd = 0x80010009U;
  box.answer = 0;
  // Only the start and the end are compared, as the fields between are unchanged from the closed
  // box. The brace after the 0 shows that the answer is the last field.
  const std::string open = boxesJson({box});
  EXPECT_EQ(open.rfind("[{\"window\":\"0x80010009\",\"open\":true,\"owner\":", 0), 0U);
  EXPECT_NE(open.find("\"answer\":0}"), std::string::npos);
}

}  // namespace
}  // namespace pm::control
