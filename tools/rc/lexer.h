// The tokens of a preprocessed resource script, with the file and line each comes from.
//
// The preprocessor's line markers say which file a line belongs to. Lines that come from C or
// C++ files (a header of ids, os2.h) and from system headers are skipped, as the system's
// resource compiler skips them:
// only their #define lines matter, and the preprocessor has applied those already.
#ifndef RC_LEXER_H
#define RC_LEXER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script.h"

namespace rc {

enum class TokenKind { End, Word, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;         // a word, or a string's bytes with escapes resolved
  std::int64_t number = 0;  // a number's value
  bool isLong = false;      // a number written with an L suffix
  char punct = 0;           // , | ( ) { } + - * / & ~ ^
  Location where;
  std::size_t offset = 0;  // where the token starts in the text
};

class Lexer {
 public:
  // `file` names the text until its first line marker.
  Lexer(std::string_view text, std::string file);

  const Token& peek();
  Token next();
  // A file name where the script may give one unquoted: a string, else the characters up to
  // the next white space. Empty (kind End) at the end of the line or the text.
  Token fileName();
  // Where the next token starts.
  Location here();

 private:
  void skipToToken();
  bool atLineStart() const;
  void lineMarker();
  void skipLine();
  Token lex();
  Token lexNumber();
  Token lexString();
  Location location() const { return {m_file, m_line}; }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::string m_file;
  int m_line = 1;
  bool m_inHeader = false;
  std::optional<Token> m_peeked;
  // The position and line before the peeked token, for fileName.
  std::size_t m_peekPos = 0;
  int m_peekLine = 1;
};

// True for keywords compared without regard to case (BEGIN, begin).
bool sameWord(std::string_view a, std::string_view b);

}  // namespace rc

#endif
