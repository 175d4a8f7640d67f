// Fonts and colours as presentation parameters: font texts to attributes, the usable fonts of
// the screen, a window's own font, and 4-byte parameters read, set, mapped and removed.
#include "window/gui_fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pm/winpres.h"
#include "testing/session.h"

namespace {

// The height is points * 96 / 72 with the fraction dropped: 10 points give 13, and 8 points give
// 10 although 10.67 is nearer to 11. The width takes the same number.
TEST(GuiFontAttrsFromName, PointsFaceAndAttributeWordsAtNinetySixDpi) {
  pm::testing::Session session;
  struct Case {
    const char* text;
    const char* face;
    LONG height;
    LONG width;
    USHORT selection;
  };
  // Underscore (2) and strikeout (16) add up to 18. A text without a dot is all face, yet its
  // leading digits still count as points, so "8" gives both the face "8" and a height of 10;
  // "Helv" has no digits and gets 0. "Outlined" shows that an attribute word need not match to its
  // end.
  const Case cases[] = {
      {"10.Helv", "Helv", 13, 13, 0},
      {"12.Times New Roman.Underscore.Strikeout", "Times New Roman", 16, 16, 18},
      {"8", "8", 10, 10, 0},
      {"9.WarpSans.Outlined", "WarpSans", 12, 12, FATTR_SEL_OUTLINE},
      {"10.Outline", "Outline", 13, 13, FATTR_SEL_OUTLINE},  // the face's own segment counts too
      {"Helv", "Helv", 0, 0, 0},
      {"10.System Monospaced.strikeout", "System Monospaced", 13, 13, 0},  // case-sensitive
  };
  for (const Case& c : cases) {
    FATTRS attrs{};
    EXPECT_EQ(GuiFontAttrsFromName(c.text, attrs), 1U);
    EXPECT_STREQ(attrs.szFacename, c.face) << c.text;
    EXPECT_EQ(attrs.lMaxBaselineExt, c.height) << c.text;
    EXPECT_EQ(attrs.lAveCharWidth, c.width) << c.text;
    EXPECT_EQ(attrs.fsSelection, c.selection) << c.text;
    EXPECT_EQ(attrs.usRecordLength, 56);
    EXPECT_EQ(attrs.fsFontUse, 12);
    // A match number of 0 leaves the choice of font to the other attributes and does not ask for
    // one particular font.
    EXPECT_EQ(attrs.lMatch, 0);
  }
}

TEST(GuiFontAttrsFromName, ALongFaceFillsTheWholeFieldWithoutATerminator) {
  pm::testing::Session session;
  const std::string face(40, 'f');
  FATTRS attrs{};
  GuiFontAttrsFromName(("10." + face).c_str(), attrs);
  // The length is given explicitly because the full field has no terminator to stop at; reading it
  // as a C string would run on into the next fields.
  EXPECT_EQ(std::string(attrs.szFacename, FACESIZE), std::string(32, 'f'));
  EXPECT_EQ(attrs.idRegistry, 0);  // nothing written past the field
  // With 31 characters the terminator just fits in the last byte. The structure is reused, so that
  // byte still holds an 'f' from the first call and the zero must come from this one.
  GuiFontAttrsFromName(("10." + std::string(31, 'g')).c_str(), attrs);
  EXPECT_EQ(attrs.szFacename[31], '\0');
}

class GuiPresParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_owner.hwndFrame = m_owner.hwndClient =
        WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    // Both windows are children of the desktop, and m_owner is the owner of m_window, not its
    // parent. Parameters are inherited along this owner link, which lets the tests tell an
    // inherited value from the window's own.
    m_window.hwndFrame = m_window.hwndClient = WinCreateWindow(
        HWND_DESKTOP, WC_BUTTON, "", 0, 0, 0, 10, 10, m_owner.hwndFrame, HWND_TOP, 2, nullptr, nullptr);
  }

  pm::testing::Session m_session;
  GuiWindow m_owner{};
  GuiWindow m_window{};
};

TEST_F(GuiPresParamTest, OwnParametersAreReadAndInheritedOnesAreNot) {
  // The answer -1 stands for "no parameter of its own". Setting -1 further down removes the
  // parameter, so the same value means absence in both directions.
  EXPECT_EQ(GuiQueryPresParam(m_window, PP_FOREGROUNDCOLOR), -1);
  EXPECT_TRUE(GuiSetPresParam(m_owner, PP_FOREGROUNDCOLOR, 0x112233));
  EXPECT_EQ(GuiQueryPresParam(m_window, PP_FOREGROUNDCOLOR), -1) << "only inherited";
  EXPECT_TRUE(GuiSetPresParam(m_window, PP_FOREGROUNDCOLOR, 0x010203));
  EXPECT_EQ(GuiQueryPresParam(m_window, PP_FOREGROUNDCOLOR), 0x010203) << "not mapped";
  EXPECT_TRUE(GuiSetPresParam(m_window, PP_FOREGROUNDCOLOR, -1));
  EXPECT_EQ(GuiQueryPresParam(m_window, PP_FOREGROUNDCOLOR), -1);
}

TEST_F(GuiPresParamTest, BackgroundColoursAreMappedToTheDisplaysNearest) {
  EXPECT_TRUE(GuiSetPresParam(m_window, PP_BACKGROUNDCOLOR, 0xFFFFFF));
  EXPECT_EQ(GuiQueryPresParam(m_window, PP_BACKGROUNDCOLOR), 0xFFFFFF);  // a true-colour display
}

TEST_F(GuiPresParamTest, FontsAreSetReadAndRemoved) {
  // Here an empty text plays the part that -1 has for colours: it is the answer when the window
  // has no font of its own, and setting it removes the font.
  EXPECT_EQ(GuiStrLength(GuiQueryFont(m_window)), 0);
  EXPECT_TRUE(GuiSetFont(m_owner, GuiStrFromText("12.Helv")));
  EXPECT_EQ(GuiStrLength(GuiQueryFont(m_window)), 0) << "only inherited";
  EXPECT_TRUE(GuiSetFont(m_window, GuiStrFromText("10.System Monospaced.Underscore")));
  EXPECT_STREQ(GuiStrText(GuiQueryFont(m_window)), "10.System Monospaced.Underscore");
  ULONG found = 0;
  char text[64] = {};
  // This asks Presentation Manager directly, without inheritance, to see the stored value itself.
  // The text has 31 characters, so the length must be 32, which fits the buffer of 64.
  EXPECT_EQ(
      WinQueryPresParam(m_window.hwndClient, PP_FONTNAMESIZE, 0, &found, sizeof text, text, QPF_NOINHERIT),
      std::strlen("10.System Monospaced.Underscore") + 1)
      << "the terminator is part of the value";
  EXPECT_TRUE(GuiSetFont(m_window, GuiStrFromText("")));
  EXPECT_EQ(GuiStrLength(GuiQueryFont(m_window)), 0);
}

TEST(GuiFontName, UsableFontsAreNamedAsFontTextsInAStableOrder) {
  pm::testing::Session session;
  const LONG count = GuiFontCount();
  ASSERT_GT(count, 0);
  for (LONG i = 0; i < count; ++i) {
    const std::string name = GuiStrText(GuiFontName(i));
    const auto dot = name.find('.');
    // The test must stop here if there is no dot, since the lines below cut the name at it and
    // std::stoi throws when it finds no number.
    ASSERT_NE(dot, std::string::npos) << name;
    EXPECT_GT(std::stoi(name.substr(0, dot)), 0) << name;
    EXPECT_GT(name.size(), dot + 1) << name;
  }
  EXPECT_STREQ(GuiStrText(GuiFontName(0)), GuiStrText(GuiFontName(0)));
  // Valid indices run from 0 to count - 1; the nearest index on either side gives an empty text
  // and not an error.
  EXPECT_EQ(GuiStrLength(GuiFontName(count)), 0);
  EXPECT_EQ(GuiStrLength(GuiFontName(-1)), 0);
}

}  // namespace
