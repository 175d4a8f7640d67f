// Splits what a client sends into lines, bounding their length.
//
// A line longer than kMaxLineLength is not kept: its bytes are dropped up to the newline that
// ends it, and it comes out as one line marked too long, so a client cannot make the channel
// hold more than one line's worth of memory. A LineReader belongs to one connection.
#ifndef PM_CONTROL_LINE_READER_H
#define PM_CONTROL_LINE_READER_H

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace pm::control {

struct Line {
  std::string text;  // without the newline
  bool tooLong = false;
};

class LineReader {
 public:
  explicit LineReader(std::size_t maxLength);

  // Takes received bytes; the lines they complete become available through next().
  void feed(std::string_view bytes);
  std::optional<Line> next();
  bool hasLine() const { return !m_ready.empty(); }
  // The input ended: an unfinished last line, if there is one.
  std::optional<Line> finish();
  // The input ended: an unfinished last line becomes available through next().
  void endInput();

 private:
  std::size_t m_maxLength;
  std::string m_partial;
  bool m_discarding = false;
  std::deque<Line> m_ready;
};

}  // namespace pm::control

#endif
