/*
 * Stores the text of a multi-line entry for editing and converts it to and from exchange formats.
 * Callers use logical positions and reads step over the byte gap, while an edit first moves both
 * gaps to its position and then fills or widens them. The line gap has to move before the text's
 * size changes, because its entries are converted between start and distance with the current
 * size. The format functions work on a text through its public members only.
 */
#include "controls/mle_text.h"

#include <algorithm>
#include <cstring>

#include "pm/winctl.h"

namespace pm::controls::mle {

namespace {
// Least growth of either gap, in bytes for the text and in entries for the line index.
constexpr std::size_t kMinGap = 64;
}

Text::Text() : m_lines(kMinGap) {
  m_lines[0] = 0;
  m_lineGapStart = 1;
  m_lineGapEnd = m_lines.size();
}

std::string Text::copy(std::size_t pos, std::size_t count) const {
  const std::size_t n = size();
  pos = std::min(pos, n);
  count = std::min(count, n - pos);
  std::string out(count, '\0');
  // With the gap at 4, copying 5 bytes from 2 takes 2 from before the gap and 3 from after it.
  const std::size_t before = pos < m_gapStart ? std::min(count, m_gapStart - pos) : 0;
  if (before > 0) {
    std::memcpy(out.data(), m_bytes.data() + pos, before);
  }
  if (count > before) {
    std::memcpy(out.data() + before, m_bytes.data() + pos + before + gapBytes(), count - before);
  }
  return out;
}

void Text::moveGap(std::size_t pos, std::size_t room) {
  if (gapBytes() < room) {
    // Grow by at least half the text, so that a long run of typing reallocates rarely.
    const std::size_t grow = std::max({room, kMinGap, m_bytes.size() / 2});
    // resize() adds its room at the end of the vector, so the bytes after the gap move up to the
    // new end and the room joins the gap.
    const std::size_t tail = m_bytes.size() - m_gapEnd;
    m_bytes.resize(m_bytes.size() + grow);
    std::memmove(m_bytes.data() + m_bytes.size() - tail, m_bytes.data() + m_gapEnd, tail);
    m_gapEnd = m_bytes.size() - tail;
  }
  if (pos < m_gapStart) {
    const std::size_t n = m_gapStart - pos;
    // The bytes between pos and the gap change sides. The two ranges overlap when n exceeds the
    // gap, hence memmove.
    std::memmove(m_bytes.data() + m_gapEnd - n, m_bytes.data() + pos, n);
    m_gapStart -= n;
    m_gapEnd -= n;
  } else if (pos > m_gapStart) {
    const std::size_t n = pos - m_gapStart;
    std::memmove(m_bytes.data() + m_gapStart, m_bytes.data() + m_gapEnd, n);
    m_gapStart += n;
    m_gapEnd += n;
  }
}

std::size_t Text::lineStart(std::size_t line) const {
  if (line >= lineCount()) {
    return size();
  }
  return line < m_lineGapStart ? m_lines[line] : size() - m_lines[line + gapLines()];
}

std::size_t Text::lineEnd(std::size_t line) const {
  return line + 1 < lineCount() ? lineStart(line + 1) - 1 : size();
}

std::size_t Text::lineOf(std::size_t pos) const {
  // The last line whose start is at or before pos.
  std::size_t lo = 0;
  std::size_t hi = lineCount();
  // Line lo starts at or before pos, and hi is either the line count or a line starting after pos.
  // An LF thus belongs to the line it ends.
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (lineStart(mid) <= pos) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void Text::moveLineGap(std::size_t pos) {
  const std::size_t n = size();
  while (m_lineGapStart > 1 && m_lines[m_lineGapStart - 1] > pos) {
    --m_lineGapStart;
    --m_lineGapEnd;
    m_lines[m_lineGapEnd] = n - m_lines[m_lineGapStart];
  }
  while (m_lineGapEnd < m_lines.size() && n - m_lines[m_lineGapEnd] <= pos) {
    m_lines[m_lineGapStart] = n - m_lines[m_lineGapEnd];
    ++m_lineGapStart;
    ++m_lineGapEnd;
  }
}

// The caller must have moved the line gap to the edit and must add starts in ascending order,
// since lineOf() searches a sorted index.
void Text::insertLineStart(std::size_t start) {
  if (gapLines() == 0) {
    const std::size_t grow = std::max(kMinGap, m_lines.size() / 2);
    const std::size_t tail = m_lines.size() - m_lineGapEnd;
    m_lines.resize(m_lines.size() + grow);
    std::move_backward(m_lines.begin() + static_cast<std::ptrdiff_t>(m_lineGapEnd),
                       m_lines.begin() + static_cast<std::ptrdiff_t>(m_lineGapEnd + tail), m_lines.end());
    m_lineGapEnd = m_lines.size() - tail;
  }
  m_lines[m_lineGapStart++] = start;
}

void Text::insert(std::size_t pos, std::string_view bytes) {
  pos = std::min(pos, size());
  if (bytes.empty()) {
    return;
  }
  moveLineGap(pos);
  moveGap(pos, bytes.size());
  std::memcpy(m_bytes.data() + m_gapStart, bytes.data(), bytes.size());
  m_gapStart += bytes.size();
  // The lines after the gap keep their distance from the end; the new LFs start new lines
  // before it.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      // Inserting "x\ny\n" at 10 adds line starts 12 and 14.
      insertLineStart(pos + i + 1);
    }
  }
}

void Text::erase(std::size_t pos, std::size_t count) {
  const std::size_t n = size();
  pos = std::min(pos, n);
  count = std::min(count, n - pos);
  if (count == 0) {
    return;
  }
  moveLineGap(pos);
  // The lines that start inside (pos, pos + count] lose their LF.
  while (m_lineGapEnd < m_lines.size() && n - m_lines[m_lineGapEnd] <= pos + count) {
    ++m_lineGapEnd;
  }
  moveGap(pos, 0);
  m_gapEnd += count;
}

std::string fromFormat(std::string_view in, ULONG format) {
  if (format == MLFIE_NOTRANS) {
    return std::string(in);
  }
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // This test comes first because the CR LF rule alone would turn CR CR LF into CR LF, not into
    // nothing. compare() cuts at the end of the input, so a shorter rest doesn't match.
    if (format == MLFIE_WINFMT && in.compare(i, 3, "\r\r\n") == 0) {
      i += 2;
      continue;
    }
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
      continue;
    }
    out.push_back(in[i]);
  }
  return out;
}

namespace {

// How many bytes a kept byte becomes in the format: a line break that is not yet CR LF gains its
// CR outside MLFIE_NOTRANS.
std::size_t exportedSize(const Text& text, std::size_t pos, ULONG format) {
  // The preceding byte is read from the text even if it lies outside the exported range, so an
  // export split between CR and LF gains no second CR.
  if (format != MLFIE_NOTRANS && text.at(pos) == '\n' && (pos == 0 || text.at(pos - 1) != '\r')) {
    return 2;
  }
  return 1;
}

}  // namespace

std::size_t toFormat(const Text& text, std::size_t pos, std::size_t count, ULONG format, char* out,
                     std::size_t room, std::size_t& written) {
  const std::size_t end = std::min(text.size(), pos + count);
  std::size_t at = pos;
  for (; at < end; ++at) {
    const std::size_t n = exportedSize(text, at, format);
    // written counts from the start of out and is not reset here, so room limits the total over
    // successive calls.
    if (written + n > room) {
      break;
    }
    if (n == 2) {
      out[written++] = '\r';
    }
    out[written++] = text.at(at);
  }
  return at - pos;
}

std::string formatString(const Text& text, std::size_t pos, std::size_t count, ULONG format) {
  // Twice the kept bytes is the worst case, a range of bare LFs, so toFormat() never stops early
  // for lack of room.
  std::string out(std::min(count, text.size() - std::min(pos, text.size())) * 2, '\0');
  std::size_t written = 0;
  toFormat(text, pos, count, format, out.data(), out.size(), written);
  out.resize(written);
  return out;
}

std::size_t formatLength(const Text& text, std::size_t pos, std::size_t count, ULONG format) {
  const std::size_t end = std::min(text.size(), pos + count);
  std::size_t n = 0;
  for (std::size_t at = pos; at < end; ++at) {
    n += exportedSize(text, at, format);
  }
  return n;
}

}  // namespace pm::controls::mle
