// WC_COMBOBOX: its entry field and list (a child for CBS_SIMPLE, a top-level pop-up for the
// drop-down styles), LM_ and EM_ messages passed on, CBM_ messages, the CBN_ notifications, the
// list opened by the button and keys, a choice by pointer and keys, the list closed on Esc, on a
// choice and on focus loss, and the button's look.
#include <string>
#include <vector>

#include "control_fixture.h"

namespace pm::testing {
namespace {

constexpr USHORT kId = 3010;

constexpr ULONG note(USHORT code) {
  return MAKEULONG(kId, code);
}
MsgEntry cbn(USHORT code) {
  return {WM_CONTROL, kSent | kMp1, note(code), 0, "owner"};
}

class ComboTest : public ControlTest {
 protected:
  // A combo box given 120 by 80 pels at (10, 10) of the owner, with five items.
  HWND combo(ULONG style) {
    const HWND hwnd = make(WC_COMBOBOX, "", style | WS_TABSTOP, 10, 10, 120, 80, kId);
    EXPECT_NE(hwnd, 0U);
    for (PCSZ t : {"Apple", "Banana", "Cherry", "Damson", "Elder"}) {
      WinSendMsg(hwnd, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    }
    EXPECT_TRUE(session.waitIdle());
    clearRecorded();
    return hwnd;
  }
  static HWND entryOf(HWND cb) { return WinWindowFromID(cb, CBID_EDIT); }
  static HWND listOf(HWND cb) {
    // The pop-up list is no child: the combo box's list is the list box it owns with CBID_LIST.
    const HWND child = WinWindowFromID(cb, CBID_LIST);
    if (child != 0) {
      return child;
    }
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    HWND found = 0;
    for (HWND w = WinGetNextWindow(e); w != 0 && found == 0; w = WinGetNextWindow(e)) {
      if (WinQueryWindow(w, QW_OWNER) == cb && WinQueryWindowUShort(w, QWS_ID) == CBID_LIST) {
        found = w;
      }
    }
    WinEndEnumWindows(e);
    return found;
  }
  static std::string textOf(HWND hwnd) {
    char buf[64] = {};
    WinQueryWindowText(hwnd, sizeof buf, buf);
    return buf;
  }
  static SHORT selection(HWND cb) {
    return static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(cb, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
  }
  static bool showing(HWND cb) { return WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID) != nullptr; }
  // The middle of the drop-down button, in the combo box's coordinates.
  static POINTL button(HWND cb) {
    SWP swp{};
    WinQueryWindowPos(cb, &swp);
    return POINTL{swp.cx - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) / 2, swp.cy / 2};
  }
  // Clicks item i of the shown list (counting from its top item).
  void clickItem(HWND cb, LONG i) {
    const HWND list = listOf(cb);
    RECTL r{};
    WinQueryWindowRect(list, &r);
    const HPS hps = WinGetPS(list);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    clickAt(list, 20, r.yTop - 1 - fm.lMaxBaselineExt * i - fm.lMaxBaselineExt / 2);
  }
};

// A drop-down combo box keeps the entry field's height, its top edge where it was, and drops
// its list (hidden until then) as a top-level window below itself; a simple one keeps its size
// with its list inside.
TEST_F(ComboTest, ChildrenAndLayout) {
  const HWND cb = combo(CBS_DROPDOWN);
  SWP swp{};
  WinQueryWindowPos(cb, &swp);
  EXPECT_EQ(swp.y + swp.cy, 90) << "the top edge stays";
  EXPECT_LT(swp.cy, 40);
  const HWND entry = entryOf(cb);
  ASSERT_NE(entry, 0U);
  const HWND list = listOf(cb);
  ASSERT_NE(list, 0U);
  EXPECT_EQ(WinQueryWindow(list, QW_PARENT), HWND_DESKTOP);
  EXPECT_FALSE(WinIsWindowVisible(list));
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_TRUE(WinIsWindowVisible(list));
  const RECTL cr = *session.screenRect(cb);
  const RECTL lr = *session.screenRect(list);
  EXPECT_EQ(lr.yTop, cr.yBottom) << "just below";
  EXPECT_EQ(lr.yTop - lr.yBottom, 80 - swp.cy) << "the rest of the height given";
  EXPECT_EQ(lr.xLeft, cr.xLeft);
  EXPECT_EQ(lr.xRight, cr.xRight);
  const MsgEntry shown[] = {cbn(CBN_SHOWLIST)};
  EXPECT_SEQUENCE(shown, "the list drops");
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(FALSE), MPVOID);
  EXPECT_FALSE(WinIsWindowVisible(list));
  const HWND simple = make(WC_COMBOBOX, "", CBS_SIMPLE, 140, 10, 50, 80, kId + 1);
  WinQueryWindowPos(simple, &swp);
  EXPECT_EQ(swp.cy, 80);
  EXPECT_EQ(WinQueryWindow(WinWindowFromID(simple, CBID_LIST), QW_PARENT), simple);
  EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(simple, CBID_LIST)));
  WinDestroyWindow(cb);
  EXPECT_FALSE(WinIsWindow(session.hab(), list)) << "the pop-up goes with the combo box";
}

// LM_ messages reach the list and EM_ messages the entry field; a selection puts the item's
// text in the entry field and tells CBN_LBSELECT; the window text is the entry field's.
TEST_F(ComboTest, MessagesPassedOn) {
  const HWND cb = combo(CBS_DROPDOWN);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(cb, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 5);
  EXPECT_EQ(selection(cb), LIT_NONE);
  WinSendMsg(cb, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  EXPECT_EQ(selection(cb), 2);
  EXPECT_EQ(textOf(cb), "Cherry");
  EXPECT_EQ(textOf(entryOf(cb)), "Cherry");
  const MsgEntry selected[] = {cbn(CBN_EFCHANGE), cbn(CBN_LBSELECT)};
  EXPECT_SEQUENCE(selected, "the program's selection, its text in the entry field first");
  EXPECT_TRUE(WinSendMsg(cb, LM_SETTOPINDEX, MPFROMSHORT(1), MPVOID));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(cb, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 1);
  WinSendMsg(cb, EM_SETTEXTLIMIT, MPFROMSHORT(4), MPVOID);
  WinSetWindowText(cb, "Fig");
  EXPECT_EQ(textOf(entryOf(cb)), "Fig");
  WinSendMsg(cb, EM_SETSEL, MPFROM2SHORT(1, 3), MPVOID);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(cb, EM_QUERYSEL, MPVOID, MPVOID)), MAKEULONG(1, 3));
  EXPECT_TRUE(WinSendMsg(cb, CBM_HILITE, MPFROMSHORT(FALSE), MPVOID)) << "it was selected";
  EXPECT_FALSE(WinSendMsg(cb, CBM_HILITE, MPFROMSHORT(TRUE), MPVOID));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(cb, EM_QUERYSEL, MPVOID, MPVOID)), MAKEULONG(0, 3));
  clearRecorded();
  WinSetFocus(HWND_DESKTOP, cb);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entryOf(cb)) << "the focus goes to the entry field";
  clearRecorded();
  key("End");
  type("s");
  const MsgEntry typed[] = {cbn(CBN_EFCHANGE)};
  EXPECT_SEQUENCE(typed, "typing changes the entry field");
  EXPECT_EQ(textOf(cb), "Figs");
}

// The button drops the list; a click on an item chooses it and closes the list, with the focus
// still in the entry field and the owner still the active window.
TEST_F(ComboTest, ButtonOpensAndClickChooses) {
  const HWND cb = combo(CBS_DROPDOWN);
  WinSetActiveWindow(HWND_DESKTOP, owner);
  const POINTL b = button(cb);
  clickAt(cb, b.x, b.y);
  EXPECT_TRUE(showing(cb));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entryOf(cb));
  clickItem(cb, 1);
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(selection(cb), 1);
  EXPECT_EQ(textOf(cb), "Banana");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entryOf(cb));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner) << "the pop-up took no activation";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  const MsgEntry chosen[] = {cbn(CBN_SHOWLIST), cbn(CBN_EFCHANGE), cbn(CBN_LBSELECT)};
  EXPECT_SEQUENCE(chosen, "drop, choose");
  // The button again while the list is down takes it away, choosing nothing.
  clickAt(cb, b.x, b.y);
  EXPECT_TRUE(showing(cb));
  clickAt(cb, b.x, b.y);
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(selection(cb), 1);
}

// Keys: Alt+Down and F4 drop the list, Up and Down choose (open or not), Esc closes keeping the
// choice, Enter closes with CBN_ENTER.
TEST_F(ComboTest, KeysOpenChooseAndClose) {
  const HWND cb = combo(CBS_DROPDOWN);
  WinSetFocus(HWND_DESKTOP, cb);
  ASSERT_TRUE(session.waitIdle());
  ignoreMessage(WM_CHAR);  // the keys the combo box does not use, Alt among them, go on
  clearRecorded();
  key("Down");
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(selection(cb), 0) << "Down chooses without the list";
  key("Alt+Down");
  EXPECT_TRUE(showing(cb));
  key("Down");
  key("Down");
  EXPECT_EQ(selection(cb), 2);
  EXPECT_EQ(textOf(cb), "Cherry");
  key("Esc");
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(selection(cb), 2) << "Esc keeps the choice";
  key("F4");
  EXPECT_TRUE(showing(cb));
  key("Up");
  key("Enter");
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(textOf(cb), "Banana");
  const MsgEntry expected[] = {cbn(CBN_EFCHANGE), cbn(CBN_LBSELECT), cbn(CBN_SHOWLIST), cbn(CBN_EFCHANGE),
                               cbn(CBN_LBSELECT), cbn(CBN_EFCHANGE), cbn(CBN_LBSELECT), cbn(CBN_SHOWLIST),
                               cbn(CBN_EFCHANGE), cbn(CBN_LBSELECT), cbn(CBN_ENTER)};
  EXPECT_SEQUENCE(expected, "keys");
}

// A press on the dropped list's scroll bar scrolls the list and leaves it down, with the focus
// and the activation where they were.
TEST_F(ComboTest, ScrollBarOfTheDroppedList) {
  const HWND cb = combo(CBS_DROPDOWN);
  WinSetActiveWindow(HWND_DESKTOP, owner);
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  ASSERT_TRUE(session.waitIdle());
  const HWND list = listOf(cb);
  RECTL r{};
  WinQueryWindowRect(list, &r);
  // The down arrow at the bottom right, inside the list's edge.
  clickAt(list, r.xRight - 1 - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) / 2, 3);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(cb, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 1);
  EXPECT_TRUE(showing(cb));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entryOf(cb));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), cb) << "the combo box holds the pointer again";
  clickItem(cb, 0);
  EXPECT_EQ(textOf(cb), "Banana") << "the top item after scrolling";
  EXPECT_FALSE(showing(cb));
}

// The wheel over a combo box's list scrolls it: the simple one's child list, and the dropped
// list of a drop-down one while the combo box holds the pointer.
TEST_F(ComboTest, TheWheelScrollsTheList) {
  for (const ULONG style : {CBS_SIMPLE, CBS_DROPDOWN}) {
    const HWND cb = combo(style);
    WinSetActiveWindow(HWND_DESKTOP, owner);
    if (style == CBS_DROPDOWN) {
      WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    }
    ASSERT_TRUE(session.waitIdle());
    const HWND list = listOf(cb);
    RECTL r{};
    WinQueryWindowRect(list, &r);
    POINTL middle{r.xRight / 3, r.yTop / 2};
    WinMapWindowPoints(list, HWND_DESKTOP, &middle, 1);
    turnWheel(middle, -2);
    ASSERT_TRUE(session.waitIdle());
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(cb, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 2) << "style " << style;
    WinDestroyWindow(cb);
  }
}

// The list goes away when the focus leaves the combo box, and on a press outside it.
TEST_F(ComboTest, ClosesOnFocusLossAndOutsidePress) {
  const HWND cb = combo(CBS_DROPDOWN);
  const HWND other = make(WC_ENTRYFIELD, "", ES_MARGIN, 140, 60, 50, 20, 99);
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  ASSERT_TRUE(showing(cb));
  WinSetFocus(HWND_DESKTOP, other);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  WinSetFocus(HWND_DESKTOP, cb);
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  ASSERT_TRUE(showing(cb));
  clickAt(owner, 180, 5);
  EXPECT_FALSE(showing(cb));
  EXPECT_EQ(selection(cb), LIT_NONE);
}

// CBS_DROPDOWNLIST: the entry field is read-only, a click on it drops the list, and a letter
// chooses the next item starting with it.
TEST_F(ComboTest, DropDownListChoosesOnly) {
  const HWND cb = combo(CBS_DROPDOWNLIST);
  EXPECT_TRUE(WinSendMsg(entryOf(cb), EM_QUERYREADONLY, MPVOID, MPVOID));
  clickAt(entryOf(cb), 10, 5);
  EXPECT_TRUE(showing(cb));
  clickAt(entryOf(cb), 10, 5);
  EXPECT_FALSE(showing(cb));
  type("d");
  EXPECT_EQ(textOf(cb), "Damson");
  type("x");
  EXPECT_EQ(textOf(cb), "Damson") << "no item starts with x; nothing typed";
}

// The look of a drop-down combo box: at its right a raised button (lit edge at the top) with a
// down arrow in the arrow colour, wider at its top row than at its bottom one.
TEST_F(ComboTest, ButtonPixels) {
  const HWND cb = combo(CBS_DROPDOWN);
  const core::Surface image = shot(cb);
  const LONG bw = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  const RECTL b{image.width - bw, 0, image.width, image.height};
  EXPECT_EQ(image.at(static_cast<int>(b.xLeft + bw / 2), image.height - 1), sysRgb(SYSCLR_BUTTONLIGHT));
  EXPECT_EQ(image.at(static_cast<int>(b.xLeft + bw / 2), 0), sysRgb(SYSCLR_BUTTONDARK));
  std::vector<int> rows;
  for (int y = image.height - 1; y >= 0; --y) {
    const int n = countColour(image, RECTL{b.xLeft, y, b.xRight, y + 1}, sysRgb(SYSCLR_WINDOWTEXT));
    if (n > 0) {
      rows.push_back(n);
    }
  }
  EXPECT_EQ(rows, (std::vector<int>{7, 5, 3, 1}));
  WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
  const core::Surface down = shot(cb);
  EXPECT_EQ(down.at(static_cast<int>(b.xLeft + bw / 2), image.height - 1), sysRgb(SYSCLR_BUTTONDARK))
      << "pressed while the list is down";
  EXPECT_GT(countOther(shot(listOf(cb)), RECTL{3, 3, 60, 40}, sysRgb(SYSCLR_ENTRYFIELD)), 0) << "items shown";
}

}  // namespace
}  // namespace pm::testing
