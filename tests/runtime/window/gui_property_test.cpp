// The property protocol: the generic properties as a runtime window answers them, the typed
// wrappers, the owner walk, descriptors of any window, and the pointer slot.
#include "window/gui_property.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/gpibitmap.h"
#include "pm/winframe.h"
#include "pm/winpos.h"
#include "testing/input.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"
#include "window/gui_runtime.h"

namespace {

// What reached the procedure behind the generic handler.
std::vector<ULONG> g_passedOn;

// Logs each message before default handling. An empty log therefore means that GuiGenericProc
// dealt with the message itself, which is how the tests tell an answered property from one handed
// on.
MRESULT baseProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_passedOn.push_back(msg);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A runtime window: its area at 0, everything through the generic handler.
MRESULT runtimeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GuiGenericProc(&baseProc, hwnd, msg, mp1, mp2);
}

// A window that knows a double-valued property of its own, number 30.
double g_stored = 0.0;
// Reading and writing share one branch because mp2 is the address of the caller's double in both
// directions; only the side of the assignment differs. The property number is in the high word of
// mp1. Any other number or message goes on to runtimeProc, so such a window still has the generic
// properties.
MRESULT doubleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if ((msg == WM_GUIGETPROPERTY || msg == WM_GUISETPROPERTY) && SHORT2FROMMP(mp1) == 30) {
    auto* value = static_cast<double*>(PVOIDFROMMP(mp2));
    if (msg == WM_GUISETPROPERTY) {
      g_stored = *value;
    } else {
      *value = g_stored;
    }
    return nullptr;
  }
  return runtimeProc(hwnd, msg, mp1, mp2);
}

// A client that answers WM_GUIGETWINDOW with a descriptor of its own.
MRESULT namedClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The parent is reported as the frame, so this answer holds only for a window created directly
  // under its frame. The id is fixed at 3000 and has to match the id the test gives the frame.
  if (msg == WM_GUIGETWINDOW) {
    auto* out = static_cast<GuiWindow*>(PVOIDFROMMP(mp2));
    std::strcpy(out->szType, "Frame");
    out->id = 3000;
    out->hwndClient = hwnd;
    out->hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiPropertyTest : public ::testing::Test {
 protected:
  // The classes must be registered before make() can create a window of them. The log is cleared
  // first, so whatever the creation of m_window passes on is still in it afterwards; a test that
  // inspects the log has to clear it again.
  void SetUp() override {
    g_passedOn.clear();
    GuiInitDescriptorsForTest();
    // The extra window bytes hold the runtime area that GuiGenericProc works on. NamedClient below
    // reserves none because its procedure never goes through the generic handler.
    WinRegisterClass(m_session.hab(), "RtWindow", &runtimeProc, 0, kGuiAreaSize);
    WinRegisterClass(m_session.hab(), "RtDouble", &doubleProc, 0, kGuiAreaSize);
    WinRegisterClass(m_session.hab(), "NamedClient", &namedClientProc, 0, 0);
    m_window = make("RtWindow", HWND_DESKTOP, 10, 20, 40, 30, 7);
  }

  // The predefined descriptors as GuiInit fills them, for this test's thread.
  void GuiInitDescriptorsForTest() {
    // Each test has a session of its own, so handles left from an earlier test mean nothing here.
    // The whole descriptor is reset before its type and handles are filled in again.
    GuiWindow& desktop = *GuiDesktopWindow();
    desktop = GuiWindow{};
    std::strcpy(desktop.szType, "Desktop");
    desktop.hwndFrame = desktop.hwndClient = WinQueryDesktopWindow(m_session.hab(), 0);
    GuiWindow& object = *GuiObjectWindow();
    object = GuiWindow{};
    std::strcpy(object.szType, "Object");
    object.hwndFrame = object.hwndClient = WinQueryObjectWindow(HWND_DESKTOP);
    GuiSetProgramName("Plenora", "Plenora");
  }

  // Frame and client are the same handle, as these windows have no separate client. The check is
  // an EXPECT because an ASSERT cannot be used in a function that returns a value; after a failure
  // the caller goes on with a zero handle.
  GuiWindow make(PCSZ cls, HWND parent, LONG x, LONG y, LONG cx, LONG cy, USHORT id) {
    GuiWindow w{};
    w.hwndFrame =
        WinCreateWindow(parent, cls, "", WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, id, nullptr, nullptr);
    w.hwndClient = w.hwndFrame;
    w.id = id;
    EXPECT_NE(w.hwndFrame, 0U);
    return w;
  }

  pm::testing::Session m_session;
  pm::testing::MessageBoxAnswerer m_boxes;
  GuiWindow m_window{};
};

TEST_F(GuiPropertyTest, CreationRecordsThePlaceInTheRuntimeArea) {
  const HWND hwnd = m_window.hwndFrame;
  // The four numbers are those SetUp passed to make(). They are read straight from the window
  // words, not through the property messages, so this checks the layout of the area itself.
  EXPECT_EQ(WinQueryWindowUShort(hwnd, kGuiAreaX), 10);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, kGuiAreaY), 20);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, kGuiAreaCx), 40);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, kGuiAreaCy), 30);
  EXPECT_EQ(WinQueryWindowPtr(hwnd, kGuiAreaPointer), nullptr);
  EXPECT_EQ(GuiDataIndex(hwnd), 0);
}

TEST_F(GuiPropertyTest, PlacesAreSetSignedAndReadBackUnsignedOrSigned) {
  // The place is kept in 16 bits: -10 is stored as 0xFFF6, which reads as 65526 when widened
  // without a sign and as -10 again when taken as a SHORT.
  GuiSetShort(m_window, PROP_X, -10);
  EXPECT_EQ(GuiGetLong(m_window, PROP_X), 65526U);
  EXPECT_EQ(GuiGetShort(m_window, PROP_X), -10);
  // Setting x alone must leave y at the 20 it was created with.
  EXPECT_EQ(GuiGetShort(m_window, PROP_Y), 20);
  GuiSetShort(m_window, PROP_WIDTH, 55);
  GuiSetShort(m_window, PROP_HEIGHT, 44);
  // Asks the window manager as well, so the properties are known to have moved and sized the real
  // window and not just changed the recorded numbers.
  SWP swp{};
  WinQueryWindowPos(m_window.hwndFrame, &swp);
  EXPECT_EQ(swp.x, -10);
  EXPECT_EQ(swp.y, 20);
  EXPECT_EQ(swp.cx, 55);
  EXPECT_EQ(swp.cy, 44);
}

TEST_F(GuiPropertyTest, TextIsAHeapCopyAndNullClearsIt) {
  GuiString text;
  // The window was created with an empty title, and reading it still has to give a buffer holding
  // the terminator. Callers can then use the result as a C string without a null check.
  GuiGetText(m_window, PROP_TEXT, text);
  ASSERT_NE(GuiStrText(text), nullptr) << "a one-byte buffer, not none";
  EXPECT_STREQ(GuiStrText(text), "");
  GuiSetText(m_window, PROP_TEXT, GuiStrFromText("Drive C:"));
  GuiGetText(m_window, PROP_TEXT, text);
  EXPECT_STREQ(GuiStrText(text), "Drive C:");
  // A default GuiString has no buffer at all, unlike the empty string read above. Setting it must
  // empty the title.
  GuiSetText(m_window, PROP_TEXT, GuiString());
  EXPECT_EQ(WinQueryWindowTextLength(m_window.hwndFrame), 0);
}

TEST_F(GuiPropertyTest, IdVisibilityEnablingAndUpdate) {
  EXPECT_EQ(GuiGetShort(m_window, PROP_ID), 7);
  // The new id has to show up in the window's own QWS_ID word, because lookups by id use that and
  // not the descriptor, which still says 7.
  GuiSetShort(m_window, PROP_ID, 9);
  EXPECT_EQ(WinQueryWindowUShort(m_window.hwndFrame, QWS_ID), 9);
  EXPECT_EQ(GuiGetShort(m_window, PROP_VISIBLE), 1);
  GuiSetShort(m_window, PROP_VISIBLE, 0);
  EXPECT_FALSE(WinIsWindowVisible(m_window.hwndFrame));
  GuiSetShort(m_window, PROP_ENABLED, 0);
  EXPECT_EQ(GuiGetShort(m_window, PROP_ENABLED), 0);
  // Nothing can be compared here, since PROP_UPDATE reads as 0 whatever was set. Updating is
  // switched back on so that the window is not left with it off.
  GuiSetShort(m_window, PROP_UPDATE, 0);
  GuiSetShort(m_window, PROP_UPDATE, 1);
}

TEST_F(GuiPropertyTest, UnknownNumbersAnswerZeroAndAreNotPassedOn) {
  // PROP_UPDATE is in the list because it can be set but not read. The log is cleared in each
  // round: the first time it may hold creation messages, and later a failure for one number must
  // not count against the next.
  for (USHORT property : {USHORT{0}, USHORT{8}, USHORT{9}, PROP_UPDATE, USHORT{15}, USHORT{200}}) {
    g_passedOn.clear();
    EXPECT_EQ(GuiGetLong(m_window, property), 0U) << property;
    GuiSetLong(m_window, property, 5U);
    EXPECT_TRUE(g_passedOn.empty()) << property;
  }
  // Other messages reach the base procedure.
  WinSendMsg(m_window.hwndFrame, WM_GUIWINDOWLOADED, MPVOID, MPVOID);
  EXPECT_EQ(g_passedOn, std::vector<ULONG>{WM_GUIWINDOWLOADED});
}

TEST_F(GuiPropertyTest, WrappersOnANonexistentWindowReportErrorFourAndGiveNeutralValues) {
  // A zeroed descriptor has no frame handle, which the wrappers take as a window not created. The
  // text starts as "x" so that the length of 0 checked further down proves it was emptied and not
  // just left alone.
  GuiWindow none{};
  GuiString text = GuiStrFromText("x");
  GuiImage image;
  EXPECT_EQ(GuiGetLong(none, PROP_X), 0U);
  EXPECT_EQ(GuiGetShort(none, PROP_X), 0);
  EXPECT_EQ(GuiGetDouble(none, 30), 0.0);
  GuiGetText(none, PROP_TEXT, text);
  GuiGetPointer(none, PROP_POINTER, image);
  GuiSetShort(none, PROP_X, 1);
  GuiSetLong(none, PROP_X, 1U);
  GuiSetText(none, PROP_TEXT, text);
  GuiSetDouble(none, 30, 1.5);
  EXPECT_EQ(GuiStrLength(text), 0);
  EXPECT_EQ(GuiImageHandle(image), 0U);
  const auto boxes = m_boxes.boxes();
  // Five reads and four writes, one box for each call. The ASSERT keeps the loop below from
  // passing on an empty list.
  ASSERT_EQ(boxes.size(), 9U);
  for (const auto& box : boxes) {
    // The whole text is compared, including the space before the second line break.
    EXPECT_EQ(box.text, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");
  }
}

TEST_F(GuiPropertyTest, DoublesTravelThroughMemory) {
  const GuiWindow w = make("RtDouble", HWND_DESKTOP, 0, 0, 5, 5, 2);
  // 2.75 has an exact binary form, so plain equality is enough. The value is checked in g_stored
  // first, which tells a fault in writing from one in reading.
  GuiSetDouble(w, 30, 2.75);
  EXPECT_EQ(g_stored, 2.75);
  EXPECT_EQ(GuiGetDouble(w, 30), 2.75);
}

TEST_F(GuiPropertyTest, OwnerUnderWalksUpToTheChildOfTheParent) {
  // The chain is desktop, a, b, c. The walk climbs from the second argument until the parent of
  // the window it stands on is the first argument: under a it stops at b, under b at c itself,
  // under the desktop at a.
  const GuiWindow a = make("RtWindow", HWND_DESKTOP, 0, 0, 50, 50, 1);
  const GuiWindow b = make("RtWindow", a.hwndFrame, 0, 0, 20, 20, 2);
  const GuiWindow c = make("RtWindow", b.hwndFrame, 0, 0, 5, 5, 3);
  const HWND desktop = GuiDesktopWindow()->hwndFrame;
  EXPECT_EQ(GuiOwnerUnder(a.hwndFrame, c.hwndFrame), b.hwndFrame);
  EXPECT_EQ(GuiOwnerUnder(b.hwndFrame, c.hwndFrame), c.hwndFrame);
  EXPECT_EQ(GuiOwnerUnder(desktop, c.hwndFrame), a.hwndFrame);
  // m_window is no ancestor of c, so the walk never meets it and ends at the desktop. A null start
  // gives null, and the desktop as start gives the desktop.
  EXPECT_EQ(GuiOwnerUnder(m_window.hwndFrame, c.hwndFrame), desktop);
  EXPECT_EQ(GuiOwnerUnder(a.hwndFrame, 0), 0U);
  EXPECT_EQ(GuiOwnerUnder(a.hwndFrame, desktop), desktop);
}

TEST_F(GuiPropertyTest, NewParentKeepsTheOwnerInsideItsTree) {
  const GuiWindow a = make("RtWindow", HWND_DESKTOP, 0, 0, 50, 50, 1);
  const GuiWindow child = make("RtWindow", a.hwndFrame, 0, 0, 20, 20, 2);
  const GuiWindow moving = make("RtWindow", HWND_DESKTOP, 0, 0, 5, 5, 3);
  // The owner is set directly, to a window that already lies below the future parent. Reparenting
  // to a then finds child as the ancestor under a, which is the same window, so the owner stays.
  WinSetOwner(moving.hwndFrame, child.hwndFrame);
  GuiSetLong(moving, PROP_PARENT, &a);
  EXPECT_EQ(WinQueryWindow(moving.hwndFrame, QW_PARENT), a.hwndFrame);
  EXPECT_EQ(WinQueryWindow(moving.hwndFrame, QW_OWNER), child.hwndFrame);
  // The moved window must also come out on top of its new siblings, here above child.
  EXPECT_EQ(WinQueryWindow(a.hwndFrame, QW_TOP), moving.hwndFrame);
  // An owner outside the new parent's children becomes its ancestor there, or the desktop.
  GuiSetLong(moving, PROP_OWNER, &m_window);
  // The parent is a by now, and m_window hangs from the desktop. Walking up from m_window never
  // reaches a, so the desktop becomes the owner in place of the window asked for.
  EXPECT_EQ(WinQueryWindow(moving.hwndFrame, QW_OWNER), GuiDesktopWindow()->hwndFrame);
}

TEST_F(GuiPropertyTest, ParentAndOwnerAreReadAsDescriptors) {
  GuiWindow parent{};
  // Sent as a raw message because the answer is a whole descriptor, which the procedure writes
  // through mp2.
  GuiSendMsg(m_window.hwndFrame, WM_GUIGETPROPERTY, GuiPropertyParam(PROP_PARENT, 0), MPFROMP(&parent));
  EXPECT_STREQ(parent.szType, "Desktop");
  const GuiWindow a = make("RtWindow", HWND_DESKTOP, 0, 0, 50, 50, 1);
  const GuiWindow b = make("RtWindow", a.hwndFrame, 0, 0, 20, 20, 2);
  GuiSendMsg(b.hwndFrame, WM_GUIGETPROPERTY, GuiPropertyParam(PROP_PARENT, 0), MPFROMP(&parent));
  // runtimeProc has no descriptor of its own for the window, so a generic one is made: type
  // "Unknown", the handle, the id, and as procedure the base that was given to GuiGenericProc.
  EXPECT_STREQ(parent.szType, "Unknown");
  EXPECT_EQ(parent.hwndFrame, a.hwndFrame);
  EXPECT_EQ(parent.id, 1U);
  EXPECT_EQ(parent.pfnWindowProc, &baseProc);
}

TEST_F(GuiPropertyTest, FramesAreIdentifiedByTheirClientAndOthersByThePredefined) {
  // The frame does not describe itself. Its child with the id FID_CLIENT is asked, and the "Frame"
  // and 3000 checked below are what namedClientProc writes.
  const HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 50, 50, 0, HWND_TOP, 3000, nullptr, nullptr);
  ASSERT_NE(frame, 0U);
  WinCreateWindow(frame, "NamedClient", "", 0, 0, 0, 10, 10, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
  GuiWindow out{};
  GuiIdentifyWindow(out, frame);
  EXPECT_STREQ(out.szType, "Frame");
  EXPECT_EQ(out.id, 3000U);
  EXPECT_EQ(out.hwndFrame, frame);
  GuiIdentifyWindow(out, WinQueryObjectWindow(HWND_DESKTOP));
  EXPECT_STREQ(out.szType, "Object");
  // Not a window handle. The descriptor still holds the object window from the call before, so the
  // empty type and zero handle show that it was cleared.
  GuiIdentifyWindow(out, 0xBAD);
  EXPECT_STREQ(out.szType, "");
  EXPECT_EQ(out.hwndFrame, 0U);
  // A window that does not know WM_GUIGETWINDOW leaves the descriptor as it was.
  const HWND plain =
      WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "", 0, 0, 0, 5, 5, 0, HWND_TOP, 4, nullptr, nullptr);
  std::strcpy(out.szType, "kept");
  GuiIdentifyWindow(out, plain);
  EXPECT_STREQ(out.szType, "kept");
}

TEST_F(GuiPropertyTest, ThePointerSlotHoldsAReferenceOfItsOwn) {
  GuiImage arrow;
  // The count is 1 for arrow alone, 2 once the window's slot holds it, and 3 after read has taken
  // it too.
  GuiImageFromHandle(arrow, IMAGE_SYSPOINTER, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE));
  GuiSetLong(m_window, PROP_POINTER, &arrow);
  EXPECT_EQ(arrow.entry()->refCount, 2);
  GuiImage read;
  GuiGetPointer(m_window, PROP_POINTER, read);
  EXPECT_EQ(GuiImageHandle(read), GuiImageHandle(arrow));
  EXPECT_EQ(arrow.entry()->refCount, 3);
  // An empty image clears the slot. Arrow and read still hold the pointer, so the count falls from
  // 3 to 2 and the image must not be freed.
  GuiImage other;
  GuiSetLong(m_window, PROP_POINTER, &other);
  EXPECT_EQ(arrow.entry()->refCount, 2) << "the old reference was released";
}

TEST_F(GuiPropertyTest, APointerOnAWindowShowsWhileTheMouseIsOverIt) {
  GuiImage wait;
  GuiImageFromHandle(wait, IMAGE_SYSPOINTER, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE));
  // The window covers x from 10 to 49 and y from 20 to 49. So 200,200 is outside it and 20,30
  // inside. The wait lets the movement be handled before the current pointer is read.
  pm::testing::movePointer(POINTL{200, 200});
  ASSERT_TRUE(m_session.waitIdle());
  const HPOINTER before = WinQueryPointer(HWND_DESKTOP);
  GuiSetLong(m_window, PROP_POINTER, &wait);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), before) << "not over the window";
  pm::testing::movePointer(POINTL{20, 30});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), GuiImageHandle(wait));
}

TEST_F(GuiPropertyTest, TheDesktopIsAnsweredWithoutBeingSent) {
  const GuiWindow& desktop = *GuiDesktopWindow();
  EXPECT_EQ(GuiDataIndex(desktop.hwndFrame), 0);
  // The desktop belongs to none of the classes registered in SetUp, so no procedure here could
  // answer for it; its width has to match the session's screen.
  EXPECT_EQ(GuiGetShort(desktop, PROP_WIDTH), pm::testing::Session::kScreen.cx);
}

}  // namespace
