// The header constants a script may name are those of the platform headers, with their values.
#include "symbols.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pm/os2.h"

namespace rc {
namespace {

// Compares the compiler's symbol lookup with the platform headers compiled into this test, so a
// value that differs from its header fails here. A numeric constant has a value and null text, a
// window class name has text such as "#7", and an unknown name gives a null pointer.
TEST(SymbolsTest, HeaderConstantsAreKnownWithTheHeadersValues) {
  struct Case {
    const char* name;
    std::int64_t value;
  };
  const Case cases[] = {
      {"WS_VISIBLE", WS_VISIBLE},
      {"FCF_NOBYTEALIGN", FCF_NOBYTEALIGN},
      {"FS_SCREENALIGN", FS_SCREENALIGN},
      {"SS_ICON", SS_ICON},
      {"DT_MNEMONIC", DT_MNEMONIC},
      {"PP_FONTNAMESIZE", PP_FONTNAMESIZE},
      {"MIA_DISABLED", MIA_DISABLED},
      {"VK_F10", VK_F10},
      {"VK_MENU", VK_F10},
      {"LIT_END", -1},
      {"FID_CLIENT", FID_CLIENT},
      {"SC_CLOSE", SC_CLOSE},
      {"HWND_DESKTOP", HWND_DESKTOP},
      {"MB_ERROR", MB_ERROR},
  };
  for (const Case& c : cases) {
    const Symbol* s = findSymbol(c.name);
    // Fatal, because the following checks dereference the pointer.
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->value, c.value) << c.name;
    EXPECT_EQ(s->text, nullptr) << c.name;
  }
  ASSERT_TRUE(findSymbol("WC_LISTBOX"));
  EXPECT_STREQ(findSymbol("WC_LISTBOX")->text, "#7");
  EXPECT_STREQ(findSymbol("WC_MLE")->text, "#10");
  // The lowercase ws_visible must not be found although WS_VISIBLE is, so lookup is
  // case-sensitive.
  for (const char* absent : {"kMinThreadStack", "ACCEL", "WinLoadString", "ws_visible", ""}) {
    EXPECT_EQ(findSymbol(absent), nullptr) << absent;
  }
}

}  // namespace
}  // namespace rc
