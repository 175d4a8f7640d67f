// The multi-line entry: import and export in each format (the runtime's own sequences among
// them), selection and the MLM_ queries, editing by keys and the pointer, undo, the text limit,
// read-only, fonts, scrolling and word wrap, the MLN_ notifications, and what it looks like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "pm/gpifont.h"
#include "pm/win.h"
#include "pm/winclip.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "testing/image.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"

namespace pm::testing {
namespace {

constexpr PCSZ kOwner = "MleOwner";
constexpr USHORT kMleId = 42;

// The owner hears only WM_CONTROL.
void recordOnlyControl() {
  for (ULONG msg = 0; msg < WM_USER; ++msg) {
    if (msg != WM_CONTROL) {
      ignoreMessage(msg);
    }
  }
}

MsgEntry note(USHORT code) {
  return {WM_CONTROL, kSent | kMp1, static_cast<std::uint32_t>(kMleId | (code << 16)), 0, "owner"};
}

class MleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), kOwner, recordingProc, 0, 16);
    owner = WinCreateWindow(HWND_DESKTOP, kOwner, "owner", WS_VISIBLE, 0, 0, 200, 150, 0, HWND_TOP, 1,
                            nullptr, nullptr);
    labelWindow(owner, "owner");
    mle = make(0, 10, 10, 120, 80);
    ASSERT_NE(mle, 0U);
    ASSERT_TRUE(m_session.waitIdle());
    recordOnlyControl();
    clearRecorded();
  }
  void TearDown() override {
    resetIgnored();
    clearRecorded();
  }

  HWND make(ULONG style, LONG x, LONG y, LONG cx, LONG cy, PCSZ text = "") {
    return WinCreateWindow(owner, WC_MLE, text, WS_VISIBLE | style, x, y, cx, cy, owner, HWND_TOP, kMleId,
                           nullptr, nullptr);
  }

  // The runtime's import: delete all, choose the format, name the buffer, import at 0.
  ULONG importText(HWND hwnd, const std::string& bytes, ULONG format = MLFIE_NOTRANS) {
    WinSendMsg(hwnd, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(static_cast<ULONG>(-1)));
    WinSendMsg(hwnd, MLM_FORMAT, MPFROMLONG(format), nullptr);
    std::string buffer = bytes;
    WinSendMsg(hwnd, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(bytes.size() + 1));
    IPT at = 0;
    const ULONG n =
        LONGFROMMR(WinSendMsg(hwnd, MLM_IMPORT, MPFROMP(&at), MPFROMLONG(static_cast<ULONG>(bytes.size()))));
    EXPECT_EQ(static_cast<ULONG>(at), LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, nullptr, nullptr)))
        << "the insertion point moves past what was imported";
    WinSendMsg(hwnd, MLM_RESETUNDO, nullptr, nullptr);
    return n;
  }
  // The runtime's export: the text length, a buffer of that size and one more, export from 0.
  std::string exportText(HWND hwnd, ULONG format = MLFIE_NOTRANS) {
    WinSendMsg(hwnd, MLM_FORMAT, MPFROMLONG(format), nullptr);
    const ULONG length = format == MLFIE_NOTRANS
                             ? LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, nullptr, nullptr))
                             : LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0),
                                                     MPFROMLONG(static_cast<ULONG>(-1))));
    std::string buffer(length + 1, '\0');
    WinSendMsg(hwnd, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(length + 1));
    IPT start = 0;
    ULONG count = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
    const ULONG copied = LONGFROMMR(WinSendMsg(hwnd, MLM_EXPORT, MPFROMP(&start), MPFROMP(&count)));
    EXPECT_EQ(count, 0U) << "the count goes down by what was exported";
    buffer.resize(copied);
    return buffer;
  }
  LONG sel(ULONG which) {
    return static_cast<LONG>(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(which), nullptr)));
  }
  void setSel(LONG anchor, LONG cursor) {
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(anchor)),
               MPFROMLONG(static_cast<ULONG>(cursor)));
  }
  void focus() {
    WinSetFocus(HWND_DESKTOP, mle);
    ASSERT_TRUE(m_session.waitIdle());
    clearRecorded();
  }
  void keys(const std::vector<std::string>& names) {
    for (const std::string& k : names) {
      ASSERT_TRUE(pressKey(k)) << k;
    }
    ASSERT_TRUE(m_session.waitIdle());
  }
  // The screen point of a text position: the middle of its row, at the position's left edge.
  FATTRS queryFont(HWND hwnd) {
    FATTRS f{};
    f.usRecordLength = sizeof f;
    EXPECT_TRUE(WinSendMsg(hwnd, MLM_QUERYFONT, MPFROMP(&f), nullptr));
    return f;
  }

  Session m_session;
  HWND owner = 0;
  HWND mle = 0;
};

// Import then export without translation gives the same bytes, whatever the line breaks, and
// counts them as they are.
TEST_F(MleTest, NoTranslationRoundTripKeepsEveryByte) {
  const std::vector<std::string> texts = {
      "",
      "one line",
      "a\nb\nc",
      "a\rb\rc",
      "a\r\nb\r\nc",
      "mixed\r\nline\nends\rhere\n",
      "\r\n\r\n\n\r",
      "trailing\r",
      std::string("\x80\xFF\t\x01 z", 6),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(importText(mle, text), text.size()) << text;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, nullptr, nullptr)), text.size());
    EXPECT_EQ(exportText(mle), text);
  }
}

// Export through a buffer smaller than the text: each call copies what fits, moves the start
// on and takes it off the count, until the whole text has come out.
TEST_F(MleTest, ExportInPiecesAdvancesStartAndCount) {
  const std::string text = "first\r\nsecond\nthird";
  importText(mle, text);
  char buffer[4];
  WinSendMsg(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
  IPT start = 0;
  ULONG count = static_cast<ULONG>(text.size());
  std::string out;
  for (int calls = 0; count > 0 && calls < 20; ++calls) {
    const ULONG n = LONGFROMMR(WinSendMsg(mle, MLM_EXPORT, MPFROMP(&start), MPFROMP(&count)));
    ASSERT_GT(n, 0U);
    out.append(buffer, n);
    EXPECT_EQ(static_cast<std::size_t>(start), out.size());
    EXPECT_EQ(count, text.size() - out.size());
  }
  EXPECT_EQ(out, text);
}

// MLFIE_CFTEXT reads CR LF as one line break and writes CR LF; MLFIE_WINFMT also drops the
// soft breaks CR CR LF; both leave a lone CR as it is.
TEST_F(MleTest, TextFormatsTranslateLineBreaks) {
  struct Case {
    ULONG format;
    const char* in;
    const char* kept;
    const char* out;
  };
  const Case cases[] = {
      {MLFIE_CFTEXT, "a\r\nb\nc", "a\nb\nc", "a\r\nb\r\nc"},
      {MLFIE_CFTEXT, "lone\rcr", "lone\rcr", "lone\rcr"},
      {MLFIE_WINFMT, "soft\r\r\nbreak\r\nhard", "softbreak\nhard", "softbreak\r\nhard"},
  };
  for (const Case& c : cases) {
    importText(mle, c.in, c.format);
    EXPECT_EQ(exportText(mle, MLFIE_NOTRANS), c.kept) << c.in;
    EXPECT_EQ(exportText(mle, c.format), c.out) << c.in;
  }
  // Text kept with CR LF (imported without translation) exports as it is, not as CR CR LF.
  importText(mle, "x\r\ny\n");
  EXPECT_EQ(exportText(mle, MLFIE_CFTEXT), "x\r\ny\r\n");
  // The window text is the whole text as MLFIE_CFTEXT.
  WinSetWindowText(mle, "p\r\nq");
  EXPECT_EQ(exportText(mle), "p\nq");
  char text[16] = {};
  EXPECT_EQ(WinQueryWindowText(mle, sizeof text, text), 4);
  EXPECT_STREQ(text, "p\r\nq");
}

// MLM_SETSEL keeps anchor and cursor apart, cut to the text; MLM_QUERYSEL answers each end;
// MLM_DELETE with -1 deletes to the end, and MLM_INSERT replaces the selection.
TEST_F(MleTest, SelectionDeleteAndInsert) {
  importText(mle, "0123456789");
  setSel(7, 2);
  EXPECT_EQ(sel(MLFQS_MINSEL), 2);
  EXPECT_EQ(sel(MLFQS_MAXSEL), 7);
  EXPECT_EQ(sel(MLFQS_ANCHORSEL), 7);
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 2);
  EXPECT_EQ(sel(MLFQS_MINMAXSEL), 2 | (7 << 16));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_INSERT, MPFROMP("ab"), nullptr)), 2U);
  EXPECT_EQ(exportText(mle), "01ab789");
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 4);
  setSel(100, 100);
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 7);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_DELETE, MPFROMLONG(1), MPFROMLONG(2))), 2U);
  EXPECT_EQ(exportText(mle), "0b789");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_DELETE, MPFROMLONG(2), MPFROMLONG(static_cast<ULONG>(-1)))), 3U);
  EXPECT_EQ(exportText(mle), "0b");
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 2) << "the selection follows the text";
}

// Lines: counts, starts and lengths.
TEST_F(MleTest, LineQueries) {
  importText(mle, "ab\ncde\n\nf");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, nullptr, nullptr)), 4U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(1), nullptr)), 3U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(3), nullptr)), 8U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(5), nullptr)), 1U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINELENGTH, MPFROMLONG(3), nullptr)), 3U);
}

// Typing, Enter, Backspace over a CR LF, Home and Shift+End, and the changes they notify.
TEST_F(MleTest, KeysEditTheText) {
  focus();
  ASSERT_TRUE(typeText("ab"));
  keys({"Enter"});
  ASSERT_TRUE(typeText("cd"));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(exportText(mle), "ab\ncd");
  const MsgEntry typed[] = {note(MLN_CHANGE), note(MLN_CHANGE), note(MLN_CHANGE), note(MLN_CHANGE),
                            note(MLN_CHANGE)};
  EXPECT_SEQUENCE(typed, "each typed character changes the text");
  keys({"Home", "Shift+End"});
  EXPECT_EQ(sel(MLFQS_MINSEL), 3);
  EXPECT_EQ(sel(MLFQS_MAXSEL), 5);
  keys({"x", "Up", "End"});
  EXPECT_EQ(exportText(mle), "ab\nx");
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 2);
  keys({"Ctrl+End", "Left", "Backspace"});
  EXPECT_EQ(exportText(mle), "abx") << "Backspace at a line start joins the lines";
  importText(mle, "p\r\nq");
  setSel(3, 3);
  keys({"Backspace"});
  EXPECT_EQ(exportText(mle), "pq") << "a CR LF goes as one line break";
  setSel(1, 1);
  keys({"Delete", "Delete"});
  EXPECT_EQ(exportText(mle), "p");
}

// Up and Down keep the column they started from across a shorter line.
TEST_F(MleTest, UpAndDownKeepTheColumn) {
  importText(mle, "abcdef\nab\nabcdef");
  focus();
  setSel(5, 5);
  keys({"Down"});
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 9) << "end of the short line";
  keys({"Down"});
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 15) << "back at the column of the first line";
}

// One operation is undone, and undoing again redoes it; MLM_RESETUNDO forgets it. A run of
// typing is one operation.
TEST_F(MleTest, UndoAndRedo) {
  importText(mle, "keep ");
  setSel(5, 5);
  focus();
  ASSERT_TRUE(typeText("abc"));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_TRUE(WinSendMsg(mle, MLM_QUERYCHANGED, nullptr, nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYUNDO, nullptr, nullptr)), WM_CHAR) << "typing, no redo";
  EXPECT_TRUE(WinSendMsg(mle, MLM_UNDO, nullptr, nullptr));
  EXPECT_EQ(exportText(mle), "keep ");
  EXPECT_EQ(SHORT2FROMMR(WinSendMsg(mle, MLM_QUERYUNDO, nullptr, nullptr)), TRUE) << "now a redo";
  EXPECT_TRUE(WinSendMsg(mle, MLM_UNDO, nullptr, nullptr));
  EXPECT_EQ(exportText(mle), "keep abc");
  setSel(0, 4);
  keys({"Delete"});
  EXPECT_EQ(exportText(mle), " abc");
  EXPECT_TRUE(WinSendMsg(mle, MLM_UNDO, nullptr, nullptr));
  EXPECT_EQ(exportText(mle), "keep abc");
  WinSendMsg(mle, MLM_RESETUNDO, nullptr, nullptr);
  EXPECT_FALSE(WinSendMsg(mle, MLM_UNDO, nullptr, nullptr));
  EXPECT_EQ(exportText(mle), "keep abc");
}

// Beyond the limit the owner hears MLN_OVERFLOW and the text stays within it; by keys and by
// import alike. The limit can be queried back.
TEST_F(MleTest, TextLimitNotifiesOverflow) {
  WinSendMsg(mle, MLM_SETTEXTLIMIT, MPFROMLONG(3), nullptr);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLIMIT, nullptr, nullptr)), 3U);
  focus();
  ASSERT_TRUE(typeText("abcd"));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(exportText(mle), "abc");
  const MsgEntry typed[] = {note(MLN_CHANGE), note(MLN_CHANGE), note(MLN_CHANGE), note(MLN_OVERFLOW)};
  EXPECT_SEQUENCE(typed, "the fourth character overflows");
  EXPECT_EQ(importText(mle, "wxyz"), 3U);
  EXPECT_EQ(exportText(mle), "wxy");
}

// A read-only entry refuses the user's keys but takes the program's text.
TEST_F(MleTest, ReadOnlyRefusesKeys) {
  EXPECT_FALSE(WinSendMsg(mle, MLM_SETREADONLY, MPFROMSHORT(TRUE), nullptr));
  EXPECT_TRUE(WinSendMsg(mle, MLM_QUERYREADONLY, nullptr, nullptr));
  importText(mle, "fixed");
  focus();
  ASSERT_TRUE(typeText("x"));
  keys({"Backspace", "Enter"});
  EXPECT_EQ(exportText(mle), "fixed");
  keys({"Home", "Shift+Right"});
  EXPECT_EQ(sel(MLFQS_MAXSEL), 1) << "moving and selecting still work";
}

// The clipboard carries the selection as CF_TEXT with CR LF; a paste takes CR LF back as one
// line break; a read-only entry copies but does not cut.
TEST_F(MleTest, ClipboardCarriesCrLf) {
  importText(mle, "a\nb");
  setSel(0, 3);
  WinSendMsg(mle, MLM_COPY, nullptr, nullptr);
  ASSERT_TRUE(WinOpenClipbrd(m_session.hab()));
  const std::uintptr_t data = WinQueryClipbrdData(m_session.hab(), CF_TEXT);
  ASSERT_NE(data, 0U);
  EXPECT_STREQ(reinterpret_cast<const char*>(data), "a\r\nb");
  WinCloseClipbrd(m_session.hab());
  setSel(3, 3);
  WinSendMsg(mle, MLM_PASTE, nullptr, nullptr);
  EXPECT_EQ(exportText(mle), "a\nba\nb");
  WinSendMsg(mle, MLM_SETREADONLY, MPFROMSHORT(TRUE), nullptr);
  setSel(0, 2);
  WinSendMsg(mle, MLM_CUT, nullptr, nullptr);
  EXPECT_EQ(exportText(mle), "a\nba\nb");
  WinSendMsg(mle, MLM_SETREADONLY, MPFROMSHORT(FALSE), nullptr);
  focus();
  keys({"Shift+Delete"});
  EXPECT_EQ(exportText(mle), "ba\nb") << "Shift+Delete cuts";
  keys({"Ctrl+End", "Shift+Insert"});
  EXPECT_EQ(exportText(mle), "ba\nba\n");
}

// Focus comes and goes with MLN_SETFOCUS and MLN_KILLFOCUS.
TEST_F(MleTest, FocusNotifications) {
  WinSetFocus(HWND_DESKTOP, mle);
  WinSetFocus(HWND_DESKTOP, owner);
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry expected[] = {note(MLN_SETFOCUS), note(MLN_KILLFOCUS)};
  EXPECT_SEQUENCE(expected, "focus in and out");
}

// MLM_QUERYFONT fills the record with the font in use; MLM_SETFONT takes a height in pels and
// a null record goes back to the default font; a taller font shows fewer rows.
TEST_F(MleTest, FontsSetAndQueried) {
  const FATTRS original = queryFont(mle);
  EXPECT_GT(original.lMaxBaselineExt, 0);
  EXPECT_NE(original.szFacename[0], '\0');
  EXPECT_FALSE(WinSendMsg(mle, MLM_QUERYFONT, nullptr, nullptr));
  FATTRS big{};
  big.usRecordLength = sizeof big;
  std::snprintf(big.szFacename, sizeof big.szFacename, "%s", original.szFacename);
  big.lMaxBaselineExt = 30;
  EXPECT_TRUE(WinSendMsg(mle, MLM_SETFONT, MPFROMP(&big), nullptr));
  EXPECT_EQ(queryFont(mle).lMaxBaselineExt, 30);
  EXPECT_TRUE(WinSendMsg(mle, MLM_SETFONT, nullptr, nullptr));
  EXPECT_EQ(queryFont(mle).lMaxBaselineExt, original.lMaxBaselineExt);
}

// Moving the cursor below the last row scrolls (MLN_VSCROLL) so that it shows; the first
// character shown follows.
TEST_F(MleTest, ScrollsToTheCursor) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  importText(mle, text);
  clearRecorded();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYFIRSTCHAR, nullptr, nullptr)), 0U);
  const auto line80 = LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(80), nullptr));
  setSel(static_cast<LONG>(line80), static_cast<LONG>(line80));
  const MsgEntry scrolled[] = {note(MLN_VSCROLL)};
  EXPECT_SEQUENCE(scrolled, "the cursor moved out of view");
  const auto first = LONGFROMMR(WinSendMsg(mle, MLM_QUERYFIRSTCHAR, nullptr, nullptr));
  const auto firstLine = LONGFROMMR(WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(first), nullptr));
  EXPECT_LT(firstLine, 80U);
  EXPECT_GT(firstLine, 70U) << "line 80 is the last row shown";
  focus();
  keys({"Ctrl+Home"});
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYFIRSTCHAR, nullptr, nullptr)), 0U);
  keys({"PageDown"});
  EXPECT_GT(LONGFROMMR(WinSendMsg(mle, MLM_QUERYFIRSTCHAR, nullptr, nullptr)), 0U);
}

// MLS_VSCROLL and MLS_HSCROLL give the entry scroll bars of its own that follow the text in
// view and scroll it without moving the cursor.
TEST_F(MleTest, ScrollBarsOfItsOwn) {
  const HWND bars = make(MLS_VSCROLL | MLS_HSCROLL, 10, 10, 150, 100);
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text += "line " + std::to_string(i) + (i == 3 ? std::string(200, '=') : "") + "\n";
  }
  importText(bars, text);
  ASSERT_TRUE(m_session.waitIdle());
  const HWND vbar = WinWindowFromID(bars, FID_VERTSCROLL);
  const HWND hbar = WinWindowFromID(bars, FID_HORZSCROLL);
  ASSERT_NE(vbar, 0U);
  ASSERT_NE(hbar, 0U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, nullptr, nullptr)), 100U << 16) << "a line each";
  // The entry leaves the bars' pels to them: their arrows show.
  for (const HWND bar : {vbar, hbar}) {
    const core::Surface image = m_session.snapshotOf(bar);
    EXPECT_GT(countColour(image, wholeOf(image), sysRgb(SYSCLR_WINDOWTEXT)), 0);
    EXPECT_GT(countColour(image, wholeOf(image), sysRgb(SYSCLR_BUTTONMIDDLE)), 0);
  }
  const auto firstLine = [&] {
    const auto first = LONGFROMMR(WinSendMsg(bars, MLM_QUERYFIRSTCHAR, nullptr, nullptr));
    return LONGFROMMR(WinSendMsg(bars, MLM_LINEFROMCHAR, MPFROMLONG(first), nullptr));
  };
  clearRecorded();
  const RECTL vr = *m_session.screenRect(vbar);
  click(POINTL{(vr.xLeft + vr.xRight) / 2, vr.yBottom + 3});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(firstLine(), 1U) << "the down arrow scrolls a line";
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(vbar, SBM_QUERYPOS, nullptr, nullptr)), 1);
  EXPECT_EQ(WinSendMsg(bars, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr), nullptr)
      << "the cursor stays";
  const MsgEntry scrolled[] = {note(MLN_VSCROLL)};
  EXPECT_SEQUENCE(scrolled, "scrolled by its bar");
  const LONG range = SHORT2FROMMR(WinSendMsg(hbar, SBM_QUERYRANGE, nullptr, nullptr));
  EXPECT_GT(range, 100) << "the long line in view is wider than the window";
  const RECTL hr = *m_session.screenRect(hbar);
  click(POINTL{hr.xRight - 3, (hr.yBottom + hr.yTop) / 2});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_GT(SHORT1FROMMR(WinSendMsg(hbar, SBM_QUERYPOS, nullptr, nullptr)), 0);
  const MsgEntry across[] = {note(MLN_HSCROLL)};
  EXPECT_SEQUENCE(across, "scrolled across");
}

// With word wrap a long line breaks into rows after a blank: Down moves within the one line,
// and End stops at the end of the row.
TEST_F(MleTest, WordWrapBreaksAtBlanks) {
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  importText(mle, text);
  focus();
  keys({"Ctrl+Home", "End"});
  EXPECT_EQ(static_cast<std::size_t>(sel(MLFQS_CURSORSEL)), text.size()) << "one row without wrap";
  EXPECT_TRUE(WinSendMsg(mle, MLM_SETWRAP, MPFROMSHORT(TRUE), nullptr));
  EXPECT_TRUE(WinSendMsg(mle, MLM_QUERYWRAP, nullptr, nullptr));
  keys({"Ctrl+Home", "End"});
  const LONG rowEnd = sel(MLFQS_CURSORSEL);
  EXPECT_GT(rowEnd, 0);
  EXPECT_LT(static_cast<std::size_t>(rowEnd), text.size());
  EXPECT_EQ(text[static_cast<std::size_t>(rowEnd)], ' ') << "the row ends at a blank";
  keys({"Home", "Down"});
  const LONG second = sel(MLFQS_CURSORSEL);
  EXPECT_EQ(second, rowEnd + 1) << "the second row starts after the blank";
}

// A click puts the cursor where it points; a drag selects.
TEST_F(MleTest, PointerPlacesCursorAndSelects) {
  importText(mle, "first line\nsecond line\nthird");
  const RECTL r = *m_session.screenRect(mle);
  const FATTRS f = queryFont(mle);
  // The middle of the second row, just inside the left margin.
  const POINTL second{r.xLeft + 3, r.yTop - 3 - f.lMaxBaselineExt - f.lMaxBaselineExt / 2};
  click(second);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle);
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 11);
  EXPECT_EQ(sel(MLFQS_ANCHORSEL), 11);
  buttonDown(second);
  movePointer(POINTL{r.xRight - 3, second.y - f.lMaxBaselineExt});
  buttonUp(POINTL{r.xRight - 3, second.y - f.lMaxBaselineExt});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(sel(MLFQS_ANCHORSEL), 11);
  EXPECT_EQ(sel(MLFQS_CURSORSEL), 28) << "to the end of the third line";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
}

// The look: a one-pel border with MLS_BORDER, the entry-field background, text in the window
// text colour, the selection in the highlight colours, and the cursor bar with the focus.
TEST_F(MleTest, Pixels) {
  const HWND bordered = make(MLS_BORDER, 140, 10, 50, 40, "");
  importText(bordered, "ab\ncd");
  ASSERT_TRUE(m_session.waitIdle());
  const std::uint32_t back = sysRgb(SYSCLR_ENTRYFIELD);
  const std::uint32_t frame = sysRgb(SYSCLR_BUTTONDARK);
  const std::uint32_t text = sysRgb(SYSCLR_WINDOWTEXT);
  const std::uint32_t hiliteBack = sysRgb(SYSCLR_HILITEBACKGROUND);
  const FATTRS f = queryFont(bordered);
  const LONG row = f.lMaxBaselineExt;
  core::Surface image = m_session.snapshotOf(bordered);
  // Corners and edges are the frame, the inside the background where there is no text.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {49, 0}, {0, 39}, {49, 39}, {25, 0}, {0, 20}}) {
    EXPECT_EQ(image.at(x, y), frame) << x << "," << y;
  }
  EXPECT_EQ(image.at(40, 35), back);
  // Rows go from the top, inside the border and margin (3 pels).
  const RECTL row1{3, 37 - row, 47, 37};
  const RECTL row2{3, 37 - 2 * row, 47, 37 - row};
  const RECTL below{3, 1, 47, 37 - 2 * row};
  EXPECT_GT(countColour(image, row1, text), 0);
  EXPECT_GT(countColour(image, row2, text), 0);
  EXPECT_EQ(countColour(image, below, text), 0);
  EXPECT_EQ(countColour(image, row1, hiliteBack), 0);
  // Selecting the second line colours only its row.
  WinSendMsg(bordered, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(5));
  ASSERT_TRUE(m_session.waitIdle());
  image = m_session.snapshotOf(bordered);
  EXPECT_EQ(countColour(image, row1, hiliteBack), 0);
  EXPECT_GT(countColour(image, row2, hiliteBack), 0);
  EXPECT_EQ(countColour(image, below, hiliteBack), 0);
  // With the focus the cursor is a bar one pel wide and a row high at the cursor, after "cd".
  WinSendMsg(bordered, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
  WinSetFocus(HWND_DESKTOP, bordered);
  ASSERT_TRUE(m_session.waitIdle());
  image = m_session.snapshotOf(bordered);
  const RECTL bar{3, 37 - row, 4, 37};
  EXPECT_EQ(countColour(image, bar, text), row) << "the cursor bar at the start of the text";
}

}  // namespace
}  // namespace pm::testing
