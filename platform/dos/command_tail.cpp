// Splitting argument text into words.
#include "dos/command_tail.h"

namespace pm::dos {

// One pass decides words by inWord, not by the text gathered, so "" still yields an empty word; a
// quote left open keeps blanks in the word up to the end of the text.
std::vector<std::string> splitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  std::size_t i = 0;
  while (i < tail.size()) {
    const char c = tail[i];
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) {
        words.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      std::size_t backslashes = 0;
      while (i < tail.size() && tail[i] == '\\') {
        ++backslashes;
        ++i;
      }
      // Three backslashes before a quote: 3 / 2 keeps one, and the odd one left over makes the
      // quote a plain character, stepped over here so that it does not group.
      if (i < tail.size() && tail[i] == '"') {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word.push_back('"');
          ++i;
        }
        // An even count leaves the quote to group, on the next round.
      } else {
        word.append(backslashes, '\\');
      }
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    word.push_back(c);
    ++i;
  }
  if (inWord) {
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace pm::dos
