// Images for the control tests: a module of resources made by hand (a 4 x 4 black icon, 1000,
// and a 2 x 2 red bitmap, 1001) that the image controls load from, and a fixture that makes it
// their owners' resource module.
#ifndef TESTS_PLATFORM_CONTROLS_CONTROL_IMAGES_H
#define TESTS_PLATFORM_CONTROLS_CONTROL_IMAGES_H

#include <cstdint>
#include <vector>

#include "control_fixture.h"
#include "controls/control_image.h"
#include "resources/resource_table.h"

namespace pm::testing {

namespace images {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8U);
}

// An OS/2 file header and a 12-byte information header.
inline Bytes imageHeader(USHORT type, USHORT cx, USHORT cy, USHORT bitCount, std::size_t paletteBytes) {
  Bytes b(14 + 12 + paletteBytes, 0);
  put16(b, 0, type);
  put16(b, 2, 26);
  put16(b, 10, static_cast<std::uint32_t>(b.size()));  // the bits follow at once
  put16(b, 14, 12);
  put16(b, 18, cx);
  put16(b, 20, cy);
  put16(b, 22, 1);
  put16(b, 24, bitCount);
  return b;
}

// A 4 x 4 black icon: both masks 0 (the XOR rows, then the AND rows above them).
inline Bytes blackIcon() {
  Bytes b = imageHeader(BFT_ICON, 4, 8, 1, 6);
  for (int i = 0; i < 3; ++i) {
    b[29 + static_cast<std::size_t>(i)] = 0xFF;  // palette entry 1 white
  }
  b.resize(b.size() + 8 * 4, 0);
  return b;
}

// A 2 x 2 red bitmap, 24 bits per pel, rows padded to 8 bytes.
inline Bytes redBitmap() {
  Bytes b = imageHeader(BFT_BMAP, 2, 2, 24, 0);
  for (int row = 0; row < 2; ++row) {
    const Bytes pels = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    b.insert(b.end(), pels.begin(), pels.end());
  }
  return b;
}

inline const Bytes kIcon = blackIcon();
inline const Bytes kBitmap = redBitmap();
inline constexpr HMODULE kModule = 0x5717;
inline const res::ResourceEntry kEntries[] = {
    {res::kTypePointer, 1000, kIcon.data(), static_cast<ULONG>(kIcon.size())},
    {res::kTypeBitmap, 1001, kBitmap.data(), static_cast<ULONG>(kBitmap.size())},
};
inline const res::ModuleRegistration kRegistration(kModule, kEntries, 2);

inline HMODULE testModule(HWND /*owner*/) {
  return kModule;
}

}  // namespace images

class ImageControlTest : public ControlTest {
 protected:
  static constexpr HMODULE kModule = images::kModule;
  void SetUp() override {
    ControlTest::SetUp();
    controls::setResourceModuleSource(images::testModule);
  }
  void TearDown() override {
    controls::setResourceModuleSource(nullptr);
    ControlTest::TearDown();
  }
};

}  // namespace pm::testing

#endif
