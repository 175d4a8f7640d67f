// Tokens of a preprocessed resource script.
#include "lexer.h"

#include <cctype>
#include <limits>

namespace rc {
namespace {

// Turns preprocessed script text into tokens one at a time, each with the file and line it came
// from, and throws a CompileError on text that forms none. A request goes through a one-token
// lookahead into lex, which first has skipToToken pass blanks, comments and line markers, then
// chooses how to read the token by its first character. The markers set the file name, the line
// counter and the header flag under which the following text is read. Reading an unquoted file
// name undoes the lookahead and scans the text afresh.
bool isSpace(char c) {
  // A carriage return belongs to a DOS line end, Ctrl+Z to a DOS end of file.
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\x1a';
}

bool isWordStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isWordChar(char c) {
  return isWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Lines of C and C++ sources are not the script's.
bool isCSource(std::string_view file) {
  for (std::string_view ext : {".h", ".hpp", ".hh", ".hxx", ".c", ".cc", ".cpp", ".cxx"}) {
    if (endsWith(file, ext)) {
      return true;
    }
  }
  return false;
}

// The value of a hexadecimal digit in either case, or -1 for other characters: 'C' becomes 'c' -
// 'a' + 10 = 12. lexNumber uses it for decimal digits too and compares the result with its base.
int hexDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isxdigit(u) == 0) {
    return -1;
  }
  return std::isdigit(u) != 0 ? c - '0' : std::tolower(u) - 'a' + 10;
}

}  // namespace

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The text is held as a view, so the caller's buffer must outlive the lexer. A text whose own name
// ends like a C source is skipped until a marker names another file.
Lexer::Lexer(std::string_view text, std::string file) : m_text(text), m_file(std::move(file)) {
  m_inHeader = isCSource(m_file);
}

// Looks back over blanks to a line feed or the start of the text, so an indented # still begins a
// directive.
bool Lexer::atLineStart() const {
  std::size_t p = m_pos;
  while (p > 0 && isSpace(m_text[p - 1])) {
    --p;
  }
  return p == 0 || m_text[p - 1] == '\n';
}

void Lexer::skipLine() {
  while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
    ++m_pos;
  }
}

// `# 12 "file" 2` or `#line 12 "file"`: the next line is line 12 of that file. Any other
// directive the preprocessor left (#pragma, #ident) is skipped.
void Lexer::lineMarker() {
  const std::size_t start = m_pos;
  skipLine();
  std::string_view line = m_text.substr(start + 1, m_pos - start - 1);
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && isSpace(line[i])) {
      ++i;
    }
  };
  skipBlanks();
  if (line.substr(i, 4) == "line") {
    i += 4;
    skipBlanks();
  }
  if (i >= line.size() || std::isdigit(static_cast<unsigned char>(line[i])) == 0) {
    return;
  }
  long number = 0;
  // The bound keeps the value at or below 99999999 * 10 + 9 = 999999999, which fits the int of
  // m_line.
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0 && number < 100000000) {
    number = number * 10 + (line[i] - '0');
    ++i;
  }
  skipBlanks();
  if (i < line.size() && line[i] == '"') {
    std::string file;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
      }
      file += line[i];
    }
    m_file = file;
    // Flag 3 marks a system header (the C++ library under os2.h, say).
    bool system = false;
    for (++i; i < line.size(); ++i) {
      system = system || (line[i] == '3' && isSpace(line[i - 1]));
    }
    m_inHeader = system || isCSource(m_file);
  }
  // The marker's own line end follows and counts the line up to the number given.
  m_line = static_cast<int>(number) - 1;
}

void Lexer::skipToToken() {
  while (m_pos < m_text.size()) {
    const char c = m_text[m_pos];
    if (c == '\n') {
      ++m_line;
      ++m_pos;
    } else if (isSpace(c)) {
      ++m_pos;
    } else if (c == '#' && atLineStart()) {
      // Tested before m_inHeader: the marker that leads back from a header to the script stands
      // among the skipped lines, and passing over it too would lose the rest of the script.
      lineMarker();
    } else if (m_inHeader || (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')) {
      // Lines of headers are not the script's; comments are gone after the preprocessor, but
      // not in text given directly.
      skipLine();
    } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
      m_pos += 2;
      while (m_pos < m_text.size() &&
             !(m_text[m_pos] == '*' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')) {
        // Line feeds inside a block comment still count, or later errors would name too small a
        // line.
        m_line += m_text[m_pos] == '\n' ? 1 : 0;
        ++m_pos;
      }
      m_pos = std::min(m_pos + 2, m_text.size());
    } else {
      return;
    }
  }
}

// Lexes once per token and keeps the result until next or fileName takes it, so the returned
// reference is good only until then. The position is saved before lex moves it, for fileName to go
// back to.
const Token& Lexer::peek() {
  if (!m_peeked) {
    m_peekPos = m_pos;
    m_peekLine = m_line;
    m_peeked = lex();
  }
  return *m_peeked;
}

Token Lexer::next() {
  peek();
  Token t = std::move(*m_peeked);
  m_peeked.reset();
  return t;
}

Location Lexer::here() {
  return peek().where;
}

// By the time the parser asks for a name it has already peeked one token ahead, looking for an
// operator or a load option. From icons\a.ico that peek took just the word icons, so the position
// goes back first. Line ends are not crossed: the name must stand on the line where the token
// before it ended.
Token Lexer::fileName() {
  if (m_peeked) {
    // Read again from before the peeked token: unquoted names are not tokens.
    m_pos = m_peekPos;
    m_line = m_peekLine;
    m_peeked.reset();
  }
  while (m_pos < m_text.size() && isSpace(m_text[m_pos])) {
    ++m_pos;
  }
  Token t;
  t.where = location();
  t.offset = m_pos;
  if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
    return t;
  }
  if (m_text[m_pos] == '"') {
    return lexString();
  }
  const std::size_t start = m_pos;
  while (m_pos < m_text.size() && !isSpace(m_text[m_pos]) && m_text[m_pos] != '\n') {
    ++m_pos;
  }
  t.kind = TokenKind::String;
  t.text = std::string(m_text.substr(start, m_pos - start));
  return t;
}

Token Lexer::lex() {
  skipToToken();
  Token t;
  t.where = location();
  t.offset = m_pos;
  if (m_pos >= m_text.size()) {
    return t;
  }
  const char c = m_text[m_pos];
  if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
    return lexNumber();
  }
  if (c == '"') {
    return lexString();
  }
  if (isWordStart(c)) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && isWordChar(m_text[m_pos])) {
      ++m_pos;
    }
    t.kind = TokenKind::Word;
    t.text = std::string(m_text.substr(start, m_pos - start));
    return t;
  }
  static constexpr std::string_view kPunct = ",|(){}+-*/&~^";
  if (kPunct.find(c) != std::string_view::npos) {
    ++m_pos;
    t.kind = TokenKind::Punct;
    t.punct = c;
    return t;
  }
  const auto byte = static_cast<unsigned char>(c);
  char shown[8];
  if (std::isprint(byte) != 0) {
    shown[0] = '\'';
    shown[1] = c;
    shown[2] = '\'';
    shown[3] = '\0';
  } else {
    static constexpr char kHex[] = "0123456789ABCDEF";
    shown[0] = '0';
    shown[1] = 'x';
    shown[2] = kHex[byte >> 4U];
    shown[3] = kHex[byte & 0xFU];
    shown[4] = '\0';
  }
  throw CompileError(location(), std::string("unexpected character ") + shown);
}

// Decimal, or hexadecimal after 0x; a leading 0 does not make a number octal. The suffixes L
// and U may follow in any case; L makes a CTLDATA value a double word.
Token Lexer::lexNumber() {
  Token t;
  t.kind = TokenKind::Number;
  t.where = location();
  t.offset = m_pos;
  const std::size_t start = m_pos;
  unsigned base = 10;
  if (m_text[m_pos] == '0' && m_pos + 1 < m_text.size() &&
      (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
    base = 16;
    m_pos += 2;
  }
  std::uint64_t value = 0;
  std::size_t digits = 0;
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
  while (m_pos < m_text.size()) {
    const int d = hexDigit(m_text[m_pos]);
    if (d < 0 || static_cast<unsigned>(d) >= base) {
      break;
    }
    // value is at most 4294967295 before this step, so it cannot overflow 64 bits; 4294967296 is
    // refused at its tenth digit.
    value = value * base + static_cast<unsigned>(d);
    if (value > kLimit) {
      throw CompileError(t.where, "number " + std::string(m_text.substr(start, m_pos + 1 - start)) +
                                      "... does not fit 32 bits");
    }
    ++digits;
    ++m_pos;
  }
  while (m_pos < m_text.size() &&
         (m_text[m_pos] == 'L' || m_text[m_pos] == 'l' || m_text[m_pos] == 'U' || m_text[m_pos] == 'u')) {
    t.isLong = t.isLong || m_text[m_pos] == 'L' || m_text[m_pos] == 'l';
    ++m_pos;
  }
  // Letters or digits stuck to the number make it an error instead of starting a word: 12ab and a
  // bare 0x both fail, and the loop collects the whole run for the message.
  if (digits == 0 || (m_pos < m_text.size() && isWordChar(m_text[m_pos]))) {
    while (m_pos < m_text.size() && isWordChar(m_text[m_pos])) {
      ++m_pos;
    }
    throw CompileError(t.where, "bad number " + std::string(m_text.substr(start, m_pos - start)));
  }
  t.number = static_cast<std::int64_t>(value);
  return t;
}

// A string: the bytes between the quotes, with C's escapes, and "" for a quote as resource
// scripts write it. A string ends on its line.
Token Lexer::lexString() {
  Token t;
  t.kind = TokenKind::String;
  t.where = location();
  t.offset = m_pos;
  ++m_pos;
  for (;;) {
    if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
      throw CompileError(t.where, "string without its closing quote");
    }
    char c = m_text[m_pos++];
    if (c == '"') {
      if (m_pos < m_text.size() && m_text[m_pos] == '"') {
        t.text += '"';
        ++m_pos;
        continue;
      }
      return t;
    }
    // A backslash that is last on its line is kept as a plain character; the next round then meets
    // the line end and reports the open string.
    if (c != '\\' || m_pos >= m_text.size() || m_text[m_pos] == '\n') {
      t.text += c;
      continue;
    }
    c = m_text[m_pos++];
    switch (c) {
      case 'n': t.text += '\n'; break;
      case 't': t.text += '\t'; break;
      case 'r': t.text += '\r'; break;
      case 'a': t.text += '\a'; break;
      case 'b': t.text += '\b'; break;
      case 'f': t.text += '\f'; break;
      case 'v': t.text += '\v'; break;
      case 'x': {
        unsigned v = 0;
        int n = 0;
        // Takes two digits at most, unlike C: \x41B is the byte 0x41 followed by B.
        while (n < 2 && m_pos < m_text.size() && hexDigit(m_text[m_pos]) >= 0) {
          v = v * 16 + static_cast<unsigned>(hexDigit(m_text[m_pos++]));
          ++n;
        }
        if (n == 0) {
          throw CompileError(t.where, "\\x without hexadecimal digits in a string");
        }
        t.text += static_cast<char>(v);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          unsigned v = static_cast<unsigned>(c - '0');
          // The first digit is already in v, so at most two more follow: \101 is 1 * 64 + 0 * 8 +
          // 1 = 65. \400 gives 256, which the mask brings to 0.
          for (int n = 1; n < 3 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7';
               ++n) {
            v = v * 8 + static_cast<unsigned>(m_text[m_pos++] - '0');
          }
          t.text += static_cast<char>(v & 0xFFU);
        } else {
          t.text += c;  // \\, \", \' and any other character stand for themselves
        }
        break;
    }
  }
}

// what() reads "file:line: reason"; a line of 0 or less leaves the line number out.
CompileError::CompileError(const Location& where, const std::string& reason)
    : std::runtime_error(where.file + (where.line > 0 ? ":" + std::to_string(where.line) : std::string()) +
                         ": " + reason),
      m_where(where),
      m_reason(reason) {}

}  // namespace rc
