// Word wrapping of help panels.
#include "help/panel_layout.h"

#include <algorithm>

namespace pm::help {
namespace {

// The bullet of an unordered list item: the small square of code page 850.
constexpr std::string_view kBullet = "\xFE";

// A piece of a word: the part of it that lies in one span.
struct Piece {
  std::string text;
  bool highlight = false;
  USHORT link = 0;
};

struct Word {
  std::vector<Piece> pieces;
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The block's words: white space separates them, a change of span inside a word does not.
std::vector<Word> wordsOf(const Block& block) {
  std::vector<Word> words;
  bool inWord = false;
  for (const Span& span : block.spans) {
    for (char c : span.text) {
      if (isSpace(c)) {
        inWord = false;
        continue;
      }
      if (!inWord) {
        words.emplace_back();
        inWord = true;
      }
      std::vector<Piece>& pieces = words.back().pieces;
      if (pieces.empty() || pieces.back().highlight != span.highlight || pieces.back().link != span.link) {
        pieces.push_back(Piece{{}, span.highlight, span.link});
      }
      pieces.back().text += c;
    }
  }
  return words;
}

class LineBuilder {
 public:
  LineBuilder(LONG width, const MeasureText& measure) : m_width(width), m_measure(measure) {
    m_space = measure(" ");
  }

  void startBlock(LONG indent) {
    m_indent = indent;
    newLine();
  }

  // Text at a fixed place that does not count as a word (a bullet or number).
  void marker(LONG x, std::string_view text) {
    m_lines.back().runs.push_back(LayoutRun{x, m_measure(text), std::string(text), false, 0});
    m_afterMarker = true;
  }

  void word(const Word& w) {
    LONG width = 0;
    for (const Piece& p : w.pieces) {
      width += m_measure(p.text);
    }
    const bool lineEmpty = m_x == m_indent;
    if (!lineEmpty && m_x + m_space + width > m_width) {
      newLine();
    }
    bool first = true;
    for (const Piece& p : w.pieces) {
      const bool gap = first && m_x != m_indent;
      append(p, gap);
      first = false;
    }
  }

  void blankLine() { m_lines.emplace_back(); }
  bool empty() const { return m_lines.empty(); }
  std::vector<LayoutLine> take() { return std::move(m_lines); }

 private:
  void newLine() {
    m_lines.emplace_back();
    m_x = m_indent;
  }

  // Adds a piece to the line, joined to the run before it when it looks the same; the space
  // before a word takes the look of the run it follows, unless both sides are one link.
  void append(const Piece& p, bool gap) {
    std::vector<LayoutRun>& runs = m_lines.back().runs;
    std::string text;
    LONG x = m_x;
    if (gap) {
      if (!runs.empty() && runs.back().highlight == p.highlight && runs.back().link == p.link) {
        text += ' ';
      } else {
        x += m_space;
      }
      m_x += m_space;
    }
    text += p.text;
    const LONG width = m_measure(p.text);
    const bool joins = !runs.empty() && !m_afterMarker && runs.back().highlight == p.highlight &&
                       runs.back().link == p.link && runs.back().x + runs.back().width == x;
    m_afterMarker = false;
    if (joins) {
      runs.back().text += text;
      runs.back().width = m_x + width - runs.back().x;
    } else {
      runs.push_back(LayoutRun{x, m_x + width - x, std::move(text), p.highlight, p.link});
    }
    m_x += width;
  }

  LONG m_width;
  const MeasureText& m_measure;
  LONG m_space = 0;
  LONG m_indent = 0;
  LONG m_x = 0;
  bool m_afterMarker = false;  // the run last added is a bullet or number, which text never joins
  std::vector<LayoutLine> m_lines;
};

}  // namespace

std::vector<LayoutLine> layoutPanel(const Panel& panel, LONG width, const MeasureText& measure) {
  LineBuilder lines(width, measure);
  const LONG levelIndent = measure("MM");
  const Block* previous = nullptr;
  for (const Block& block : panel.blocks) {
    const std::vector<Word> words = wordsOf(block);
    const bool item = block.kind == Block::Kind::ListItem;
    if (words.empty() && !item) {
      continue;
    }
    // Paragraphs stand apart; the items of a list follow each other closely.
    const bool closeUp = previous && item && previous->kind == Block::Kind::ListItem;
    if (!lines.empty() && !closeUp) {
      lines.blankLine();
    }
    const LONG indent = item ? levelIndent * block.level : 0;
    lines.startBlock(indent);
    if (item && block.numbered) {
      const std::string number = std::to_string(block.number) + ".";
      lines.marker(std::max<LONG>(0, indent - measure(number) - measure(" ")), number);
    } else if (item && block.bullet) {
      lines.marker(indent - levelIndent / 2 - measure(kBullet) / 2, kBullet);
    }
    for (const Word& w : words) {
      lines.word(w);
    }
    previous = &block;
  }
  return lines.take();
}

}  // namespace pm::help
