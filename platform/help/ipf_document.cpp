// The parser of help libraries in the IPF subset the help manager reads.
#include "help/ipf_document.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>
#include <utility>

namespace pm::help {
namespace {

// Deeper lists than this are taken for a broken library rather than followed.
constexpr std::size_t kMaxListDepth = 16;

// An attribute given without '=' keeps an empty value, and symbols inside a value are not
// replaced.
struct Attribute {
  std::string key;
  std::string value;
};

struct Tag {
  std::string name;  // lower case
  std::vector<Attribute> attributes;
  int line = 0;

  // Keys are stored in lower case by readAttribute, so key must be lower case too. When an
  // attribute is repeated, the first one wins.
  const Attribute* find(std::string_view key) const {
    for (const Attribute& a : attributes) {
      if (a.key == key) {
        return &a;
      }
    }
    return nullptr;
  }
};

struct Symbol {
  std::string_view name;
  char value;
};
// readSymbol lowers the name before it searches here, so entries must be lower case; &AMP. and
// &amp. both give '&'.
constexpr std::array<Symbol, 12> kSymbols{{{"amp", '&'},
                                           {"colon", ':'},
                                           {"period", '.'},
                                           {"per", '.'},
                                           {"comma", ','},
                                           {"semi", ';'},
                                           {"apos", '\''},
                                           {"quot", '"'},
                                           {"lt", '<'},
                                           {"gt", '>'},
                                           {"slash", '/'},
                                           {"minus", '-'}}};

// The cast matters: a char above 127 may be negative, and std::isalnum is undefined for negative
// values other than EOF.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

// Reads the text in one forward pass from m_pos. Errors are reported through m_error instead of
// exceptions, so a method that calls another one that can fail has to check m_error before it
// relies on the result. An instance is good for one run, as run() moves the document out.
class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  std::variant<HelpDocument, ParseError> run() {
    if (m_text.find('\0') != std::string_view::npos) {
      return ParseError{lineOf(m_text.find('\0')), "the library holds a NUL byte"};
    }
    // A step that fails may leave m_pos where it was; the test of m_error is what ends the loop
    // then.
    while (!m_error && m_pos < m_text.size()) {
      step();
    }
    // The checks on the whole document make sense only once the text was read to its end without
    // an error.
    if (!m_error) {
      finish();
    }
    if (m_error) {
      return *m_error;
    }
    return std::move(m_doc);
  }

 private:
  // ---- Scanning ------------------------------------------------------------------------------

  void fail(int line, std::string reason) {
    // The first error is kept, because later ones may merely follow from it.
    if (!m_error) {
      m_error = ParseError{line, std::move(reason)};
    }
  }

  int lineOf(std::size_t pos) const {
    return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<long>(pos), '\n'));
  }

  bool atLineStart() const { return m_pos == 0 || m_text[m_pos - 1] == '\n'; }

  // Takes the newline along with the line, so a comment line adds no white space to the paragraph
  // around it.
  void skipLine() {
    const std::size_t end = m_text.find('\n', m_pos);
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    if (end != std::string_view::npos) {
      ++m_line;
    }
  }

  void step() {
    if (atLineStart() && m_text.substr(m_pos, 2) == ".*") {
      skipLine();
      return;
    }
    const char c = m_text[m_pos];
    // A ':' begins a tag only when a letter follows, so "10:30" or a colon before a space stays
    // plain text.
    if (c == ':' && m_pos + 1 < m_text.size() &&
        std::isalpha(static_cast<unsigned char>(m_text[m_pos + 1]))) {
      if (std::optional<Tag> tag = readTag()) {
        handleTag(*tag);
      }
      return;
    }
    if (c == '&') {
      readSymbol();
      return;
    }
    if (c == '\n') {
      ++m_line;
    }
    // A newline is added as text too, so words on two source lines stay apart within a block.
    addText(std::string(1, c));
    ++m_pos;
  }

  // A tag from its ':' to its '.', with its attributes; the position after it.
  std::optional<Tag> readTag() {
    // p runs ahead while m_pos stays at the ':' until the closing period is found. tag.line keeps
    // the line the tag began on, since m_line moves on when the attributes spread over several
    // lines.
    Tag tag;
    tag.line = m_line;
    std::size_t p = m_pos + 1;
    const std::size_t nameStart = p;
    while (p < m_text.size() && isNameChar(m_text[p])) {
      ++p;
    }
    tag.name = lower(m_text.substr(nameStart, p - nameStart));
    for (;;) {
      while (p < m_text.size() && isSpace(m_text[p])) {
        m_line += m_text[p] == '\n' ? 1 : 0;
        ++p;
      }
      if (p >= m_text.size()) {
        fail(tag.line, "the tag :" + tag.name + " is not closed by a period");
        return std::nullopt;
      }
      if (m_text[p] == '.') {
        m_pos = p + 1;
        return tag;
      }
      if (!readAttribute(tag, p)) {
        return std::nullopt;
      }
    }
  }

  bool readAttribute(Tag& tag, std::size_t& p) {
    const std::size_t keyStart = p;
    while (p < m_text.size() && (isNameChar(m_text[p]) || m_text[p] == '_')) {
      ++p;
    }
    if (p == keyStart) {
      fail(tag.line, std::string("unexpected '") + m_text[p] + "' in the tag :" + tag.name);
      return false;
    }
    // The key is complete here; p stands at '=' or at whatever ends an attribute without a value.
    Attribute a{lower(m_text.substr(keyStart, p - keyStart)), {}};
    if (p < m_text.size() && m_text[p] == '=') {
      ++p;
      if (p < m_text.size() && (m_text[p] == '\'' || m_text[p] == '"')) {
        // Either quote character may open a value and the same one must close it; there is no
        // escape. Such a value may hold spaces, periods and newlines, and its newlines must be
        // added to m_line to keep later error lines right.
        const char quote = m_text[p];
        const std::size_t end = m_text.find(quote, p + 1);
        if (end == std::string_view::npos) {
          fail(tag.line, "a quoted value in the tag :" + tag.name + " is not closed");
          return false;
        }
        a.value = std::string(m_text.substr(p + 1, end - p - 1));
        m_line += static_cast<int>(std::count(a.value.begin(), a.value.end(), '\n'));
        p = end + 1;
      } else {
        const std::size_t valueStart = p;
        // The period is left for readTag, which takes it as the end of the tag: "res=12." gives
        // the value "12". A value that contains a period has to be quoted.
        while (p < m_text.size() && !isSpace(m_text[p]) && m_text[p] != '.') {
          ++p;
        }
        a.value = std::string(m_text.substr(valueStart, p - valueStart));
      }
    }
    tag.attributes.push_back(std::move(a));
    return true;
  }

  // &name. is a symbol; an '&' that does not begin one is plain text.
  void readSymbol() {
    std::size_t p = m_pos + 1;
    while (p < m_text.size() && isNameChar(m_text[p])) {
      ++p;
    }
    // In "AT&T rules" the name "T" is followed by a space, so just the '&' is added and the 'T' is
    // read as ordinary text afterwards. A name that does end in a period must be in kSymbols, or
    // the library is rejected.
    if (p == m_pos + 1 || p >= m_text.size() || m_text[p] != '.') {
      addText("&");
      ++m_pos;
      return;
    }
    const std::string name = lower(m_text.substr(m_pos + 1, p - m_pos - 1));
    for (const Symbol& s : kSymbols) {
      if (s.name == name) {
        addText(std::string(1, s.value));
        m_pos = p + 1;
        return;
      }
    }
    fail(m_line, "unknown symbol &" + name + ".");
  }

  // The rest of the line after a tag (a heading's or the title's text), symbols replaced.
  std::string restOfLine() {
    std::string out;
    // Stops before the newline, which step() then reads and counts. Tags are not recognised here,
    // so a ":hp1." in a heading becomes part of its title.
    while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
      const char c = m_text[m_pos];
      if (c == '&') {
        // Sends what readSymbol adds into out instead of the panel; it is reset at once so that
        // body text does not land in this local string.
        m_collect = &out;
        readSymbol();
        m_collect = nullptr;
        // An unknown symbol leaves m_pos on the '&', so without this return the loop would not
        // end.
        if (m_error) {
          return out;
        }
        continue;
      }
      out += c;
      ++m_pos;
    }
    while (!out.empty() && isSpace(out.back())) {
      out.pop_back();
    }
    const auto first = std::find_if(out.begin(), out.end(), [](char c) { return !isSpace(c); });
    return std::string(first, out.end());
  }

  // ---- Content -------------------------------------------------------------------------------

  void addText(const std::string& text) {
    // Comes before the state checks because a title or heading is read while no panel may be open
    // yet.
    if (m_collect) {
      *m_collect += text;
      return;
    }
    // White space between tags outside a panel is accepted and dropped; other text there is an
    // error.
    const bool blank = std::all_of(text.begin(), text.end(), isSpace);
    if (m_state != State::InDocument || !m_panel) {
      if (!blank) {
        fail(m_line, m_state == State::BeforeDocument  ? "text before :userdoc."
                     : m_state == State::AfterDocument ? "text after :euserdoc."
                                                       : "text outside a panel");
      }
      return;
    }
    Block* block = currentBlock();
    if (!block) {
      if (blank) {
        return;  // white space between a heading and its first paragraph
      }
      block = &openBlock(Block::Kind::Paragraph);
    }
    // A new span starts where the highlight or the link changes: "a:hp1.b:ehp1.c" gives three
    // spans, with "b" highlighted. The level is not kept in the span, so :hp1. and :hp2. look the
    // same here.
    const bool highlight = !m_highlights.empty();
    if (block->spans.empty() || block->spans.back().highlight != highlight ||
        block->spans.back().link != m_link) {
      block->spans.push_back(Span{{}, highlight, m_link});
    }
    block->spans.back().text += text;
  }

  // The block that text is appended to, or null when the next text has to open one. The pointer
  // lasts until another block is pushed.
  Block* currentBlock() {
    if (!m_panel || m_panel->blocks.empty() || !m_blockOpen) {
      return nullptr;
    }
    return &m_panel->blocks.back();
  }

  // Needs an open panel, and for a ListItem a list in m_lists; handleTag checks both first. Each
  // list counts its own items: after an inner list with items 1 and 2 closes, the outer list goes
  // on from its own count. The level is the nesting depth, 1 for an outermost list.
  Block& openBlock(Block::Kind kind) {
    Block b;
    b.kind = kind;
    if (kind == Block::Kind::ListItem) {
      List& list = m_lists.back();
      b.level = static_cast<int>(m_lists.size());
      b.numbered = list.numbered;
      b.bullet = !list.simple;
      b.number = ++list.items;
    }
    m_panel->blocks.push_back(std::move(b));
    m_blockOpen = true;
    return m_panel->blocks.back();
  }

  // ---- Tags ----------------------------------------------------------------------------------

  void handleTag(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "userdoc") {
      return onUserDoc(tag);
    }
    if (n == "euserdoc") {
      return onEndUserDoc(tag);
    }
    if (m_state != State::InDocument) {
      return fail(tag.line,
                  std::string("the tag :") + n +
                      (m_state == State::BeforeDocument ? " before :userdoc." : " after :euserdoc."));
    }
    if (n == "title") {
      m_doc.title = restOfLine();
      return;
    }
    // The digit becomes the panel's level, so :h3. gives 3.
    if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6') {
      return onHeading(tag, n[1] - '0');
    }
    if (!m_panel) {
      return fail(tag.line, "the tag :" + n + " outside a panel");
    }
    if (n == "p") {
      // Closing a block does not touch its spans; it makes the next text start elsewhere.
      m_blockOpen = false;
      openBlock(Block::Kind::Paragraph);
      return;
    }
    if (n.size() == 3 && n.rfind("hp", 0) == 0 && n[2] >= '1' && n[2] <= '9') {
      m_highlights.push_back(n[2]);
      return;
    }
    if (n.size() == 4 && n.rfind("ehp", 0) == 0 && n[3] >= '1' && n[3] <= '9') {
      return onEndHighlight(tag, n[3]);
    }
    if (n == "ul" || n == "ol" || n == "sl") {
      return onList(tag);
    }
    if (n == "eul" || n == "eol" || n == "esl") {
      return onEndList(tag);
    }
    if (n == "li") {
      if (m_lists.empty()) {
        return fail(tag.line, ":li. outside a list");
      }
      m_blockOpen = false;
      openBlock(Block::Kind::ListItem);
      return;
    }
    if (n == "link") {
      return onLink(tag);
    }
    if (n == "elink") {
      if (m_link == 0) {
        return fail(tag.line, ":elink. without :link");
      }
      m_link = 0;
      return;
    }
    fail(tag.line, "unknown tag :" + n);
  }

  void onUserDoc(const Tag& tag) {
    if (m_state != State::BeforeDocument) {
      return fail(tag.line, "a second :userdoc.");
    }
    m_state = State::InDocument;
  }

  // closePanel may fail here; the state moves on regardless, since run() then returns the error
  // and drops the document.
  void onEndUserDoc(const Tag& tag) {
    if (m_state != State::InDocument) {
      return fail(tag.line,
                  m_state == State::BeforeDocument ? ":euserdoc. before :userdoc." : "a second :euserdoc.");
    }
    closePanel(tag.line);
    m_state = State::AfterDocument;
  }

  // Highlighting, lists and links end within their panel; one left open is a broken library,
  // not something to carry into the next panel.
  void closePanel(int line) {
    if (!m_highlights.empty()) {
      return fail(line, std::string(":hp") + m_highlights.back() + ". is not closed by :ehp" +
                            m_highlights.back() + ".");
    }
    if (!m_lists.empty()) {
      return fail(line, "a list is not closed by :e" + m_lists.back().tag + ".");
    }
    if (m_link != 0) {
      return fail(line, ":link is not closed by :elink.");
    }
    m_panel = nullptr;
    m_blockOpen = false;
  }

  // The whole value must be digits: "12a" stops from_chars early and "-1" does not parse as
  // unsigned. The range is checked before the cast, so 70000 is refused instead of wrapping to
  // 4464. Zero is refused because it stands for no link in m_link and for no match in findPanel.
  std::optional<USHORT> panelNumber(const Tag& tag, const Attribute& a) {
    unsigned value = 0;
    const char* first = a.value.data();
    const char* last = first + a.value.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (a.value.empty() || ec != std::errc{} || end != last) {
      fail(tag.line, "res=" + a.value + " is not a number");
      return std::nullopt;
    }
    if (value < 1 || value > 0xFFFF) {
      fail(tag.line, "res=" + a.value + " is outside 1 to 65535");
      return std::nullopt;
    }
    return static_cast<USHORT>(value);
  }

  void onHeading(const Tag& tag, int level) {
    closePanel(tag.line);
    // closePanel reports through m_error, so an unclosed list or link has to be noticed here
    // before a new panel is begun.
    if (m_error) {
      return;
    }
    Panel panel;
    panel.level = level;
    panel.line = tag.line;
    if (const Attribute* res = tag.find("res")) {
      const std::optional<USHORT> n = panelNumber(tag, *res);
      if (!n) {
        return;
      }
      // insert() reports whether the number was new, so one call both checks for a duplicate and
      // records the number for finish(). A heading without res= records nothing, and no link can
      // lead to it.
      if (!m_resSeen.insert(*n).second) {
        return fail(tag.line, "a second panel with res=" + res->value);
      }
      panel.res = *n;
    }
    // name= wins over id= when both are given. The value keeps its case, so "Intro" and "intro"
    // are two different names.
    const Attribute* name = tag.find("name");
    if (!name) {
      name = tag.find("id");
    }
    if (name) {
      if (name->value.empty()) {
        return fail(tag.line, "an empty panel name");
      }
      if (!m_namesSeen.insert(name->value).second) {
        return fail(tag.line, "a second panel named " + name->value);
      }
      panel.name = name->value;
    }
    panel.title = restOfLine();
    // push_back may move the earlier panels, so m_panel is taken again from the vector afterwards.
    m_doc.panels.push_back(std::move(panel));
    m_panel = &m_doc.panels.back();
  }

  // Highlights must close innermost first: ":hp1.:hp2.x:ehp1." fails, because the last one opened
  // is '2'.
  void onEndHighlight(const Tag& tag, char level) {
    if (m_highlights.empty() || m_highlights.back() != level) {
      return fail(tag.line, std::string(":ehp") + level + ". without :hp" + level + ".");
    }
    m_highlights.pop_back();
  }

  void onList(const Tag& tag) {
    // Sixteen lists may be open at once; the seventeenth is an error.
    if (m_lists.size() >= kMaxListDepth) {
      return fail(tag.line, "lists nested deeper than " + std::to_string(kMaxListDepth));
    }
    m_lists.push_back(List{tag.name, tag.name == "ol", tag.name == "sl", 0});
    // Text between the list tag and its first :li. thus opens a paragraph instead of extending the
    // block before the list.
    m_blockOpen = false;
  }

  void onEndList(const Tag& tag) {
    // Dropping the leading 'e' gives the tag that must have opened the innermost list: "eol"
    // closes "ol" and nothing else.
    const std::string opened = tag.name.substr(1);
    if (m_lists.empty() || m_lists.back().tag != opened) {
      return fail(tag.line, ":" + tag.name + ". without :" + opened + ".");
    }
    m_lists.pop_back();
    m_blockOpen = false;
  }

  // m_link holds a single target, so links cannot nest. Text added until :elink. carries that
  // target in its spans.
  void onLink(const Tag& tag) {
    if (m_link != 0) {
      return fail(tag.line, "a :link inside a :link");
    }
    const Attribute* type = tag.find("reftype");
    if (!type) {
      return fail(tag.line, ":link without reftype=");
    }
    if (lower(type->value) != "hd") {
      return fail(tag.line, ":link reftype=" + type->value + " is not supported (only reftype=hd)");
    }
    const Attribute* res = tag.find("res");
    if (!res) {
      return fail(tag.line, ":link without res=");
    }
    const std::optional<USHORT> n = panelNumber(tag, *res);
    if (!n) {
      return;
    }
    m_link = *n;
    // The target may be a panel further down the text, so its existence is checked in finish() and
    // the line is kept for that message.
    m_links.emplace_back(*n, tag.line);
  }

  // Links are checked against this library's own panels, and the first one in text order without a
  // target is reported.
  void finish() {
    if (m_state == State::BeforeDocument) {
      return fail(m_line, "no :userdoc.");
    }
    if (m_state == State::InDocument) {
      return fail(m_line, "no :euserdoc. at the end");
    }
    if (m_doc.panels.empty()) {
      return fail(m_line, "no panels");
    }
    for (const auto& [res, line] : m_links) {
      if (m_resSeen.count(res) == 0) {
        return fail(line, "a link to panel " + std::to_string(res) + ", which does not exist");
      }
    }
  }

  // The state only moves forward, so a library holds one :userdoc. and one :euserdoc., in that
  // order.
  enum class State { BeforeDocument, InDocument, AfterDocument };
  struct List {
    std::string tag;  // "ul", "ol" or "sl"
    bool numbered = false;
    bool simple = false;
    // Raised before it is used as an item's number, so the first item gets 1.
    int items = 0;
  };

  std::string_view m_text;
  std::size_t m_pos = 0;
  // Must be raised wherever a newline is passed: in skipLine, step, readTag and readAttribute.
  int m_line = 1;
  std::optional<ParseError> m_error;
  State m_state = State::BeforeDocument;
  HelpDocument m_doc;
  Panel* m_panel = nullptr;  // into m_doc.panels, valid until the next heading
  // False after a heading, a list's start or a list's end, although the panel may already have
  // blocks.
  bool m_blockOpen = false;
  // The digits of the open :hp tags, innermost last; text is highlighted while there is one.
  std::vector<char> m_highlights;
  std::vector<List> m_lists;
  // The target of the open link, 0 when none is open.
  USHORT m_link = 0;
  std::vector<std::pair<USHORT, int>> m_links;  // every link's target and line
  std::set<USHORT> m_resSeen;
  std::set<std::string> m_namesSeen;
  std::string* m_collect = nullptr;  // where symbols go while a heading's text is read
};

}  // namespace

// Looking for 0 finds nothing, so a panel without a number cannot be reached by mistake. The
// pointer leads into panels and is valid while the document lives and that vector is unchanged.
const Panel* HelpDocument::findPanel(USHORT res) const {
  for (const Panel& p : panels) {
    if (p.res == res && res != 0) {
      return &p;
    }
  }
  return nullptr;
}

// The match is exact, case included, and an empty name finds nothing, even when some panels have
// no name.
const Panel* HelpDocument::findPanel(std::string_view name) const {
  for (const Panel& p : panels) {
    if (!p.name.empty() && p.name == name) {
      return &p;
    }
  }
  return nullptr;
}

// Gives either the whole document or the first error with its line; a document read in part is not
// returned.
std::variant<HelpDocument, ParseError> parseHelpDocument(std::string_view text) {
  return Parser(text).run();
}

}  // namespace pm::help
