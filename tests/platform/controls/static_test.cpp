// WC_STATIC: the pels of every SS_ style, text alignment, mnemonics, word breaks and the
// disabled halftone, presentation-parameter colours, group boxes, image statics loaded from the
// owner's resource module ("#1000" and PM's 0xFF form), SM_SETHANDLE, and a runtime-style
// subclass that hands the static a changed CREATESTRUCT.
#include <cstring>
#include <vector>

#include "control_fixture.h"
#include "control_images.h"

namespace pm::testing {
namespace {

using StaticTest = ImageControlTest;

const Palette kPalette = {{'.', 0xCCCCCC}, {'r', 0xFF0000}, {'#', 0x000000}, {'b', 0x0000FF}};

// A PRESPARAMS block with a foreground and a background colour.
struct ColourParams {
  ULONG cb = 2 * 12;
  ULONG id1 = PP_FOREGROUNDCOLOR;
  ULONG cb1 = 4;
  ULONG fore = 0xFF0000;
  ULONG id2 = PP_BACKGROUNDCOLOR;
  ULONG cb2 = 4;
  ULONG back = 0x0000FF;
};

// The rectangle and frame styles, 6 x 4, in the colours the presentation parameters give.
TEST_F(StaticTest, RectangleAndFrameStylesInPresentationColours) {
  struct Case {
    ULONG style;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {SS_FGNDRECT, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
      {SS_BKGNDRECT, {"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}},
      {SS_HALFTONERECT, {"brbrbr", "rbrbrb", "brbrbr", "rbrbrb"}},
      {SS_FGNDFRAME, {"rrrrrr", "r....r", "r....r", "rrrrrr"}},
      {SS_BKGNDFRAME, {"bbbbbb", "b....b", "b....b", "bbbbbb"}},
      {SS_HALFTONEFRAME, {"brbrbr", "r....b", "b....r", "rbrbrb"}},
  };
  ColourParams colours;
  LONG x = 10;
  for (const Case& c : cases) {
    // Each in a place of its own: frames leave their inside to what lies below.
    const HWND s = make(WC_STATIC, "", c.style, x, 10, 6, 4, 1, nullptr, &colours);
    x += 10;
    PM_EXPECT_IMAGE(shot(s), imageFromText(c.picture, kPalette), "style " + std::to_string(c.style));
  }
  // Without presentation parameters the foreground is the window-frame colour.
  const HWND plain = make(WC_STATIC, "", SS_FGNDRECT, 10, 30, 6, 4, 1);
  EXPECT_EQ(coloursIn(shot(plain), RECTL{0, 0, 6, 4}), std::set<std::uint32_t>{sysRgb(SYSCLR_WINDOWFRAME)});
}

// Where the ink of a text static goes: the DT_ alignment flags of its style place it.
TEST_F(StaticTest, TextIsPlacedByItsAlignmentFlags) {
  const std::uint32_t back = sysRgb(SYSCLR_DIALOGBACKGROUND);
  struct Case {
    ULONG flags;
    RECTL inked;  // where the text must be
    RECTL clear;  // where nothing may be
  };
  const Case cases[] = {
      {DT_LEFT | DT_TOP, RECTL{0, 20, 40, 40}, RECTL{60, 0, 120, 40}},
      {DT_RIGHT | DT_TOP, RECTL{80, 20, 120, 40}, RECTL{0, 0, 60, 40}},
      {DT_CENTER | DT_VCENTER, RECTL{30, 10, 90, 30}, RECTL{0, 0, 25, 40}},
      {DT_LEFT | DT_BOTTOM, RECTL{0, 0, 40, 20}, RECTL{0, 25, 120, 40}},
  };
  for (const Case& c : cases) {
    const HWND s = make(WC_STATIC, "Drive", SS_TEXT | c.flags, 10, 10, 120, 40, 1);
    const core::Surface img = shot(s);
    EXPECT_GT(countOther(img, c.inked, back), 5) << c.flags;
    EXPECT_EQ(countOther(img, c.clear, back), 0) << c.flags;
    WinDestroyWindow(s);
  }
}

// A mnemonic's "~" is not drawn and its character is underlined; DT_WORDBREAK puts what does not
// fit on the next line; a disabled static halftones its text.
TEST_F(StaticTest, MnemonicsWordBreaksAndTheDisabledHalftone) {
  const std::uint32_t back = sysRgb(SYSCLR_DIALOGBACKGROUND);
  const HWND plain = make(WC_STATIC, "Save", SS_TEXT | DT_MNEMONIC, 10, 10, 60, 20, 1);
  const HWND marked = make(WC_STATIC, "~Save", SS_TEXT | DT_MNEMONIC, 10, 40, 60, 20, 2);
  const core::Surface a = shot(plain);
  const core::Surface b = shot(marked);
  EXPECT_GT(countOther(b, wholeOf(b), back), countOther(a, wholeOf(a), back)) << "the underline";
  EXPECT_TRUE(WinSendMsg(marked, WM_MATCHMNEMONIC, MPFROMSHORT('s'), MPVOID));
  EXPECT_FALSE(WinSendMsg(plain, WM_MATCHMNEMONIC, MPFROMSHORT('s'), MPVOID));
  const HWND without = make(WC_STATIC, "~Save", SS_TEXT, 10, 70, 60, 20, 3);
  EXPECT_FALSE(WinSendMsg(without, WM_MATCHMNEMONIC, MPFROMSHORT('s'), MPVOID)) << "no DT_MNEMONIC";

  const HWND wrapped = make(WC_STATIC, "one two three four", SS_TEXT | DT_WORDBREAK, 100, 10, 60, 60, 4);
  const core::Surface w = shot(wrapped);
  const LONG line = 60 - 20;  // below the first line of a 10-point face
  EXPECT_GT(countOther(w, RECTL{0, 0, 60, line}, back), 5) << "a second line";
  WinEnableWindow(plain, FALSE);
  const core::Surface grey = shot(plain);
  const int halftoned = countOther(grey, wholeOf(grey), back);
  EXPECT_GT(halftoned, 0);
  EXPECT_LT(halftoned, countOther(a, wholeOf(a), back));
}

// A group box: its frame's top runs through the middle of the text line, the text breaks it
// near the left, and the inside is left alone for the controls within.
TEST_F(StaticTest, GroupBoxFrameAndLabel) {
  const std::uint32_t dark = sysRgb(SYSCLR_BUTTONDARK);
  const std::uint32_t light = sysRgb(SYSCLR_BUTTONLIGHT);
  const HWND box = make(WC_STATIC, "Drives", SS_GROUPBOX, 10, 10, 100, 50, 1);
  const core::Surface img = shot(box);
  // The left edge: a dark line with a light one beside it, from the bottom up.
  EXPECT_EQ(coloursIn(img, RECTL{0, 2, 1, 30}), std::set<std::uint32_t>{dark});
  EXPECT_EQ(coloursIn(img, RECTL{1, 2, 2, 30}), std::set<std::uint32_t>{light});
  // The bottom edge: dark above light.
  EXPECT_EQ(coloursIn(img, RECTL{2, 1, 98, 2}), std::set<std::uint32_t>{dark});
  EXPECT_EQ(coloursIn(img, RECTL{2, 0, 98, 1}), std::set<std::uint32_t>{light});
  // The top line runs at the right of the label but not through it.
  bool topLine = false;
  for (LONG y = 30; y < 50; ++y) {
    topLine |= coloursIn(img, RECTL{80, y, 97, y + 1}) == std::set<std::uint32_t>{dark};
  }
  EXPECT_TRUE(topLine);
  EXPECT_GT(countOther(img, RECTL{4, 35, 60, 50}, dark), 20) << "the label";
}

// Image statics load the resource their text names from the owner's resource module, in either
// form of the id, and draw it centred; a missing one leaves an empty static.
TEST_F(StaticTest, ImageStaticsLoadFromTheOwnersModule) {
  const char binary[] = {static_cast<char>(0xFF), static_cast<char>(1000 & 0xFF),
                         static_cast<char>(1000 >> 8), 0};
  const std::vector<std::string> icon = {"......", ".####.", ".####.", ".####.", ".####.", "......"};
  for (PCSZ text : {"#1000", binary}) {
    const HWND s = make(WC_STATIC, text, SS_ICON, 10, 10, 6, 6, 1);
    EXPECT_NE(LONGFROMMR(WinSendMsg(s, SM_QUERYHANDLE, MPVOID, MPVOID)), 0U);
    PM_EXPECT_IMAGE(shot(s), imageFromText(icon, kPalette), "icon 1000");
    WinDestroyWindow(s);
  }
  const HWND bmp = make(WC_STATIC, "#1001", SS_BITMAP, 10, 10, 4, 4, 2);
  PM_EXPECT_IMAGE(shot(bmp), imageFromText({"....", ".rr.", ".rr.", "...."}, kPalette), "bitmap 1001");
  const HWND missing = make(WC_STATIC, "#4242", SS_ICON, 30, 10, 6, 6, 3);
  ASSERT_NE(missing, 0U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(missing, SM_QUERYHANDLE, MPVOID, MPVOID)), 0U);
  EXPECT_EQ(coloursIn(shot(missing), RECTL{0, 0, 6, 6}), std::set<std::uint32_t>{0xCCCCCC});
  // SS_SYSICON names a system pointer.
  const HWND sys = make(WC_STATIC, "#1", SS_SYSICON, 40, 10, 40, 40, 4);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(sys, SM_QUERYHANDLE, MPVOID, MPVOID)),
            WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}

// SM_SETHANDLE shows another image; the static answers SM_QUERYHANDLE with it.
TEST_F(StaticTest, SetHandleShowsTheImageGiven) {
  const HWND s = make(WC_STATIC, "", SS_ICON, 10, 10, 6, 6, 1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(s, SM_QUERYHANDLE, MPVOID, MPVOID)), 0U);
  const HPOINTER icon = controls::loadIconResource(images::kModule, 1000);
  ASSERT_NE(icon, 0U);
  WinSendMsg(s, SM_SETHANDLE, MPFROMLONG(icon), MPVOID);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(s, SM_QUERYHANDLE, MPVOID, MPVOID)), icon);
  EXPECT_EQ(countColour(shot(s), RECTL{0, 0, 6, 6}, 0x000000), 16);
  WinDestroyWindow(s);
  // The image given belongs to the caller: it outlives the static.
  POINTERINFO info{};
  EXPECT_TRUE(WinQueryPointerInfo(icon, &info));
  WinDestroyPointer(icon);
}

// The runtime's static subclass: it loads the image itself, hands the base a copy of the
// CREATESTRUCT with empty text and the image bits of the style cleared (writing that style to the
// window), then puts the style back and gives the image with SM_SETHANDLE. The text the window
// ends with is the copy's.
PFNWP g_staticBase = nullptr;
MRESULT runtimeStaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_CREATE) {
    return g_staticBase(hwnd, msg, mp1, mp2);
  }
  CREATESTRUCT copy = *static_cast<CREATESTRUCT*>(mp2);
  const ULONG requested = copy.flStyle;
  const HPOINTER icon = controls::loadIconResource(images::kModule, 1000);
  copy.pszText = const_cast<PSZ>("");
  copy.flStyle &= ~0xFU;
  WinSetWindowULong(hwnd, QWL_STYLE, copy.flStyle);
  const MRESULT r = g_staticBase(hwnd, msg, mp1, &copy);
  WinSetWindowULong(hwnd, QWL_STYLE, requested);
  WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(icon), MPVOID);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return r;
}

TEST_F(StaticTest, SubclassHandingAChangedCreateStructDecidesTextAndLook) {
  g_staticBase = subclassOf(WC_STATIC, "RtStatic", runtimeStaticProc);
  const HWND s = make("RtStatic", "#1000", SS_ICON, 10, 10, 6, 6, 3009);
  ASSERT_NE(s, 0U);
  EXPECT_EQ(WinQueryWindowTextLength(s), 0);
  EXPECT_EQ(WinQueryWindowULong(s, QWL_STYLE) & 0xFU, SS_ICON);
  EXPECT_EQ(countColour(shot(s), RECTL{0, 0, 6, 6}, 0x000000), 16);
}

// Statics let the mouse through, never take the focus, and keep the text they are given.
TEST_F(StaticTest, AnswersOfAStatic) {
  const HWND s = make(WC_STATIC, "Seconds", SS_TEXT, 10, 10, 60, 20, 1);
  EXPECT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(s, WM_HITTEST, MPVOID, MPVOID))), HT_TRANSPARENT);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(s, WM_QUERYDLGCODE, MPVOID, MPVOID)), DLGC_STATIC);
  ASSERT_TRUE(WinSetWindowText(s, "C:"));
  char text[8] = {};
  EXPECT_EQ(WinQueryWindowText(s, sizeof text, text), 2);
  EXPECT_STREQ(text, "C:");
  EXPECT_EQ(WinQueryWindowTextLength(s), 2);
}

}  // namespace
}  // namespace pm::testing
