// Line framing of the channel's input.
#include "control/line_reader.h"

namespace pm::control {

// Cuts received bytes at newlines into a queue that next() empties in order. An unfinished line,
// or the fact that it is being dropped, carries over from one feed() to the next.
LineReader::LineReader(std::size_t maxLength) : m_maxLength(maxLength) {}

void LineReader::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, newline);
    if (!m_discarding) {
      // The newline does not count: with a limit of 4, "abcd" is kept and "abcde" comes out empty
      // and marked too long.
      if (m_partial.size() + piece.size() > m_maxLength) {
        m_discarding = true;
        m_partial.clear();
        m_partial.shrink_to_fit();
      } else {
        m_partial.append(piece);
      }
    }
    if (newline == std::string_view::npos) {
      return;
    }
    m_ready.push_back(Line{std::move(m_partial), m_discarding});
    m_partial.clear();
    m_discarding = false;
    bytes.remove_prefix(newline + 1);
  }
}

std::optional<Line> LineReader::next() {
  if (m_ready.empty()) {
    return std::nullopt;
  }
  Line line = std::move(m_ready.front());
  m_ready.pop_front();
  return line;
}

// Leaves queued lines alone, so take those through next() first to keep the order.
std::optional<Line> LineReader::finish() {
  if (m_partial.empty() && !m_discarding) {
    return std::nullopt;
  }
  Line line{std::move(m_partial), m_discarding};
  m_partial.clear();
  m_discarding = false;
  return line;
}

void LineReader::endInput() {
  if (std::optional<Line> last = finish()) {
    m_ready.push_back(std::move(*last));
  }
}

}  // namespace pm::control
