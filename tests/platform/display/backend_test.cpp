// Backend choice and the screen size that PM_SCREEN asks for.
#include "display/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "display/display.h"

namespace pm::display {
namespace {

// PM_SCREEN is read when a backend is made; a bad value falls back to the default, and is
// named on standard error once, with the range it must be in.
TEST(ScreenSize, FromEnvironment) {
  struct Case {
    const char* value;
    LONG cx;
    LONG cy;
  };
  const Case cases[] = {
      {nullptr, 1024, 768},         {"800x600", 800, 600},      {"1x1", 1, 1},
      {"8192x8192", 8192, 8192},    {"16384x16384", 1024, 768}, {"8193x10", 1024, 768},
      {"100000x100000", 1024, 768}, {"abc", 1024, 768},         {"0x0", 1024, 768},
      {"16385x10", 1024, 768},      {"0x10", 1024, 768},        {"-5x10", 1024, 768},
      {"800", 1024, 768},           {"800x", 1024, 768},        {"x600", 1024, 768},
      {"800x600x2", 1024, 768},     {" 800x600", 1024, 768},    {"800X600", 1024, 768},
      {"99999999999x1", 1024, 768},
  };
  const char* saved = std::getenv("PM_SCREEN");
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.value) {
      ::setenv("PM_SCREEN", c.value, 1);
    } else {
      ::unsetenv("PM_SCREEN");
    }
    const SIZEL size = screenSizeFromEnvironment();
    EXPECT_EQ(size.cx, c.cx) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(size.cy, c.cy) << (c.value ? c.value : "(unset)");
  }
  ::setenv("PM_SCREEN", "640y480", 1);
  ::testing::internal::CaptureStderr();
  screenSizeFromEnvironment();
  screenSizeFromEnvironment();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "PM_SCREEN=640y480: expected WIDTHxHEIGHT, each a whole number from 1 to 8192; the screen is "
            "1024x768\n");
  ::setenv("PM_SCREEN", "640x480", 1);
  ::testing::internal::CaptureStderr();
  screenSizeFromEnvironment();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  if (saved) {
    ::setenv("PM_SCREEN", keep.c_str(), 1);
  } else {
    ::unsetenv("PM_SCREEN");
  }
}

TEST(Backends, HeadlessExistsAndUnknownNamesAreRefused) {
  std::string why;
  auto headless = createBackend("headless", why);
  ASSERT_NE(headless, nullptr);
  EXPECT_STREQ(headless->name(), "headless");
  EXPECT_TRUE(headless->start(why));
  EXPECT_EQ(createBackend("vnc", why), nullptr);
  EXPECT_NE(why.find("vnc"), std::string::npos);
}

// The process's display composes lazily: damage is remembered and composed on demand, once.
TEST(Display, ComposesDamageOnDemandAndOnlyOnce) {
  EXPECT_EQ(backendName(), "headless");
  const SIZEL size = screenSize();
  composeNow();
  noteDamage(RECTL{-5, -5, 10, 10});
  EXPECT_EQ(composeNow(), core::Region(RECTL{0, 0, 10, 10}));
  EXPECT_TRUE(composeNow().empty());
  const core::Surface shot = snapshot();
  EXPECT_EQ(shot.width, size.cx);
  EXPECT_EQ(shot.height, size.cy);
}

}  // namespace
}  // namespace pm::display
