// Parsing and writing the text form of profile files.
#include "shell/profile_text.h"

#include <cstdint>

namespace pm::shell {
namespace {

// Turns profile text into ProfileData and back. parseProfileText cuts the text into lines and
// hands each to one Parser, which remembers the current application between lines and uses a fresh
// LineReader to take each line apart. The first fault travels up from the reader through the
// parser to the caller with its line number, and no partial content is returned. Writing goes
// through the append functions, and the size functions call the same ones, so a measured size
// agrees with the text written.
constexpr char kHexDigits[] = "0123456789abcdef";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The cast matters where char is signed: a byte such as 0xE9 would be negative and pass for a
// control character. Bytes from 0x80 up are not controls here, so the parser accepts them raw.
bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20U || byte == 0x7FU;
}

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; callers test for the
// negative value before they combine digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

// Reads one line's items from left to right; every reader returns false on a fault and leaves
// its description in m_fault.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : m_rest(line) {}

  const std::string& fault() const { return m_fault; }
  std::string_view rest() const { return m_rest; }
  // Trims both ends of what is left, so trailing blanks go too and atEnd then tells whether
  // anything but blanks remains.
  void skipBlanks() { m_rest = trimmed(m_rest); }
  bool atEnd() const { return m_rest.empty(); }

  bool take(char c) {
    if (m_rest.empty() || m_rest.front() != c) {
      return fail(std::string("expected '") + c + "'");
    }
    m_rest.remove_prefix(1);
    return true;
  }

  // A quoted text, the opening quote being next.
  bool quoted(std::string& out) {
    // The opening quote is dropped unchecked; callers must have seen it at the front.
    m_rest.remove_prefix(1);
    while (!m_rest.empty()) {
      const char c = m_rest.front();
      m_rest.remove_prefix(1);
      if (c == '"') {
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) {
          return false;
        }
      } else if (isControl(c) && c != '\t') {
        return fail("control character in quoted text");
      } else {
        out += c;
      }
      // Checked after every character, so out never grows more than one byte past the limit. A
      // text of exactly kMaxValueSize bytes passes here; entryValue refuses it later because the
      // NUL needs room.
      if (out.size() > kMaxValueSize) {
        return fail("text too long");
      }
    }
    return fail("unterminated quoted text");
  }

  // A name: quoted, or bare up to the stop character (not included).
  bool name(char stop, std::string& out) {
    skipBlanks();
    if (!m_rest.empty() && m_rest.front() == '"') {
      if (!quoted(out)) {
        return false;
      }
    } else {
      // Without the stop character, end is npos and the whole rest becomes the name; the caller's
      // take then reports the missing character.
      const std::size_t end = m_rest.find(stop);
      const std::string_view bare = trimmed(m_rest.substr(0, end));
      for (char c : bare) {
        if (isControl(c) && c != '\t') {
          return fail("control character in name");
        }
      }
      out.assign(bare);
      m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end);
    }
    return checkName(out);
  }

  // A binary value, the '#' being next.
  bool hex(std::string& out) {
    m_rest.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < m_rest.size() && hexValue(m_rest[digits]) >= 0) {
      ++digits;
    }
    // Two digits make one byte, so 1e000000 gives the four bytes 1e 00 00 00, while 1e0 is
    // refused. No digits at all is valid and leaves the value empty.
    if (digits % 2 != 0) {
      return fail("odd number of hexadecimal digits");
    }
    // Measured before anything is appended, so an oversized value costs no memory.
    if (digits / 2 > kMaxValueSize) {
      return fail("value too long");
    }
    for (std::size_t i = 0; i < digits; i += 2) {
      out += static_cast<char>(hexValue(m_rest[i]) * 16 + hexValue(m_rest[i + 1]));
    }
    m_rest.remove_prefix(digits);
    return true;
  }

  // Returns false so that a reader can record the fault and leave in one statement.
  bool fail(std::string what) {
    m_fault = std::move(what);
    return false;
  }

 private:
  bool escape(std::string& out) {
    if (m_rest.empty()) {
      return fail("escape at end of line");
    }
    const char c = m_rest.front();
    m_rest.remove_prefix(1);
    switch (c) {
      case '\\': out += '\\'; return true;
      case '"': out += '"'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'x': return hexEscape(out);
      default: return fail("unknown escape");
    }
  }

  bool hexEscape(std::string& out) {
    // Exactly two digits are taken, so in \x412 the escape is the byte 0x41 and the 2 is ordinary
    // text.
    if (m_rest.size() < 2 || hexValue(m_rest[0]) < 0 || hexValue(m_rest[1]) < 0) {
      return fail("\\x needs two hexadecimal digits");
    }
    out += static_cast<char>(hexValue(m_rest[0]) * 16 + hexValue(m_rest[1]));
    m_rest.remove_prefix(2);
    return true;
  }

  bool checkName(const std::string& name) {
    // PM names are NUL-terminated strings and never empty.
    if (name.empty()) {
      return fail("empty name");
    }
    // A bare NUL is already refused as a control character; this catches one written as \x00 in a
    // quoted name. Values may hold such a byte.
    if (name.find('\0') != std::string::npos) {
      return fail("NUL in name");
    }
    if (name.size() > kMaxValueSize) {
      return fail("name too long");
    }
    return true;
  }

  std::string_view m_rest;
  std::string m_fault;
};

// The parser's state across lines.
class Parser {
 public:
  bool line(std::string_view text) {
    LineReader reader(text);
    reader.skipBlanks();
    // The blanks are gone by now, so an indented comment or a line of blanks counts as empty too.
    if (reader.atEnd() || reader.rest().front() == ';') {
      return true;
    }
    const bool ok = reader.rest().front() == '[' ? section(reader) : entry(reader);
    if (!ok) {
      // The reader lives only for this line, so its fault is copied out for the caller.
      m_fault = reader.fault();
    }
    return ok;
  }

  const std::string& fault() const { return m_fault; }
  ProfileData& data() { return m_data; }

 private:
  bool section(LineReader& reader) {
    reader.take('[');
    std::string name;
    if (!reader.name(']', name) || !reader.take(']')) {
      return false;
    }
    reader.skipBlanks();
    if (!reader.atEnd()) {
      return reader.fail("text after section name");
    }
    // Set only once the whole line has proved good. Since checkName refuses empty names, an empty
    // m_app can only mean that no section has been seen.
    m_app = std::move(name);
    return true;
  }

  bool entry(LineReader& reader) {
    if (m_app.empty()) {
      return reader.fail("key before the first section");
    }
    std::string key;
    if (!reader.name('=', key)) {
      return false;
    }
    reader.skipBlanks();
    if (!reader.take('=')) {
      return false;
    }
    reader.skipBlanks();
    ProfileValue value;
    if (!entryValue(reader, value)) {
      return false;
    }
    reader.skipBlanks();
    if (!reader.atEnd()) {
      return reader.fail("text after value");
    }
    m_data.set(m_app, key, std::move(value));
    return true;
  }

  static bool entryValue(LineReader& reader, ProfileValue& value) {
    if (reader.atEnd()) {
      return reader.fail("missing value");
    }
    if (reader.rest().front() == '#') {
      return reader.hex(value.bytes);
    }
    if (reader.rest().front() != '"' || !reader.quoted(value.bytes)) {
      // A fault from quoted is more exact and is kept; the general message is for a value that
      // starts with neither mark.
      return reader.fault().empty() ? reader.fail("value is neither #hex nor a quoted string") : false;
    }
    // Leaves room for the NUL added below, so the stored value stays within kMaxValueSize with its
    // terminator.
    if (value.bytes.size() >= kMaxValueSize) {
      return reader.fail("value too long");
    }
    value.bytes += '\0';
    value.text = true;
    return true;
  }

  ProfileData m_data;
  std::string m_app;
  std::string m_fault;
};

// Tells whether a bare name would be read back differently. The name must not be empty, as its
// first and last characters are looked at.
bool nameNeedsQuotes(const std::string& name, bool isKey) {
  if (isBlank(name.front()) || isBlank(name.back()) || name.front() == '"') {
    return true;
  }
  // At the start of a line these would turn the key into a comment or a section header. An
  // application name follows its bracket, so it runs no such risk.
  if (isKey && (name.front() == ';' || name.front() == '[')) {
    return true;
  }
  for (char c : name) {
    // Both stop characters count for both kinds of name, though each kind ends at only one of
    // them.
    if (isControl(c) || static_cast<unsigned char>(c) >= 0x80U || c == '=' || c == ']') {
      return true;
    }
  }
  return false;
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Each such byte becomes four characters, 0xE9 for example \xe9, with the high four bits
        // giving the first digit.
        if (isControl(c) || byte >= 0x80U) {
          out += "\\x";
          out += kHexDigits[byte >> 4U];
          out += kHexDigits[byte & 0xFU];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendName(std::string& out, const std::string& name, bool isKey) {
  if (nameNeedsQuotes(name, isKey)) {
    appendQuoted(out, name);
  } else {
    out += name;
  }
}

void appendValue(std::string& out, const ProfileValue& value) {
  // The quoted form implies a terminator, so the last NUL is left out and parsing adds it again. A
  // text value without one is written in hexadecimal, as quoting it would make it a byte longer on
  // reading. NULs further inside come out as \x00.
  if (value.text && !value.bytes.empty() && value.bytes.back() == '\0') {
    appendQuoted(out, std::string_view(value.bytes).substr(0, value.bytes.size() - 1));
    return;
  }
  out += '#';
  for (char c : value.bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4U];
    out += kHexDigits[byte & 0xFU];
  }
}

}  // namespace

std::optional<ProfileData> parseProfileText(std::string_view text, ProfileParseError* error) {
  auto failAt = [error](std::size_t line, std::string what) -> std::optional<ProfileData> {
    if (error) {
      *error = {line, std::move(what)};
    }
    return std::nullopt;
  };
  if (text.size() > kMaxProfileFileSize) {
    return failAt(0, "file too large");
  }
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no content.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  Parser parser;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The newline goes with its line, so a text ending in one has no extra empty line after it,
    // and a last line without one is still parsed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (!parser.line(line)) {
      return failAt(lineNumber, parser.fault());
    }
  }
  return std::move(parser.data());
}

std::string formatProfileText(const ProfileData& data) {
  std::string out;
  for (const auto& [app, keys] : data.apps()) {
    // The blank line goes between applications, not before the first; formattedSize allows for
    // this with its less one.
    if (!out.empty()) {
      out += '\n';
    }
    out += '[';
    appendName(out, app, false);
    out += "]\n";
    for (const auto& [key, value] : keys) {
      appendName(out, key, true);
      out += '=';
      appendValue(out, value);
      out += '\n';
    }
  }
  return out;
}

std::size_t formattedEntrySize(const std::string& key, const ProfileValue& value) {
  std::string line;
  appendName(line, key, true);
  appendValue(line, value);
  return line.size() + 2;  // '=' and the newline
}

std::size_t formattedAppSize(const std::string& app) {
  std::string line;
  appendName(line, app, false);
  return line.size() + 4;  // the brackets, the newline and the blank line before
}

std::size_t formattedSize(const ProfileData& data) {
  std::size_t size = 0;
  for (const auto& [app, keys] : data.apps()) {
    size += formattedAppSize(app);
    for (const auto& [key, value] : keys) {
      size += formattedEntrySize(key, value);
    }
  }
  // For application A holding K="x", the parts are 5 and 6, and the text is 10 characters: 4 for
  // the header line and 6 for the entry. Empty content is set apart because subtracting from an
  // unsigned 0 would wrap.
  return size == 0 ? 0 : size - 1;
}

}  // namespace pm::shell
