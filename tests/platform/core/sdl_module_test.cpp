// The SDL module: found beside the build's programs without any setting, loaded only when
// asked for, and SDL2 mapped only from then on.
#include "core/sdl_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(name) != std::string::npos;
}

TEST(SdlModuleTest, LoadedOnFirstUseFromTheBuildsLibFolder) {
  if (!pm::core::sdlModuleLoaded()) {
    EXPECT_FALSE(mapped("libSDL2")) << "nothing loaded SDL2 before the module was asked for";
  }
  std::string whyNot;
  const pm::core::SdlModule* module = pm::core::sdlModule(&whyNot);
  ASSERT_NE(module, nullptr) << whyNot;
  EXPECT_EQ(module->version, pm::core::kSdlModuleVersion);
  EXPECT_NE(module->openAudio, nullptr);
  EXPECT_TRUE(pm::core::sdlModuleLoaded());
  EXPECT_TRUE(mapped("libpm-sdl.so"));
  EXPECT_TRUE(mapped("libSDL2"));
  EXPECT_EQ(pm::core::sdlModule(), module) << "loaded once";
}

}  // namespace
