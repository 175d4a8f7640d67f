// WC_MLE: the multi-line entry. Its text (controls/mle_text.h) is edited by keys, the pointer and
// the MLM_ messages; it shows a cursor, a selection between an anchor and the cursor, and
// scrolls to keep the cursor in view. With MLS_WORDWRAP (or MLM_SETWRAP) long lines break at a
// blank before the right edge, or at the edge when a word is wider than the window.
//
// Import and export go through a buffer the program names with MLM_SETIMPORTEXPORT, in the
// format MLM_FORMAT chose: MLFIE_NOTRANS keeps every byte as it is; MLFIE_CFTEXT reads CR LF
// as a line break and writes line breaks as CR LF; MLFIE_WINFMT reads like MLFIE_CFTEXT and
// also drops CR CR LF (a soft break of a wrapped line), and writes like MLFIE_CFTEXT. Positions
// (IPT) count the bytes the control keeps.
//
// Every change of the text, by the user or the program, notifies the owner with MLN_CHANGE;
// text beyond the limit notifies MLN_OVERFLOW first (an owner that raises the limit and answers
// TRUE gets the text in). One operation can be undone (MLM_UNDO; undoing again redoes it).
//
// Contract. The state lives behind the window's control word from WM_CREATE to WM_DESTROY and
// is touched only on the window's own thread; the import/export buffer belongs to the program,
// which keeps it valid while it imports or exports.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "controls/mle_text.h"
#include "core/startup.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"
#include "pm/gpifont.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"
#include "win/class_registry.h"

namespace pm::controls {
namespace {

constexpr LONG kDefaultTabStop = 64;  // pels between tab stops
constexpr LONG kBorder = 1;           // MLS_BORDER's frame
constexpr LONG kMargin = 2;           // between the edge and the text
constexpr LONG kLogicalFont = 1;      // the id under which a font set by MLM_SETFONT is selected

struct Undo {
  bool valid = false;
  std::size_t pos = 0;
  std::string removed;       // what the operation took out at pos
  std::size_t inserted = 0;  // how many bytes it put in at pos
  bool typing = false;       // typed characters, which the next typed character joins
  bool redo = false;         // made by undoing: undoing it does the operation again
};

struct Mle {
  mle::Text text;
  std::size_t anchor = 0;
  std::size_t cursor = 0;
  LONG limit = -1;  // no limit
  bool readOnly = false;
  bool wrap = false;
  bool changed = false;
  ULONG format = MLFIE_CFTEXT;
  char* xfer = nullptr;
  ULONG xferSize = 0;
  Undo undo;
  bool undoEnabled = true;
  LONG tabStop = kDefaultTabStop;
  int refreshOff = 0;  // MLM_DISABLEREFRESH nesting

  bool customFont = false;
  FATTRS font{};
  bool measured = false;
  std::array<LONG, 256> widths{};
  LONG height = 1;
  LONG descender = 0;
  LONG aveWidth = 1;
  FONTMETRICS metrics{};

  // The first row shown: a row of topLine, counted from the line's first row.
  std::size_t topLine = 0;
  std::size_t topRow = 0;
  LONG xOffset = 0;  // pels scrolled to the left, without wrapping
  LONG goalX = -1;   // where up and down keep the cursor, -1 when not moving vertically
  bool cursorOn = false;
  bool selecting = false;
  HWND vbar = 0;  // MLS_VSCROLL's scroll bar
  HWND hbar = 0;  // MLS_HSCROLL's
};

// ---- Fonts and measures -------------------------------------------------------------------------

// Selects the control's font into a presentation space; undone by releaseFont.
void selectFont(const Mle& m, HPS hps) {
  if (m.customFont) {
    GpiCreateLogFont(hps, nullptr, kLogicalFont, &m.font);
    GpiSetCharSet(hps, kLogicalFont);
  }
}
void releaseFont(const Mle& m, HPS hps) {
  if (m.customFont) {
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, kLogicalFont);
  }
}

void measure(HWND hwnd, Mle& m) {
  if (m.measured) {
    return;
  }
  const HPS hps = WinGetPS(hwnd);
  selectFont(m, hps);
  GpiQueryFontMetrics(hps, sizeof m.metrics, &m.metrics);
  m.height = std::max<LONG>(1, m.metrics.lMaxBaselineExt);
  m.descender = m.metrics.lMaxDescender;
  m.aveWidth = std::max<LONG>(1, m.metrics.lAveCharWidth);
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, 1, &ch, TXTBOX_COUNT, box);
    m.widths[static_cast<std::size_t>(c)] = box[TXTBOX_CONCAT].x;
  }
  m.widths['\r'] = 0;
  m.widths['\n'] = 0;
  releaseFont(m, hps);
  WinReleasePS(hps);
  m.measured = true;
}

// The pels of a character that starts at x.
LONG advance(const Mle& m, char c, LONG x) {
  if (c == '\t') {
    const LONG stop = std::max<LONG>(1, m.tabStop);
    return (x / stop + 1) * stop - x;
  }
  return m.widths[static_cast<unsigned char>(c)];
}

// ---- Layout -------------------------------------------------------------------------------------

// Inside the border: the text area and the scroll bars.
RECTL insideBorder(HWND hwnd) {
  return inflated(windowRect(hwnd), (styleOf(hwnd) & MLS_BORDER) != 0 ? -kBorder : 0);
}

LONG vertBarWidth(HWND hwnd) {
  return (styleOf(hwnd) & MLS_VSCROLL) != 0 ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
}
LONG horzBarHeight(HWND hwnd) {
  return (styleOf(hwnd) & MLS_HSCROLL) != 0 ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
}

RECTL textArea(HWND hwnd) {
  RECTL r = insideBorder(hwnd);
  r.xRight -= vertBarWidth(hwnd);
  r.yBottom += horzBarHeight(hwnd);
  r = inflated(r, -kMargin);
  r.xRight = std::max(r.xLeft, r.xRight);
  r.yTop = std::max(r.yBottom, r.yTop);
  return r;
}

std::size_t visibleRows(HWND hwnd, const Mle& m) {
  const RECTL a = textArea(hwnd);
  return static_cast<std::size_t>(std::max<LONG>(1, (a.yTop - a.yBottom) / m.height));
}

// Where the rows of a line start: only its start without wrapping; with it, after the last
// blank that fits, or at the first character that does not when no blank does.
std::vector<std::size_t> rowStarts(HWND hwnd, const Mle& m, std::size_t line) {
  const std::size_t start = m.text.lineStart(line);
  std::vector<std::size_t> rows{start};
  if (!m.wrap) {
    return rows;
  }
  const RECTL a = textArea(hwnd);
  const LONG width = std::max<LONG>(1, a.xRight - a.xLeft);
  const std::size_t end = m.text.lineEnd(line);
  LONG x = 0;
  std::size_t rowStart = start;
  std::size_t lastBreak = 0;  // just after the last blank of the row, 0 for none
  for (std::size_t at = start; at < end;) {
    const char c = m.text.at(at);
    const LONG w = advance(m, c, x);
    if (x + w > width && at > rowStart && c != ' ') {
      // The row ends after its last blank, else here; c is measured again on the next row.
      const std::size_t next = lastBreak > rowStart ? lastBreak : at;
      rows.push_back(next);
      rowStart = next;
      lastBreak = 0;
      x = 0;
      for (std::size_t k = next; k < at; ++k) {
        x += advance(m, m.text.at(k), x);
      }
      continue;
    }
    x += w;
    if (c == ' ' || c == '\t') {
      lastBreak = at + 1;
    }
    ++at;
  }
  return rows;
}

struct RowPos {
  std::size_t line = 0;
  std::size_t row = 0;
};

// The row of a position: a position at a soft break belongs to the row it starts.
RowPos rowOf(HWND hwnd, const Mle& m, std::size_t pos) {
  RowPos p{m.text.lineOf(pos), 0};
  const std::vector<std::size_t> rows = rowStarts(hwnd, m, p.line);
  p.row = static_cast<std::size_t>(std::upper_bound(rows.begin(), rows.end(), pos) - rows.begin()) - 1;
  return p;
}

bool before(RowPos a, RowPos b) {
  return a.line < b.line || (a.line == b.line && a.row < b.row);
}

std::size_t rowCount(HWND hwnd, const Mle& m, std::size_t line) {
  return m.wrap ? rowStarts(hwnd, m, line).size() : 1;
}

bool nextRow(HWND hwnd, const Mle& m, RowPos& p) {
  if (p.row + 1 < rowCount(hwnd, m, p.line)) {
    ++p.row;
    return true;
  }
  if (p.line + 1 < m.text.lineCount()) {
    ++p.line;
    p.row = 0;
    return true;
  }
  return false;
}

bool prevRow(HWND hwnd, const Mle& m, RowPos& p) {
  if (p.row > 0) {
    --p.row;
    return true;
  }
  if (p.line > 0) {
    --p.line;
    p.row = rowCount(hwnd, m, p.line) - 1;
    return true;
  }
  return false;
}

// The kept bytes of a row: [first, last), without its line's LF.
struct RowSpan {
  std::size_t first = 0;
  std::size_t last = 0;
};
RowSpan spanOf(HWND hwnd, const Mle& m, RowPos p) {
  const std::vector<std::size_t> rows = rowStarts(hwnd, m, p.line);
  const std::size_t row = std::min(p.row, rows.size() - 1);
  const std::size_t last = row + 1 < rows.size() ? rows[row + 1] : m.text.lineEnd(p.line);
  return {rows[row], last};
}

// The x of a position within its row, from the row's start.
LONG xOf(const Mle& m, RowSpan span, std::size_t pos) {
  LONG x = 0;
  for (std::size_t at = span.first; at < pos && at < span.last; ++at) {
    x += advance(m, m.text.at(at), x);
  }
  return x;
}

// The position in a row nearest to an x from the row's start.
std::size_t posAtX(const Mle& m, RowSpan span, LONG goal) {
  LONG x = 0;
  for (std::size_t at = span.first; at < span.last; ++at) {
    const LONG w = advance(m, m.text.at(at), x);
    if (goal < x + (w + 1) / 2) {
      return at;
    }
    x += w;
  }
  return span.last;
}

// ---- Repainting and scrolling ------------------------------------------------------------------

void invalidate(HWND hwnd, const Mle& m) {
  if (m.refreshOff == 0) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

// Scrolls so that the cursor's row and column are in view.
void showCursor(HWND hwnd, Mle& m) {
  measure(hwnd, m);
  const RowPos c = rowOf(hwnd, m, m.cursor);
  const RowPos oldTop{m.topLine, m.topRow};
  RowPos top = oldTop;
  if (before(c, top)) {
    top = c;
  } else {
    const std::size_t shown = visibleRows(hwnd, m);
    RowPos last = top;
    std::size_t n = 1;
    while (n < shown && before(last, c) && nextRow(hwnd, m, last)) {
      ++n;
    }
    if (before(last, c)) {
      // Put the cursor's row last.
      top = c;
      for (std::size_t k = 1; k < shown && prevRow(hwnd, m, top); ++k) {
      }
    }
  }
  const LONG oldX = m.xOffset;
  if (!m.wrap) {
    const RECTL a = textArea(hwnd);
    const LONG width = a.xRight - a.xLeft;
    const LONG x = xOf(m, spanOf(hwnd, m, c), m.cursor);
    if (x < m.xOffset) {
      m.xOffset = std::max<LONG>(0, x - width / 3);
    } else if (x >= m.xOffset + width) {
      m.xOffset = x - width + width / 3;
    }
  } else {
    m.xOffset = 0;
  }
  m.topLine = top.line;
  m.topRow = top.row;
  if (top.line != oldTop.line || top.row != oldTop.row) {
    notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
  }
  if (m.xOffset != oldX) {
    notifyOwner(hwnd, MLN_HSCROLL, MPFROMHWND(hwnd));
  }
}

// Keeps the first row shown a row of the text after an edit.
void clampTop(HWND hwnd, Mle& m) {
  if (m.topLine >= m.text.lineCount()) {
    m.topLine = m.text.lineCount() - 1;
    m.topRow = 0;
  }
  if (m.wrap) {
    m.topRow = std::min(m.topRow, rowCount(hwnd, m, m.topLine) - 1);
  } else {
    m.topRow = 0;
  }
}

// Scrolls by whole rows (down for positive); false when it cannot move.
bool scrollRows(HWND hwnd, Mle& m, long rows) {
  RowPos top{m.topLine, m.topRow};
  bool moved = false;
  for (; rows > 0 && nextRow(hwnd, m, top); --rows) {
    moved = true;
  }
  for (; rows < 0 && prevRow(hwnd, m, top); ++rows) {
    moved = true;
  }
  if (moved) {
    m.topLine = top.line;
    m.topRow = top.row;
    notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
    invalidate(hwnd, m);
  }
  return moved;
}

// ---- Editing ------------------------------------------------------------------------------------

std::size_t selMin(const Mle& m) {
  return std::min(m.anchor, m.cursor);
}
std::size_t selMax(const Mle& m) {
  return std::max(m.anchor, m.cursor);
}

// Moves a kept position across an edit that replaced [from, from + removed) with inserted bytes.
std::size_t shifted(std::size_t pos, std::size_t from, std::size_t removed, std::size_t inserted) {
  if (pos <= from) {
    return pos;
  }
  if (pos < from + removed) {
    return from + inserted;
  }
  return pos - removed + inserted;
}

// How many bytes of the text fit under the limit with [from, from + removed) replaced; asks the
// owner with MLN_OVERFLOW when it is fewer than wanted.
std::size_t roomFor(HWND hwnd, Mle& m, std::size_t removed, std::size_t wanted) {
  for (int asked = 0;; ++asked) {
    if (m.limit < 0) {
      return wanted;
    }
    const std::size_t kept = m.text.size() - removed;
    const auto limit = static_cast<std::size_t>(m.limit);
    const std::size_t room = limit > kept ? limit - kept : 0;
    if (room >= wanted || asked > 0) {
      return std::min(room, wanted);
    }
    MLEOVERFLOW over{MLFETL_TEXTBYTES, static_cast<LONG>(wanted - room), 0, 0};
    if (notifyOwner(hwnd, MLN_OVERFLOW, MPFROMP(&over)) == nullptr) {
      return room;
    }
  }
}

// Replaces [from, from + removed) with bytes (cut to the limit); returns the bytes put in. An
// empty change changes nothing and tells nobody.
std::size_t replace(HWND hwnd, Mle& m, std::size_t from, std::size_t removed, std::string_view bytes,
                    bool typing = false) {
  from = std::min(from, m.text.size());
  removed = std::min(removed, m.text.size() - from);
  const std::size_t n = roomFor(hwnd, m, removed, bytes.size());
  bytes = bytes.substr(0, n);
  if (removed == 0 && bytes.empty()) {
    return 0;
  }
  if (m.undoEnabled) {
    const bool joins =
        typing && removed == 0 && m.undo.valid && m.undo.typing && m.undo.pos + m.undo.inserted == from;
    if (joins) {
      m.undo.inserted += bytes.size();
    } else {
      m.undo = Undo{true, from, m.text.copy(from, removed), bytes.size(), typing};
    }
  }
  m.text.erase(from, removed);
  m.text.insert(from, bytes);
  m.anchor = shifted(m.anchor, from, removed, bytes.size());
  m.cursor = shifted(m.cursor, from, removed, bytes.size());
  m.changed = true;
  clampTop(hwnd, m);
  invalidate(hwnd, m);
  notifyOwner(hwnd, MLN_CHANGE, MPFROMHWND(hwnd));
  return bytes.size();
}

void setSelection(HWND hwnd, Mle& m, std::size_t anchor, std::size_t cursor) {
  m.anchor = std::min(anchor, m.text.size());
  m.cursor = std::min(cursor, m.text.size());
  showCursor(hwnd, m);
  invalidate(hwnd, m);
}

// The user's typing replaces the selection; false for a read-only control.
bool typeBytes(HWND hwnd, Mle& m, std::string_view bytes) {
  if (m.readOnly) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return false;
  }
  const std::size_t from = selMin(m);
  const std::size_t n = replace(hwnd, m, from, selMax(m) - from, bytes, bytes.size() == 1);
  m.anchor = m.cursor = from + n;
  showCursor(hwnd, m);
  return true;
}

void undo(HWND hwnd, Mle& m) {
  if (!m.undo.valid) {
    return;
  }
  const Undo u = m.undo;
  const std::string removedNow = m.text.copy(u.pos, u.inserted);
  m.text.erase(u.pos, u.inserted);
  m.text.insert(u.pos, u.removed);
  // Undoing again puts the operation back.
  m.undo = Undo{true, u.pos, removedNow, u.removed.size(), false, !u.redo};
  m.anchor = u.pos;
  m.cursor = u.pos + u.removed.size();
  m.changed = true;
  clampTop(hwnd, m);
  showCursor(hwnd, m);
  invalidate(hwnd, m);
  notifyOwner(hwnd, MLN_CHANGE, MPFROMHWND(hwnd));
}

// The kept bytes a Backspace or Delete takes from pos: a CR LF pair as one.
std::size_t charBefore(const Mle& m, std::size_t pos) {
  if (pos >= 2 && m.text.at(pos - 1) == '\n' && m.text.at(pos - 2) == '\r') {
    return 2;
  }
  return pos > 0 ? 1 : 0;
}
std::size_t charAfter(const Mle& m, std::size_t pos) {
  if (pos + 1 < m.text.size() && m.text.at(pos) == '\r' && m.text.at(pos + 1) == '\n') {
    return 2;
  }
  return pos < m.text.size() ? 1 : 0;
}

bool isWordChar(char c) {
  return c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

std::size_t wordLeft(const Mle& m, std::size_t pos) {
  while (pos > 0 && !isWordChar(m.text.at(pos - 1))) {
    --pos;
  }
  while (pos > 0 && isWordChar(m.text.at(pos - 1))) {
    --pos;
  }
  return pos;
}
std::size_t wordRight(const Mle& m, std::size_t pos) {
  while (pos < m.text.size() && isWordChar(m.text.at(pos))) {
    ++pos;
  }
  while (pos < m.text.size() && !isWordChar(m.text.at(pos))) {
    ++pos;
  }
  return pos;
}

// ---- Scroll bars --------------------------------------------------------------------------------
//
// The vertical bar counts lines (scaled down to the bar's 16-bit range for very long texts); the
// horizontal one pels, up to the widest row in view.

constexpr LONG kBarRange = 32000;

LONG lineScale(const Mle& m) {
  return static_cast<LONG>(m.text.lineCount() / kBarRange + 1);
}

void placeScrollBars(HWND hwnd, const Mle& m) {
  const RECTL in = insideBorder(hwnd);
  const LONG vw = vertBarWidth(hwnd);
  const LONG hh = horzBarHeight(hwnd);
  if (m.vbar != 0) {
    WinSetWindowPos(m.vbar, 0, in.xRight - vw, in.yBottom + hh, vw,
                    std::max<LONG>(0, in.yTop - in.yBottom - hh), SWP_MOVE | SWP_SIZE);
  }
  if (m.hbar != 0) {
    WinSetWindowPos(m.hbar, 0, in.xLeft, in.yBottom, std::max<LONG>(0, in.xRight - in.xLeft - vw), hh,
                    SWP_MOVE | SWP_SIZE);
  }
}

void syncScrollBars(HWND hwnd, const Mle& m) {
  if (m.vbar != 0) {
    const LONG scale = lineScale(m);
    const auto lines = static_cast<LONG>(m.text.lineCount());
    const auto shown = static_cast<LONG>(visibleRows(hwnd, m));
    WinSendMsg(m.vbar, SBM_SETSCROLLBAR,
               MPFROMSHORT(static_cast<USHORT>(static_cast<LONG>(m.topLine) / scale)),
               MPFROM2SHORT(0, static_cast<USHORT>(std::max<LONG>(lines - 1, 0) / scale)));
    WinSendMsg(m.vbar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(std::max<LONG>(shown / scale, 1)),
                            static_cast<USHORT>(std::max<LONG>(lines / scale, 1))),
               nullptr);
  }
  if (m.hbar != 0) {
    const RECTL a = textArea(hwnd);
    const LONG width = a.xRight - a.xLeft;
    LONG widest = 0;
    if (!m.wrap) {
      RowPos p{m.topLine, 0};
      for (std::size_t i = 0; i < visibleRows(hwnd, m); ++i) {
        const RowSpan span = spanOf(hwnd, m, p);
        widest = std::max(widest, xOf(m, span, span.last));
        if (!nextRow(hwnd, m, p)) {
          break;
        }
      }
    }
    const LONG total = std::min<LONG>(std::max(widest, m.xOffset + width), kBarRange);
    WinSendMsg(m.hbar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(std::min(m.xOffset, kBarRange))),
               MPFROM2SHORT(0, static_cast<USHORT>(std::max<LONG>(total - width, 0))));
    WinSendMsg(m.hbar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(std::max<LONG>(width, 1)),
                            static_cast<USHORT>(std::max<LONG>(total, 1))),
               nullptr);
  }
}

void onVScroll(HWND hwnd, Mle& m, SHORT pos, USHORT code) {
  const auto page = static_cast<long>(std::max<std::size_t>(visibleRows(hwnd, m), 2) - 1);
  switch (code) {
    case SB_LINEUP: scrollRows(hwnd, m, -1); break;
    case SB_LINEDOWN: scrollRows(hwnd, m, 1); break;
    case SB_PAGEUP: scrollRows(hwnd, m, -page); break;
    case SB_PAGEDOWN: scrollRows(hwnd, m, page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: {
      const std::size_t line = std::min<std::size_t>(
          static_cast<std::size_t>(std::max<SHORT>(pos, 0)) * static_cast<std::size_t>(lineScale(m)),
          m.text.lineCount() - 1);
      if (line != m.topLine || m.topRow != 0) {
        m.topLine = line;
        m.topRow = 0;
        notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
        invalidate(hwnd, m);
      }
      break;
    }
    default: break;
  }
}

void onHScroll(HWND hwnd, Mle& m, SHORT pos, USHORT code) {
  if (m.wrap) {
    return;
  }
  const RECTL a = textArea(hwnd);
  const LONG page = std::max<LONG>((a.xRight - a.xLeft) * 2 / 3, 1);
  LONG x = m.xOffset;
  switch (code) {
    case SB_LINELEFT: x -= m.aveWidth; break;
    case SB_LINERIGHT: x += m.aveWidth; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: x = pos; break;
    default: return;
  }
  x = std::max<LONG>(0, x);
  if (x != m.xOffset) {
    m.xOffset = x;
    notifyOwner(hwnd, MLN_HSCROLL, MPFROMHWND(hwnd));
    invalidate(hwnd, m);
  }
}

// ---- Clipboard ----------------------------------------------------------------------------------

// The selection goes to the clipboard as CF_TEXT, its line breaks as CR LF.
bool copySelection(const Mle& m) {
  if (selMin(m) == selMax(m)) {
    return false;
  }
  return putClipboardText(mle::formatString(m.text, selMin(m), selMax(m) - selMin(m), MLFIE_CFTEXT));
}

// The clipboard's CF_TEXT replaces the selection, CR LF read as a line break.
void paste(HWND hwnd, Mle& m) {
  const std::string text = clipboardText();
  if (!text.empty()) {
    typeBytes(hwnd, m, mle::fromFormat(text, MLFIE_CFTEXT));
  }
}

void cut(HWND hwnd, Mle& m) {
  if (!m.readOnly && copySelection(m)) {
    typeBytes(hwnd, m, "");
  }
}

// ---- Painting -----------------------------------------------------------------------------------

// The rectangle of the cursor bar in window coordinates, for a cursor in view.
std::optional<RECTL> cursorRect(HWND hwnd, const Mle& m) {
  const RECTL a = textArea(hwnd);
  RowPos p{m.topLine, m.topRow};
  const RowPos c = rowOf(hwnd, m, m.cursor);
  if (before(c, p)) {
    return std::nullopt;
  }
  const std::size_t shown = visibleRows(hwnd, m);
  std::size_t index = 0;
  while (before(p, c) && index < shown && nextRow(hwnd, m, p)) {
    ++index;
  }
  if (index >= shown || before(p, c)) {
    return std::nullopt;
  }
  const LONG x = a.xLeft + xOf(m, spanOf(hwnd, m, c), m.cursor) - m.xOffset;
  const LONG top = a.yTop - static_cast<LONG>(index) * m.height;
  return RECTL{x, top - m.height, x + 1, top};
}

void paintRow(HPS hps, const Mle& m, RowSpan span, LONG left, LONG top, const ControlColours& col,
              bool showSel, const RECTL& area) {
  const std::size_t s0 = showSel ? selMin(m) : 0;
  const std::size_t s1 = showSel ? selMax(m) : 0;
  LONG x = 0;
  std::size_t at = span.first;
  while (at < span.last) {
    // A run of characters with one colour and no tab or CR inside.
    const bool selected = at >= s0 && at < s1;
    const char c0 = m.text.at(at);
    if (c0 == '\t' || c0 == '\r') {
      const LONG w = advance(m, c0, x);
      if (selected && w > 0) {
        RECTL r{left + x, top - m.height, left + x + w, top};
        WinFillRect(hps, &r, col.hiliteBack);
      }
      x += w;
      ++at;
      continue;
    }
    std::size_t end = at;
    LONG w = 0;
    std::string run;
    while (end < span.last) {
      const char c = m.text.at(end);
      if (c == '\t' || c == '\r' || (end >= s0 && end < s1) != selected) {
        break;
      }
      w += advance(m, c, x + w);
      run.push_back(c);
      ++end;
      if (left + x + w > area.xRight + 64) {
        break;  // far enough past the right edge
      }
    }
    if (left + x + w >= area.xLeft) {
      if (selected) {
        RECTL r{left + x, top - m.height, left + x + w, top};
        WinFillRect(hps, &r, col.hiliteBack);
      }
      GpiSetColor(hps, selected ? col.hiliteFore : col.fore);
      POINTL pt{left + x, top - m.height + m.descender};
      GpiCharStringAt(hps, &pt, static_cast<LONG>(run.size()), run.data());
    }
    x += w;
    at = end;
    if (left + x > area.xRight + 64) {
      break;
    }
  }
  // A selected line break shows as a blank's width of selection.
  if (showSel && span.last >= s0 && span.last < s1 && span.last < m.text.size() &&
      m.text.at(span.last) == '\n') {
    RECTL r{left + x, top - m.height, left + x + m.widths[' '], top};
    WinFillRect(hps, &r, col.hiliteBack);
  }
}

void onPaint(HWND hwnd, Mle& m) {
  measure(hwnd, m);
  // The bars show what is painted.
  syncScrollBars(hwnd, m);
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  ControlColours col = controlColours(hwnd, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD);
  if (!isEnabled(hwnd)) {
    col.fore = col.disabledFore;
  }
  RECTL whole{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &whole);
  // The scroll bars paint themselves.
  for (const HWND bar : {m.vbar, m.hbar}) {
    SWP swp{};
    if (bar != 0 && WinQueryWindowPos(bar, &swp)) {
      RECTL r{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
      GpiExcludeClipRectangle(hps, &r);
    }
  }
  WinFillRect(hps, &whole, col.back);
  if ((styleOf(hwnd) & MLS_BORDER) != 0) {
    drawFrame(hps, whole, col.border);
  }
  const RECTL a = textArea(hwnd);
  selectFont(m, hps);
  // Text stays inside the text area.
  RECTL clipRect = a;
  const HRGN clip = GpiCreateRegion(hps, 1, &clipRect);
  HRGN old = 0;
  GpiSetClipRegion(hps, clip, &old);
  RowPos p{m.topLine, m.topRow};
  const std::size_t shown = visibleRows(hwnd, m) + 1;  // and the part of a row below
  for (std::size_t i = 0; i < shown; ++i) {
    paintRow(hps, m, spanOf(hwnd, m, p), a.xLeft - m.xOffset, a.yTop - static_cast<LONG>(i) * m.height, col,
             true, a);
    if (!nextRow(hwnd, m, p)) {
      break;
    }
  }
  if (hasFocus(hwnd) && m.cursorOn) {
    if (const std::optional<RECTL> r = cursorRect(hwnd, m)) {
      WinFillRect(hps, &*r, col.fore);
    }
  }
  GpiSetClipRegion(hps, 0, &old);
  GpiDestroyRegion(hps, clip);
  releaseFont(m, hps);
  WinEndPaint(hps);
}

// ---- Pointer and keys ---------------------------------------------------------------------------

// The position under a point of the window.
std::size_t posAt(HWND hwnd, Mle& m, POINTL pt) {
  measure(hwnd, m);
  const RECTL a = textArea(hwnd);
  RowPos p{m.topLine, m.topRow};
  if (pt.y > a.yTop) {
    prevRow(hwnd, m, p);
  } else {
    for (LONG y = a.yTop - m.height; y > pt.y && nextRow(hwnd, m, p); y -= m.height) {
    }
  }
  return posAtX(m, spanOf(hwnd, m, p), pt.x - a.xLeft + m.xOffset);
}

void restartBlink(HWND hwnd, Mle& m) {
  if (hasFocus(hwnd)) {
    m.cursorOn = true;
    WinStartTimer(0, hwnd, TID_CURSOR, static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE)));
  }
}

// Moves the cursor, extending the selection when asked.
void moveTo(HWND hwnd, Mle& m, std::size_t pos, bool extend) {
  m.cursor = std::min(pos, m.text.size());
  if (!extend) {
    m.anchor = m.cursor;
  }
  showCursor(hwnd, m);
  restartBlink(hwnd, m);
  invalidate(hwnd, m);
}

// The position a row up or down from the cursor, at the column the vertical movement keeps.
std::size_t verticalTarget(HWND hwnd, Mle& m, long rows) {
  RowPos c = rowOf(hwnd, m, m.cursor);
  if (m.goalX < 0) {
    m.goalX = xOf(m, spanOf(hwnd, m, c), m.cursor);
  }
  bool moved = false;
  for (; rows > 0 && nextRow(hwnd, m, c); --rows) {
    moved = true;
  }
  for (; rows < 0 && prevRow(hwnd, m, c); ++rows) {
    moved = true;
  }
  if (!moved) {
    return m.cursor;
  }
  return posAtX(m, spanOf(hwnd, m, c), m.goalX);
}

bool onVirtualKey(HWND hwnd, Mle& m, USHORT vk, bool shift, bool ctrl) {
  const bool keepGoal = vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN;
  if (!keepGoal) {
    m.goalX = -1;
  }
  const auto page = static_cast<long>(visibleRows(hwnd, m));
  switch (vk) {
    case VK_LEFT:
      if (!shift && m.anchor != m.cursor) {
        moveTo(hwnd, m, selMin(m), false);
      } else {
        moveTo(hwnd, m, ctrl ? wordLeft(m, m.cursor) : m.cursor - charBefore(m, m.cursor), shift);
      }
      return true;
    case VK_RIGHT:
      if (!shift && m.anchor != m.cursor) {
        moveTo(hwnd, m, selMax(m), false);
      } else {
        moveTo(hwnd, m, ctrl ? wordRight(m, m.cursor) : m.cursor + charAfter(m, m.cursor), shift);
      }
      return true;
    case VK_UP: moveTo(hwnd, m, verticalTarget(hwnd, m, -1), shift); return true;
    case VK_DOWN: moveTo(hwnd, m, verticalTarget(hwnd, m, 1), shift); return true;
    case VK_PAGEUP:
      scrollRows(hwnd, m, -page);
      moveTo(hwnd, m, verticalTarget(hwnd, m, -page), shift);
      return true;
    case VK_PAGEDOWN:
      scrollRows(hwnd, m, page);
      moveTo(hwnd, m, verticalTarget(hwnd, m, page), shift);
      return true;
    case VK_HOME:
      moveTo(hwnd, m, ctrl ? 0 : spanOf(hwnd, m, rowOf(hwnd, m, m.cursor)).first, shift);
      return true;
    case VK_END: {
      const RowSpan span = spanOf(hwnd, m, rowOf(hwnd, m, m.cursor));
      std::size_t end = span.last;
      // The end of a wrapped row is before its trailing blank; of a line, before a CR of CR LF.
      const bool wrapped = end < m.text.size() && m.text.at(end) != '\n';
      if (end > span.first && (wrapped || m.text.at(end - 1) == '\r')) {
        --end;
      }
      moveTo(hwnd, m, ctrl ? m.text.size() : end, shift);
      return true;
    }
    case VK_BACKSPACE:
      if (m.anchor == m.cursor) {
        if (m.cursor == 0) {
          return true;
        }
        m.anchor = m.cursor - charBefore(m, m.cursor);
      }
      typeBytes(hwnd, m, "");
      return true;
    case VK_DELETE:
      if (shift) {
        cut(hwnd, m);
        return true;
      }
      if (ctrl) {
        return false;
      }
      if (m.anchor == m.cursor) {
        m.anchor = m.cursor + charAfter(m, m.cursor);
      }
      typeBytes(hwnd, m, "");
      return true;
    case VK_INSERT:
      if (ctrl) {
        copySelection(m);
      } else if (shift) {
        paste(hwnd, m);
      } else {
        return false;
      }
      return true;
    case VK_NEWLINE:
    case VK_ENTER: typeBytes(hwnd, m, "\n"); return true;
    case VK_TAB:
      if ((styleOf(hwnd) & MLS_IGNORETAB) != 0 || ctrl) {
        return false;
      }
      typeBytes(hwnd, m, "\t");
      return true;
    default: return false;
  }
}

MRESULT onChar(HWND hwnd, Mle& m, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_KEYUP) != 0) {
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  const bool shift = (fs & KC_SHIFT) != 0;
  const bool ctrl = (fs & KC_CTRL) != 0;
  const bool alt = (fs & KC_ALT) != 0;
  if ((fs & KC_VIRTUALKEY) != 0 && !alt) {
    const USHORT vk = SHORT2FROMMP(mp2);
    if (onVirtualKey(hwnd, m, vk, shift, ctrl)) {
      return MRFROMLONG(TRUE);
    }
    if (vk != VK_SPACE) {
      return passKeyToOwner(hwnd, mp1, mp2);
    }
  }
  const USHORT ch = SHORT1FROMMP(mp2);
  if ((fs & KC_CHAR) != 0 && !ctrl && !alt && ch >= 0x20 && ch <= 0xFF) {
    m.goalX = -1;
    const char c = static_cast<char>(ch);
    typeBytes(hwnd, m, std::string_view(&c, 1));
    return MRFROMLONG(TRUE);
  }
  return passKeyToOwner(hwnd, mp1, mp2);
}

void onButtonDown(HWND hwnd, Mle& m, MPARAM mp1) {
  if (!hasFocus(hwnd)) {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  const POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  const bool extend = (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) != 0;
  m.goalX = -1;
  moveTo(hwnd, m, posAt(hwnd, m, pt), extend);
  m.selecting = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
}

void onMouseMove(HWND hwnd, Mle& m, MPARAM mp1) {
  if (!m.selecting) {
    return;
  }
  const POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  const std::size_t pos = posAt(hwnd, m, pt);
  if (pos != m.cursor) {
    moveTo(hwnd, m, pos, true);
  }
}

void onButtonUp(HWND hwnd, Mle& m) {
  if (m.selecting) {
    m.selecting = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
      WinSetCapture(HWND_DESKTOP, 0);
    }
  }
}

void invalidateCursor(HWND hwnd, Mle& m) {
  measure(hwnd, m);
  if (const std::optional<RECTL> r = cursorRect(hwnd, m)) {
    WinInvalidateRect(hwnd, &*r, FALSE);
  }
}

void onFocus(HWND hwnd, Mle& m, bool gaining) {
  if (gaining) {
    restartBlink(hwnd, m);
    invalidateCursor(hwnd, m);
    notifyOwner(hwnd, MLN_SETFOCUS, MPFROMHWND(hwnd));
  } else {
    WinStopTimer(0, hwnd, TID_CURSOR);
    invalidateCursor(hwnd, m);
    m.cursorOn = false;
    onButtonUp(hwnd, m);
    notifyOwner(hwnd, MLN_KILLFOCUS, MPFROMHWND(hwnd));
  }
}

// ---- Messages -----------------------------------------------------------------------------------

// A message parameter as a signed number (-1 and the like).
LONG signedOf(MPARAM mp) {
  return static_cast<LONG>(LONGFROMMP(mp));
}

std::size_t iptOr(const Mle& m, LONG ipt) {
  return ipt < 0 ? m.cursor : std::min(static_cast<std::size_t>(ipt), m.text.size());
}

MRESULT onImport(HWND hwnd, Mle& m, MPARAM mp1, MPARAM mp2) {
  auto* ipt = static_cast<PIPT>(PVOIDFROMMP(mp1));
  if (ipt == nullptr || m.xfer == nullptr) {
    return MRFROMLONG(0);
  }
  const ULONG count = std::min(LONGFROMMP(mp2), m.xferSize);
  const std::size_t at = iptOr(m, *ipt);
  const std::string stored = mle::fromFormat(std::string_view(m.xfer, count), m.format);
  const std::size_t put = replace(hwnd, m, at, 0, stored);
  *ipt = static_cast<IPT>(at + put);
  // Cut to the limit, the part taken in is as much of the source as gives the bytes kept.
  const ULONG taken = put == stored.size() ? count : static_cast<ULONG>(put);
  return MRFROMLONG(taken);
}

MRESULT onExport(Mle& m, MPARAM mp1, MPARAM mp2) {
  auto* ipt = static_cast<PIPT>(PVOIDFROMMP(mp1));
  auto* count = static_cast<PULONG>(PVOIDFROMMP(mp2));
  if (ipt == nullptr || count == nullptr || m.xfer == nullptr) {
    return MRFROMLONG(0);
  }
  const std::size_t at = iptOr(m, *ipt);
  std::size_t written = 0;
  const std::size_t used = mle::toFormat(m.text, at, *count, m.format, m.xfer, m.xferSize, written);
  *ipt = static_cast<IPT>(at + used);
  *count -= static_cast<ULONG>(std::min<std::size_t>(used, *count));
  return MRFROMLONG(written);
}

MRESULT onDelete(HWND hwnd, Mle& m, MPARAM mp1, MPARAM mp2) {
  const std::size_t at = iptOr(m, signedOf(mp1));
  const LONG count = signedOf(mp2);
  const std::size_t n = count < 0
                            ? m.text.size() - at
                            : std::min<std::size_t>(static_cast<std::size_t>(count), m.text.size() - at);
  replace(hwnd, m, at, n, "");
  return MRFROMLONG(n);
}

MRESULT onQueryFont(HWND hwnd, Mle& m, MPARAM mp1) {
  auto* attrs = static_cast<PFATTRS>(PVOIDFROMMP(mp1));
  if (attrs == nullptr) {
    return MRFROMLONG(FALSE);
  }
  measure(hwnd, m);
  if (m.customFont) {
    *attrs = m.font;
  } else {
    *attrs = FATTRS{};
    attrs->usRecordLength = sizeof(FATTRS);
    std::memcpy(attrs->szFacename, m.metrics.szFacename, FACESIZE);
    attrs->idRegistry = m.metrics.idRegistry;
    attrs->usCodePage = m.metrics.usCodePage;
    attrs->lMaxBaselineExt = m.metrics.lMaxBaselineExt;
    attrs->lAveCharWidth = m.metrics.lAveCharWidth;
  }
  return MRFROMLONG(TRUE);
}

MRESULT onSetFont(HWND hwnd, Mle& m, MPARAM mp1) {
  const auto* attrs = static_cast<const FATTRS*>(PVOIDFROMMP(mp1));
  m.customFont = attrs != nullptr;
  if (attrs != nullptr) {
    m.font = *attrs;
    m.font.usRecordLength = sizeof(FATTRS);
  }
  m.measured = false;
  measure(hwnd, m);
  clampTop(hwnd, m);
  showCursor(hwnd, m);
  invalidate(hwnd, m);
  return MRFROMLONG(TRUE);
}

MRESULT onQuerySel(const Mle& m, ULONG which) {
  switch (which) {
    case MLFQS_MINMAXSEL: return MRFROM2SHORT(selMin(m), selMax(m));
    case MLFQS_MINSEL: return MRFROMLONG(selMin(m));
    case MLFQS_MAXSEL: return MRFROMLONG(selMax(m));
    case MLFQS_ANCHORSEL: return MRFROMLONG(m.anchor);
    case MLFQS_CURSORSEL: return MRFROMLONG(m.cursor);
    default: return MRFROMLONG(0);
  }
}

// The window text is the whole text, exported as MLFIE_CFTEXT.
MRESULT onQueryWindowParams(Mle& m, MPARAM mp1) {
  auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
  if (wp == nullptr) {
    return MRFROMLONG(FALSE);
  }
  if ((wp->fsStatus & WPM_CCHTEXT) != 0) {
    wp->cchText = static_cast<ULONG>(mle::formatLength(m.text, 0, m.text.size(), MLFIE_CFTEXT));
  }
  if ((wp->fsStatus & WPM_TEXT) != 0 && wp->pszText != nullptr && wp->cchText > 0) {
    std::size_t written = 0;
    mle::toFormat(m.text, 0, m.text.size(), MLFIE_CFTEXT, wp->pszText, wp->cchText - 1, written);
    wp->pszText[written] = '\0';
    wp->cchText = static_cast<ULONG>(written);
  }
  if ((wp->fsStatus & WPM_CBCTLDATA) != 0) {
    wp->cbCtlData = 0;
  }
  if ((wp->fsStatus & WPM_CBPRESPARAMS) != 0) {
    wp->cbPresParams = 0;
  }
  return MRFROMLONG(TRUE);
}

MRESULT onSetWindowParams(HWND hwnd, Mle& m, MPARAM mp1) {
  const auto* wp = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
  if (wp == nullptr || (wp->fsStatus & WPM_TEXT) == 0) {
    return MRFROMLONG(FALSE);
  }
  const std::string_view text = wp->pszText != nullptr ? std::string_view(wp->pszText, wp->cchText) : "";
  replace(hwnd, m, 0, m.text.size(), mle::fromFormat(text.substr(0, text.find('\0')), MLFIE_CFTEXT));
  m.anchor = m.cursor = 0;
  m.topLine = m.topRow = 0;
  m.xOffset = 0;
  invalidate(hwnd, m);
  return MRFROMLONG(TRUE);
}

MRESULT onCreate(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  Mle* m = attachState<Mle>(hwnd);
  const ULONG style = styleOf(hwnd);
  m->readOnly = (style & MLS_READONLY) != 0;
  m->wrap = (style & MLS_WORDWRAP) != 0;
  m->undoEnabled = (style & MLS_DISABLEUNDO) == 0;
  if (const auto* data = static_cast<const MLECTLDATA*>(PVOIDFROMMP(mp1));
      data != nullptr && data->cbCtlData >= offsetof(MLECTLDATA, iptAnchor)) {
    if (data->afIEFormat <= MLFIE_WINFMT) {
      m->format = data->afIEFormat;
    }
    if (data->cchText > 0) {
      m->limit = static_cast<LONG>(std::min<ULONG>(data->cchText, 0x7FFFFFFF));
    }
  }
  const ULONG barStyle = WS_VISIBLE | ((style & WS_DISABLED) != 0 ? WS_DISABLED : 0);
  if ((style & MLS_VSCROLL) != 0) {
    m->vbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", barStyle | SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP,
                              FID_VERTSCROLL, nullptr, nullptr);
  }
  if ((style & MLS_HSCROLL) != 0) {
    m->hbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", barStyle | SBS_HORZ, 0, 0, 0, 0, hwnd, HWND_TOP,
                              FID_HORZSCROLL, nullptr, nullptr);
  }
  placeScrollBars(hwnd, *m);
  const auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
  if (cs != nullptr && cs->pszText != nullptr && cs->pszText[0] != '\0') {
    const std::string stored = mle::fromFormat(cs->pszText, m->format);
    m->text.insert(0, stored.substr(0, m->limit < 0 ? stored.size() : static_cast<std::size_t>(m->limit)));
  }
  return MRFROMLONG(FALSE);
}

MRESULT mleMessage(HWND hwnd, Mle& m, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MLM_SETTEXTLIMIT: {
      const LONG limit = signedOf(mp1);
      m.limit = limit;
      return MRFROMLONG(limit >= 0 && static_cast<std::size_t>(limit) < m.text.size());
    }
    case MLM_QUERYTEXTLIMIT: return MRFROMLONG(m.limit);
    case MLM_SETWRAP:
      m.wrap = SHORT1FROMMP(mp1) != 0;
      m.xOffset = 0;
      clampTop(hwnd, m);
      invalidate(hwnd, m);
      return MRFROMLONG(TRUE);
    case MLM_QUERYWRAP: return MRFROMLONG(m.wrap);
    case MLM_SETTABSTOP: {
      const LONG old = m.tabStop;
      m.tabStop = std::max<LONG>(1, signedOf(mp1));
      invalidate(hwnd, m);
      return MRFROMLONG(old);
    }
    case MLM_QUERYTABSTOP: return MRFROMLONG(m.tabStop);
    case MLM_SETREADONLY: {
      const bool old = m.readOnly;
      m.readOnly = SHORT1FROMMP(mp1) != 0;
      return MRFROMLONG(old);
    }
    case MLM_QUERYREADONLY: return MRFROMLONG(m.readOnly);
    case MLM_QUERYCHANGED: return MRFROMLONG(m.changed);
    case MLM_SETCHANGED: {
      const bool old = m.changed;
      m.changed = SHORT1FROMMP(mp1) != 0;
      return MRFROMLONG(old);
    }
    case MLM_QUERYLINECOUNT: return MRFROMLONG(m.text.lineCount());
    case MLM_CHARFROMLINE: {
      const LONG line = signedOf(mp1);
      const std::size_t l = line < 0 ? m.text.lineOf(m.cursor) : static_cast<std::size_t>(line);
      return MRFROMLONG(l < m.text.lineCount() ? static_cast<LONG>(m.text.lineStart(l)) : -1);
    }
    case MLM_LINEFROMCHAR: return MRFROMLONG(m.text.lineOf(iptOr(m, signedOf(mp1))));
    case MLM_QUERYLINELENGTH:
    case MLM_QUERYFORMATLINELENGTH: {
      const std::size_t at = iptOr(m, signedOf(mp1));
      const std::size_t line = m.text.lineOf(at);
      const std::size_t end = m.text.lineEnd(line);
      const std::size_t length = end - at;
      if (msg == MLM_QUERYLINELENGTH) {
        return MRFROMLONG(length);
      }
      return MRFROMLONG(mle::formatLength(m.text, at, length + (end < m.text.size() ? 1 : 0), m.format));
    }
    case MLM_QUERYTEXTLENGTH: return MRFROMLONG(m.text.size());
    case MLM_QUERYFORMATTEXTLENGTH: {
      const std::size_t at = iptOr(m, signedOf(mp1));
      const LONG count = signedOf(mp2);
      return MRFROMLONG(mle::formatLength(
          m.text, at, count < 0 ? m.text.size() : static_cast<std::size_t>(count), m.format));
    }
    case MLM_FORMAT: {
      const ULONG format = LONGFROMMP(mp1);
      if (format > MLFIE_WINFMT) {
        return MRFROMLONG(FALSE);
      }
      m.format = format;
      return MRFROMLONG(TRUE);
    }
    case MLM_SETIMPORTEXPORT:
      m.xfer = static_cast<char*>(PVOIDFROMMP(mp1));
      m.xferSize = m.xfer != nullptr ? LONGFROMMP(mp2) : 0;
      return MRFROMLONG(TRUE);
    case MLM_QUERYIMPORTEXPORT:
      if (auto* size = static_cast<PULONG>(PVOIDFROMMP(mp1))) {
        *size = m.xferSize;
      }
      return MRFROMP(m.xfer);
    case MLM_IMPORT: return onImport(hwnd, m, mp1, mp2);
    case MLM_EXPORT: return onExport(m, mp1, mp2);
    case MLM_DELETE: return onDelete(hwnd, m, mp1, mp2);
    case MLM_INSERT: {
      const char* text = static_cast<const char*>(PVOIDFROMMP(mp1));
      const std::string stored = mle::fromFormat(text != nullptr ? text : "", m.format);
      const std::size_t from = selMin(m);
      const std::size_t put = replace(hwnd, m, from, selMax(m) - from, stored);
      m.anchor = m.cursor = from + put;
      showCursor(hwnd, m);
      return MRFROMLONG(put);
    }
    case MLM_CLEAR: {
      const std::size_t from = selMin(m);
      const std::size_t n = selMax(m) - from;
      replace(hwnd, m, from, n, "");
      return MRFROMLONG(n);
    }
    case MLM_SETSEL:
      setSelection(hwnd, m, iptOr(m, signedOf(mp1)), iptOr(m, signedOf(mp2)));
      return MRFROMLONG(TRUE);
    case MLM_QUERYSEL: return onQuerySel(m, LONGFROMMP(mp1));
    case MLM_QUERYSELTEXT: {
      const std::string text = mle::formatString(m.text, selMin(m), selMax(m) - selMin(m), m.format);
      if (auto* out = static_cast<char*>(PVOIDFROMMP(mp1))) {
        std::memcpy(out, text.c_str(), text.size() + 1);
      }
      return MRFROMLONG(text.size());
    }
    case MLM_QUERYUNDO:
      // What undoing would undo: typing (WM_CHAR) or another change, and whether it is a redo.
      return m.undo.valid ? MRFROM2SHORT(m.undo.typing ? WM_CHAR : MLM_INSERT, m.undo.redo) : MRFROMLONG(0);
    case MLM_UNDO:
      if (!m.undo.valid) {
        return MRFROMLONG(FALSE);
      }
      undo(hwnd, m);
      return MRFROMLONG(TRUE);
    case MLM_RESETUNDO: m.undo = Undo{}; return MRFROMLONG(TRUE);
    case MLM_QUERYFONT: return onQueryFont(hwnd, m, mp1);
    case MLM_SETFONT: return onSetFont(hwnd, m, mp1);
    case MLM_QUERYFIRSTCHAR: return MRFROMLONG(spanOf(hwnd, m, RowPos{m.topLine, m.topRow}).first);
    case MLM_SETFIRSTCHAR: {
      const RowPos p = rowOf(hwnd, m, iptOr(m, signedOf(mp1)));
      m.topLine = p.line;
      m.topRow = p.row;
      invalidate(hwnd, m);
      notifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
      return MRFROMLONG(TRUE);
    }
    case MLM_COPY: copySelection(m); return MRFROMLONG(0);
    case MLM_CUT: cut(hwnd, m); return MRFROMLONG(0);
    case MLM_PASTE:
      if (!m.readOnly) {
        paste(hwnd, m);
      }
      return MRFROMLONG(0);
    case MLM_DISABLEREFRESH: ++m.refreshOff; return MRFROMLONG(TRUE);
    case MLM_ENABLEREFRESH:
      if (m.refreshOff > 0 && --m.refreshOff == 0) {
        invalidate(hwnd, m);
      }
      return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT mleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return onCreate(hwnd, mp1, mp2);
  }
  Mle* m = stateOf<Mle>(hwnd);
  if (m == nullptr) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if (msg >= MLM_SETTEXTLIMIT && msg <= MLM_QUERYIMPORTEXPORT) {
    return mleMessage(hwnd, *m, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_DESTROY:
      WinStopTimer(0, hwnd, TID_CURSOR);
      detachState<Mle>(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd, *m); return MRFROMLONG(0);
    case WM_SIZE:
      placeScrollBars(hwnd, *m);
      clampTop(hwnd, *m);
      invalidate(hwnd, *m);
      return MRFROMLONG(0);
    case WM_VSCROLL:
      onVScroll(hwnd, *m, static_cast<SHORT>(SHORT1FROMMP(mp2)), SHORT2FROMMP(mp2));
      return MRFROMLONG(0);
    case WM_HSCROLL:
      onHScroll(hwnd, *m, static_cast<SHORT>(SHORT1FROMMP(mp2)), SHORT2FROMMP(mp2));
      return MRFROMLONG(0);
    case WM_PRESPARAMCHANGED:
      m->measured = false;
      invalidate(hwnd, *m);
      break;
    case WM_ENABLE:
      for (const HWND bar : {m->vbar, m->hbar}) {
        if (bar != 0) {
          WinEnableWindow(bar, SHORT1FROMMP(mp1));
        }
      }
      invalidate(hwnd, *m);
      break;
    case WM_SYSCOLORCHANGE: invalidate(hwnd, *m); break;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MLE);
    case WM_SETFOCUS: onFocus(hwnd, *m, SHORT1FROMMP(mp2) != 0); return MRFROMLONG(0);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == TID_CURSOR) {
        m->cursorOn = !m->cursorOn;
        invalidateCursor(hwnd, *m);
        return MRFROMLONG(0);
      }
      break;
    case WM_CHAR: return onChar(hwnd, *m, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: onButtonDown(hwnd, *m, mp1); return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
      onMouseMove(hwnd, *m, mp1);
      showControlPointer(hwnd, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: onButtonUp(hwnd, *m); return MRFROMLONG(TRUE);
    case WM_QUERYWINDOWPARAMS: return onQueryWindowParams(*m, mp1);
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, *m, mp1);
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const core::StartupRegistration kMleClass(core::StartupStage::kClasses,
                                          [] { win::setPublicClassProcedure(WC_MLE, mleProc); });

}  // namespace
}  // namespace pm::controls
