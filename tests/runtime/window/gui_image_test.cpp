// Shared images: entries and their references, lookups by handle, sizes, and drawing with the
// halftoned and inverted flags.
#include "window/gui_image.h"

#include <gtest/gtest.h>

#include "pm/gpibitmap.h"
#include "pm/winpaint.h"
#include "testing/image.h"
#include "testing/session.h"
#include "window/gui_draw.h"

namespace {

// How many entries the image list holds, counted from an image's entry both ways.
int listLength(const GuiImage& any) {
  // The list is linked both ways, so any entry is a way in: the walk first goes back to the head
  // and then counts forward. An image without an entry offers no way in and gives 0, whatever the
  // list holds.
  const GuiImageEntry* e = any.entry();
  if (!e) {
    return 0;
  }
  while (e->prev) {
    e = e->prev;
  }
  int n = 0;
  for (; e; e = e->next) {
    ++n;
  }
  return n;
}

class GuiImageTest : public ::testing::Test {
 protected:
  pm::testing::Session m_session;
};

// An entry is looked up by handle and kind together. The same pair is shared and counted, while
// the same handle under another kind gets an entry of its own.
TEST_F(GuiImageTest, FromHandleSharesAnEntryOfTheSameKindAndMakesOneForAnotherKind) {
  const HBITMAP bitmap = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
  ASSERT_NE(bitmap, 0U);
  GuiImage a;
  GuiImage b;
  GuiImageFromHandle(a, IMAGE_SYSBITMAP, bitmap);
  GuiImageFromHandle(b, IMAGE_SYSBITMAP, bitmap);
  EXPECT_EQ(a.entry(), b.entry());
  EXPECT_EQ(a.entry()->refCount, 2);
  EXPECT_EQ(GuiImageSame(a, b), 1U);
  GuiImage c;
  GuiImageFromHandle(c, IMAGE_BITMAP, bitmap);
  EXPECT_NE(c.entry(), a.entry());
  EXPECT_EQ(GuiImageKind(c), IMAGE_BITMAP);
  EXPECT_EQ(listLength(a), 2);
  // Both entries hold the same handle: wrapping it twice as two kinds is the caller's affair;
  // keep one handle alive for the other by adding a reference before the first goes.
  GuiImageAddRefByHandle(bitmap);
}

TEST_F(GuiImageTest, IconsAndBitmapsLoadFromTheProgramsResources) {
  GuiImage icon;
  GuiImageLoad(icon, IMAGE_ICON, 1000, 0);
  EXPECT_NE(GuiImageHandle(icon), 0U);
  LONG cx = 0;
  LONG cy = 0;
  GuiImageSize(icon, cx, cy);
  EXPECT_EQ(cx, 32);
  EXPECT_EQ(cy, 32);
  GuiImage bitmap;
  GuiImageLoad(bitmap, IMAGE_BITMAP, 1001, 0);
  EXPECT_NE(GuiImageHandle(bitmap), 0U);
  GuiImage missing;
  // No resource has this number. The entry is made all the same, so callers have to test the
  // handle and not the entry to learn whether a load worked.
  GuiImageLoad(missing, IMAGE_ICON, 4242, 0);
  EXPECT_EQ(GuiImageHandle(missing), 0U) << "a failed load keeps an entry with handle 0";
  ASSERT_NE(missing.entry(), nullptr);
  // cx still holds 32 from the icon, so the 0 checked next shows that the size is written even
  // when there is no handle to measure.
  GuiImageSize(missing, cx, cy);
  EXPECT_EQ(cx, 0);
}

// Unlike GuiImageFromHandle, loading does not look for an entry to share: the same system icon
// loaded twice gives two entries.
TEST_F(GuiImageTest, LoadAlwaysMakesANewEntryWithItsOwnHandle) {
  GuiImage a;
  GuiImage b;
  GuiImageLoad(a, IMAGE_SYSICON, SPTR_ICONINFORMATION, 0);
  GuiImageLoad(b, IMAGE_SYSICON, SPTR_ICONINFORMATION, 0);
  ASSERT_NE(GuiImageHandle(a), 0U);
  EXPECT_NE(a.entry(), b.entry());
  EXPECT_EQ(GuiImageDiffer(a, b), 1U);
  GuiImage none;
  // A kind that cannot be loaded is still recorded in the entry, next to the handle 0.
  GuiImageLoad(none, 99, 1, 0);
  EXPECT_EQ(GuiImageHandle(none), 0U);
  EXPECT_EQ(GuiImageKind(none), 99U);
}

TEST_F(GuiImageTest, TheLastReferenceDestroysTheHandle) {
  // The copy is declared outside the block so that it outlives the first image. The count goes
  // from 1 to 2 with the assignment, back to 1 at the end of the block, and to 0 when the empty
  // image is assigned.
  GuiImage copy;
  HPOINTER pointer = 0;
  {
    GuiImage first;
    GuiImageLoad(first, IMAGE_SYSPOINTER, SPTR_ARROW, 0);
    pointer = GuiImageHandle(first);
    ASSERT_NE(pointer, 0U);
    copy = first;
    EXPECT_EQ(copy.entry()->refCount, 2);
  }
  POINTERINFO info{};
  EXPECT_TRUE(WinQueryPointerInfo(pointer, &info)) << "alive while a copy holds it";
  copy = GuiImageEmpty();
  EXPECT_FALSE(WinQueryPointerInfo(pointer, &info)) << "destroyed with the last reference";
}

TEST_F(GuiImageTest, ByHandleFindsTheFirstEntryAndReleasesToDestruction) {
  // TRUE asks for a copy of the system pointer, so the image holds a handle that it may destroy.
  const HPOINTER pointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, TRUE);
  GuiImage image;
  GuiImageFromHandle(image, IMAGE_POINTER, pointer);
  // The result tells whether an entry with this handle was found: 1 with the count raised from 1
  // to 2, then 1 again with it lowered. An unknown handle gives 0 and leaves the count alone.
  EXPECT_EQ(GuiImageAddRefByHandle(pointer), 1U);
  EXPECT_EQ(image.entry()->refCount, 2);
  EXPECT_EQ(GuiImageReleaseByHandle(pointer), 1U);
  EXPECT_EQ(image.entry()->refCount, 1);
  EXPECT_EQ(GuiImageReleaseByHandle(0xDEAD), 0U);
  EXPECT_EQ(GuiImageAddRefByHandle(0xDEAD), 0U);
  EXPECT_EQ(image.entry()->refCount, 1);
}

TEST_F(GuiImageTest, SizesComeFromTheBitmapOrThePointersColourBitmap) {
  // The sizes start at -1 so that the zeros expected for the empty image must have been written by
  // the call.
  LONG cx = -1;
  LONG cy = -1;
  GuiImageSize(GuiImageEmpty(), cx, cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  GuiImage check;
  GuiImageLoad(check, IMAGE_SYSBITMAP, SBMP_MENUCHECK, 0);
  BITMAPINFOHEADER header{};
  header.cbFix = sizeof header;
  // The expected size is asked from the bitmap itself and not written down, as the size of a
  // system bitmap depends on the system.
  ASSERT_TRUE(GpiQueryBitmapParameters(GuiImageHandle(check), &header));
  GuiImageSize(check, cx, cy);
  EXPECT_EQ(cx, header.cx);
  EXPECT_EQ(cy, header.cy);
  GuiImage icon;
  GuiImageLoad(icon, IMAGE_SYSICON, SPTR_ICONINFORMATION, 0);
  GuiImageSize(icon, cx, cy);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(GuiImageHandle(icon), &info));
  BITMAPINFOHEADER colour{};
  colour.cbFix = sizeof colour;
  // The colour bitmap has the size of the icon as seen; the mask is twice as high, so measuring
  // that one would double cy.
  ASSERT_TRUE(GpiQueryBitmapParameters(info.hbmColor, &colour));
  EXPECT_EQ(cx, colour.cx);
  EXPECT_EQ(cy, colour.cy);
  // Without this, two sizes of 0 would agree above and the test would pass without having measured
  // anything.
  EXPECT_GT(cx, 0);
}

// Draws into a memory space and answers its pels.
class DrawImageTest : public GuiImageTest {
 protected:
  // Draws with GuiDrawImage on the screen's space and cuts the square out of a session snapshot.
  // The image goes to the current position (8, 8), which must be the same afterwards. The result
  // pointer may be null when a case does not need the answer.
  pm::core::Surface drawnWith(const GuiImage& image, ULONG flags, BOOL* result = nullptr) {
    const HPS hps = WinGetScreenPS(HWND_DESKTOP);
    RECTL all{0, 0, 64, 64};
    // The square is whitened first, since earlier drawings stay on the screen and would otherwise
    // show through in the comparison.
    WinFillRect(hps, &all, CLR_WHITE);
    GuiMoveTo(hps, 8, 8);
    const BOOL r = GuiDrawImage(hps, image, flags);
    POINTL at{};
    GpiQueryCurrentPosition(hps, &at);
    EXPECT_EQ(at.x, 8);
    EXPECT_EQ(at.y, 8);
    WinReleasePS(hps);
    if (result) {
      *result = r;
    }
    EXPECT_TRUE(m_session.waitIdle());
    return pm::testing::crop(m_session.snapshot(), all);
  }

  // Makes the picture to compare with by calling WinDrawPointer itself, on the same white square
  // and at the same place, so a difference can only come from how GuiDrawImage chose its call and
  // flags.
  pm::core::Surface drawnDirectly(HPOINTER pointer, ULONG fs) {
    const HPS hps = WinGetScreenPS(HWND_DESKTOP);
    RECTL all{0, 0, 64, 64};
    WinFillRect(hps, &all, CLR_WHITE);
    WinDrawPointer(hps, 8, 8, pointer, fs);
    WinReleasePS(hps);
    EXPECT_TRUE(m_session.waitIdle());
    return pm::testing::crop(m_session.snapshot(), all);
  }

  pm::core::Surface bitmapDirectly(HBITMAP bitmap, ULONG fl) {
    const HPS hps = WinGetScreenPS(HWND_DESKTOP);
    RECTL all{0, 0, 64, 64};
    WinFillRect(hps, &all, CLR_WHITE);
    POINTL at{8, 8};
    // The null rectangle takes the whole bitmap. Both colours can be 0 because the callers pass
    // DBM_IMAGEATTRS, which takes them from the space's image attributes.
    WinDrawBitmap(hps, bitmap, nullptr, &at, 0, 0, fl);
    WinReleasePS(hps);
    EXPECT_TRUE(m_session.waitIdle());
    return pm::testing::crop(m_session.snapshot(), all);
  }
};

TEST_F(DrawImageTest, IconsTakeBothPointerFlags) {
  GuiImage icon;
  GuiImageLoad(icon, IMAGE_SYSICON, SPTR_ICONINFORMATION, 0);
  // For icons the two flags are passed on together, in contrast to bitmaps, where one of them
  // gives way.
  const auto both = drawnWith(icon, GUI_IMAGE_HALFTONED | GUI_IMAGE_INVERTED);
  PM_EXPECT_IMAGE(both, drawnDirectly(GuiImageHandle(icon), DP_HALFTONED | DP_INVERTED), "both flags");
  const auto plain = drawnWith(icon, 0);
  PM_EXPECT_IMAGE(plain, drawnDirectly(GuiImageHandle(icon), DP_NORMAL), "plain");
}

TEST_F(DrawImageTest, BitmapsDrawnInvertedWinOverHalftoned) {
  GuiImage check;
  GuiImageLoad(check, IMAGE_SYSBITMAP, SBMP_MENUCHECK, 0);
  const auto both = drawnWith(check, GUI_IMAGE_HALFTONED | GUI_IMAGE_INVERTED);
  // The expected picture has DBM_INVERT without DBM_HALFTONE: when both flags are given, the
  // halftone is dropped. The second half shows that halftoning does work by itself.
  PM_EXPECT_IMAGE(both, bitmapDirectly(GuiImageHandle(check), DBM_IMAGEATTRS | DBM_INVERT), "inverted");
  const auto half = drawnWith(check, GUI_IMAGE_HALFTONED);
  PM_EXPECT_IMAGE(half, bitmapDirectly(GuiImageHandle(check), DBM_IMAGEATTRS | DBM_HALFTONE), "halftoned");
}

TEST_F(DrawImageTest, SystemPointersTheEmptyImageAndFailedLoadsDrawNothing) {
  // Drawing the empty image leaves just the white square, which then serves as the picture of
  // "nothing drawn" for the other two cases.
  const auto blank = drawnWith(GuiImageEmpty(), 0);
  GuiImage arrow;
  GuiImageLoad(arrow, IMAGE_SYSPOINTER, SPTR_ARROW, 0);
  // This image has loaded a system pointer, so it is the kind IMAGE_SYSPOINTER that keeps it from
  // being drawn.
  PM_EXPECT_IMAGE(drawnWith(arrow, 0), blank, "system pointer");
  // It starts as TRUE so that the 0 checked at the end must be the answer of GuiDrawImage.
  BOOL result = TRUE;
  GuiImage failed;
  GuiImageLoad(failed, 99, 1, 0);
  PM_EXPECT_IMAGE(drawnWith(failed, 0, &result), blank, "failed load");
  EXPECT_EQ(result, 0);
}

}  // namespace
