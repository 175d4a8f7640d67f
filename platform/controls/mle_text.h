// The text of a multi-line entry: its bytes in a gap buffer and the starts of its lines in an
// index kept up to date by every edit, so that typing, deleting and finding a line cost about
// the same in a text of a megabyte as in one of a few lines.
//
// The bytes are kept exactly as they were put in: an LF ends a line, a CR is kept as it is
// (the control draws it as nothing). Line 0 starts at 0 and line k + 1 just after the k-th LF,
// so a text that ends in LF has an empty last line and an empty text has one line.
//
// Both structures keep a gap where the last edit was. The line index stores the lines before
// its gap by their start and the lines after it by their distance from the end of the text,
// which an edit before them leaves unchanged; moving either gap costs the distance moved.
#ifndef PM_CONTROLS_MLE_TEXT_H
#define PM_CONTROLS_MLE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pm/types.h"

namespace pm::controls::mle {

class Text {
 public:
  Text();

  std::size_t size() const { return m_bytes.size() - gapBytes(); }
  char at(std::size_t pos) const { return pos < m_gapStart ? m_bytes[pos] : m_bytes[pos + gapBytes()]; }
  // The bytes of [pos, pos + count), cut to the text.
  std::string copy(std::size_t pos, std::size_t count) const;

  // Inserts bytes before pos (cut to the end of the text).
  void insert(std::size_t pos, std::string_view bytes);
  // Removes [pos, pos + count), cut to the text.
  void erase(std::size_t pos, std::size_t count);

  std::size_t lineCount() const { return m_lines.size() - gapLines(); }
  // The first byte of a line (the text's size past the last line).
  std::size_t lineStart(std::size_t line) const;
  // Where a line ends: its LF, or the end of the text for the last line.
  std::size_t lineEnd(std::size_t line) const;
  // The line that holds a position (the last line for the end of the text).
  std::size_t lineOf(std::size_t pos) const;

 private:
  std::size_t gapBytes() const { return m_gapEnd - m_gapStart; }
  std::size_t gapLines() const { return m_lineGapEnd - m_lineGapStart; }
  void moveGap(std::size_t pos, std::size_t room);
  // Moves the line gap so that the lines before it are those starting at or before pos.
  void moveLineGap(std::size_t pos);
  void insertLineStart(std::size_t start);

  std::vector<char> m_bytes;
  std::size_t m_gapStart = 0;
  std::size_t m_gapEnd = 0;
  // Line starts before the gap, distances from the end of the text after it.
  std::vector<std::size_t> m_lines;
  std::size_t m_lineGapStart = 0;
  std::size_t m_lineGapEnd = 0;
};

// ---- Formats ------------------------------------------------------------------------------------
//
// MLFIE_NOTRANS keeps bytes as they are. MLFIE_CFTEXT reads CR LF as a line break (LF) and
// writes a line break not already kept as CR LF as CR LF. MLFIE_WINFMT reads like MLFIE_CFTEXT
// and also drops CR CR LF (the soft break of a wrapped line), and writes like MLFIE_CFTEXT.

// The bytes kept for bytes imported in a format.
std::string fromFormat(std::string_view in, ULONG format);
// Writes [pos, pos + count) of the text in a format into out, at most room bytes, a line break
// whole or not at all; adds what it wrote to written and returns the kept bytes it used.
std::size_t toFormat(const Text& text, std::size_t pos, std::size_t count, ULONG format, char* out,
                     std::size_t room, std::size_t& written);
// [pos, pos + count) in a format, and its length there.
std::string formatString(const Text& text, std::size_t pos, std::size_t count, ULONG format);
std::size_t formatLength(const Text& text, std::size_t pos, std::size_t count, ULONG format);

}  // namespace pm::controls::mle

#endif
