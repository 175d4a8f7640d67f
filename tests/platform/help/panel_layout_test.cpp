// Wrapping panels into lines: words move to the next line when they do not fit, list items are
// indented under their markers, paragraphs stand a line apart.
#include "help/panel_layout.h"

#include <gtest/gtest.h>

#include <variant>

namespace pm::help {
namespace {

// One pel per byte keeps the expected lines readable.
LONG byteWidth(std::string_view text) {
  // With this measure a width of 7 holds "aaa bbb" exactly, and every x in the expected lines is a
  // count of bytes.
  return static_cast<LONG>(text.size());
}

Panel panelOf(std::string_view body) {
  std::string text = ":userdoc.\n:h1 res=1.T\n";
  text += body;
  text += "\n:euserdoc.\n";
  auto parsed = parseHelpDocument(text);
  if (const ParseError* e = std::get_if<ParseError>(&parsed)) {
    ADD_FAILURE() << e->line << ": " << e->reason;
    return {};
  }
  return std::get<HelpDocument>(parsed).panels.front();
}

// Each line as "x:text|x:text".
std::vector<std::string> render(const std::vector<LayoutLine>& lines) {
  // A line without runs becomes an empty string, which is how the gap between paragraphs shows in
  // the expected lists.
  std::vector<std::string> out;
  for (const LayoutLine& line : lines) {
    std::string s;
    for (const LayoutRun& run : line.runs) {
      s += (s.empty() ? "" : "|") + std::to_string(run.x) + ":" + run.text;
    }
    out.push_back(s);
  }
  return out;
}

struct LayoutCase {
  const char* what;
  const char* body;
  LONG width;
  std::vector<std::string> lines;
};

// In the first case "aaa bbb" fills the 7 pels, while "ccc dddd" would need 8 and is split. A
// marker ends where its text begins: the bullet, one byte wide, stands at 1 and "1.", two bytes
// wide, at 0, both before text at 2.
TEST(PanelLayout, WrapsWordsIndentsItemsAndSeparatesParagraphs) {
  const LayoutCase cases[] = {
      {"words wrap at the width", ":p.aaa bbb ccc dddd", 7, {"0:aaa bbb", "0:ccc", "0:dddd"}},
      {"white space collapses", ":p.aa\n\n   bb", 20, {"0:aa bb"}},
      {"a word wider than the line stands alone", ":p.a wordtoolong b", 5, {"0:a", "0:wordtoolong", "0:b"}},
      {"paragraphs are a line apart", ":p.one:p.two", 10, {"0:one", "", "0:two"}},
      {"a space between looks is not drawn in either", ":p.ab:hp2.cd:ehp2. ef", 20, {"0:ab|2:cd|5:ef"}},
      {"list items follow closely, indented",
       ":p.x:ul.:li.aa bb:li.cc:eul.",
       7,
       {"0:x", "", "1:\xFE|2:aa bb", "1:\xFE|2:cc"}},
      {"nested items indent further", ":ul.:li.a:ul.:li.b:eul.:eul.", 20, {"1:\xFE|2:a", "3:\xFE|4:b"}},
      {"numbered items carry their numbers", ":ol.:li.a:li.b:eol.", 20, {"0:1.|2:a", "0:2.|2:b"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(render(layoutPanel(panelOf(c.body), c.width, byteWidth)), c.lines);
  }
}

TEST(PanelLayout, LinksKeepTheirTargetAcrossTheLines) {
  const Panel panel = panelOf(":p.see :link reftype=hd res=1.the first panel:elink. now");
  const std::vector<LayoutLine> lines = layoutPanel(panel, 13, byteWidth);
  // "see " takes 4 pels and "the first" 9, which fills the 13 exactly, so "panel" starts the next
  // line.
  ASSERT_EQ(render(lines), (std::vector<std::string>{"0:see|4:the first", "0:panel|6:now"}));
  EXPECT_EQ(lines[0].runs[1].link, 1);
  EXPECT_EQ(lines[1].runs[0].link, 1);
  // The link ended before "now", and 0 stands for no link.
  EXPECT_EQ(lines[1].runs[1].link, 0);
  EXPECT_EQ(lines[0].runs[1].width, 9);
}

}  // namespace
}  // namespace pm::help
