// WC_BUTTON: clicks by mouse and space bar and what they tell the owner for every kind, the
// automatic kinds' states and radio groups, the BM_ messages, dialog codes and mnemonics, the
// CREATESTRUCT and control-data rule, user buttons, and the pels of each kind in its states.
#include <cstring>

#include "control_fixture.h"
#include "control_images.h"

namespace pm::testing {
namespace {

using ButtonTest = ControlTest;

constexpr USHORT kId = 10;

constexpr ULONG control(USHORT id, USHORT code) {
  return MAKEULONG(id, code);
}

USHORT checkOf(HWND hwnd) {
  return SHORT1FROMMR(WinSendMsg(hwnd, BM_QUERYCHECK, MPVOID, MPVOID));
}

// A push button answers a click, or the space bar, with a WM_COMMAND posted to its owner that
// says it came from a push button and whether the pointer did it; BS_HELP makes it WM_HELP.
TEST_F(ButtonTest, PushButtonPostsItsCommandOnClickAndSpace) {
  const HWND ok = make(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 60, 24, kId);
  const HWND help = make(WC_BUTTON, "Help", BS_PUSHBUTTON | BS_HELP, 80, 10, 60, 24, 11);
  clickAt(ok, 30, 12);
  static constexpr MsgEntry kClicked[] = {
      {WM_COMMAND, kPosted | kMp1 | kMp2, kId, MAKEULONG(CMDSRC_PUSHBUTTON, TRUE), "owner"}};
  EXPECT_SEQUENCE(kClicked, "click on a push button");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ok);
  key("space");
  static constexpr MsgEntry kSpace[] = {
      {WM_COMMAND, kPosted | kMp1 | kMp2, kId, MAKEULONG(CMDSRC_PUSHBUTTON, FALSE), "owner"}};
  EXPECT_SEQUENCE(kSpace, "space bar on a push button");
  clickAt(help, 5, 5);
  static constexpr MsgEntry kHelp[] = {
      {WM_HELP, kPosted | kMp1 | kMp2, 11, MAKEULONG(CMDSRC_PUSHBUTTON, TRUE), "owner"}};
  EXPECT_SEQUENCE(kHelp, "click on a BS_HELP button");
  // BM_CLICK clicks as the user does; a disabled button ignores it and the mouse.
  WinSendMsg(ok, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
  ASSERT_TRUE(session.waitIdle());
  static constexpr MsgEntry kBmClick[] = {{WM_COMMAND, kPosted | kMp1, kId, 0, "owner"}};
  EXPECT_SEQUENCE(kBmClick, "BM_CLICK");
  WinEnableWindow(ok, FALSE);
  WinSendMsg(ok, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
  clickAt(ok, 30, 12);
  EXPECT_SEQUENCE(nullptr, "a disabled button");
}

// A press that is released outside the button, or a press whose pointer leaves and comes back,
// follows the pointer: only a release inside clicks.
TEST_F(ButtonTest, PressReleasedOutsideDoesNotClick) {
  const HWND ok = make(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 60, 24, kId);
  POINTL in{30, 20};
  POINTL out{150, 80};
  WinMapWindowPoints(owner, HWND_DESKTOP, &in, 1);
  WinMapWindowPoints(owner, HWND_DESKTOP, &out, 1);
  buttonDown(in);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_TRUE(WinSendMsg(ok, BM_QUERYHILITE, MPVOID, MPVOID));
  movePointer(out);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_FALSE(WinSendMsg(ok, BM_QUERYHILITE, MPVOID, MPVOID));
  buttonUp(out);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_SEQUENCE(nullptr, "released outside");
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  buttonDown(in);
  movePointer(out);
  movePointer(in);
  buttonUp(in);
  ASSERT_TRUE(session.waitIdle());
  static constexpr MsgEntry kBack[] = {{WM_COMMAND, kPosted | kMp1, kId, 0, "owner"}};
  EXPECT_SEQUENCE(kBack, "left and came back before the release");
}

// Each kind of check box: the automatic ones change state before they notify BN_CLICKED (sent,
// with the button in mp2); the others only notify.
TEST_F(ButtonTest, CheckBoxKindsChangeStateAndNotify) {
  struct Case {
    ULONG style;
    USHORT after[3];  // the state after each of three clicks
  };
  const Case cases[] = {
      {BS_CHECKBOX, {0, 0, 0}},   {BS_AUTOCHECKBOX, {1, 0, 1}},           {BS_3STATE, {0, 0, 0}},
      {BS_AUTO3STATE, {1, 2, 0}}, {BS_RADIOBUTTON | WS_GROUP, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const HWND box = make(WC_BUTTON, "Save", c.style, 10, 10, 80, 16, kId);
    for (USHORT expected : c.after) {
      clickAt(box, 5, 8);
      EXPECT_EQ(checkOf(box), expected) << c.style;
      const MsgEntry kClicked[] = {{WM_CONTROL, kSent | kMp1 | kMp2, control(kId, BN_CLICKED),
                                    static_cast<std::uint32_t>(box), "owner"}};
      EXPECT_SEQUENCE(kClicked, "click on a check box");
    }
    WinDestroyWindow(box);
  }
}

// The space bar clicks a check box on its release, like the mouse.
TEST_F(ButtonTest, SpaceBarTogglesAnAutoCheckBoxOnRelease) {
  const HWND box = make(WC_BUTTON, "Save", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 16, kId);
  WinSetFocus(HWND_DESKTOP, box);
  ASSERT_TRUE(session.waitIdle());
  win::injectKey(VK_SPACE, ' ', 0x39, true);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(checkOf(box), 0);
  EXPECT_TRUE(WinSendMsg(box, BM_QUERYHILITE, MPVOID, MPVOID));
  win::injectKey(VK_SPACE, ' ', 0x39, false);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(checkOf(box), 1);
  static constexpr MsgEntry kClicked[] = {{WM_CONTROL, kSent | kMp1, MAKEULONG(kId, BN_CLICKED), 0, "owner"}};
  EXPECT_SEQUENCE(kClicked, "space bar on a check box");
  // Other keys go on to the owner, where a dialog's keyboard interface lives.
  key("tab");
  static constexpr MsgEntry kTab[] = {{WM_CHAR, kSent, 0, 0, "owner"}, {WM_CHAR, kSent, 0, 0, "owner"}};
  EXPECT_SEQUENCE(kTab, "Tab passed on, pressed and released");
}

// A double click: the first click notifies BN_CLICKED and the second BN_DBLCLICKED; the
// automatic kinds act on both.
TEST_F(ButtonTest, DoubleClickNotifiesBnDblClicked) {
  const HWND box = make(WC_BUTTON, "Save", BS_AUTOCHECKBOX, 10, 10, 80, 16, kId);
  clickAt(box, 5, 8, true);
  static constexpr MsgEntry kDouble[] = {
      {WM_CONTROL, kSent | kMp1, MAKEULONG(kId, BN_CLICKED), 0, "owner"},
      {WM_CONTROL, kSent | kMp1, MAKEULONG(kId, BN_DBLCLICKED), 0, "owner"},
  };
  EXPECT_SEQUENCE(kDouble, "double click on a check box");
  EXPECT_EQ(checkOf(box), 0);
}

// Auto radio buttons: a click checks it and unchecks the others of its group (from a WS_GROUP
// to the next), and BM_QUERYCHECKINDEX answers the checked one's place in the group. The focus
// moving to one selects it, unless BS_NOCURSORSELECT.
TEST_F(ButtonTest, AutoRadioButtonsKeepOneCheckedPerGroup) {
  const HWND a = make(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 60, 14, 1);
  const HWND b = make(WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 50, 60, 14, 2);
  const HWND c = make(WC_BUTTON, "C", BS_AUTORADIOBUTTON | BS_NOCURSORSELECT, 10, 30, 60, 14, 3);
  const HWND other = make(WC_BUTTON, "X", BS_AUTORADIOBUTTON | WS_GROUP, 100, 70, 60, 14, 4);
  // Made on top, each new window comes before the ones made earlier: restore template order.
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  WinSetWindowPos(b, a, 0, 0, 0, 0, SWP_ZORDER);
  WinSetWindowPos(c, b, 0, 0, 0, 0, SWP_ZORDER);
  WinSetWindowPos(other, c, 0, 0, 0, 0, SWP_ZORDER);
  WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(c, BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 0);
  clickAt(b, 5, 7);
  EXPECT_EQ(checkOf(a), 0);
  EXPECT_EQ(checkOf(b), 1);
  EXPECT_EQ(checkOf(other), 1);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a, BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 1);
  clearRecorded();
  WinSetFocus(HWND_DESKTOP, a);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(checkOf(a), 1);
  EXPECT_EQ(checkOf(b), 0);
  static constexpr MsgEntry kSelected[] = {{WM_CONTROL, kSent | kMp1, MAKEULONG(1, BN_CLICKED), 0, "owner"}};
  EXPECT_SEQUENCE(kSelected, "focus moved to an auto radio button");
  WinSetFocus(HWND_DESKTOP, c);
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(checkOf(c), 0);
  EXPECT_SEQUENCE(nullptr, "focus moved to a BS_NOCURSORSELECT radio button");
  // BM_SETCHECK sets one button only: the program keeps its group as it likes.
  WinSendMsg(c, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  EXPECT_EQ(checkOf(a), 1);
}

// A group of radio buttons a program subclassed into a class of its own is still a group.
PFNWP g_radioBase = nullptr;
MRESULT radioSubclass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return g_radioBase(hwnd, msg, mp1, mp2);
}

TEST_F(ButtonTest, SubclassedAutoRadioButtonsFormAGroup) {
  g_radioBase = subclassOf(WC_BUTTON, "SubRadio", radioSubclass);
  const HWND a = make("SubRadio", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 60, 14, 1);
  const HWND b = make("SubRadio", "B", BS_AUTORADIOBUTTON, 10, 30, 60, 14, 2);
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  WinSendMsg(b, BM_CLICK, MPVOID, MPVOID);
  EXPECT_EQ(checkOf(a), 0);
  EXPECT_EQ(checkOf(b), 1);
}

// BM_SETCHECK and BM_SETHILITE answer the state before; BM_SETDEFAULT sets and clears
// BS_DEFAULT in QWL_STYLE, which the dialog code follows.
TEST_F(ButtonTest, StateMessagesAnswerTheOldStateAndSetDefaultChangesTheStyle) {
  const HWND box = make(WC_BUTTON, "Save", BS_AUTO3STATE, 10, 10, 80, 16, kId);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(2), MPVOID)), 0);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 2);
  EXPECT_EQ(checkOf(box), 1);
  EXPECT_FALSE(WinSendMsg(box, BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID));
  EXPECT_TRUE(WinSendMsg(box, BM_QUERYHILITE, MPVOID, MPVOID));
  EXPECT_TRUE(WinSendMsg(box, BM_SETHILITE, MPFROMSHORT(FALSE), MPVOID));
  const HWND ok = make(WC_BUTTON, "OK", BS_PUSHBUTTON, 100, 10, 60, 24, 1);
  EXPECT_TRUE(WinSendMsg(ok, BM_SETDEFAULT, MPFROMSHORT(TRUE), MPVOID));
  EXPECT_NE(WinQueryWindowULong(ok, QWL_STYLE) & BS_DEFAULT, 0U);
  EXPECT_NE(LONGFROMMR(WinSendMsg(ok, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT, 0U);
  WinSendMsg(ok, BM_SETDEFAULT, MPFROMSHORT(FALSE), MPVOID);
  EXPECT_EQ(WinQueryWindowULong(ok, QWL_STYLE) & BS_DEFAULT, 0U);
  // A push button has no check state.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(ok, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 0);
  EXPECT_EQ(checkOf(ok), 0);
}

// What each kind answers WM_QUERYDLGCODE, and mnemonics matched without case.
TEST_F(ButtonTest, DialogCodesAndMnemonics) {
  struct Case {
    ULONG style;
    ULONG code;
  };
  for (const Case& c :
       {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_PUSHBUTTON},
        Case{BS_PUSHBUTTON | BS_DEFAULT, DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT},
        Case{BS_CHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX}, Case{BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_CHECKBOX},
        Case{BS_3STATE, DLGC_BUTTON | DLGC_CHECKBOX}, Case{BS_AUTO3STATE, DLGC_BUTTON | DLGC_CHECKBOX},
        Case{BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, Case{BS_USERBUTTON, DLGC_BUTTON}}) {
    const HWND b = make(WC_BUTTON, "~Save", c.style, 10, 10, 60, 20, kId);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, MPVOID, MPVOID)), c.code) << c.style;
    EXPECT_TRUE(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT('s'), MPVOID));
    EXPECT_TRUE(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT('S'), MPVOID));
    EXPECT_FALSE(WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT('a'), MPVOID));
    WinDestroyWindow(b);
  }
  const HWND plain = make(WC_BUTTON, "Save", BS_PUSHBUTTON, 10, 10, 60, 20, kId);
  EXPECT_FALSE(WinSendMsg(plain, WM_MATCHMNEMONIC, MPFROMSHORT('s'), MPVOID));
}

// A subclass in front of the button hands it a changed CREATESTRUCT and its own control data in
// mp1: the button takes text, style and check state from those, not from WinCreateWindow's.
PFNWP g_buttonBase = nullptr;
MRESULT changingSubclass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    CREATESTRUCT copy = *static_cast<CREATESTRUCT*>(mp2);
    copy.pszText = const_cast<PSZ>("Changed");
    BTNCDATA data{10, 1, 0, 0};
    copy.pCtlData = &data;
    return g_buttonBase(hwnd, msg, &data, &copy);
  }
  return g_buttonBase(hwnd, msg, mp1, mp2);
}

TEST_F(ButtonTest, CreationTakesTheCreateStructAndControlDataItIsGiven) {
  g_buttonBase = subclassOf(WC_BUTTON, "SubButton", changingSubclass);
  // The template's own control data says checked; the subclass's says unchecked, then checked.
  BTNCDATA own{10, 0, 0, 0};
  const HWND b = make("SubButton", "Original", BS_AUTOCHECKBOX, 10, 10, 80, 16, kId, &own);
  ASSERT_NE(b, 0U);
  char text[32] = {};
  WinQueryWindowText(b, sizeof text, text);
  EXPECT_STREQ(text, "Changed");
  EXPECT_EQ(checkOf(b), 1);
  // A button made with a short BTNCDATA (cb 4: the check state only) takes what it covers.
  const USHORT shortData[2] = {4, 1};
  const HWND direct = make(WC_BUTTON, "x", BS_CHECKBOX, 10, 40, 80, 16, 2, const_cast<USHORT*>(shortData));
  EXPECT_EQ(checkOf(direct), 1);
}

// A user button asks its owner to paint it with BN_PAINT, passing a USERBUTTON with its state.
USERBUTTON g_painted{};
int g_paints = 0;
MRESULT userOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
    g_painted = *static_cast<USERBUTTON*>(mp2);
    ++g_paints;
    RECTL r{};
    WinQueryWindowRect(g_painted.hwnd, &r);
    WinFillRect(g_painted.hps, &r, (g_painted.fsState & BDS_HILITED) != 0 ? CLR_RED : CLR_BLUE);
    return MRFROMLONG(TRUE);
  }
  return controlOwnerProc(hwnd, msg, mp1, mp2);
}

TEST_F(ButtonTest, UserButtonIsPaintedByItsOwner) {
  WinSubclassWindow(owner, userOwnerProc);
  g_paints = 0;
  const HWND user = make(WC_BUTTON, "", BS_USERBUTTON | BS_DEFAULT, 10, 10, 8, 8, kId);
  const core::Surface normal = shot(user);
  EXPECT_GT(g_paints, 0);
  EXPECT_EQ(g_painted.hwnd, user);
  EXPECT_EQ(g_painted.fsState, BDS_DEFAULT);
  EXPECT_EQ(countColour(normal, wholeOf(normal), 0x0000FF), 64);
  WinSendMsg(user, BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
  WinEnableWindow(user, FALSE);
  const core::Surface pressed = shot(user);
  EXPECT_EQ(g_painted.fsState, BDS_HILITED | BDS_DISABLED | BDS_DEFAULT);
  EXPECT_EQ(g_painted.fsStateOld & BDS_DEFAULT, BDS_DEFAULT) << "the state it was painted in before";
  EXPECT_EQ(countColour(pressed, wholeOf(pressed), 0xFF0000), 64);
}

// BS_ICON and BS_BITMAP buttons show the image of their BTNCDATA, or the one their "#id" text
// names in the owner's resource module, centred in the face instead of a label.
using ImageButtonTest = ImageControlTest;

TEST_F(ImageButtonTest, IconAndBitmapButtonsShowTheirImage) {
  const RECTL face{4, 4, 26, 16};
  const HWND loaded = make(WC_BUTTON, "#1000", BS_PUSHBUTTON | BS_ICON, 10, 10, 30, 20, 1);
  EXPECT_EQ(countColour(shot(loaded), face, 0x000000), 16);
  const HWND bitmap = make(WC_BUTTON, "#1001", BS_PUSHBUTTON | BS_BITMAP, 50, 10, 30, 20, 2);
  EXPECT_EQ(countColour(shot(bitmap), face, 0xFF0000), 4);
  const HPOINTER icon = controls::loadIconResource(kModule, 1000);
  BTNCDATA data{sizeof(BTNCDATA), 0, 0, icon};
  const HWND given = make(WC_BUTTON, "", BS_PUSHBUTTON | BS_ICON, 90, 10, 30, 20, 3, &data);
  EXPECT_EQ(countColour(shot(given), face, 0x000000), 16);
  WinDestroyWindow(given);
  POINTERINFO info{};
  EXPECT_TRUE(WinQueryPointerInfo(icon, &info)) << "the caller's image outlives the button";
  WinDestroyPointer(icon);
  // Without an image the button shows its text, as any push button does.
  const HWND missing = make(WC_BUTTON, "#77", BS_PUSHBUTTON | BS_ICON, 130, 10, 30, 20, 4);
  const HWND text = make(WC_BUTTON, "#77", BS_PUSHBUTTON, 170, 10, 30, 20, 5);
  PM_EXPECT_IMAGE(shot(missing), shot(text), "a missing image");
}

// ---- Pels -----------------------------------------------------------------------------------

// A push button of 40 x 20: a one-pel outline in the default-button colour (two for the default
// button), a raised edge two pels wide inside it, sunk while pressed, and the face colour between
// the edge and the label. Only the frame and the face are compared; the label is the font's.
TEST_F(ButtonTest, PushButtonFramesInEachState) {
  const std::uint32_t outline = sysRgb(SYSCLR_BUTTONDEFAULT);
  const std::uint32_t light = sysRgb(SYSCLR_BUTTONLIGHT);
  const std::uint32_t dark = sysRgb(SYSCLR_BUTTONDARK);
  const std::uint32_t face = sysRgb(SYSCLR_BUTTONMIDDLE);
  struct Case {
    const char* name;
    ULONG style;
    bool pressed;
    LONG outlineWidth;
    std::uint32_t topLeft, bottomRight;
  };
  for (const Case& c :
       {Case{"normal", 0, false, 1, light, dark}, Case{"default", BS_DEFAULT, false, 2, light, dark},
        Case{"pressed", 0, true, 1, dark, light}}) {
    const HWND b = make(WC_BUTTON, "", BS_PUSHBUTTON | c.style, 10, 10, 40, 20, kId);
    WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(c.pressed), MPVOID);
    const core::Surface img = shot(b);
    ASSERT_EQ(img.width, 40);
    const LONG o = c.outlineWidth;
    EXPECT_EQ(coloursIn(img, RECTL{0, 0, 40, o}), std::set<std::uint32_t>{outline}) << c.name;
    EXPECT_EQ(coloursIn(img, RECTL{0, 0, o, 20}), std::set<std::uint32_t>{outline}) << c.name;
    // The edge: two pels at the left and top in one colour, at the right and bottom in the other.
    EXPECT_EQ(coloursIn(img, RECTL{o, o + 2, o + 2, 20 - o}), std::set<std::uint32_t>{c.topLeft}) << c.name;
    EXPECT_EQ(coloursIn(img, RECTL{o + 2, 20 - o - 2, 40 - o - 2, 20 - o}),
              std::set<std::uint32_t>{c.topLeft})
        << c.name;
    EXPECT_EQ(coloursIn(img, RECTL{40 - o - 2, o, 40 - o, 20 - o - 2}),
              std::set<std::uint32_t>{c.bottomRight})
        << c.name;
    EXPECT_EQ(coloursIn(img, RECTL{o + 2, o, 40 - o, o + 2}), std::set<std::uint32_t>{c.bottomRight})
        << c.name;
    EXPECT_EQ(coloursIn(img, RECTL{o + 2, o + 2, 40 - o - 2, 20 - o - 2}), std::set<std::uint32_t>{face})
        << c.name;
    WinDestroyWindow(b);
  }
}

// The label: centred in the face; disabled, halftoned (fewer pels inked); the focus adds a
// dotted frame around it. Pels are counted by region against the face colour, so the test holds
// whatever smoothing the font gets.
TEST_F(ButtonTest, PushButtonLabelFocusAndDisabled) {
  const HWND b = make(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 60, 24, kId);
  const std::uint32_t face = sysRgb(SYSCLR_BUTTONMIDDLE);
  const RECTL inside{4, 4, 56, 20};
  const core::Surface normal = shot(b);
  const int inked = countOther(normal, inside, face);
  EXPECT_GT(inked, 10);
  const int left = countOther(normal, RECTL{4, 4, 30, 20}, face);
  const int right = countOther(normal, RECTL{30, 4, 56, 20}, face);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_EQ(countOther(normal, RECTL{4, 4, 18, 20}, face), 0) << "centred, not at the left";
  WinSetFocus(HWND_DESKTOP, b);
  const core::Surface focused = shot(b);
  EXPECT_GT(countOther(focused, inside, face), inked);
  WinSetFocus(HWND_DESKTOP, owner);
  WinEnableWindow(b, FALSE);
  const core::Surface disabled = shot(b);
  const int halftoned = countOther(disabled, inside, face);
  EXPECT_GT(halftoned, 0);
  EXPECT_LT(halftoned, inked);
}

// Check boxes and radio buttons: the 13-pel image at the left, centred in the height, with a
// black edge; unchecked white inside, checked with a black mark, pressed grey inside.
TEST_F(ButtonTest, CheckBoxAndRadioImagesInEachState) {
  const HWND box = make(WC_BUTTON, "", BS_CHECKBOX, 10, 10, 40, 17, kId);
  const core::Surface unchecked = shot(box);
  // The box lies in rows 2..14 and columns 0..12.
  EXPECT_EQ(coloursIn(unchecked, RECTL{0, 2, 13, 3}), std::set<std::uint32_t>{0x000000});
  EXPECT_EQ(coloursIn(unchecked, RECTL{1, 3, 12, 14}), std::set<std::uint32_t>{0xFFFFFF});
  EXPECT_EQ(coloursIn(unchecked, RECTL{14, 0, 40, 17}),
            std::set<std::uint32_t>{sysRgb(SYSCLR_DIALOGBACKGROUND)});
  WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  const core::Surface checked = shot(box);
  EXPECT_GT(countColour(checked, RECTL{2, 4, 11, 13}, 0x000000), 8);
  WinSendMsg(box, BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
  const core::Surface pressed = shot(box);
  EXPECT_EQ(countColour(pressed, RECTL{1, 3, 12, 14}, 0xFFFFFF), 0);
  const HWND radio = make(WC_BUTTON, "", BS_RADIOBUTTON, 60, 10, 40, 17, 2);
  const core::Surface round = shot(radio);
  // Round: the corners of the cell are background, the middle white.
  EXPECT_EQ(round.at(0, 2), sysRgb(SYSCLR_DIALOGBACKGROUND));
  EXPECT_EQ(round.at(6, 8), 0xFFFFFFU);
  WinSendMsg(radio, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  EXPECT_EQ(shot(radio).at(6, 8), 0x000000U);
}

}  // namespace
}  // namespace pm::testing
