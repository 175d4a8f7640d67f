// The text form of profiles: what each kind of text parses to, which texts are refused, and
// that what the writer produces reads back to the same content.
#include "shell/profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::shell::formatProfileText;
using pm::shell::formattedSize;
using pm::shell::kMaxValueSize;
using pm::shell::parseProfileText;
using pm::shell::ProfileData;
using pm::shell::ProfileParseError;
using pm::shell::ProfileValue;

// Checks the profile parser against two tables, one of texts with a value they must give and one
// of texts with the line the error must name, then sends data through the writer and back. The
// expected values come from two helpers: a string value carries a closing NUL as part of its
// bytes, a binary value is the bare bytes. The size limits count that NUL, so the longest string
// in the tables has one character less than the longest binary value has bytes.
ProfileValue text(const std::string& bytes) {
  return {bytes + '\0', true};
}
// Adds no terminator, so binary("") holds no bytes where text("") holds one, the NUL.
ProfileValue binary(std::string bytes) {
  return {std::move(bytes), false};
}

// One text and a single app and key to look up in it; other keys in the text go unchecked.
struct GoodCase {
  const char* what;
  std::string text;
  const char* app;
  const char* key;
  ProfileValue value;
};

// Texts that parse, and one value each of them must hold.
const GoodCase kGood[] = {
    {"the documented example", "; comment\n[PLENORA]\nUPDATE=#1e000000\nDRIVES=\"C**** \"\n", "PLENORA",
     "DRIVES", text("C**** ")},
    {"binary value", "[PLENORA]\nUPDATE=#1e000000\n", "PLENORA", "UPDATE",
     binary(std::string("\x1e\0\0\0", 4))},
    {"upper-case hex", "[A]\nk=#FFab\n", "A", "k", binary("\xff\xab")},
    {"empty binary value", "[A]\nk=#\n", "A", "k", binary("")},
    {"empty string keeps its terminator", "[A]\nk=\"\"\n", "A", "k", text("")},
    {"every escape", "[A]\nk=\"\\\\\\\"\\n\\r\\t\\x41\\x00z\"\n", "A", "k",
     text(std::string("\\\"\n\r\tA\0z", 8))},
    {"CR LF lines and blanks around items", "\r\n  [ A ]  \r\n  k  =  \"v\"  \r\n", "A", "k", text("v")},
    {"UTF-8 byte-order mark", "\xef\xbb\xbf[A]\nk=\"v\"\n", "A", "k", text("v")},
    {"no final line end", "[A]\nk=\"v\"", "A", "k", text("v")},
    {"a key given twice keeps the last", "[A]\nk=\"1\"\nk=\"2\"\n", "A", "k", text("2")},
    {"a section given twice adds to the first", "[A]\na=\"1\"\n[B]\nb=\"2\"\n[A]\nc=\"3\"\n", "A", "a",
     text("1")},
    {"quoted names", "[\"x]y\"]\n\"k=\\x01\"=\"v\"\n", "x]y", "k=\x01", text("v")},
    {"code page 850 names", "[\x8e\x99]\n\x81\x84=#01\n", "\x8e\x99", "\x81\x84", binary("\x01")},
    {"UTF-8 names", "[\xc3\x84pfel]\n\"\xc3\xbc\"=\"\xe2\x82\xac\"\n", "\xc3\x84pfel", "\xc3\xbc",
     text("\xe2\x82\xac")},
    {"tab inside a quoted value", "[A]\nk=\"a\tb\"\n", "A", "k", text("a\tb")},
    {"largest binary value", "[A]\nk=#" + std::string(2 * kMaxValueSize, 'a') + "\n", "A", "k",
     binary(std::string(kMaxValueSize, '\xaa'))},
    {"largest string value", "[A]\nk=\"" + std::string(kMaxValueSize - 1, 'x') + "\"\n", "A", "k",
     text(std::string(kMaxValueSize - 1, 'x'))},
};

TEST(ProfileText, GoodTextsGiveTheirValues) {
  for (const GoodCase& c : kGood) {
    // Made anew for each case, so the line and message reported belong to this text.
    ProfileParseError error;
    const auto data = parseProfileText(c.text, &error);
    ASSERT_TRUE(data) << c.what << ": line " << error.line << ": " << error.what;
    const ProfileValue* value = data->find(c.app, c.key);
    // Stops the test here, because the next check reads through the pointer.
    ASSERT_NE(value, nullptr) << c.what;
    EXPECT_EQ(*value, c.value) << c.what;
  }
}

TEST(ProfileText, EmptyAndCommentOnlyTextsHoldNothing) {
  // The last text has a section but no key, and still counts as empty.
  for (const char* t : {"", "\n\n", "; only a comment\n", "   \t\r\n;x\n", "[EMPTY]\n"}) {
    const auto data = parseProfileText(t);
    ASSERT_TRUE(data) << '"' << t << '"';
    EXPECT_TRUE(data->empty()) << '"' << t << '"';
  }
}

// Lines count from 1; a line of 0 stands for a fault of the text as a whole, as when it is too
// large.
struct BadCase {
  const char* what;
  std::string text;
  std::size_t line;
};

// The size cases go one byte past the limit: 2 * kMaxValueSize + 2 hex digits make kMaxValueSize +
// 1 bytes, and kMaxValueSize characters make as many once the NUL is added. The NUL in a bare name
// needs an explicit length of 11, since a plain literal would end at it.
const BadCase kBad[] = {
    {"key before any section", "k=\"v\"\n", 1},
    {"unclosed section", "[A\nk=#00\n", 1},
    {"text after the section", "[A] x\n", 1},
    {"empty section name", "[]\n", 1},
    {"missing equals sign", "[A]\nk \"v\"\n", 2},
    {"missing value", "[A]\nk=\n", 2},
    {"bare value", "[A]\nk=v\n", 2},
    {"odd hex digits", "[A]\nk=#123\n", 2},
    {"junk after hex", "[A]\nk=#12zz\n", 2},
    {"unterminated string", "[A]\nk=\"abc\n", 2},
    {"text after a string", "[A]\nk=\"a\"b\n", 2},
    {"unknown escape", "[A]\nk=\"\\q\"\n", 2},
    {"short hex escape", "[A]\nk=\"\\x4\"\n", 2},
    {"escape at the end", "[A]\nk=\"\\", 2},
    {"raw control character", "[A]\nk=\"a\x01\"\n", 2},
    {"NUL in a bare name", std::string("[A]\nk\0=#00\n", 11), 2},
    {"NUL in a quoted name", "[A]\n\"k\\x00\"=#00\n", 2},
    {"empty key", "[A]\n=#00\n", 2},
    {"binary value one byte too long", "[A]\nk=#" + std::string(2 * kMaxValueSize + 2, 'a') + "\n", 2},
    {"string value one byte too long", "[A]\nk=\"" + std::string(kMaxValueSize, 'x') + "\"\n", 2},
    {"name too long", "[" + std::string(kMaxValueSize + 1, 'n') + "]\n", 1},
    {"file too large", std::string(pm::shell::kMaxProfileFileSize + 1, ';'), 0},
};

// The error object is checked as well as the refusal: a parser that refused a text but left the
// line or the message unset would fail here.
TEST(ProfileText, BadTextsNameTheLineOfTheFault) {
  for (const BadCase& c : kBad) {
    ProfileParseError error;
    EXPECT_FALSE(parseProfileText(c.text, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_FALSE(error.what.empty()) << c.what;
  }
}

// Names and values that need quoting, escaping or hex all survive a write and a read.
TEST(ProfileText, WrittenTextReadsBackToTheSameContent) {
  ProfileData data;
  // Holds the byte values 0 to 255 once each, so quotes, backslashes, control characters and high
  // bytes all take part.
  std::string every;
  for (int b = 0; b < 256; ++b) {
    every += static_cast<char>(b);
  }
  data.set("PLENORA", "UPDATE", binary(std::string("\x1e\0\0\0", 4)));
  data.set("PLENORA", "DRIVES", text("C**** "));
  // The names from here on begin with or contain characters the format gives a meaning to, such as
  // blanks, =, ], ;, [, a quote and #. Written bare, they could be read as syntax.
  data.set(" padded ", "=eq", text("a\"b\\c"));
  data.set("br]acket", ";semi", text(every));
  data.set("[x", "[y", binary(every));
  data.set("\"q", "#h", text(""));
  data.set("\x8e\x99", "\xc3\xbc\t", binary(""));
  // Two NULs of content plus the terminator make three bytes. The reader must give back all three,
  // neither dropping content nor adding a second terminator.
  data.set("A", "k", text(std::string("\0\0", 2)));

  const std::string written = formatProfileText(data);
  ProfileParseError error;
  const auto back = parseProfileText(written, &error);
  ASSERT_TRUE(back) << "line " << error.line << ": " << error.what << "\n" << written;
  EXPECT_EQ(*back, data);
  // Writing what was read must give the same text again, so repeated saves do not alter a file.
  EXPECT_EQ(formatProfileText(*back), written);
  // The size the writer's bound is checked against is the size of what it writes.
  EXPECT_EQ(formattedSize(data), written.size());
  EXPECT_EQ(formattedSize(ProfileData{}), 0U);
}

TEST(ProfileText, WriterUsesTheDocumentedForm) {
  ProfileData data;
  data.set("PLENORA", "UPDATE", binary(std::string("\x1e\0\0\0", 4)));
  data.set("PLENORA", "DRIVES", text("C**** "));
  // DRIVES comes first although it was set second, so the output does not follow the order of the
  // calls. The string's closing NUL is not written, and the four binary bytes become eight hex
  // digits.
  EXPECT_EQ(formatProfileText(data), "[PLENORA]\nDRIVES=\"C**** \"\nUPDATE=#1e000000\n");
}

}  // namespace
