// WC_ENTRYFIELD: typing and its notifications, the text limit and EN_OVERFLOW, selection by keys
// and mouse, insert and overwrite, read-only fields, the clipboard, control data and the
// CREATESTRUCT, the cursor blinking on its timer, scrolling, and the pels of the field in its
// states.
#include <cstring>
#include <string>

#include "control_fixture.h"
#include "pm/winclip.h"

namespace pm::testing {
namespace {

constexpr USHORT kId = 3002;

std::string textOf(HWND hwnd) {
  char buf[256] = {};
  WinQueryWindowText(hwnd, sizeof buf, buf);
  return buf;
}

std::pair<USHORT, USHORT> selOf(HWND hwnd) {
  const MRESULT r = WinSendMsg(hwnd, EM_QUERYSEL, MPVOID, MPVOID);
  return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
}

std::string clipboardText() {
  std::string text;
  WinOpenClipbrd(0);
  if (const std::uintptr_t data = WinQueryClipbrdData(0, CF_TEXT); data != 0) {
    text = reinterpret_cast<const char*>(data);
  }
  WinCloseClipbrd(0);
  return text;
}

void setClipboardText(const char* text) {
  WinOpenClipbrd(0);
  WinEmptyClipbrd(0);
  WinSetClipbrdData(0, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(0);
}

class EntryTest : public ControlTest {
 protected:
  HWND field(ULONG style = ES_MARGIN | ES_AUTOSCROLL, PCSZ text = "", ENTRYFDATA* data = nullptr) {
    const HWND hwnd = make(WC_ENTRYFIELD, text, style | WS_TABSTOP, 10, 10, 80, 20, kId, data);
    EXPECT_NE(hwnd, 0U);
    return hwnd;
  }
  void focus(HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    ASSERT_TRUE(session.waitIdle());
    clearRecorded();
  }
};

constexpr ULONG note(USHORT code) {
  return MAKEULONG(kId, code);
}

// Clicking gives the field the focus (EN_SETFOCUS); every character typed changes the text and
// notifies EN_CHANGE; the focus going notifies EN_KILLFOCUS.
TEST_F(EntryTest, TypingNotifiesChangeAndFocusNotifiesTheOwner) {
  const HWND ef = field();
  clickAt(ef, 40, 10);
  static constexpr MsgEntry kFocus[] = {{WM_CONTROL, kSent | kMp1, note(EN_SETFOCUS), 0, "owner"}};
  EXPECT_SEQUENCE(kFocus, "click on an entry field");
  type("42");
  EXPECT_EQ(textOf(ef), "42");
  static constexpr MsgEntry kTyped[] = {{WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"},
                                        {WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"}};
  EXPECT_SEQUENCE(kTyped, "two characters typed");
  EXPECT_TRUE(WinSendMsg(ef, EM_QUERYCHANGED, MPVOID, MPVOID));
  EXPECT_FALSE(WinSendMsg(ef, EM_QUERYCHANGED, MPVOID, MPVOID));
  // Keys it does not use go on to the owner (Tab, Enter).
  key("tab");
  key("enter");
  static constexpr MsgEntry kPassed[] = {{WM_CHAR, kSent, 0, 0, "owner"},
                                         {WM_CHAR, kSent, 0, 0, "owner"},
                                         {WM_CHAR, kSent, 0, 0, "owner"},
                                         {WM_CHAR, kSent, 0, 0, "owner"}};
  EXPECT_SEQUENCE(kPassed, "Tab and Enter, pressed and released");
  WinSetFocus(HWND_DESKTOP, owner);
  ASSERT_TRUE(session.waitIdle());
  static constexpr MsgEntry kKill[] = {
      {WM_CONTROL, kSent | kMp1 | kMp2, note(EN_KILLFOCUS), 0, "owner", 0xFFFFFFFFU, 0}};
  EXPECT_SEQUENCE(kKill, "focus away");
}

// The program setting the text notifies as typing does (the Setup dialog's interval rests on
// it), and counts as a change.
TEST_F(EntryTest, ProgramSetTextNotifiesChange) {
  const HWND ef = field();
  WinSendMsg(ef, EM_QUERYCHANGED, MPVOID, MPVOID);
  clearRecorded();
  ASSERT_TRUE(WinSetWindowText(ef, "30"));
  static constexpr MsgEntry kSet[] = {{WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"}};
  EXPECT_SEQUENCE(kSet, "WinSetWindowText");
  EXPECT_EQ(textOf(ef), "30");
  EXPECT_EQ(WinQueryWindowTextLength(ef), 2);
  EXPECT_TRUE(WinSendMsg(ef, EM_QUERYCHANGED, MPVOID, MPVOID));
}

// The text limit: from ENTRYFDATA, 32 without; typing past it notifies EN_OVERFLOW and keeps the
// text; EM_SETTEXTLIMIT cuts a longer text; text set past the limit is cut to it.
TEST_F(EntryTest, TextLimitAndOverflow) {
  ENTRYFDATA data{sizeof(ENTRYFDATA), 3, 0, 0};
  const HWND ef = field(ES_MARGIN, "", &data);
  focus(ef);
  type("abcd");
  EXPECT_EQ(textOf(ef), "abc");
  static constexpr MsgEntry kOverflow[] = {
      {WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(EN_CHANGE), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(EN_OVERFLOW), 0, "owner"},
  };
  EXPECT_SEQUENCE(kOverflow, "typing past the limit");
  EXPECT_TRUE(WinSendMsg(ef, EM_SETTEXTLIMIT, MPFROMSHORT(2), MPVOID));
  EXPECT_EQ(textOf(ef), "ab");
  WinSetWindowText(ef, "xyz");
  EXPECT_EQ(textOf(ef), "xy");
  const HWND plain = make(WC_ENTRYFIELD, "", 0, 10, 40, 80, 20, 7);
  const std::string longText(40, 'x');
  WinSetWindowText(plain, longText.c_str());
  EXPECT_EQ(WinQueryWindowTextLength(plain), 32);
}

// An owner that raises the limit when it hears EN_OVERFLOW, and says so, gets the text in.
MRESULT raisingOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_OVERFLOW) {
    WinSendMsg(HWNDFROMMP(mp2), EM_SETTEXTLIMIT, MPFROMSHORT(10), MPVOID);
    return MRFROMLONG(TRUE);
  }
  return controlOwnerProc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryTest, OwnerMayRaiseTheLimitOnOverflow) {
  WinSubclassWindow(owner, raisingOwnerProc);
  ENTRYFDATA data{sizeof(ENTRYFDATA), 2, 0, 0};
  const HWND ef = field(0, "", &data);
  WinSetWindowText(ef, "abcdef");
  EXPECT_EQ(textOf(ef), "abcdef");
}

// An owner that changes the text while it hears EN_OVERFLOW leaves a field that is still whole.
MRESULT resettingOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_OVERFLOW) {
    WinSetWindowText(HWNDFROMMP(mp2), "");
    return MRFROMLONG(TRUE);
  }
  return controlOwnerProc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryTest, OwnerChangingTheTextOnOverflowIsSafe) {
  WinSubclassWindow(owner, resettingOwnerProc);
  ENTRYFDATA data{sizeof(ENTRYFDATA), 3, 0, 0};
  const HWND ef = field(0, "abc", &data);
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(3, 3), MPVOID);
  focus(ef);
  type("d");
  EXPECT_EQ(textOf(ef), "d");
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{1}, USHORT{1}));
}

// Keys move the cursor and, with Shift, extend the selection; what is typed replaces it;
// Backspace and Delete take out a character or the selection.
TEST_F(EntryTest, SelectionByKeysAndEditing) {
  const HWND ef = field(ES_MARGIN, "hello world");
  focus(ef);
  key("home");
  key("shift+right");
  key("shift+right");
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{0}, USHORT{2}));
  type("J");
  EXPECT_EQ(textOf(ef), "Jllo world");
  key("end");
  key("ctrl+left");
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{5}, USHORT{5}));
  key("shift+end");
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{5}, USHORT{10}));
  key("delete");
  EXPECT_EQ(textOf(ef), "Jllo ");
  key("backspace");
  EXPECT_EQ(textOf(ef), "Jllo");
  key("home");
  key("delete");
  EXPECT_EQ(textOf(ef), "llo");
  // EM_SETSEL sets the selection the program wants, within the text.
  EXPECT_TRUE(WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(1, 200), MPVOID));
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{1}, USHORT{3}));
}

// The Insert key switches to overwrite, where typing replaces the character after the cursor.
TEST_F(EntryTest, InsertAndOverwrite) {
  const HWND ef = field(0, "abcd");
  focus(ef);
  key("home");
  key("insert");
  static constexpr MsgEntry kToggle[] = {{WM_CONTROL, kSent | kMp1, note(EN_INSERTMODETOGGLE), 0, "owner"}};
  EXPECT_SEQUENCE(kToggle, "Insert");
  type("XY");
  EXPECT_EQ(textOf(ef), "XYcd");
  key("insert");
  type("Z");
  EXPECT_EQ(textOf(ef), "XYZcd");
  EXPECT_TRUE(WinSendMsg(ef, EM_SETINSERTMODE, MPFROMSHORT(FALSE), MPVOID)) << "was inserting";
}

// The mouse: a press puts the cursor at the nearest character boundary, dragging selects, a
// double click selects the word.
TEST_F(EntryTest, SelectionByMouse) {
  const HWND ef = field(0, "one two");
  RECTL r{};
  WinQueryWindowRect(ef, &r);
  clickAt(ef, 0, 10);
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{0}, USHORT{0}));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ef);
  drag(ef, POINTL{1, 10}, POINTL{79, 10});
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{0}, USHORT{7}));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  clickAt(ef, 1, 10, true);
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{0}, USHORT{3}));
}

// A read-only field takes no typing, cut or paste, but copies; an unreadable one gives nothing
// to the clipboard.
TEST_F(EntryTest, ReadOnlyAndUnreadableFields) {
  const HWND ro = field(ES_READONLY, "fixed");
  focus(ro);
  type("x");
  EXPECT_EQ(textOf(ro), "fixed");
  EXPECT_TRUE(WinSendMsg(ro, EM_QUERYREADONLY, MPVOID, MPVOID));
  WinSendMsg(ro, EM_SETSEL, MPFROM2SHORT(0, 3), MPVOID);
  EXPECT_FALSE(WinSendMsg(ro, EM_CUT, MPVOID, MPVOID));
  EXPECT_EQ(textOf(ro), "fixed");
  EXPECT_TRUE(WinSendMsg(ro, EM_COPY, MPVOID, MPVOID));
  EXPECT_EQ(clipboardText(), "fix");
  WinSendMsg(ro, EM_SETREADONLY, MPFROMSHORT(FALSE), MPVOID);
  EXPECT_FALSE(WinSendMsg(ro, EM_QUERYREADONLY, MPVOID, MPVOID));

  const HWND secret = make(WC_ENTRYFIELD, "hunter2", ES_UNREADABLE, 10, 40, 80, 20, 9);
  WinSendMsg(secret, EM_SETSEL, MPFROM2SHORT(0, 7), MPVOID);
  EXPECT_FALSE(WinSendMsg(secret, EM_COPY, MPVOID, MPVOID));
  EXPECT_FALSE(WinSendMsg(secret, EM_CUT, MPVOID, MPVOID));
  EXPECT_EQ(clipboardText(), "fix");
  EXPECT_EQ(textOf(secret), "hunter2");
}

// Cut, copy, paste and clear through the clipboard, by message and by key; a pasted text stops
// at its first line break and obeys the limit.
TEST_F(EntryTest, CutCopyPasteAndClear) {
  const HWND ef = field(0, "abcdef");
  focus(ef);
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(1, 3), MPVOID);
  EXPECT_TRUE(WinSendMsg(ef, EM_CUT, MPVOID, MPVOID));
  EXPECT_EQ(textOf(ef), "adef");
  EXPECT_EQ(clipboardText(), "bc");
  key("end");
  key("shift+insert");
  EXPECT_EQ(textOf(ef), "adefbc");
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 2), MPVOID);
  key("ctrl+insert");
  EXPECT_EQ(clipboardText(), "ad");
  WinSendMsg(ef, EM_CLEAR, MPVOID, MPVOID);
  EXPECT_EQ(textOf(ef), "efbc");
  setClipboardText("one\r\ntwo");
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 0), MPVOID);
  WinSendMsg(ef, EM_PASTE, MPVOID, MPVOID);
  EXPECT_EQ(textOf(ef), "oneefbc");
  WinSendMsg(ef, EM_SETTEXTLIMIT, MPFROMSHORT(8), MPVOID);
  WinSendMsg(ef, EM_PASTE, MPVOID, MPVOID);
  EXPECT_EQ(textOf(ef), "oneoefbc");
}

// Control data sets the limit and the selection; text in the CREATESTRUCT longer than the limit
// is cut to it.
TEST_F(EntryTest, ControlDataAndCreateText) {
  ENTRYFDATA data{sizeof(ENTRYFDATA), 4, 1, 3};
  const HWND ef = field(0, "abcdefgh", &data);
  EXPECT_EQ(textOf(ef), "abcd");
  EXPECT_EQ(selOf(ef), std::make_pair(USHORT{1}, USHORT{3}));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(ef, WM_QUERYDLGCODE, MPVOID, MPVOID)), DLGC_ENTRYFIELD);
}

// With ES_AUTOSCROLL the text scrolls to keep the cursor in view; without, it stays.
TEST_F(EntryTest, AutoScrollKeepsTheCursorInView) {
  const HWND scrolling = make(WC_ENTRYFIELD, "", ES_AUTOSCROLL, 10, 10, 30, 20, 1);
  const HWND fixed = make(WC_ENTRYFIELD, "", 0, 10, 40, 30, 20, 2);
  for (HWND ef : {scrolling, fixed}) {
    focus(ef);
    type("abcdefghijklmnop");
  }
  EXPECT_GT(SHORT1FROMMR(WinSendMsg(scrolling, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fixed, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0);
  focus(scrolling);
  key("home");
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(scrolling, EM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0);
}

// Over the field the owner is asked for the pointer with the text pointer offered, and the
// pointer it answers is shown.
TEST_F(EntryTest, PointerIsTheOnesTheOwnerAnswers) {
  resetIgnored();
  const HWND ef = field();
  const HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
  const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  POINTL at{20, 10};
  WinMapWindowPoints(ef, HWND_DESKTOP, &at, 1);
  movePointer(at);
  ASSERT_TRUE(session.waitIdle());
  const MsgEntry kAsked[] = {{WM_CONTROLPOINTER, kSent | kMp1 | kMp2, kId, text, "owner"}};
  EXPECT_SEQUENCE(kAsked, "pointer over an entry field");
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), text);
  g_pointerAnswer = wait;
  at.x += 1;
  movePointer(at);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
}

// ---- Pels -----------------------------------------------------------------------------------

// ES_MARGIN: a sunken one-pel edge (dark at the left and top, light at the right and bottom)
// around the field colour; the text inside, in the text colour; '*' for an unreadable field.
TEST_F(EntryTest, MarginBorderFieldAndText) {
  const std::uint32_t dark = sysRgb(SYSCLR_BUTTONDARK);
  const std::uint32_t light = sysRgb(SYSCLR_BUTTONLIGHT);
  const std::uint32_t back = sysRgb(SYSCLR_ENTRYFIELD);
  const HWND ef = make(WC_ENTRYFIELD, "", ES_MARGIN, 10, 10, 40, 16, 1);
  const core::Surface empty = shot(ef);
  EXPECT_EQ(coloursIn(empty, RECTL{0, 1, 1, 16}), std::set<std::uint32_t>{dark});
  EXPECT_EQ(coloursIn(empty, RECTL{0, 15, 40, 16}), std::set<std::uint32_t>{dark});
  EXPECT_EQ(coloursIn(empty, RECTL{39, 0, 40, 15}), std::set<std::uint32_t>{light});
  EXPECT_EQ(coloursIn(empty, RECTL{1, 0, 40, 1}), std::set<std::uint32_t>{light});
  EXPECT_EQ(coloursIn(empty, RECTL{1, 1, 39, 15}), std::set<std::uint32_t>{back});
  WinSetWindowText(ef, "88");
  const core::Surface text = shot(ef);
  EXPECT_GT(countOther(text, RECTL{3, 3, 37, 13}, back), 5);
  EXPECT_EQ(countOther(text, RECTL{20, 1, 39, 15}, back), 0) << "left aligned";
  const HWND secret = make(WC_ENTRYFIELD, "ab", ES_MARGIN | ES_UNREADABLE, 60, 10, 40, 16, 2);
  const HWND stars = make(WC_ENTRYFIELD, "**", ES_MARGIN, 110, 10, 40, 16, 3);
  PM_EXPECT_IMAGE(shot(secret), shot(stars), "unreadable text shows as stars");
}

// ES_RIGHT and ES_CENTER place a text that fits at the right or in the middle.
TEST_F(EntryTest, AlignmentPlacesTheText) {
  const std::uint32_t back = sysRgb(SYSCLR_ENTRYFIELD);
  const HWND right = make(WC_ENTRYFIELD, "5", ES_RIGHT, 10, 10, 60, 16, 1);
  const HWND centre = make(WC_ENTRYFIELD, "5", ES_CENTER, 10, 40, 60, 16, 2);
  const core::Surface r = shot(right);
  EXPECT_EQ(countOther(r, RECTL{0, 0, 45, 16}, back), 0);
  EXPECT_GT(countOther(r, RECTL{45, 0, 60, 16}, back), 0);
  const core::Surface c = shot(centre);
  EXPECT_EQ(countOther(c, RECTL{0, 0, 22, 16}, back), 0);
  EXPECT_EQ(countOther(c, RECTL{38, 0, 60, 16}, back), 0);
  EXPECT_GT(countOther(c, RECTL{22, 0, 38, 16}, back), 0);
}

// Focused: the selection in the highlight colours and a cursor that blinks on the cursor timer;
// unfocused, neither shows. Disabled, the text is greyed.
TEST_F(EntryTest, SelectionCursorBlinkAndDisabled) {
  const std::uint32_t back = sysRgb(SYSCLR_ENTRYFIELD);
  const std::uint32_t hilite = sysRgb(SYSCLR_HILITEBACKGROUND);
  const HWND ef = make(WC_ENTRYFIELD, "abc", 0, 10, 10, 60, 16, 1);
  const core::Surface unfocused = shot(ef);
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 3), MPVOID);
  EXPECT_EQ(countColour(shot(ef), wholeOf(unfocused), hilite), 0) << "no selection shown without the focus";
  focus(ef);
  EXPECT_GT(countColour(shot(ef), wholeOf(unfocused), hilite), 10);
  // The cursor at the start of an empty selection: the pels of column 0 change while it is on.
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 0), MPVOID);
  const core::Surface on = shot(ef);
  const ULONG rate = static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE));
  clock.advance(rate);
  const core::Surface off = shot(ef);
  EXPECT_GT(countOther(on, RECTL{0, 0, 1, 16}, back), countOther(off, RECTL{0, 0, 1, 16}, back) + 4);
  EXPECT_EQ(crop(off, RECTL{1, 0, 60, 16}).pixels, crop(on, RECTL{1, 0, 60, 16}).pixels)
      << "only the cursor blinks";
  clock.advance(rate);
  PM_EXPECT_IMAGE(shot(ef), on, "the cursor on again");
  WinSetFocus(HWND_DESKTOP, owner);
  WinEnableWindow(ef, FALSE);
  const core::Surface disabled = shot(ef);
  EXPECT_GT(countOther(disabled, wholeOf(disabled), back), 0);
  EXPECT_EQ(countColour(disabled, wholeOf(disabled), sysRgb(SYSCLR_WINDOWTEXT)), 0) << "greyed";
}

}  // namespace
}  // namespace pm::testing
