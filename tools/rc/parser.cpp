// The parser of resource scripts.
#include "parser.h"

#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "gpi/os2_image.h"
#include "lexer.h"
#include "symbols.h"

namespace rc {
namespace {

// Builds a Module from preprocessed script text by recursive descent over the lexer's tokens, and
// stops at the first error with a CompileError that carries its place. parseScript sets up the
// shared state and runs the statement loop; a resource statement reads its id, options and body
// into local values and registers them through add, which refuses duplicate ids and stamps the
// current code page. Numbers go through one chain of expression functions that keep results within
// 32 bits, and names resolve through the symbol table. Image files come in through the caller's
// hook and are decoded to check their kind before their bytes are stored.
constexpr std::size_t kMaxDataBytes = 0xFFFF;  // CTLDATA and PRESPARAMS records, as PM's USHORT sizes

// A number as an expression gives it: its value and whether a literal in it had an L suffix.
struct Value {
  // 64 bits hold both the signed and the unsigned reading of a 32-bit number: -1 and 4294967295
  // stay distinct until bits() folds them together.
  std::int64_t value = 0;
  bool isLong = false;
};

// A control shorthand: its class and default style as header names.
struct Shorthand {
  const char* keyword;
  const char* windowClass;
  std::initializer_list<const char*> style;
  bool textFirst = true;  // LISTBOX starts with its id; a text before it is taken too
  // Style bits of which one is meant at a time: a written one replaces the default's.
  std::initializer_list<const char*> oneOf = {};
};

// peekWord compares whole words, so the order of the rows does not matter: PUSHBUTTON does not
// match DEFPUSHBUTTON. A name the symbol table lacks would count as 0 or an empty class instead of
// failing, so a new row needs names that are in it.
const Shorthand kShorthands[] = {
    {"LTEXT", "WC_STATIC", {"SS_TEXT", "DT_LEFT", "DT_TOP", "WS_GROUP", "WS_VISIBLE"}},
    {"CTEXT", "WC_STATIC", {"SS_TEXT", "DT_CENTER", "DT_TOP", "WS_GROUP", "WS_VISIBLE"}},
    {"RTEXT", "WC_STATIC", {"SS_TEXT", "DT_RIGHT", "DT_TOP", "WS_GROUP", "WS_VISIBLE"}},
    {"GROUPBOX", "WC_STATIC", {"SS_GROUPBOX", "WS_GROUP", "WS_VISIBLE"}},
    {"ICON", "WC_STATIC", {"SS_ICON", "WS_GROUP", "WS_VISIBLE"}},
    {"PUSHBUTTON", "WC_BUTTON", {"BS_PUSHBUTTON", "WS_TABSTOP", "WS_VISIBLE"}},
    {"DEFPUSHBUTTON", "WC_BUTTON", {"BS_PUSHBUTTON", "BS_DEFAULT", "WS_TABSTOP", "WS_VISIBLE"}},
    {"CHECKBOX", "WC_BUTTON", {"BS_CHECKBOX", "WS_TABSTOP", "WS_VISIBLE"}},
    {"AUTOCHECKBOX", "WC_BUTTON", {"BS_AUTOCHECKBOX", "WS_TABSTOP", "WS_VISIBLE"}},
    {"RADIOBUTTON", "WC_BUTTON", {"BS_RADIOBUTTON", "WS_TABSTOP", "WS_VISIBLE"}},
    {"AUTORADIOBUTTON", "WC_BUTTON", {"BS_AUTORADIOBUTTON", "WS_TABSTOP", "WS_VISIBLE"}},
    {"ENTRYFIELD", "WC_ENTRYFIELD", {"ES_LEFT", "WS_TABSTOP", "WS_VISIBLE"}},
    {"LISTBOX", "WC_LISTBOX", {"WS_TABSTOP", "WS_VISIBLE"}, false},
    {"COMBOBOX",
     "WC_COMBOBOX",
     {"CBS_SIMPLE", "WS_TABSTOP", "WS_VISIBLE"},
     true,
     {"CBS_SIMPLE", "CBS_DROPDOWN", "CBS_DROPDOWNLIST"}},
    {"MLE", "WC_MLE", {"MLS_BORDER", "WS_TABSTOP", "WS_VISIBLE"}},
};

// Load and memory options: they steer how OS/2 loads a resource and mean nothing here.
constexpr const char* kLoadOptions[] = {"PRELOAD",     "LOADONCALL", "MOVEABLE", "FIXED",
                                        "DISCARDABLE", "PURE",       "IMPURE",   "SEGALIGN"};

std::int64_t headerValue(const char* name) {
  const Symbol* s = findSymbol(name);
  return s ? s->value : 0;  // the table is made from the same headers, so every name is there
}

// Gives an empty string both for a name the table lacks and for one that stands for a number.
const char* headerText(const char* name) {
  const Symbol* s = findSymbol(name);
  return s && s->text ? s->text : "";
}

// Appends the low `bytes` bytes of v, lowest first: 0x1234 as 2 bytes gives 34 12. Higher bits are
// dropped.
void putLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
}

// Which resources share ids: ICON and POINTER are one type.
int idSpace(ResourceKind kind) {
  return kind == ResourceKind::Pointer ? static_cast<int>(ResourceKind::Pointer) : static_cast<int>(kind);
}

// What the parsers of one script and the scripts it includes share.
struct Shared {
  Module& module;
  const ParseHooks& hooks;
  // Applies to the resources added after a CODEPAGE statement, not to earlier ones.
  std::uint16_t codepage = 850;
  // Keyed by id space and id; the location lets a duplicate point to the first definition.
  std::map<std::pair<int, std::uint16_t>, Location> defined;
};

// Deeper nesting than any real script has is refused, so that a broken one cannot exhaust the
// stack of the recursive parser.
constexpr int kMaxNesting = 100;

// One token of lookahead is enough for this grammar: the peek functions test without taking, the
// accept functions take on a match, and fail does not return. A location for an error is read with
// here() before its token is taken, as afterwards here() would give the following one.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file, Shared& shared)
      : m_lex(text, file), m_shared(shared) {}

  void script() {
    while (m_lex.peek().kind != TokenKind::End) {
      statement();
    }
  }

 private:
  // ---- Tokens --------------------------------------------------------------------------------

  [[noreturn]] static void fail(const Location& where, const std::string& reason) {
    throw CompileError(where, reason);
  }

  static std::string describe(const Token& t) {
    switch (t.kind) {
      case TokenKind::End: return "the end of the script";
      case TokenKind::Word: return "'" + t.text + "'";
      case TokenKind::Number: return "the number " + std::to_string(t.number);
      case TokenKind::String: return "a string";
      case TokenKind::Punct: return std::string("'") + t.punct + "'";
    }
    return "something else";
  }

  bool peekWord(const char* word) {
    const Token& t = m_lex.peek();
    return t.kind == TokenKind::Word && sameWord(t.text, word);
  }
  bool acceptWord(const char* word) {
    if (peekWord(word)) {
      m_lex.next();
      return true;
    }
    return false;
  }
  bool peekPunct(char c) {
    const Token& t = m_lex.peek();
    return t.kind == TokenKind::Punct && t.punct == c;
  }
  bool acceptPunct(char c) {
    if (peekPunct(c)) {
      m_lex.next();
      return true;
    }
    return false;
  }
  void expectComma(const char* before) {
    if (!acceptPunct(',')) {
      fail(m_lex.here(), std::string("',' expected before ") + before + ", found " + describe(m_lex.peek()));
    }
  }

  // ---- Expressions ---------------------------------------------------------------------------

  static constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  // The accepted range joins signed and unsigned 32 bits, -2147483648 to 4294967295, so both -1
  // and 0xFFFFFFFF may be written.
  static constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();

  static std::int64_t checked(std::int64_t v, const Location& where) {
    if (v < kMin || v > kMax) {
      fail(where, "value " + std::to_string(v) + " does not fit 32 bits");
    }
    return v;
  }

  // The innermost level: a literal, a parenthesised expression or a name. The long mark comes from
  // literals alone; a name from the symbol table is not long, whatever its size.
  Value primary() {
    const Token t = m_lex.next();
    if (t.kind == TokenKind::Number) {
      return {t.number, t.isLong};
    }
    if (t.kind == TokenKind::Punct && t.punct == '(') {
      const Nested nested(*this, t.where);
      Value v = orExpr();
      if (!acceptPunct(')')) {
        fail(m_lex.here(), "')' expected, found " + describe(m_lex.peek()));
      }
      return v;
    }
    if (t.kind == TokenKind::Word) {
      // RGB is a call just when a parenthesis follows; otherwise it is looked up like other names.
      if (sameWord(t.text, "RGB") && peekPunct('(')) {
        return rgb();
      }
      const Symbol* s = findSymbol(t.text);
      if (!s) {
        fail(t.where,
             "unknown name '" + t.text + "' (not #defined and not a constant of the platform headers)");
      }
      if (s->text) {
        fail(t.where, "'" + t.text + "' is a class name, not a number");
      }
      return {s->value, false};
    }
    fail(t.where, "a number expected, found " + describe(t));
  }

  // RGB(red, green, blue): a colour as presentation parameters hold it, 0x00RRGGBB.
  Value rgb() {
    m_lex.next();  // (
    std::int64_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
      const Location where = m_lex.here();
      parts[i] = orExpr().value;
      if (parts[i] < 0 || parts[i] > 255) {
        fail(where, "an RGB part must be 0 to 255");
      }
      if (i < 2) {
        expectComma("the next RGB part");
      }
    }
    if (!acceptPunct(')')) {
      fail(m_lex.here(), "')' expected after the RGB parts");
    }
    // RGB(255, 128, 0) gives 16711680 + 32768 + 0, which is 0xFF8000.
    return {(parts[0] << 16) | (parts[1] << 8) | parts[2], false};
  }

  // Signs and ~ apply from right to left by recursion, which Nested bounds. Each unary counts one
  // level and each parenthesis another, so the literal in ((1)) stands five levels deep when the
  // count starts at zero.
  Value unary() {
    const Location where = m_lex.here();
    const Nested nested(*this, where);
    if (acceptPunct('-')) {
      Value v = unary();
      // The literal is read first and may be unsigned, so -2147483648 works: 2147483648 is
      // accepted, then negated to the lower limit. -2147483649 fails here.
      v.value = checked(-v.value, where);
      return v;
    }
    if (acceptPunct('~')) {
      Value v = unary();
      // Inverts 32 bits and stays non-negative: ~1 is 4294967294, not -2, so the range check of a
      // 16-bit field refuses it.
      const std::uint32_t inverted = ~bits(v.value);
      v.value = inverted;
      return v;
    }
    if (acceptPunct('+')) {
      return unary();
    }
    return primary();
  }

  Value mulExpr() {
    Value v = unary();
    for (;;) {
      const Location where = m_lex.here();
      if (acceptPunct('*')) {
        const Value r = unary();
        std::int64_t product = 0;
        // Two operands near 4294967295 multiply to about 1.8e19, more than a signed 64-bit integer
        // holds, so the overflow must be caught before checked() can compare the product.
        if (__builtin_mul_overflow(v.value, r.value, &product)) {
          fail(where, "product does not fit 32 bits");
        }
        v = {checked(product, where), v.isLong || r.isLong};
      } else if (acceptPunct('/')) {
        const Value r = unary();
        if (r.value == 0) {
          fail(where, "division by zero");
        }
        // Division drops the fraction towards zero: -7 / 2 is -3. As with the other binary
        // operators, the result is long when either operand was.
        v = {checked(v.value / r.value, where), v.isLong || r.isLong};
      } else {
        return v;
      }
    }
  }

  // Both operands already lie in the 32-bit range, so the 64-bit sum or difference cannot overflow
  // before checked() sees it. The loop groups from left to right: 10 - 4 - 3 is 3.
  Value addExpr() {
    Value v = mulExpr();
    for (;;) {
      const Location where = m_lex.here();
      if (acceptPunct('+')) {
        const Value r = mulExpr();
        v = {checked(v.value + r.value, where), v.isLong || r.isLong};
      } else if (acceptPunct('-')) {
        const Value r = mulExpr();
        v = {checked(v.value - r.value, where), v.isLong || r.isLong};
      } else {
        return v;
      }
    }
  }

  // Reduces modulo 2^32, so -1 becomes 0xFFFFFFFF. The bitwise operators work on this form, and
  // their results are therefore never negative.
  static std::uint32_t bits(std::int64_t v) { return static_cast<std::uint32_t>(v); }

  // & binds tighter than | and looser than +, as in C: 4 | 6 & 3 is 4 | 2 = 6.
  Value andExpr() {
    Value v = addExpr();
    while (acceptPunct('&')) {
      const Value r = addExpr();
      v = {static_cast<std::int64_t>(bits(v.value) & bits(r.value)), v.isLong || r.isLong};
    }
    return v;
  }

  Value orExpr() {
    Value v = andExpr();
    while (acceptPunct('|')) {
      const Value r = andExpr();
      v = {static_cast<std::int64_t>(bits(v.value) | bits(r.value)), v.isLong || r.isLong};
    }
    return v;
  }

  // Style words: each term adds its bits, a NOT term takes them away, from left to right,
  // starting with the statement's default style. With replaceDefault a style that begins with
  // a plain term stands instead of the default (menu items: MIS_BITMAP is not MIS_TEXT too).
  // `added`, when given, gets the bits the plain terms wrote.
  std::uint32_t style(std::uint32_t base, bool replaceDefault = false, std::uint32_t* added = nullptr) {
    // With base 5, "NOT 1 | 8" gives 4 and then 12. "8 | 2" gives 15, or 10 with replaceDefault,
    // as its first plain term clears the 5.
    std::uint32_t v = base;
    bool first = true;
    do {
      if (acceptWord("NOT")) {
        // Terms are read with andExpr, not orExpr, because the | between them belongs to this
        // loop. With orExpr, "NOT A | B" would take away both A and B.
        v &= ~bits(andExpr().value);
      } else {
        const std::uint32_t term = bits(andExpr().value);
        if (first && replaceDefault) {
          v = 0;
        }
        v |= term;
        // Bits are only ORed in, so the caller must set the variable to 0 first; a later NOT does
        // not take them out again.
        if (added) {
          *added |= term;
        }
      }
      first = false;
    } while (acceptPunct('|'));
    return v;
  }

  // A number that must lie in [low, high]; `what` names it in the error.
  std::int64_t ranged(const std::string& what, std::int64_t low, std::int64_t high) {
    const Location where = m_lex.here();
    const std::int64_t v = orExpr().value;
    if (v < low || v > high) {
      fail(where, what + " " + std::to_string(v) + " is outside " + std::to_string(low) + " to " +
                      std::to_string(high));
    }
    return v;
  }

  // Ids may be written as -1 for 65535, as PM's USHORT ids wrap.
  std::uint16_t id16(const char* what) { return static_cast<std::uint16_t>(ranged(what, -32768, 65535)); }
  // Coordinates are signed, unlike ids: -1 stays -1, and 40000 is refused.
  std::int16_t coordinate(const char* what) { return static_cast<std::int16_t>(ranged(what, -32768, 32767)); }
  // Resource ids have no negative form: -1, which id16 accepts for a window or menu item, is
  // refused here.
  std::uint16_t resourceId(const char* statement) {
    return static_cast<std::uint16_t>(ranged(std::string(statement) + " id", 0, 65535));
  }

  std::string string(const char* what) {
    const Token t = m_lex.next();
    if (t.kind != TokenKind::String) {
      fail(t.where, std::string(what) + " expected, found " + describe(t));
    }
    return t.text;
  }

  // A window text: a string, or a number that names a resource ("#1000" for an ICON's icon).
  std::string windowText() {
    if (m_lex.peek().kind == TokenKind::String) {
      return m_lex.next().text;
    }
    return "#" + std::to_string(ranged("resource id", 0, 65535));
  }

  // A quoted class is taken as written but must not be empty. An unquoted one must be a name the
  // symbol table gives a text for, so a numeric constant is refused.
  std::string windowClass() {
    const Token t = m_lex.next();
    if (t.kind == TokenKind::String) {
      if (t.text.empty()) {
        fail(t.where, "empty window class name");
      }
      return t.text;
    }
    if (t.kind == TokenKind::Word) {
      if (const Symbol* s = findSymbol(t.text); s && s->text) {
        return s->text;
      }
    }
    fail(t.where, "a window class (a string or WC_ name) expected, found " + describe(t));
  }

  // ---- Blocks and statements -----------------------------------------------------------------

  void loadOptions() {
    // Each round takes at most one option, since `found ||` stops calling acceptWord after a
    // match, and the rounds go on until one finds nothing. Options may therefore come in any
    // order, be repeated or be absent.
    for (;;) {
      bool found = false;
      for (const char* option : kLoadOptions) {
        found = found || acceptWord(option);
      }
      if (!found) {
        return;
      }
    }
  }

  // Returns the place of BEGIN or {, which the caller hands to closeBlock so that an unclosed
  // block is reported at its start. The two functions do not compare forms, so a BEGIN may be
  // closed by }.
  Location openBlock(const std::string& after) {
    Location where = m_lex.here();
    if (!acceptWord("BEGIN") && !acceptPunct('{')) {
      fail(where, "BEGIN expected after " + after + ", found " + describe(m_lex.peek()));
    }
    return where;
  }

  // True (and the END taken) at the end of a block opened at `begin`.
  bool closeBlock(const Location& begin) {
    if (acceptWord("END") || acceptPunct('}')) {
      return true;
    }
    // The block loops rely on this test to stop when the script ends early.
    if (m_lex.peek().kind == TokenKind::End) {
      fail(begin, "BEGIN without its END");
    }
    return false;
  }

  // Reads one top-level statement; the place of its keyword becomes the place of the resource.
  // ICON means an image resource here, while inside a dialog the same word is a static control
  // from the shorthand table.
  void statement() {
    const Token t = m_lex.next();
    if (t.kind != TokenKind::Word) {
      fail(t.where, "a resource statement expected, found " + describe(t));
    }
    const std::string& w = t.text;
    if (sameWord(w, "CODEPAGE")) {
      m_shared.codepage = resourceId("CODEPAGE");
    } else if (sameWord(w, "DLGTEMPLATE")) {
      dialogTemplate(t.where);
    } else if (sameWord(w, "MENU")) {
      menu(t.where);
    } else if (sameWord(w, "STRINGTABLE")) {
      stringTable();
    } else if (sameWord(w, "ACCELTABLE")) {
      accelTable(t.where);
    } else if (sameWord(w, "HELPTABLE")) {
      helpTable(t.where);
    } else if (sameWord(w, "HELPSUBTABLE")) {
      helpSubTable(t.where);
    } else if (sameWord(w, "POINTER") || sameWord(w, "ICON")) {
      image(t.where, ResourceKind::Pointer, w);
    } else if (sameWord(w, "BITMAP")) {
      image(t.where, ResourceKind::Bitmap, w);
    } else if (sameWord(w, "RCINCLUDE")) {
      rcInclude(t.where);
    } else if (sameWord(w, "DLGINCLUDE")) {
      // The dialog editor's note of the header its ids come from; the script includes it itself.
      resourceId("DLGINCLUDE");
      // fileName is used, not next, because an unquoted ids.h is not one token: next would return
      // ids and leave .h behind. The name itself is dropped.
      m_lex.fileName();
    } else {
      fail(t.where, "'" + w + "' is not a resource statement");
    }
  }

  // The reference points into the module's vector, so it must be used before another add, which
  // may move the elements. Callers parse the whole body first, so an error in the body is reported
  // ahead of a duplicate id.
  Resource& add(ResourceKind kind, std::uint16_t id, const Location& where) {
    // try_emplace keeps the first location when the key exists, and the message needs that one.
    // POINTER 5 and ICON 5 collide; BITMAP 5 may stand beside either.
    auto [it, fresh] = m_shared.defined.try_emplace({idSpace(kind), id}, where);
    if (!fresh) {
      fail(where, std::string(kindName(kind)) + " " + std::to_string(id) + " is defined twice (first at " +
                      it->second.file + ":" + std::to_string(it->second.line) + ")");
    }
    Resource& r = m_shared.module.resources.emplace_back();
    r.kind = kind;
    r.id = id;
    r.where = where;
    r.codepage = m_shared.codepage;
    return r;
  }

  // ---- Dialog templates ----------------------------------------------------------------------

  void dialogTemplate(const Location& where) {
    const std::uint16_t id = resourceId("DLGTEMPLATE");
    loadOptions();
    const Location begin = openBlock("DLGTEMPLATE " + std::to_string(id));
    // A vector because dialogItem appends to a list of siblings; the checks in and after the loop
    // hold it to exactly one element.
    std::vector<DialogItem> roots;
    while (!closeBlock(begin)) {
      const Location at = m_lex.here();
      // Controls are refused at this level, although dialogItem itself would parse them.
      if (!peekWord("DIALOG") && !peekWord("FRAME") && !peekWord("WINDOW")) {
        fail(at, "a DLGTEMPLATE holds a DIALOG, FRAME or WINDOW, found " + describe(m_lex.peek()));
      }
      if (!roots.empty()) {
        fail(at, "DLGTEMPLATE " + std::to_string(id) + " holds a second window; it takes one");
      }
      dialogItem(roots);
    }
    if (roots.empty()) {
      fail(where, "DLGTEMPLATE " + std::to_string(id) + " holds no DIALOG, FRAME or WINDOW");
    }
    add(ResourceKind::Dialog, id, where).dialog = std::move(roots.front());
  }

  const Shorthand* shorthand() {
    for (const Shorthand& s : kShorthands) {
      if (peekWord(s.keyword)) {
        return &s;
      }
    }
    return nullptr;
  }

  // The part every item statement starts with: text, id, x, y, cx, cy.
  void itemHead(DialogItem& item, bool textFirst = true) {
    if (textFirst || m_lex.peek().kind == TokenKind::String) {
      item.text = windowText();
      expectComma("the id");
    }
    item.id = id16("id");
    expectComma("x");
    item.x = coordinate("x");
    expectComma("y");
    item.y = coordinate("y");
    expectComma("the width");
    item.cx = coordinate("width");
    expectComma("the height");
    item.cy = coordinate("height");
  }

  // Parses one window or control with what belongs to it, first its data statements and then its
  // children in a block, and appends it to `siblings`. It calls itself for the children, so the
  // result is a tree held by value, with Nested bounding the depth.
  void dialogItem(std::vector<DialogItem>& siblings) {
    DialogItem item;
    item.where = m_lex.here();
    const Nested nested(*this, item.where);
    // Looked up while the keyword is still only peeked; the next line takes it. The pointer leads
    // into the static table, so it stays valid as tokens are consumed.
    const Shorthand* sh = shorthand();
    const Token keyword = m_lex.next();
    bool nests = true;
    if (sh) {
      // Shorthand controls hold no children. A BEGIN after one is left in place, and the enclosing
      // block then refuses it as not being a control statement.
      nests = false;
      item.className = headerText(sh->windowClass);
      std::uint32_t base = 0;
      for (const char* name : sh->style) {
        base |= static_cast<std::uint32_t>(headerValue(name));
      }
      itemHead(item, sh->textFirst);
      item.style = base;
      if (acceptPunct(',')) {
        std::uint32_t added = 0;
        item.style = style(base, false, &added);
        std::uint32_t oneOf = 0;
        for (const char* name : sh->oneOf) {
          oneOf |= static_cast<std::uint32_t>(headerValue(name));
        }
        // For a COMBOBOX with CBS_DROPDOWN, base holds CBS_SIMPLE and added holds CBS_DROPDOWN, so
        // CBS_SIMPLE alone is cleared. The ~added keeps a default bit that the script wrote
        // itself. When no exclusive bit was written the default remains, and a row without a oneOf
        // list has mask 0 and never gets here.
        if ((added & oneOf) != 0) {
          item.style &= ~(base & oneOf & ~added);
        }
      }
    } else if (sameWord(keyword.text, "DIALOG") || sameWord(keyword.text, "FRAME")) {
      item.className = headerText("WC_FRAME");
      itemHead(item);
      frameTail(item);
    } else if (sameWord(keyword.text, "WINDOW")) {
      itemHead(item);
      expectComma("the window class");
      item.className = windowClass();
      frameTail(item);
    } else if (sameWord(keyword.text, "CONTROL")) {
      itemHead(item);
      expectComma("the window class");
      item.className = windowClass();
      if (acceptPunct(',')) {
        // Starts from 0, so unlike a shorthand a CONTROL has no WS_VISIBLE or WS_TABSTOP unless
        // the script writes it.
        item.style = style(0);
      }
    } else {
      fail(keyword.where, "a window or control statement expected, found " + describe(keyword));
    }
    // Must come before the block is opened: PRESPARAMS and CTLDATA stand between an item and its
    // BEGIN, and directly after the BEGIN they would be refused as unknown controls.
    itemData(item);
    if (nests && (peekWord("BEGIN") || peekPunct('{'))) {
      const Location begin = openBlock(keyword.text);
      while (!closeBlock(begin)) {
        dialogItem(item.children);
      }
    }
    siblings.push_back(std::move(item));
  }

  // [, style [, frame creation flags]]
  void frameTail(DialogItem& item) {
    // Both parts start from 0, and the flags need a style ahead of them: an empty style is an
    // error here, unlike in a menu item.
    if (acceptPunct(',')) {
      item.style = style(0);
      if (acceptPunct(',')) {
        item.frameFlags = style(0);
      }
    }
  }

  // The PRESPARAMS and CTLDATA statements that follow an item belong to it.
  void itemData(DialogItem& item) {
    for (;;) {
      const Location where = m_lex.here();
      if (acceptWord("PRESPARAMS")) {
        presParam(item, where);
      } else if (acceptWord("CTLDATA")) {
        ctlData(item, where);
      } else {
        return;
      }
      // Repeated statements append to the same buffers, so this tests what they add up to. The
      // presentation parameters keep four bytes in hand, which makes their limit 65531.
      if (item.presParams.size() + 4 > kMaxDataBytes || item.ctlData.size() > kMaxDataBytes) {
        fail(where, "more than 65535 bytes of presentation parameters or control data");
      }
    }
  }

  // PRESPARAMS id, value [, value]...: a string is its bytes with a terminating zero, a number
  // four bytes (colours as 0x00RRGGBB or RGB(r, g, b)).
  void presParam(DialogItem& item, const Location& where) {
    const std::uint32_t id = bits(orExpr().value);
    std::vector<std::uint8_t> value;
    do {
      // Taken inside the loop, so the comma after the id is required, and the loop condition
      // merely peeks at the next one.
      expectComma("a presentation parameter value");
      if (m_lex.peek().kind == TokenKind::String) {
        const std::string s = m_lex.next().text;
        value.insert(value.end(), s.begin(), s.end());
        value.push_back(0);
      } else {
        putLE(value, bits(orExpr().value), 4);
      }
      if (value.size() > kMaxDataBytes) {
        fail(where, "a presentation parameter of more than 65535 bytes");
      }
    } while (peekPunct(','));
    // A record is the id, the byte length and the value, the two numbers taking four bytes each.
    // The string "abc" makes a value of 4 bytes and a record of 12. The value is gathered
    // separately because its length goes ahead of it.
    putLE(item.presParams, id, 4);
    putLE(item.presParams, value.size(), 4);
    item.presParams.insert(item.presParams.end(), value.begin(), value.end());
  }

  // CTLDATA value [, value]...: a number is a word (two bytes), or a double word when written
  // with an L; a string is its bytes with a terminating zero.
  void ctlData(DialogItem& item, const Location& where) {
    if (peekWord("MENU")) {
      fail(where, "CTLDATA MENU is not supported; load the menu as a MENU resource");
    }
    item.hasCtlData = true;
    do {
      if (m_lex.peek().kind == TokenKind::String) {
        const std::string s = m_lex.next().text;
        item.ctlData.insert(item.ctlData.end(), s.begin(), s.end());
        item.ctlData.push_back(0);
      } else {
        const Location at = m_lex.here();
        const Value v = orExpr();
        // Signed and unsigned words both pass: -1 and 65535 are each stored as FF FF.
        if (!v.isLong && (v.value < -32768 || v.value > 65535)) {
          fail(at, "CTLDATA word " + std::to_string(v.value) + " does not fit 16 bits (write it with L)");
        }
        // CTLDATA 8, 5L, "ab" gives 08 00, then 05 00 00 00, then 61 62 00, nine bytes in all. One
        // L anywhere in an expression makes its result long, so 1L + 2 takes four bytes.
        putLE(item.ctlData, bits(v.value), v.isLong ? 4 : 2);
      }
      if (item.ctlData.size() > kMaxDataBytes) {
        fail(where, "more than 65535 bytes of control data");
      }
    } while (acceptPunct(','));
  }

  // ---- Menus ---------------------------------------------------------------------------------

  void menu(const Location& where) {
    const std::uint16_t id = resourceId("MENU");
    loadOptions();
    std::vector<MenuItem> items;
    menuItems(items, "MENU " + std::to_string(id));
    add(ResourceKind::Menu, id, where).menu = std::move(items);
  }

  // Reads one block of entries and calls itself for a SUBMENU, so submenus become nested vectors.
  // `owner` serves the message when the BEGIN is absent.
  void menuItems(std::vector<MenuItem>& items, const std::string& owner) {
    const Location begin = openBlock(owner);
    const Nested nested(*this, begin);
    while (!closeBlock(begin)) {
      const Token t = m_lex.next();
      const auto misText = static_cast<std::uint32_t>(headerValue("MIS_TEXT"));
      MenuItem item;
      if (t.kind == TokenKind::Word && sameWord(t.text, "MENUITEM")) {
        if (acceptWord("SEPARATOR")) {
          item.style = static_cast<std::uint16_t>(headerValue("MIS_SEPARATOR"));
        } else {
          menuItemHead(item, misText);
        }
      } else if (t.kind == TokenKind::Word && sameWord(t.text, "SUBMENU")) {
        menuItemHead(item, misText);
        // Added after the head is read, because a style written there replaces the default and
        // would wipe the bit out.
        item.style = static_cast<std::uint16_t>(item.style | headerValue("MIS_SUBMENU"));
        // Marks an entry whose block is empty as a submenu too, which the empty vector alone could
        // not show.
        item.hasSubmenu = true;
        menuItems(item.submenu, "SUBMENU \"" + item.text + "\"");
      } else if (t.kind == TokenKind::Word && sameWord(t.text, "PRESPARAMS")) {
        fail(t.where, "PRESPARAMS in a menu are not supported; set them on the menu window");
      } else {
        fail(t.where, "MENUITEM or SUBMENU expected, found " + describe(t));
      }
      items.push_back(std::move(item));
    }
  }

  // text, id [, style [, attribute]]
  void menuItemHead(MenuItem& item, std::uint32_t defaultStyle) {
    item.text = string("a menu item text");
    expectComma("the menu item id");
    item.id = id16("menu item id");
    item.style = static_cast<std::uint16_t>(defaultStyle);
    if (acceptPunct(',')) {
      // An empty style (text, id, , attribute) keeps the default.
      if (!peekPunct(',')) {
        // A list that starts with a plain term replaces the default, while one that starts with
        // NOT edits it: NOT MIS_TEXT on the default MIS_TEXT leaves 0.
        item.style = static_cast<std::uint16_t>(style(defaultStyle, true));
      }
      // In "Cut", 7, , MIA_DISABLED the second comma was only peeked at above and is taken here.
      if (acceptPunct(',')) {
        item.attribute = static_cast<std::uint16_t>(style(0));
      }
    }
  }

  // ---- Tables --------------------------------------------------------------------------------

  void stringTable() {
    loadOptions();
    const Location begin = openBlock("STRINGTABLE");
    while (!closeBlock(begin)) {
      const Location where = m_lex.here();
      const std::uint16_t id = resourceId("string");
      // The comma between id and text is optional, so the result is ignored.
      acceptPunct(',');
      std::string text = string("the string's text");
      // Each string is a resource of its own, and all string tables share one id space: an id used
      // in two tables counts as defined twice.
      add(ResourceKind::String, id, where).text = std::move(text);
    }
  }

  void accelTable(const Location& where) {
    const std::uint16_t id = resourceId("ACCELTABLE");
    loadOptions();
    std::vector<Accel> accels;
    const Location begin = openBlock("ACCELTABLE " + std::to_string(id));
    while (!closeBlock(begin)) {
      accels.push_back(accelEntry());
    }
    add(ResourceKind::AccelTable, id, where).accels = std::move(accels);
  }

  // key, command [, option]...: a key written as a string is a character ("^c" for Ctrl+c),
  // a number is a character, a virtual key or a scan code as the options say.
  Accel accelEntry() {
    // For "^c", 100 the string sets AF_CONTROL and key 99, and the end adds AF_CHAR because no
    // option named a kind.
    Accel a;
    const Location where = m_lex.here();
    std::uint32_t fs = 0;
    if (m_lex.peek().kind == TokenKind::String) {
      const std::string key = m_lex.next().text;
      // Two characters are accepted just with a leading ^; a lone "^" is that character itself.
      if (key.size() == 2 && key[0] == '^') {
        fs |= static_cast<std::uint32_t>(headerValue("AF_CONTROL"));
        a.key = static_cast<unsigned char>(key[1]);
      } else if (key.size() == 1) {
        a.key = static_cast<unsigned char>(key[0]);
      } else {
        fail(where, "an accelerator key string holds one character (or ^ and one)");
      }
    } else {
      a.key = id16("accelerator key");
    }
    expectComma("the accelerator command");
    a.cmd = id16("accelerator command");
    while (acceptPunct(',')) {
      fs |= accelOption();
    }
    const auto kinds = static_cast<std::uint32_t>(headerValue("AF_CHAR") | headerValue("AF_VIRTUALKEY") |
                                                  headerValue("AF_SCANCODE"));
    // The character kind is the default for numeric keys as well, so a virtual key or scan code
    // must be named as such by an option.
    if ((fs & kinds) == 0) {
      fs |= static_cast<std::uint32_t>(headerValue("AF_CHAR"));
    }
    a.fs = static_cast<std::uint16_t>(fs);
    return a;
  }

  // The option words are tried first; what matches none is read as an expression, so an AF_ name
  // or a plain number works as a flag too.
  std::uint32_t accelOption() {
    static constexpr std::pair<const char*, const char*> kOptions[] = {
        {"CHAR", "AF_CHAR"},       {"VIRTUALKEY", "AF_VIRTUALKEY"}, {"SCANCODE", "AF_SCANCODE"},
        {"SHIFT", "AF_SHIFT"},     {"CONTROL", "AF_CONTROL"},       {"ALT", "AF_ALT"},
        {"LONEKEY", "AF_LONEKEY"}, {"SYSCOMMAND", "AF_SYSCOMMAND"}, {"HELP", "AF_HELP"}};
    for (const auto& [word, flag] : kOptions) {
      if (acceptWord(word)) {
        return static_cast<std::uint32_t>(headerValue(flag));
      }
    }
    return bits(orExpr().value);
  }

  // Each HELPITEM takes exactly three values, all in the 16-bit id form, so a -1 is stored as
  // 65535.
  void helpTable(const Location& where) {
    const std::uint16_t id = resourceId("HELPTABLE");
    loadOptions();
    std::vector<HelpItem> items;
    const Location begin = openBlock("HELPTABLE " + std::to_string(id));
    while (!closeBlock(begin)) {
      const Token t = m_lex.next();
      if (t.kind != TokenKind::Word || !sameWord(t.text, "HELPITEM")) {
        fail(t.where, "HELPITEM expected, found " + describe(t));
      }
      HelpItem item;
      item.window = id16("window id");
      expectComma("the help subtable id");
      item.subTable = id16("help subtable id");
      expectComma("the extended help panel");
      item.extPanel = id16("extended help panel");
      items.push_back(item);
    }
    add(ResourceKind::HelpTable, id, where).help = std::move(items);
  }

  // HELPSUBTABLE id [SUBITEMSIZE n]: items of n words, of which the help manager reads the
  // first two (window or control id, help panel).
  void helpSubTable(const Location& where) {
    const std::uint16_t id = resourceId("HELPSUBTABLE");
    loadOptions();
    // Counts the words of one item, window and panel included, and stays 2 when the script gives
    // no size.
    std::int64_t size = 2;
    // Looked for after the load options, so in the script SUBITEMSIZE must follow them.
    if (peekWord("SUBITEMSIZE")) {
      const Location at = m_lex.next().where;
      size = orExpr().value;
      if (size < 2 || size > 64) {
        fail(at, "SUBITEMSIZE " + std::to_string(size) + " is outside 2 to 64");
      }
    }
    std::vector<HelpSubItem> items;
    const Location begin = openBlock("HELPSUBTABLE " + std::to_string(id));
    while (!closeBlock(begin)) {
      const Token t = m_lex.next();
      if (t.kind != TokenKind::Word || !sameWord(t.text, "HELPSUBITEM")) {
        fail(t.where, "HELPSUBITEM expected, found " + describe(t));
      }
      HelpSubItem item;
      item.window = id16("window id");
      expectComma("the help panel");
      item.panel = id16("help panel");
      // Words after the second are range-checked and dropped. With SUBITEMSIZE 4 the loop runs for
      // n = 2 and n = 3, so each item must carry exactly two more.
      for (std::int64_t n = 2; n < size; ++n) {
        expectComma("the next word of the item");
        id16("help subitem word");
      }
      // Caught here for a clear message; otherwise the next round would report the comma as a
      // missing HELPSUBITEM.
      if (peekPunct(',')) {
        fail(m_lex.here(),
             "a HELPSUBITEM of more than the SUBITEMSIZE of " + std::to_string(size) + " words");
      }
      items.push_back(item);
    }
    add(ResourceKind::HelpSubTable, id, where).subItems = std::move(items);
  }

  // ---- Files ---------------------------------------------------------------------------------

  std::vector<std::uint8_t> readNamedFile(const Token& name, std::string& found) {
    // fileName returns End when nothing follows on the line; a quoted name with nothing in it is
    // refused as well.
    if (name.kind == TokenKind::End || name.text.empty()) {
      fail(name.where, "a file name expected");
    }
    std::optional<std::vector<std::uint8_t>> data;
    // Without a hook `data` stays empty, and the file is reported as one that cannot be read.
    if (m_shared.hooks.readFile) {
      data = m_shared.hooks.readFile(name.text, name.where, found);
    }
    if (!data) {
      fail(name.where, "cannot read '" + name.text + "'");
    }
    // Records the path from the hook, not the name in the script, and does so once per read: a
    // file used by two resources is listed twice here.
    m_shared.module.dependencies.push_back(found);
    return std::move(*data);
  }

  // ICON and POINTER both arrive with the Pointer kind; `word` keeps the script's own keyword for
  // the message about the id. Errors in the file are placed at its name, a duplicate id at the
  // statement.
  void image(const Location& where, ResourceKind kind, const std::string& word) {
    const std::uint16_t id = resourceId(word.c_str());
    loadOptions();
    const Token name = m_lex.fileName();
    std::string found;
    std::vector<std::uint8_t> data = readNamedFile(name, found);
    if (const std::optional<std::string> bad = checkImage(data, kind)) {
      fail(name.where, "'" + name.text + "': " + *bad);
    }
    Resource& r = add(kind, id, where);
    r.image = std::move(data);
    r.imagePath = found;
  }

  // RCINCLUDE lines were made #include lines before preprocessing; one that is left did not
  // begin a line.
  [[noreturn]] static void rcInclude(const Location& where) {
    fail(where, "RCINCLUDE must begin a line of its own");
  }

  // Counts one level of nesting (a parenthesis, a window in a window, a submenu) while it lives.
  class Nested {
   public:
    // Raises the count, then tests it: level 100 passes and level 101 fails. Held as a local
    // variable, the object lowers the count again on each way out of its scope, exceptions
    // included.
    Nested(Parser& p, const Location& where) : m_p(p) {
      if (++m_p.m_nesting > kMaxNesting) {
        fail(where, "nested more than " + std::to_string(kMaxNesting) + " deep");
      }
    }
    ~Nested() { --m_p.m_nesting; }
    // A copy would lower the count a second time for a single raise.
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& m_p;
  };

  Lexer m_lex;
  Shared& m_shared;
  // Expressions, windows and submenus share this one counter, so mixed nesting adds up: an id
  // expression of a window two levels deep starts from two.
  int m_nesting = 0;
};

}  // namespace

// Returns the reason why the data cannot serve as this kind of resource, or nullopt when it can. A
// file may hold several images, and each is tested: one bitmap among icons refuses the whole file.
std::optional<std::string> checkImage(const std::vector<std::uint8_t>& data, ResourceKind kind) {
  const pm::gpi::DecodeResult result = pm::gpi::decodeOs2Image(std::span(data.data(), data.size()));
  if (!result.ok()) {
    return std::string(pm::gpi::imageErrorText(result.error));
  }
  for (const pm::gpi::DecodedImage& image : result.images) {
    const bool isBitmap = image.type == BFT_BMAP;
    if (kind == ResourceKind::Bitmap && !isBitmap) {
      return std::string("an icon or pointer, where BITMAP takes a bitmap");
    }
    if (kind == ResourceKind::Pointer && isBitmap) {
      return std::string("a bitmap, where POINTER and ICON take an icon or pointer");
    }
  }
  // The loop above lets an empty list through, so it is refused here.
  if (result.images.empty()) {
    return std::string("holds no image");
  }
  return std::nullopt;
}

// The parser holds a view of `text` and references to the module and hooks, all of which outlive
// it here. Errors leave as exceptions, so a half-built module is never returned.
Module parseScript(std::string_view text, const std::string& file, const ParseHooks& hooks) {
  Module module;
  // The 850 given here overrides the member's own default, so a change of the default code page
  // must be made here to take effect.
  Shared shared{module, hooks, 850, {}};
  Parser parser(text, file, shared);
  parser.script();
  return module;
}

// These names go into messages. An image written as ICON is reported as POINTER, since the kind no
// longer tells the two apart.
const char* kindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Pointer: return "POINTER";
    case ResourceKind::Bitmap: return "BITMAP";
    case ResourceKind::Menu: return "MENU";
    case ResourceKind::Dialog: return "DLGTEMPLATE";
    case ResourceKind::String: return "string";
    case ResourceKind::AccelTable: return "ACCELTABLE";
    case ResourceKind::HelpTable: return "HELPTABLE";
    case ResourceKind::HelpSubTable: return "HELPSUBTABLE";
  }
  // Reached for a value that none of the cases matches, as the switch has no default.
  return "resource";
}

}  // namespace rc
