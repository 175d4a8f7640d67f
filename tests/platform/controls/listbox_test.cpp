// WC_LISTBOX: the LM_ messages and their LIT_ answers, LN_SELECT for the program's selection and
// the user's, single, multiple and extended selection by mouse and keys, LN_ENTER, the focus
// notifications, scrolling by keys and by its scroll bar, and the pels of items in their
// states.
#include <string>
#include <vector>

#include "control_fixture.h"

namespace pm::testing {
namespace {

constexpr USHORT kId = 3004;

constexpr ULONG note(USHORT code) {
  return MAKEULONG(kId, code);
}

class ListTest : public ControlTest {
 protected:
  static constexpr LONG kHeight = 80;
  // A list box 100 x 80 pels; the items are one font height each.
  HWND list(ULONG style = 0) {
    const HWND hwnd = make(WC_LISTBOX, "", style | WS_TABSTOP, 10, 10, 100, kHeight, kId);
    EXPECT_NE(hwnd, 0U);
    return hwnd;
  }
  static SHORT insert(HWND lb, PCSZ text, SHORT where = LIT_END) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(lb, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text))));
  }
  static void fill(HWND lb, const std::vector<PCSZ>& texts) {
    for (PCSZ t : texts) {
      insert(lb, t);
    }
  }
  static SHORT query(HWND lb, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(lb, msg, mp1, mp2)));
  }
  static std::string itemText(HWND lb, SHORT i) {
    char buf[64] = {};
    WinSendMsg(lb, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
    return buf;
  }
  static std::vector<SHORT> selected(HWND lb) {
    std::vector<SHORT> out;
    for (SHORT i = query(lb, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)); i != LIT_NONE;
         i = query(lb, LM_QUERYSELECTION, MPFROMSHORT(i))) {
      out.push_back(i);
    }
    return out;
  }
  // The height of one item, from the font the list draws with.
  LONG itemHeight(HWND lb) {
    const HPS hps = WinGetPS(lb);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm.lMaxBaselineExt;
  }
  // Clicks the middle of item i (counting from the top item in view).
  void clickItem(HWND lb, LONG row, bool dbl = false) {
    const LONG h = itemHeight(lb);
    clickAt(lb, 20, kHeight - 1 - h * row - h / 2, dbl);
  }
};

// Insertion at the end, at an index, and sorted either way (without case, equal texts in the
// order they came); what the item messages answer, and LIT_ERROR for indices that are none.
TEST_F(ListTest, InsertQueryAndDeleteItems) {
  const HWND lb = list();
  EXPECT_EQ(insert(lb, "C"), 0);
  EXPECT_EQ(insert(lb, "E"), 1);
  EXPECT_EQ(insert(lb, "A", 0), 0);
  EXPECT_EQ(insert(lb, "d", LIT_SORTASCENDING), 2);
  EXPECT_EQ(insert(lb, "Z", 99), 4) << "past the end: appended";
  EXPECT_EQ(insert(lb, "x", -7), LIT_ERROR);
  EXPECT_EQ(query(lb, LM_QUERYITEMCOUNT), 5);
  EXPECT_EQ(itemText(lb, 2), "d");
  EXPECT_EQ(query(lb, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), 1);
  EXPECT_EQ(query(lb, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5)), LIT_ERROR);
  EXPECT_EQ(itemText(lb, 9), "");
  char small[3] = "??";
  EXPECT_TRUE(WinSendMsg(lb, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("Drive")));
  EXPECT_EQ(query(lb, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof small), MPFROMP(small)), 2);
  EXPECT_STREQ(small, "Dr");
  EXPECT_TRUE(WinSendMsg(lb, LM_SETITEMHANDLE, MPFROMSHORT(3), MPFROMLONG(0xCAFE)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(lb, LM_QUERYITEMHANDLE, MPFROMSHORT(3), MPVOID)), 0xCAFEU);
  EXPECT_FALSE(WinSendMsg(lb, LM_SETITEMHANDLE, MPFROMSHORT(7), MPFROMLONG(1)));
  EXPECT_EQ(query(lb, LM_DELETEITEM, MPFROMSHORT(0)), 4) << "answers the items left";
  EXPECT_EQ(query(lb, LM_DELETEITEM, MPFROMSHORT(4)), LIT_ERROR);
  EXPECT_EQ(itemText(lb, 0), "Drive");
  EXPECT_TRUE(WinSendMsg(lb, LM_DELETEALL, MPVOID, MPVOID));
  EXPECT_EQ(query(lb, LM_QUERYITEMCOUNT), 0);
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), LIT_NONE);

  const HWND sorted = list();
  for (PCSZ t : {"b", "C", "a", "B"}) {
    insert(sorted, t, LIT_SORTASCENDING);
  }
  EXPECT_EQ(itemText(sorted, 0) + itemText(sorted, 1) + itemText(sorted, 2) + itemText(sorted, 3), "abBC");
  const HWND down = list();
  for (PCSZ t : {"b", "C", "a"}) {
    insert(down, t, LIT_SORTDESCENDING);
  }
  EXPECT_EQ(itemText(down, 0) + itemText(down, 1) + itemText(down, 2), "Cba");
}

// LM_SEARCHSTRING: whole texts without case by default, prefixes and substrings on request,
// from after the index given and round again.
TEST_F(ListTest, SearchString) {
  const HWND lb = list();
  fill(lb, {"Apple", "banana", "apricot", "Cherry"});
  const auto search = [&](USHORT how, SHORT after, PCSZ text) {
    return query(lb, LM_SEARCHSTRING, MPFROM2SHORT(how, static_cast<USHORT>(after)), MPFROMP(text));
  };
  EXPECT_EQ(search(0, LIT_FIRST, "apple"), 0);
  EXPECT_EQ(search(LSS_CASESENSITIVE, LIT_FIRST, "apple"), LIT_NONE);
  EXPECT_EQ(search(LSS_PREFIX, LIT_FIRST, "ap"), 0);
  EXPECT_EQ(search(LSS_PREFIX, 0, "ap"), 2);
  EXPECT_EQ(search(LSS_PREFIX, 2, "ap"), 0) << "round again";
  EXPECT_EQ(search(LSS_SUBSTRING, LIT_FIRST, "ERR"), 3);
  EXPECT_EQ(search(0, 9, "x"), LIT_ERROR);
}

// The program's selection notifies LN_SELECT like the user's (the Setup dialog's list order
// rests on it); a single-selection list keeps one item; LIT_NONE with FALSE takes all away.
TEST_F(ListTest, SelectItemNotifiesAndQuerySelectionWalksTheSelection) {
  const HWND multi = list(LS_MULTIPLESEL);
  fill(multi, {"C", "D", "E", "F"});
  clearRecorded();
  EXPECT_TRUE(WinSendMsg(multi, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE)));
  EXPECT_TRUE(WinSendMsg(multi, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)));
  static constexpr MsgEntry kSelected[] = {
      {WM_CONTROL, kSent | kMp1, note(LN_SELECT), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(LN_SELECT), 0, "owner"},
  };
  EXPECT_SEQUENCE(kSelected, "LM_SELECTITEM twice");
  EXPECT_EQ(selected(multi), (std::vector<SHORT>{1, 3}));
  EXPECT_EQ(query(multi, LM_QUERYSELECTION, MPFROMSHORT(3)), LIT_NONE);
  EXPECT_FALSE(WinSendMsg(multi, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE)));
  WinSendMsg(multi, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  EXPECT_TRUE(selected(multi).empty());

  const HWND single = list();
  fill(single, {"A", "B", "C"});
  WinSendMsg(single, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinSendMsg(single, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  EXPECT_EQ(selected(single), (std::vector<SHORT>{2}));
  clearRecorded();
  WinSendMsg(single, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  EXPECT_SEQUENCE(nullptr, "selecting what is selected changes nothing");
}

// Single selection by mouse and keys: a click selects the item and gives the focus
// (LN_SETFOCUS), the arrows move the selection, Enter and a double click notify LN_ENTER.
TEST_F(ListTest, SingleSelectionByMouseAndKeys) {
  const HWND lb = list();
  fill(lb, {"A", "B", "C", "D"});
  clickItem(lb, 1);
  static constexpr MsgEntry kClick[] = {
      {WM_CONTROL, kSent | kMp1, note(LN_SETFOCUS), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(LN_SELECT), 0, "owner"},
  };
  EXPECT_SEQUENCE(kClick, "click on the second item");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{1}));
  key("down");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{2}));
  key("home");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{0}));
  key("end");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{3}));
  key("c");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{2})) << "the first letter finds an item";
  clearRecorded();
  key("enter");
  static constexpr MsgEntry kEnter[] = {
      {WM_CONTROL, kSent | kMp1, note(LN_ENTER), 0, "owner"},
      {WM_CHAR, kSent, 0, 0, "owner"},
      {WM_CHAR, kSent, 0, 0, "owner"},
  };
  EXPECT_SEQUENCE(kEnter, "Enter notifies and goes on to the owner");
  clickItem(lb, 0, true);
  static constexpr MsgEntry kDouble[] = {
      {WM_CONTROL, kSent | kMp1, note(LN_SELECT), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, note(LN_ENTER), 0, "owner"},
  };
  EXPECT_SEQUENCE(kDouble, "double click");
  WinSetFocus(HWND_DESKTOP, owner);
  ASSERT_TRUE(session.waitIdle());
  static constexpr MsgEntry kKill[] = {{WM_CONTROL, kSent | kMp1, note(LN_KILLFOCUS), 0, "owner"}};
  EXPECT_SEQUENCE(kKill, "focus away");
}

// LS_MULTIPLESEL: clicks toggle items; the arrows move the cursor alone and the space bar
// toggles the item under it.
TEST_F(ListTest, MultipleSelectionTogglesItems) {
  const HWND lb = list(LS_MULTIPLESEL);
  fill(lb, {"A", "B", "C", "D"});
  clickItem(lb, 0);
  clickItem(lb, 2);
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{0, 2}));
  clickItem(lb, 0);
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{2}));
  // The cursor is on the item clicked last, the first.
  clearRecorded();
  key("down");
  EXPECT_SEQUENCE(nullptr, "the cursor moves without selecting");
  key("space");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{1, 2}));
  key("space");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{2}));
}

// LS_EXTENDEDSEL: a click selects one item, Shift+click a range from the anchor, Ctrl+click
// toggles; Shift+arrows extend by keys.
TEST_F(ListTest, ExtendedSelectionByRangesAndToggles) {
  const HWND lb = list(LS_EXTENDEDSEL);
  fill(lb, {"A", "B", "C", "D"});
  clickItem(lb, 0);
  const LONG h = itemHeight(lb);
  POINTL third{20, kHeight - 1 - h * 2 - h / 2};
  WinMapWindowPoints(lb, HWND_DESKTOP, &third, 1);
  clock.advance(kPastDoubleClick);
  win::injectKey(VK_SHIFT, 0, 0x2A, true);
  click(third);
  win::injectKey(VK_SHIFT, 0, 0x2A, false);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{0, 1, 2}));
  clock.advance(kPastDoubleClick);
  win::injectKey(VK_CTRL, 0, 0x1D, true);
  click(third);
  win::injectKey(VK_CTRL, 0, 0x1D, false);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{0, 1}));
  clickItem(lb, 3);
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{3}));
  key("shift+up");
  key("shift+up");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{1, 2, 3}));
  key("up");
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{0}));
}

// Dragging over the items of a single-selection list follows the pointer.
TEST_F(ListTest, DraggingSelectsWhatThePointerCrosses) {
  const HWND lb = list();
  fill(lb, {"A", "B", "C", "D"});
  const LONG h = itemHeight(lb);
  drag(lb, POINTL{20, kHeight - 1 - h / 2}, POINTL{20, kHeight - 1 - h * 2 - h / 2});
  EXPECT_EQ(selected(lb), (std::vector<SHORT>{2}));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
}

// Scrolling: LM_SETTOPINDEX within the items, the cursor kept in view by the keys, and the
// scroll bar's arrows and track (LN_SCROLL each time the top moves).
TEST_F(ListTest, ScrollingByMessageKeysAndScrollBar) {
  const HWND lb = list();
  for (int i = 0; i < 20; ++i) {
    insert(lb, std::to_string(i).c_str());
  }
  const LONG visible = (kHeight - 2) / itemHeight(lb);
  ASSERT_GT(visible, 1);
  EXPECT_TRUE(WinSendMsg(lb, LM_SETTOPINDEX, MPFROMSHORT(5), MPVOID));
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 5);
  EXPECT_FALSE(WinSendMsg(lb, LM_SETTOPINDEX, MPFROMSHORT(20), MPVOID));
  WinSendMsg(lb, LM_SETTOPINDEX, MPFROMSHORT(19), MPVOID);
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 20 - visible) << "the last page stays full";
  WinSetFocus(HWND_DESKTOP, lb);
  key("home");
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 0);
  key("end");
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 20 - visible);
  key("home");
  WinSendMsg(lb, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  clearRecorded();
  const LONG bar = 100 - 1 - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) / 2;
  clickAt(lb, bar, 2);  // the down arrow
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 1);
  static constexpr MsgEntry kScrolled[] = {{WM_CONTROL, kSent | kMp1, note(LN_SCROLL), 0, "owner"}};
  EXPECT_SEQUENCE(kScrolled, "down arrow");
  clickAt(lb, bar, kHeight - 3);  // the up arrow
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 0);
  clickAt(lb, bar, 22);  // the track below the thumb: a page down
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), visible - 1);
  EXPECT_TRUE(selected(lb).empty()) << "scrolling selects nothing";
}

// The mouse wheel over the items scrolls the list a line a notch through its scroll bar, and
// stops at either end.
TEST_F(ListTest, WheelScrollsTheList) {
  const HWND lb = list();
  for (int i = 0; i < 20; ++i) {
    insert(lb, std::to_string(i).c_str());
  }
  const LONG visible = (kHeight - 2) / itemHeight(lb);
  POINTL over{20, kHeight / 2};
  WinMapWindowPoints(lb, HWND_DESKTOP, &over, 1);
  struct Turn {
    int steps;
    SHORT top;
  };
  const Turn turns[] = {{-3, 3}, {1, 2}, {5, 0}, {-40, static_cast<SHORT>(20 - visible)}};
  for (const Turn& turn : turns) {
    turnWheel(over, turn.steps);
    ASSERT_TRUE(session.waitIdle());
    EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), turn.top) << turn.steps << " notches";
  }
  EXPECT_TRUE(selected(lb).empty()) << "the wheel selects nothing";
}

// The scroll bar is a WC_SCROLLBAR child that follows the list's top and item count, and
// dragging its thumb scrolls the list.
TEST_F(ListTest, ScrollBarIsTheScrollBarControl) {
  const HWND lb = list();
  for (int i = 0; i < 20; ++i) {
    insert(lb, std::to_string(i).c_str());
  }
  const HWND bar = WinQueryWindow(lb, QW_TOP);
  ASSERT_NE(bar, 0U);
  char cls[8] = {};
  WinQueryClassName(bar, sizeof cls, cls);
  EXPECT_STREQ(cls, WC_SCROLLBAR);
  const LONG visible = (kHeight - 2) / itemHeight(lb);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID)), MAKEULONG(0, 20 - visible));
  WinSendMsg(lb, LM_SETTOPINDEX, MPFROMSHORT(3), MPVOID);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), 3);
  WinSendMsg(lb, LM_SETTOPINDEX, MPFROMSHORT(0), MPVOID);
  const LONG x = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) / 2;
  const LONG thumbTop = kHeight - 2 - WinQuerySysValue(HWND_DESKTOP, SV_CYVSCROLLARROW) - 2;
  drag(bar, POINTL{x, thumbTop}, POINTL{x, -50});
  EXPECT_EQ(query(lb, LM_QUERYTOPINDEX), 20 - visible) << "dragged to the end";
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), 20 - visible);
  WinEnableWindow(lb, FALSE);
  EXPECT_FALSE(WinIsWindowEnabled(bar)) << "disabled with the list";
}

// ---- Pels -----------------------------------------------------------------------------------

// The list: a sunken edge, the field colour, items' text in the text colour, a selected item
// filled with the highlight colour over its whole row, the cursor item framed while focused,
// and the scroll bar at the right.
TEST_F(ListTest, ItemsInTheirStates) {
  const std::uint32_t back = sysRgb(SYSCLR_ENTRYFIELD);
  const std::uint32_t hilite = sysRgb(SYSCLR_HILITEBACKGROUND);
  const LONG sb = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  const HWND lb = list();
  fill(lb, {"A", "B"});
  const LONG h = itemHeight(lb);
  const core::Surface plain = shot(lb);
  EXPECT_EQ(coloursIn(plain, RECTL{0, 1, 1, kHeight}), std::set<std::uint32_t>{sysRgb(SYSCLR_BUTTONDARK)});
  EXPECT_EQ(coloursIn(plain, RECTL{1, 0, 100, 1}), std::set<std::uint32_t>{sysRgb(SYSCLR_BUTTONLIGHT)});
  EXPECT_GT(countOther(plain, RECTL{1, (kHeight - 1) - h, 100 - 1 - sb, (kHeight - 1)}, back), 0)
      << "the first item's text";
  EXPECT_EQ(countOther(plain, RECTL{1, 1, 100 - 1 - sb, (kHeight - 1) - 2 * h}, back), 0)
      << "nothing below the items";
  EXPECT_NE(coloursIn(plain, RECTL{100 - 1 - sb, 1, 99, (kHeight - 1)}).count(sysRgb(SYSCLR_SCROLLBAR)), 0U);
  WinSendMsg(lb, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  const core::Surface chosen = shot(lb);
  EXPECT_EQ(coloursIn(chosen, RECTL{60, (kHeight - 1) - 2 * h, 100 - 1 - sb, (kHeight - 1) - h}),
            std::set<std::uint32_t>{hilite});
  EXPECT_EQ(countColour(chosen, RECTL{1, (kHeight - 1) - h, 100 - 1 - sb, (kHeight - 1)}, hilite), 0);
  WinSetFocus(HWND_DESKTOP, lb);
  const core::Surface focused = shot(lb);
  // The cursor frame: dotted along the selected row's edge.
  EXPECT_GT(countOther(focused, RECTL{60, (kHeight - 1) - h, 100 - 1 - sb, kHeight - h}, hilite), 0);
  WinSetFocus(HWND_DESKTOP, owner);
  WinEnableWindow(lb, FALSE);
  const core::Surface disabled = shot(lb);
  EXPECT_LT(countOther(disabled, RECTL{1, (kHeight - 1) - h, 40, (kHeight - 1)}, back),
            countOther(plain, RECTL{1, (kHeight - 1) - h, 40, (kHeight - 1)}, back));
}

}  // namespace
}  // namespace pm::testing
