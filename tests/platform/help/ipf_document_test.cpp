// The IPF subset of help libraries: what a library parses into, and the broken libraries that
// are refused with their line and reason.
#include "help/ipf_document.h"

#include <gtest/gtest.h>

namespace pm::help {
namespace {

// Joins the text of the spans in order and drops their highlight and link, so a paragraph can be
// compared as one string however many spans it was split into.
std::string allText(const Block& b) {
  std::string out;
  for (const Span& s : b.spans) {
    out += s.text;
  }
  return out;
}

// Returns a reference into r, so r must be a named variable that outlives the use. On a parse
// error it records a failure that does not stop the test and hands back a static empty document,
// so the caller has to check the panel count before indexing.
const HelpDocument& parsed(const std::variant<HelpDocument, ParseError>& r) {
  if (const ParseError* e = std::get_if<ParseError>(&r)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->reason;
    static const HelpDocument empty;
    return empty;
  }
  return std::get<HelpDocument>(r);
}

TEST(IpfDocument, PanelsCarryTheirNumbersNamesTitlesAndText) {
  const auto result = parseHelpDocument(
      ".* a comment line: :unknown. tags here are not read\n"
      ":userdoc.\n"
      ":title.Plenora Help\n"
      ":h1 res=5000 name=main.Main window\n"
      ":p.The chart shows &colon. one column per drive &amp. its use.\n"
      ":p.Second paragraph with :hp2.bold:ehp2.text.\n"
      ":h2 res='5001'.Drive list\n"
      ":ul compact.\n"
      ":li.First item\n"
      ":li.Second :link reftype=hd res=5000.main window:elink..\n"
      ":eul.\n"
      ":ol.:li.one:li.two:eol.\n"
      ":h1 id=bare.Without a number\n"
      "Text right after the heading.\n"
      ":euserdoc.\n");
  const HelpDocument& doc = parsed(result);
  ASSERT_EQ(doc.panels.size(), 3U);
  EXPECT_EQ(doc.title, "Plenora Help");

  const Panel& main = doc.panels[0];
  EXPECT_EQ(main.res, 5000);
  EXPECT_EQ(main.name, "main");
  EXPECT_EQ(main.title, "Main window");
  EXPECT_EQ(main.line, 4);
  ASSERT_EQ(main.blocks.size(), 2U);
  // Both symbols have become their characters, and the newline that ends the source line stays at
  // the end of the block's text.
  EXPECT_EQ(allText(main.blocks[0]), "The chart shows : one column per drive & its use.\n");
  // A change of look starts a new span: "Second paragraph with " is plain, "bold" is highlighted,
  // and the rest is plain again.
  ASSERT_EQ(main.blocks[1].spans.size(), 3U);
  EXPECT_TRUE(main.blocks[1].spans[1].highlight);
  EXPECT_EQ(main.blocks[1].spans[1].text, "bold");
  EXPECT_FALSE(main.blocks[1].spans[2].highlight);

  const Panel& list = doc.panels[1];
  // The quotes around '5001' are not part of the value.
  EXPECT_EQ(list.res, 5001);
  EXPECT_EQ(list.level, 2);
  // Two items come from :ul. and two from :ol.; the list tags themselves make no block.
  ASSERT_EQ(list.blocks.size(), 4U);
  EXPECT_EQ(list.blocks[0].kind, Block::Kind::ListItem);
  EXPECT_EQ(list.blocks[0].level, 1);
  const Block& withLink = list.blocks[1];
  // Span 0 is the plain "Second " and span 1 the link. The count is only a lower bound because the
  // text after :elink. may add another span.
  ASSERT_GE(withLink.spans.size(), 2U);
  EXPECT_EQ(withLink.spans[1].text, "main window");
  EXPECT_EQ(withLink.spans[1].link, 5000);
  EXPECT_TRUE(list.blocks[3].numbered);
  EXPECT_EQ(list.blocks[3].number, 2);

  // A heading without res= keeps 0, and id= fills the same name field as name= does.
  EXPECT_EQ(doc.panels[2].res, 0);
  EXPECT_EQ(doc.panels[2].name, "bare");
  EXPECT_EQ(doc.findPanel(USHORT{5001}), &doc.panels[1]);
  EXPECT_EQ(doc.findPanel(std::string_view("bare")), &doc.panels[2]);
  // Since 0 marks a panel without a number, looking it up must give null and not the panel named
  // bare.
  EXPECT_EQ(doc.findPanel(USHORT{0}), nullptr);
}

using namespace std::string_view_literals;

// The text is a string_view because one library holds a NUL byte: with a length taken from a C
// string it would end at that byte, and the fault would never reach the parser.
struct BrokenCase {
  const char* what;
  std::string_view text;
  int line;
  const char* reason;  // a part of the reason
};

// Each library is broken in one way; the parser names the line and says what is wrong.
const BrokenCase kBroken[] = {
    {"empty", "", 1, "no :userdoc."},
    {"no start", ":h1 res=1.A\n", 1, "before :userdoc."},
    {"text first", "hello\n:userdoc.\n", 1, "text before :userdoc."},
    {"no end", ":userdoc.\n:h1 res=1.A\n:p.x\n", 4, "no :euserdoc."},
    {"no panels", ":userdoc.\n:euserdoc.\n", 3, "no panels"},
    {"text outside panel", ":userdoc.\nstray\n:h1 res=1.A\n:euserdoc.\n", 2, "outside a panel"},
    {"text after end", ":userdoc.\n:h1 res=1.A\n:euserdoc.\nmore\n", 4, "after :euserdoc."},
    {"res not a number", ":userdoc.\n:h1 res=12x.A\n:euserdoc.\n", 2, "not a number"},
    {"res zero", ":userdoc.\n:h1 res=0.A\n:euserdoc.\n", 2, "outside 1 to 65535"},
    {"res too large", ":userdoc.\n:h1 res=70000.A\n:euserdoc.\n", 2, "outside 1 to 65535"},
    {"res twice", ":userdoc.\n:h1 res=7.A\n:h1 res=7.B\n:euserdoc.\n", 3, "a second panel with res=7"},
    {"name twice", ":userdoc.\n:h1 name=a.A\n:h1 name=a.B\n:euserdoc.\n", 3, "a second panel named a"},
    {"unknown tag", ":userdoc.\n:h1 res=1.A\n:table.\n:euserdoc.\n", 3, "unknown tag :table"},
    {"unclosed tag", ":userdoc.\n:h1 res=1.A\n:p\n", 3, "not closed by a period"},
    {"unclosed quote", ":userdoc.\n:h1 res='1.A\n", 2, "quoted value"},
    {"unknown symbol", ":userdoc.\n:h1 res=1.A\n:p.&bogus.\n:euserdoc.\n", 3, "unknown symbol &bogus."},
    {"ehp without hp", ":userdoc.\n:h1 res=1.A\n:p.x:ehp2.\n:euserdoc.\n", 3, ":ehp2. without :hp2."},
    {"hp crossing", ":userdoc.\n:h1 res=1.A\n:p.:hp1.x:ehp2.\n:euserdoc.\n", 3, ":ehp2. without"},
    {"hp left open", ":userdoc.\n:h1 res=1.A\n:p.:hp2.x\n:h1 res=2.B\n:euserdoc.\n", 4,
     ":hp2. is not closed"},
    {"li outside list", ":userdoc.\n:h1 res=1.A\n:li.x\n:euserdoc.\n", 3, ":li. outside a list"},
    {"list mismatch", ":userdoc.\n:h1 res=1.A\n:ul.:li.x:eol.\n:euserdoc.\n", 3, ":eol. without :ol."},
    {"list left open", ":userdoc.\n:h1 res=1.A\n:ul.:li.x\n:euserdoc.\n", 4, "not closed by :eul."},
    {"link without type", ":userdoc.\n:h1 res=1.A\n:p.:link res=1.x:elink.\n:euserdoc.\n", 3,
     "without reftype="},
    {"link of another type", ":userdoc.\n:h1 res=1.A\n:p.:link reftype=fn res=1.x:elink.\n:euserdoc.\n", 3,
     "not supported"},
    {"link without res", ":userdoc.\n:h1 res=1.A\n:p.:link reftype=hd.x:elink.\n:euserdoc.\n", 3,
     "without res="},
    {"link to nothing", ":userdoc.\n:h1 res=1.A\n:p.:link reftype=hd res=9.x:elink.\n:euserdoc.\n", 3,
     "panel 9, which does not exist"},
    {"link in link", ":userdoc.\n:h1 res=1.A\n:p.:link reftype=hd res=1.:link reftype=hd res=1.\n", 3,
     "inside a :link"},
    {"elink alone", ":userdoc.\n:h1 res=1.A\n:p.x:elink.\n:euserdoc.\n", 3, ":elink. without :link"},
    {"link left open", ":userdoc.\n:h1 res=1.A\n:p.:link reftype=hd res=1.x\n:euserdoc.\n", 4,
     ":link is not closed"},
    {"second userdoc", ":userdoc.\n:userdoc.\n", 2, "a second :userdoc."},
    {"nul byte", ":userdoc.\n:h1 res=1.A\n:p.a\0b\n:euserdoc.\n"sv, 3, "NUL byte"},
};

TEST(IpfDocument, BrokenLibrariesAreRefusedWithLineAndReason) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.what);
    const auto result = parseHelpDocument(c.text);
    const ParseError* e = std::get_if<ParseError>(&result);
    // Null means the broken library was accepted. The assertion ends the whole test there, so the
    // rows after it do not run; the trace names the row.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->line, c.line);
    EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
  }
}

// The lists are also never closed and :euserdoc. is missing, so a refusal alone would prove
// little. The reason has to be the one about depth.
TEST(IpfDocument, DeeplyNestedListsAreRefusedNotFollowed) {
  std::string text = ":userdoc.\n:h1 res=1.A\n";
  for (int i = 0; i < 100; ++i) {
    text += ":ul.";
  }
  const auto result = parseHelpDocument(text);
  const ParseError* e = std::get_if<ParseError>(&result);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->reason.find("nested deeper"), std::string::npos);
}

}  // namespace
}  // namespace pm::help
