// Test helpers for spaces that draw into bitmaps: a memory device context with a space and a
// bitmap selected, as a program keeps one to draw into or blit from, and a filled box.
#ifndef TESTS_PLATFORM_GPI_MEMORY_SPACE_H
#define TESTS_PLATFORM_GPI_MEMORY_SPACE_H

#include <gtest/gtest.h>

#include "pm/gpi.h"
#include "pm/gpibitmap.h"

namespace pm::test {

inline void fillBox(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1) {
  POINTL a{x0, y0};
  GpiMove(hps, &a);
  POINTL b{x1, y1};
  GpiBox(hps, DRO_FILL, &b, 0, 0);
}

// A memory device context with a space and a bitmap of the given size and depth selected.
class MemorySpace {
 public:
  MemorySpace(LONG width, LONG height, USHORT bitCount = 24) {
    m_hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    m_hps = GpiCreatePS(0, m_hdc, &size, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER2 header{};
    header.cbFix = 16;
    header.cx = static_cast<ULONG>(width);
    header.cy = static_cast<ULONG>(height);
    header.cPlanes = 1;
    header.cBitCount = bitCount;
    m_hbm = GpiCreateBitmap(m_hps, &header, 0, nullptr, nullptr);
    EXPECT_NE(m_hbm, 0U);
    EXPECT_EQ(GpiSetBitmap(m_hps, m_hbm), 0U);
  }
  ~MemorySpace() {
    GpiSetBitmap(m_hps, 0);
    GpiDeleteBitmap(m_hbm);
    GpiDestroyPS(m_hps);
    DevCloseDC(m_hdc);
  }
  MemorySpace(const MemorySpace&) = delete;
  MemorySpace& operator=(const MemorySpace&) = delete;
  HPS hps() const { return m_hps; }
  HBITMAP hbm() const { return m_hbm; }

 private:
  HDC m_hdc = 0;
  HPS m_hps = 0;
  HBITMAP m_hbm = 0;
};

}  // namespace pm::test

#endif
