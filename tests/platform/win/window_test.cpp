// Creation, destruction, the window tree, classes, window words, subclassing and window text.
//
// Creation and destruction edge cases as message sequences: a window that destroys itself on
// its first notifications is not reported as created, a child that destroys its parent from
// its own WM_DESTROY, and a window destroyed in the middle of painting.
//
// Subclassing as message sequences: a chain of subclass procedures sees every message newest
// first (sent, posted, and those the system itself sends), QWP_PFNWP follows the chain, and
// unsubclassing in reverse order restores each earlier procedure.
#include "win/window.h"

#include <cstring>
#include <string>

#include "core/wm_lock.h"
#include "geom_fixture.h"

namespace pm::testing {
namespace {

using WindowTest = WinTest;

// The position module's notifications at creation are tested with that module; here only what
// the window core itself sends is compared.
void ignorePositionMessages() {
  // These messages accompany creation, showing and activation. Left in the record, they would
  // break the exact comparisons of the tests that call this. The fixture's TearDown calls
  // resetIgnored, so the list has to be set up again in each test that needs it.
  for (ULONG msg : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_CALCVALIDRECTS,
                    WM_PAINT, WM_ERASEBACKGROUND, WM_ACTIVATE, WM_SETFOCUS, WM_FOCUSCHANGE}) {
    ignoreMessage(msg);
  }
}

// What a window could see of itself during WM_CREATE, kept for checks after WinCreateWindow has
// returned. The strings are copied out because cs holds only pointers to them. visibleAtCreate
// starts as true, so the test's check for false cannot pass unless the procedure really ran.
struct CreateCapture {
  CREATESTRUCT cs{};
  std::string text;
  std::string cls;
  MPARAM mp1 = nullptr;
  RECTL rectAtCreate{};
  bool visibleAtCreate = true;
};
CreateCapture g_capture;

// Fills g_capture on WM_CREATE and then hands the message to recordingProc, so the window also
// shows up in the recorded sequence. The strings are built straight from the structure's pointers,
// so a window of this class must be created with a non-null text.
MRESULT captureCreateProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    g_capture.cs = *static_cast<CREATESTRUCT*>(mp2);
    g_capture.text = g_capture.cs.pszText;
    g_capture.cls = g_capture.cs.pszClass;
    g_capture.mp1 = mp1;
    // Held while the Window pointer is looked up and read, and released at the end of this block,
    // before recordingProc handles the message.
    core::WmLock lock;
    const win::Window* w = win::findWindow(hwnd);
    g_capture.rectAtCreate = w->rect;
    g_capture.visibleAtCreate = win::hasVisibleStyle(*w);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, CreateSendsWmCreateWithControlDataAndCreateStruct) {
  ignorePositionMessages();
  ASSERT_TRUE(WinRegisterClass(hab, "Capture", captureCreateProc, 0, 0));
  const HWND owner = create("owner");
  // Drops what the owner's own creation recorded, so that the sequence below holds the new
  // window's messages alone.
  clearRecorded();
  int ctlData = 42;
  const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Capture", "hello", WS_VISIBLE | WS_TABSTOP, 10, 20, 300,
                                    200, owner, HWND_TOP, 77, &ctlData, nullptr);
  ASSERT_NE(hwnd, 0U);

  // WinCreateWindow: WM_CREATE, sent, with the control data in mp1.
  static constexpr MsgEntry kCreate[] = {{WM_CREATE, kSent, 0, 0, "hello"}};
  EXPECT_SEQUENCE(kCreate, "WinCreateWindow");
  EXPECT_EQ(g_capture.mp1, &ctlData);
  EXPECT_EQ(g_capture.text, "hello");
  EXPECT_EQ(g_capture.cls, "Capture");
  EXPECT_EQ(g_capture.cs.x, 10);
  EXPECT_EQ(g_capture.cs.y, 20);
  EXPECT_EQ(g_capture.cs.cx, 300);
  EXPECT_EQ(g_capture.cs.cy, 200);
  EXPECT_EQ(g_capture.cs.id, 77U);
  EXPECT_EQ(g_capture.cs.hwndOwner, owner);
  EXPECT_EQ(g_capture.cs.hwndParent, HWND_DESKTOP);
  EXPECT_EQ(g_capture.cs.flStyle, WS_VISIBLE | WS_TABSTOP);
  // The rectangle is there for the procedure to query, but the window is shown only afterwards.
  EXPECT_EQ(g_capture.rectAtCreate.xLeft, 10);
  // Window coordinates start at the bottom left and y grows upwards, so the top edge is y + cy =
  // 20 + 200 = 220.
  EXPECT_EQ(g_capture.rectAtCreate.yTop, 220);
  // The CREATESTRUCT already carries WS_VISIBLE as the caller asked for it, while the window's own
  // style does not have it yet. The bit is set only once WM_CREATE has been accepted, which the
  // next check confirms.
  EXPECT_FALSE(g_capture.visibleAtCreate);
  EXPECT_NE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE, 0U);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 77);
  EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), owner);
  EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), HWND_DESKTOP);
}

TEST_F(WindowTest, ClassStyleBitsPassIntoTheWindowStyle) {
  ASSERT_TRUE(
      WinRegisterClass(hab, "Clipper", WinDefWindowProc, CS_CLIPCHILDREN | CS_SYNCPAINT | CS_SIZEREDRAW, 0));
  // The style argument is 0, so any clip or synchronous-paint bit found in the window's style must
  // have come from its class.
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, "Clipper", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 1, nullptr, nullptr);
  const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  EXPECT_EQ(style & (WS_CLIPCHILDREN | WS_SYNCPAINT), WS_CLIPCHILDREN | WS_SYNCPAINT);
  EXPECT_EQ(style & CS_SIZEREDRAW, 0U) << "CS_SIZEREDRAW is no window style bit";
}

// An answer of TRUE to WM_CREATE means that the window refuses to be created. The procedure
// records messages itself instead of calling recordingProc, because it has to choose that answer;
// other messages get the default handling.
MRESULT refuseCreateProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  return msg == WM_CREATE ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WindowThatRefusesWmCreateIsDestroyedAndCreationFails) {
  ASSERT_TRUE(WinRegisterClass(hab, "Refuser", refuseCreateProc, 0, 0));
  const HWND parent = create("parent");
  clearRecorded();
  const HWND hwnd =
      WinCreateWindow(parent, "Refuser", "refused", 0, 0, 0, 10, 10, 0, HWND_TOP, 5, nullptr, nullptr);
  EXPECT_EQ(hwnd, 0U);
  // WinCreateWindow whose WM_CREATE answers TRUE: the window is destroyed again.
  static constexpr MsgEntry kRefused[] = {{WM_CREATE, kSent}, {WM_DESTROY, kSent}};
  EXPECT_SEQUENCE(kRefused, "refused WM_CREATE");
  // The failed call must also take the window out of its parent's child list. The parent had no
  // other child, so its topmost child is none.
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), 0U) << "no child left behind";
}

TEST_F(WindowTest, DestroySendsWmDestroyToTheWindowFirstThenItsDescendants) {
  const HWND parent = create("parent");
  const HWND first = create("first", parent);
  const HWND grandchild = create("grandchild", first);
  const HWND second = create("second", parent);  // in front of first
  clearRecorded();
  ASSERT_TRUE(WinDestroyWindow(parent));
  // WinDestroyWindow(parent): parent, then each child (front to back) followed by its own.
  static constexpr MsgEntry kDestroy[] = {
      {WM_DESTROY, kSent, 0, 0, "parent"},
      {WM_DESTROY, kSent, 0, 0, "second"},
      {WM_DESTROY, kSent, 0, 0, "first"},
      {WM_DESTROY, kSent, 0, 0, "grandchild"},
  };
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow");
  for (HWND hwnd : {parent, first, grandchild, second}) {
    // Empties the last error before each handle is tried, so that PMERR_INVALID_HWND below belongs
    // to this WinIsWindow call and not to the one before it.
    WinGetLastError(hab);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  }
}

// A parent that destroys its own child while handling WM_DESTROY. The child's handle is a static
// member because a window procedure is a plain function with no room for context; the test must
// set it before it destroys the parent.
struct DestroyChildOnDestroy {
  static inline HWND child = 0;
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Recording comes before the nested destroy, so the parent's WM_DESTROY stands ahead of the
    // child's in the record.
    recordMessage(hwnd, msg, mp1, mp2, 0);
    if (msg == WM_DESTROY) {
      EXPECT_TRUE(WinIsWindow(0, child)) << "children still work during the parent's WM_DESTROY";
      WinDestroyWindow(child);  // destroying what is already being destroyed changes nothing
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
};

TEST_F(WindowTest, DestroyingAChildFromTheParentsWmDestroySendsItOnlyOnce) {
  ASSERT_TRUE(WinRegisterClass(hab, "DestroyChild", DestroyChildOnDestroy::proc, 0, 0));
  const HWND parent = WinCreateWindow(HWND_DESKTOP, "DestroyChild", "parent", 0, 0, 0, 10, 10, 0, HWND_TOP, 0,
                                      nullptr, nullptr);
  DestroyChildOnDestroy::child = create("child", parent);
  clearRecorded();
  ASSERT_TRUE(WinDestroyWindow(parent));
  static constexpr MsgEntry kDestroy[] = {{WM_DESTROY, kSent, 0, 0, "parent"},
                                          {WM_DESTROY, kSent, 0, 0, "child"}};
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow from WM_DESTROY");
}

TEST_F(WindowTest, QueryWindowFollowsZOrderAndRelations) {
  const HWND parent = create("parent");
  const HWND a = create("a", parent);
  const HWND b = create("b", parent);                        // front: b a
  const HWND c = create("c", parent, 0, 0, 0, HWND_BOTTOM);  // b a c
  // Passing a sibling as the window to stand behind puts d directly after b, between b and a, not
  // at the back of the list.
  const HWND d = create("d", parent, 0, 0, 0, b);            // b d a c
  EXPECT_EQ(WinQueryWindow(parent, QW_TOP), b);
  EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), c);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), d);
  EXPECT_EQ(WinQueryWindow(d, QW_NEXT), a);
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
  EXPECT_EQ(WinQueryWindow(c, QW_NEXT), 0U);
  EXPECT_EQ(WinQueryWindow(b, QW_PREV), 0U);
  EXPECT_EQ(WinQueryWindow(a, QW_PREV), d);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), parent);
  // A window without children answers 0 to QW_TOP as a normal result. The unknown relation 99
  // below also answers 0, and only the last error tells the two apart.
  EXPECT_EQ(WinQueryWindow(a, QW_TOP), 0U);
  WinGetLastError(hab);
  EXPECT_EQ(WinQueryWindow(a, 99), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_PARAMETER_OUT_OF_RANGE);
}

TEST_F(WindowTest, FrameOwnerIsTheOwnerRaisedToASiblingOfTheWindow) {
  const HWND main = create("main");
  const HWND client = create("client", main);
  const HWND dialog = create("dialog", HWND_DESKTOP, 0, 0, client);
  EXPECT_EQ(WinQueryWindow(dialog, QW_OWNER), client);
  // The dialog's parent is the desktop and its owner is client, a child of main. Climbing from
  // client until the parent matches the dialog's own leads to main, which is the frame owner. A
  // window without an owner has no frame owner either.
  EXPECT_EQ(WinQueryWindow(dialog, QW_FRAMEOWNER), main);
  const HWND lonely = create("lonely");
  EXPECT_EQ(WinQueryWindow(lonely, QW_FRAMEOWNER), 0U);
}

TEST_F(WindowTest, SetParentMovesToTheTopOfTheNewParentAndRefusesCycles) {
  const HWND p1 = create("p1");
  const HWND p2 = create("p2");
  const HWND child = create("child", p1);
  const HWND other = create("other", p2);
  // Moving the child takes it out of p1's list, which becomes empty, and puts it in front of p2's
  // existing child, so the order under p2 is child, other.
  ASSERT_TRUE(WinSetParent(child, p2, FALSE));
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT), p2);
  EXPECT_EQ(WinQueryWindow(p2, QW_TOP), child);
  EXPECT_EQ(WinQueryWindow(child, QW_NEXT), other);
  EXPECT_EQ(WinQueryWindow(p1, QW_TOP), 0U);
  // After the move p2 is the child's parent, so putting p2 below the child would close a loop that
  // a walk up the parents could never leave. The refusal must also leave p2 where it was, under
  // the desktop.
  EXPECT_FALSE(WinSetParent(p2, child, FALSE)) << "a window cannot go below its own child";
  EXPECT_FALSE(WinSetParent(p2, p2, FALSE));
  EXPECT_EQ(WinQueryWindow(p2, QW_PARENT), HWND_DESKTOP);
  ASSERT_TRUE(WinSetParent(child, HWND_OBJECT, FALSE));
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT), HWND_OBJECT);
}

TEST_F(WindowTest, OwnerCanBeSetClearedAndIsDroppedWhenTheOwnerGoes) {
  const HWND a = create("a");
  const HWND b = create("b");
  ASSERT_TRUE(WinSetOwner(b, a));
  EXPECT_EQ(WinQueryWindow(b, QW_OWNER), a);
  EXPECT_FALSE(WinSetOwner(b, b));
  ASSERT_TRUE(WinDestroyWindow(a));
  EXPECT_EQ(WinQueryWindow(b, QW_OWNER), 0U) << "no handle of a destroyed window is kept";
  // An owner of 0 means no owner. The destruction of a has already cleared it here, and clearing
  // it once more still succeeds.
  ASSERT_TRUE(WinSetOwner(b, 0));
}

TEST_F(WindowTest, EnumerationIsASnapshotThatSkipsDestroyedWindows) {
  const HWND parent = create("parent");
  const HWND a = create("a", parent);
  const HWND b = create("b", parent);
  const HWND c = create("c", parent);  // order c b a
  // The list is fixed at this point as c, b, a. Destroying b after c was returned makes the next
  // call skip to a, and the window made later is not in the list at all.
  const HENUM henum = WinBeginEnumWindows(parent);
  ASSERT_NE(henum, 0U);
  EXPECT_EQ(WinGetNextWindow(henum), c);
  WinDestroyWindow(b);
  create("late", parent);  // made after the snapshot: not listed
  EXPECT_EQ(WinGetNextWindow(henum), a);
  EXPECT_EQ(WinGetNextWindow(henum), 0U);
  EXPECT_TRUE(WinEndEnumWindows(henum));
  // An enumeration handle can be ended once. The second attempt fails with PMERR_INVALID_HENUM,
  // and asking the ended handle for a window gives 0.
  EXPECT_FALSE(WinEndEnumWindows(henum));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HENUM);
  EXPECT_EQ(WinGetNextWindow(henum), 0U);
}

TEST_F(WindowTest, WindowFromIdFindsTheFrontmostChildWithTheId) {
  const HWND parent = create("parent");
  create("back", parent, 0, 7);
  // It has the same id as the window made before it but stands in front, so a search by id 7 must
  // stop here.
  const HWND front = create("front", parent, 0, 7);
  const HWND holder = create("holder", parent, 0, 8);
  create("grandchild", holder, 0, 9);
  EXPECT_EQ(WinWindowFromID(parent, 7), front);
  EXPECT_EQ(WinWindowFromID(parent, 9), 0U) << "only children, not descendants";
  EXPECT_EQ(WinWindowFromID(parent, 1234), 0U);
}

TEST_F(WindowTest, SystemWindowsAreTheDesktopAndTheObjectWindow) {
  EXPECT_EQ(WinQueryDesktopWindow(hab, 0), HWND_DESKTOP);
  EXPECT_EQ(WinQueryObjectWindow(HWND_DESKTOP), HWND_OBJECT);
  EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
  EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT), 0U);
  EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
  EXPECT_FALSE(WinDestroyWindow(HWND_OBJECT));
  const HWND object = create("object", HWND_OBJECT);
  EXPECT_EQ(WinQueryWindow(object, QW_PARENT), HWND_OBJECT);
  EXPECT_EQ(WinQueryWindow(HWND_OBJECT, QW_TOP), object);
  // A send to the desktop is answered on the calling thread by the default procedure.
  EXPECT_EQ(WinSendMsg(HWND_DESKTOP, WM_USER + 1, nullptr, nullptr), nullptr);
  PID pid = 0;
  // Thread ids start out as 99 so that the desktop's expected 0 proves that the call wrote the
  // value. The desktop belongs to no thread, while the object window's child reports the thread
  // that made it.
  TID tid = 99;
  EXPECT_TRUE(WinQueryWindowProcess(object, &pid, &tid));
  EXPECT_NE(pid, 0U);
  TID desktopTid = 99;
  EXPECT_TRUE(WinQueryWindowProcess(HWND_DESKTOP, nullptr, &desktopTid));
  EXPECT_NE(tid, 0U);
  EXPECT_EQ(desktopTid, 0U);
}

TEST_F(WindowTest, PublicClassesExistAndReportTheirInfo) {
  static constexpr PCSZ kNames[] = {WC_FRAME,      WC_COMBOBOX, WC_BUTTON,    WC_MENU,     WC_STATIC,
                                    WC_ENTRYFIELD, WC_LISTBOX,  WC_SCROLLBAR, WC_TITLEBAR, WC_MLE};
  for (PCSZ name : kNames) {
    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab, name, &info)) << name;
    EXPECT_NE(info.flClassStyle & CS_PUBLIC, 0U) << name;
    EXPECT_NE(info.pfnWindowProc, nullptr) << name;
    EXPECT_GE(info.cbWindowData, sizeof(void*)) << name << " has room for QWL_USER";
    // Created under the object window with no size, so each class goes through a real creation
    // without anything appearing on the desktop.
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, name, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(hwnd, 0U) << name;
    char buf[16] = {};
    // The returned length leaves out the terminating zero, so it equals strlen of the name.
    EXPECT_EQ(WinQueryClassName(hwnd, sizeof buf, buf), static_cast<LONG>(std::strlen(name)));
    EXPECT_STREQ(buf, name);
  }
  CLASSINFO frame{};
  ASSERT_TRUE(WinQueryClassInfo(hab, WC_FRAME, &frame));
  EXPECT_NE(frame.flClassStyle & CS_FRAME, 0U);
  // QWL_HWNDFOCUSSAVE is a byte offset into the window data, and the handle stored there takes
  // four bytes. The frame class must therefore reserve at least that offset plus 4.
  EXPECT_GE(frame.cbWindowData, static_cast<ULONG>(QWL_HWNDFOCUSSAVE + 4));
}

TEST_F(WindowTest, RegisterClassRefusesPublicNamesAndUpdatesPrivateOnes) {
  EXPECT_FALSE(WinRegisterClass(hab, WC_BUTTON, recordingProc, 0, 0));
  EXPECT_FALSE(WinRegisterClass(hab, "", recordingProc, 0, 0));
  EXPECT_FALSE(WinRegisterClass(hab, nullptr, recordingProc, 0, 0));
  EXPECT_FALSE(WinRegisterClass(hab, "NoProc", nullptr, 0, 0));
  ASSERT_TRUE(WinRegisterClass(hab, "Mine", WinDefWindowProc, CS_SIZEREDRAW, 4));
  // Registering a private class again replaces its whole definition: procedure, style and data
  // size. The styles are not merged, so CS_SIZEREDRAW is gone and CS_MOVENOTIFY alone is left, and
  // the data grows from 4 to 8 bytes.
  ASSERT_TRUE(WinRegisterClass(hab, "Mine", recordingProc, CS_MOVENOTIFY, 8));
  CLASSINFO info{};
  ASSERT_TRUE(WinQueryClassInfo(hab, "Mine", &info));
  EXPECT_EQ(info.flClassStyle, CS_MOVENOTIFY);
  EXPECT_EQ(info.pfnWindowProc, &recordingProc);
  EXPECT_EQ(info.cbWindowData, 8U);
  EXPECT_FALSE(WinQueryClassInfo(hab, "NoSuchClass", &info));
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr),
            0U);
  EXPECT_NE(WinGetLastError(hab), 0U);
}

TEST_F(WindowTest, WindowWordsHoldWholePointersAndCheckTheirRange) {
  const HWND hwnd = create("words");
  int target = 0;
  ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &target));
  EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &target);
  // Offset 8 leaves room for the pointer stored through QWL_USER, and a four-byte value there ends
  // at 12, inside the 16 bytes of kRecData.
  ASSERT_TRUE(WinSetWindowULong(hwnd, 8, 0xDEADBEEF));
  EXPECT_EQ(WinQueryWindowULong(hwnd, 8), 0xDEADBEEFU);
  // Reading two bytes at the same offset gives the low half, as on a little-endian machine:
  // 0xDEADBEEF yields 0xBEEF.
  EXPECT_EQ(WinQueryWindowUShort(hwnd, 8), 0xBEEF);
  // Only the bits set in the mask change. The mask 0x0000FFFF keeps 0xDEAD0000 of the old value
  // and takes 0xF00F from the new one, which gives 0xDEADF00F.
  ASSERT_TRUE(WinSetWindowBits(hwnd, 8, 0x0000F00F, 0x0000FFFF));
  EXPECT_EQ(WinQueryWindowULong(hwnd, 8), 0xDEADF00FU);
  EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &target) << "neighbouring words are untouched";

  WinGetLastError(hab);
  // The start, 16 - 2 = 14, is inside the data, but four bytes from there would end at 18. The
  // check has to cover the end of the access as well as its start.
  EXPECT_FALSE(WinSetWindowULong(hwnd, static_cast<LONG>(kRecData) - 2, 1)) << "a word must fit in the data";
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_PARAMETER_OUT_OF_RANGE);
  // With eight-byte pointers a read at offset 12 would run to 20, past the 16 bytes, so the answer
  // is null.
  EXPECT_EQ(WinQueryWindowPtr(hwnd, static_cast<LONG>(kRecData) - 4), nullptr);
  EXPECT_FALSE(WinSetWindowUShort(hwnd, -100, 1));

  ASSERT_TRUE(WinRegisterClass(hab, "NoWords", WinDefWindowProc, 0, 0));
  const HWND bare =
      WinCreateWindow(HWND_DESKTOP, "NoWords", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 3, nullptr, nullptr);
  EXPECT_FALSE(WinSetWindowPtr(bare, QWL_USER, &target)) << "a class without window data has no QWL_USER";

  // The system words exist in every window.
  ASSERT_TRUE(WinSetWindowUShort(bare, QWS_ID, 4321));
  EXPECT_EQ(WinQueryWindowUShort(bare, QWS_ID), 4321);
  // The id is part of the window's live state, so a lookup by id finds the window under its new
  // number straight away.
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 4321), bare);
  ASSERT_TRUE(WinSetWindowBits(bare, QWL_STYLE, WS_DISABLED, WS_DISABLED));
  EXPECT_NE(WinQueryWindowULong(bare, QWL_STYLE) & WS_DISABLED, 0U);
  EXPECT_EQ(WinQueryWindowULong(bare, QWL_HMQ), hmq);
  EXPECT_EQ(WinQueryWindowPtr(bare, QWP_PFNWP), reinterpret_cast<PVOID>(&WinDefWindowProc));
}

TEST_F(WindowTest, FrameWordsLiveInTheFramesWindowData) {
  const HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  const HWND child = create("child", frame);
  ASSERT_TRUE(WinSetWindowUShort(frame, QWS_FLAGS, FF_DLGDISMISSED));
  ASSERT_TRUE(WinSetWindowULong(frame, QWL_HWNDFOCUSSAVE, child));
  int record = 0;
  // Written last on purpose: a pointer stored in QWL_USER must not run into the flags or the saved
  // focus, which are read back right after it.
  ASSERT_TRUE(WinSetWindowPtr(frame, QWL_USER, &record));
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_FLAGS), FF_DLGDISMISSED);
  EXPECT_EQ(WinQueryWindowULong(frame, QWL_HWNDFOCUSSAVE), child);
  // The window manager's own accessors are checked against the same data. They work on the Window
  // itself, so the lock is held from the lookup to the last use of the pointer.
  core::WmLock lock;
  const win::Window* w = win::findWindow(frame);
  EXPECT_EQ(win::frameFlags(*w), FF_DLGDISMISSED);
  EXPECT_EQ(win::focusSave(*w), child);
}

// A subclass that answers one message itself and passes the others to the procedure it replaced.
// previous has to be set before the next message reaches the window, because proc calls through
// it; the test assigns it directly from the result of WinSubclassWindow.
struct Subclass {
  static inline PFNWP previous = nullptr;
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    recordMessage(hwnd, msg, mp1, mp2, kDefProc);  // marks the subclass's own view
    if (msg == WM_USER + 5) {
      return MRFROMLONG(55);  // handled here, never reaches the class procedure
    }
    return previous(hwnd, msg, mp1, mp2);
  }
};

TEST_F(WindowTest, SubclassingPutsTheNewProcedureInFrontOfTheOld) {
  const HWND hwnd = create("sub");
  clearRecorded();
  Subclass::previous = WinSubclassWindow(hwnd, Subclass::proc);
  EXPECT_EQ(Subclass::previous, &recordingProc);
  // The answer 55 is the subclass's own, which shows that its return value goes back to the sender
  // unchanged.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER + 5, nullptr, nullptr)), 55U);
  WinSendMsg(hwnd, WM_USER + 6, MPFROMLONG(1), MPFROMLONG(2));
  // The subclass sees both messages; the class procedure only the one passed on.
  static constexpr MsgEntry kSubclassed[] = {
      {WM_USER + 5, kDefProc, 0, 0, "sub"},
      {WM_USER + 6, kDefProc, 1, 2, "sub"},
      {WM_USER + 6, kSent | kMp1 | kMp2, 1, 2, "sub"},
  };
  EXPECT_SEQUENCE(kSubclassed, "subclassed window");
  // Each call returns the procedure it replaces, so restoring the old one hands back
  // Subclass::proc. A null procedure is refused with a null answer.
  EXPECT_EQ(WinSubclassWindow(hwnd, Subclass::previous), &Subclass::proc);
  EXPECT_EQ(WinSubclassWindow(hwnd, nullptr), nullptr);
}

TEST_F(WindowTest, WindowTextGoesThroughTheProcedure) {
  const HWND hwnd = create("texty");
  clearRecorded();
  ASSERT_TRUE(WinSetWindowText(hwnd, "Drive C"));
  char buf[64];
  // The count leaves out the terminating zero: "Drive C" has 7 characters. The length query below
  // must agree with it.
  EXPECT_EQ(WinQueryWindowText(hwnd, sizeof buf, buf), 7);
  EXPECT_STREQ(buf, "Drive C");
  EXPECT_EQ(WinQueryWindowTextLength(hwnd), 7);
  // WinSetWindowText, WinQueryWindowText, WinQueryWindowTextLength.
  static constexpr MsgEntry kText[] = {
      {WM_SETWINDOWPARAMS, kSent},
      {WM_QUERYWINDOWPARAMS, kSent},
      {WM_QUERYWINDOWPARAMS, kSent},
  };
  EXPECT_SEQUENCE(kText, "window text");
  char small[4];
  // Four bytes hold three characters and the terminator, so the text is cut to "Dri" and 3 is
  // returned. The queries from here on come after the sequence check and are not compared.
  EXPECT_EQ(WinQueryWindowText(hwnd, sizeof small, small), 3);
  EXPECT_STREQ(small, "Dri");
  ASSERT_TRUE(WinSetWindowText(hwnd, nullptr));
  EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
  EXPECT_EQ(WinQueryWindowText(hwnd, 0, buf), 0);
}

// Answers text queries from a fixed string instead of the text given at creation. The flags in
// fsStatus say what is wanted: the length goes into cchText, and for the text itself cchText is
// the limit on what may be copied into pszText.
MRESULT ownTextProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_QUERYWINDOWPARAMS) {
    auto* wp = static_cast<WNDPARAMS*>(mp1);
    if (wp->fsStatus & WPM_CCHTEXT) {
      wp->cchText = 5;
    }
    if (wp->fsStatus & WPM_TEXT) {
      std::strncpy(wp->pszText, "mine!", wp->cchText);  // does not terminate when cut
    }
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WindowThatKeepsItsOwnTextIsAskedAndItsAnswerIsTerminated) {
  ASSERT_TRUE(WinRegisterClass(hab, "OwnText", ownTextProc, 0, 0));
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, "OwnText", "ignored", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
  char buf[3];
  // The buffer holds two characters and a terminator. The procedure's strncpy stops at the limit
  // without writing a zero, so WinQueryWindowText has to end the string itself; 2 is the length
  // after the cut.
  EXPECT_EQ(WinQueryWindowText(hwnd, sizeof buf, buf), 2);
  EXPECT_STREQ(buf, "mi");
  EXPECT_EQ(WinQueryWindowTextLength(hwnd), 5);
}

// A subclass that hands its base a changed copy of the CREATESTRUCT (as an image static clears
// its "#1000" text) decides the text the window ends with; a procedure that never passes
// WM_CREATE on keeps WinCreateWindow's; a text set on purpose during WM_CREATE stays.
MRESULT changedCopyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    // The copy is shallow and lives on the stack, which is enough because it is used only during
    // the nested call. The original structure is left as WinCreateWindow filled it.
    CREATESTRUCT copy = *static_cast<CREATESTRUCT*>(mp2);
    copy.pszText = const_cast<PSZ>("");
    return WinDefWindowProc(hwnd, msg, mp1, &copy);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Accepts the creation with 0 but keeps WM_CREATE from the default procedure, so nothing below it
// gets to see the text in the CREATESTRUCT.
MRESULT keepsCreateProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return msg == WM_CREATE ? MRFROMLONG(0) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT setsTextThenPassesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    // The text is set before the default procedure sees a CREATESTRUCT that still says "#1000".
    // That later step must not overwrite "chosen".
    WinSetWindowText(hwnd, "chosen");
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, StoredTextIsTheOneTheCreationEndsWith) {
  struct Case {
    PCSZ cls;
    PFNWP proc;
    PCSZ expected;
  };
  for (const Case& c :
       {Case{"ChangedCopy", changedCopyProc, ""}, Case{"KeepsCreate", keepsCreateProc, "#1000"},
        Case{"SetsText", setsTextThenPassesProc, "chosen"}}) {
    ASSERT_TRUE(WinRegisterClass(hab, c.cls, c.proc, 0, 0));
    const HWND hwnd =
        WinCreateWindow(HWND_OBJECT, c.cls, "#1000", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(hwnd, 0U) << c.cls;
    char buf[16] = {};
    WinQueryWindowText(hwnd, sizeof buf, buf);
    EXPECT_STREQ(buf, c.expected) << c.cls;
    // Once created, a WM_CREATE sent again changes nothing.
    CREATESTRUCT later{};
    later.pszText = const_cast<PSZ>("later");
    // For the "SetsText" class this resent message sets "chosen" again and then passes "later" to
    // the default procedure. The text has to stay "chosen", because the structure's text counts
    // only while the window is being created.
    WinSendMsg(hwnd, WM_CREATE, nullptr, &later);
    WinQueryWindowText(hwnd, sizeof buf, buf);
    EXPECT_STREQ(buf, c.expected) << c.cls;
  }
}

TEST_F(WindowTest, BroadcastReachesChildrenDescendantsOrFramesAsAsked) {
  const HWND parent = create("parent");
  create("a", parent);
  const HWND b = create("b", parent);
  create("b1", b);
  const HWND frame =
      WinCreateWindow(parent, WC_FRAME, "", 0, 0, 0, 1, 1, 0, HWND_BOTTOM, 9, nullptr, nullptr);
  labelWindow(frame, "frame");
  // The frame class has its own procedure, so recordingProc is put in front to get the frame's
  // messages into the record. The frame was created with an empty text, which is why it was given
  // a label first.
  WinSubclassWindow(frame, recordingProc);
  clearRecorded();

  // The children from front to back are b, a and frame: b was made after a, and the frame was put
  // at the bottom. Without BMSG_DESCENDANTS the grandchild b1 is left out.
  ASSERT_TRUE(WinBroadcastMsg(parent, WM_USER + 1, nullptr, nullptr, BMSG_SEND));
  static constexpr MsgEntry kChildren[] = {
      {WM_USER + 1, kSent, 0, 0, "b"}, {WM_USER + 1, kSent, 0, 0, "a"}, {WM_USER + 1, kSent, 0, 0, "frame"}};
  EXPECT_SEQUENCE(kChildren, "BMSG_SEND");

  // Descendants are visited depth first: b1 comes right after its parent b and before b's sibling
  // a.
  ASSERT_TRUE(WinBroadcastMsg(parent, WM_USER + 2, nullptr, nullptr, BMSG_SEND | BMSG_DESCENDANTS));
  static constexpr MsgEntry kDescendants[] = {{WM_USER + 2, kSent, 0, 0, "b"},
                                              {WM_USER + 2, kSent, 0, 0, "b1"},
                                              {WM_USER + 2, kSent, 0, 0, "a"},
                                              {WM_USER + 2, kSent, 0, 0, "frame"}};
  EXPECT_SEQUENCE(kDescendants, "BMSG_SEND | BMSG_DESCENDANTS");

  ASSERT_TRUE(WinBroadcastMsg(parent, WM_USER + 3, nullptr, nullptr, BMSG_POST | BMSG_FRAMEONLY));
  EXPECT_SEQUENCE(nullptr, "BMSG_POST posts: nothing arrives before the queue is read");
  pumpUntilIdle();
  static constexpr MsgEntry kFrames[] = {{WM_USER + 3, kPosted, 0, 0, "frame"}};
  EXPECT_SEQUENCE(kFrames, "BMSG_POST | BMSG_FRAMEONLY");
  EXPECT_FALSE(WinBroadcastMsg(0x12345678, WM_USER, nullptr, nullptr, BMSG_SEND));
}

// Destroys a chosen sibling while handling a broadcast message. Clearing victim afterwards limits
// this to one time, and the message is recorded only after the destruction, so the victim's
// WM_DESTROY comes first in the expected sequence.
struct SiblingKiller {
  static inline HWND victim = 0;
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 9 && victim) {
      WinDestroyWindow(victim);
      victim = 0;
    }
    return recordingProc(hwnd, msg, mp1, mp2);
  }
};

TEST_F(WindowTest, BroadcastSkipsAWindowDestroyedOnTheWayWithoutAnError) {
  ASSERT_TRUE(WinRegisterClass(hab, "Killer", SiblingKiller::proc, 0, 0));
  const HWND parent = create("parent");
  SiblingKiller::victim = create("victim", parent);
  // Made after the victim and placed on top, the killer is reached first, while the victim is
  // still waiting for its turn in the broadcast.
  WinCreateWindow(parent, "Killer", "killer", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
  clearRecorded();
  WinGetLastError(hab);
  ASSERT_TRUE(WinBroadcastMsg(parent, WM_USER + 9, nullptr, nullptr, BMSG_SEND));
  // Sending to a handle that is no longer valid would leave an error behind. Zero shows that the
  // broadcast passed over the destroyed window quietly.
  EXPECT_EQ(WinGetLastError(hab), 0U);
  static constexpr MsgEntry kSeen[] = {{WM_DESTROY, kSent, 0, 0, "victim"},
                                       {WM_USER + 9, kSent, 0, 0, "killer"}};
  EXPECT_SEQUENCE(kSeen, "broadcast with a window destroyed on the way");
}

// Destroys itself on the message its window id names, passing everything on to the recorder.
MRESULT selfDestroyingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Recorded before the window is destroyed, so the message that triggers the destruction stands
  // ahead of WM_DESTROY in the record.
  const MRESULT result = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WinQueryWindowUShort(hwnd, QWS_ID)) {
    WinDestroyWindow(hwnd);
  }
  return result;
}

class LifecycleSequenceTest : public GeomTest {
 protected:
  // The base SetUp runs first because registering the class needs the anchor block it provides.
  void SetUp() override {
    GeomTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "SelfDestroying", selfDestroyingProc, 0, 0));
    ignoreMessage(WM_PAINT);
  }
  // dieOn is passed as the window id, which is where selfDestroyingProc looks for the message that
  // ends the window.
  HWND createDying(PCSZ name, HWND parent, ULONG style, ULONG dieOn) {
    return WinCreateWindow(parent, "SelfDestroying", name, style, 0, 0, 10, 10, 0, HWND_TOP, dieOn, nullptr,
                           nullptr);
  }
};

TEST_F(LifecycleSequenceTest, AWindowGoneBeforeCreationEndsIsNotReportedAsCreated) {
  struct Case {
    const char* name;
    ULONG dieOn;
  };
  // Three points during creation: WM_CREATE itself, then the size and show messages that follow
  // it. A check made only after WM_CREATE would let the last two return a dead handle.
  const Case cases[] = {{"WM_CREATE", WM_CREATE}, {"WM_SIZE", WM_SIZE}, {"WM_SHOW", WM_SHOW}};
  for (const Case& c : cases) {
    const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 50, 50);
    clearRecorded();
    // Clears the error of any earlier call, so the code checked after the failed creation belongs
    // to that creation.
    core::takeError();
    EXPECT_EQ(createDying("dying", parent, WS_VISIBLE, c.dieOn), 0U) << "destroyed on " << c.name;
    EXPECT_NE(lastErrorNumber(), PMERR_OK) << c.name;
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), 0U) << c.name;
    // Whatever came before, the window heard its WM_DESTROY once and nothing after it.
    const std::vector<RecordedMsg> seen = takeRecorded();
    ASSERT_FALSE(seen.empty()) << c.name;
    EXPECT_EQ(seen.front().msg, WM_CREATE) << c.name;
    EXPECT_EQ(seen.back().msg, WM_DESTROY) << c.name;
    int destroys = 0;
    // Counting catches a second WM_DESTROY that is not the last message; the checks on the first
    // and last entries alone would miss it.
    for (const RecordedMsg& m : seen) {
      destroys += m.msg == WM_DESTROY ? 1 : 0;
    }
    EXPECT_EQ(destroys, 1) << c.name;
    WinDestroyWindow(parent);
  }
  // A window that survives its creation is reported as usual.
  const HWND kept = createDying("kept", HWND_DESKTOP, WS_VISIBLE, WM_USER);
  EXPECT_TRUE(WinIsWindow(hab, kept));
}

TEST_F(LifecycleSequenceTest, AChildThatDestroysItsParentFromItsWmDestroy) {
  const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 50, 50);
  const HWND sibling = make("sibling", parent, 0, 0, 5, 5);
  // The child destroys its parent when it hears WM_DESTROY, which it hears as a child of a
  // parent being destroyed already: each window still hears WM_DESTROY once.
  const HWND child =
      WinCreateWindow(parent, "SelfDestroying", "child", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(child, 0U);
  clearRecorded();
  ASSERT_TRUE(WinDestroyWindow(parent));
  static constexpr MsgEntry kDestroy[] = {
      {WM_DESTROY, kSent, 0, 0, "parent"},
      {WM_DESTROY, kSent, 0, 0, "child"},
      {WM_DESTROY, kSent, 0, 0, "sibling"},
  };
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow(parent)");
  for (HWND hwnd : {parent, sibling, child}) {
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
  }
}

// Destroys itself between WinBeginPaint and WinEndPaint.
MRESULT dyingPainter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The paint is handled here and not passed on, because the window has to be destroyed between
  // begin and end. The destroy sends WM_DESTROY back into this same procedure, where it falls
  // through to recordingProc while the paint is still open.
  if (msg == WM_PAINT) {
    recordMessage(hwnd, msg, mp1, mp2, 0);
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinDestroyWindow(hwnd);
    WinFillRect(hps, &rcl, CLR_RED);  // draws nowhere, harms nothing
    EXPECT_TRUE(WinEndPaint(hps)) << "the space is still the caller's to end";
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(LifecycleSequenceTest, AWindowDestroyedWhilePaintingEndsItsPaintCleanly) {
  // The fixture's SetUp ignores WM_PAINT, but this test counts paints, so the ignore list is
  // emptied and then rebuilt without it.
  resetIgnored();
  ignoreMessage(WM_ERASEBACKGROUND);
  ASSERT_TRUE(WinRegisterClass(hab, "DyingPainter", dyingPainter, 0, 0));
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 40, 40);
  const HWND w =
      WinCreateWindow(top, "DyingPainter", "w", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
  labelWindow(w, "w");
  for (ULONG msg : {WM_CREATE, WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_SHOW}) {
    ignoreMessage(msg);
  }
  pumpUntilIdle();
  const std::vector<RecordedMsg> seen = takeRecorded();
  EXPECT_FALSE(WinIsWindow(hab, w));
  EXPECT_TRUE(WinIsWindow(hab, top));
  int paintsOfW = 0;
  bool destroyed = false;
  // The flag is tested before it is updated, so WM_DESTROY itself passes and any later message to
  // w fails, a second WM_DESTROY included. Messages of the other window are left out of the count.
  for (const RecordedMsg& m : seen) {
    if (m.hwnd == w) {
      EXPECT_FALSE(destroyed) << "nothing after WM_DESTROY: " << messageName(m.msg);
      paintsOfW += m.msg == WM_PAINT ? 1 : 0;
      destroyed |= m.msg == WM_DESTROY;
    }
  }
  EXPECT_EQ(paintsOfW, 1);
  EXPECT_TRUE(destroyed);
}

// Each level records the message with its level number in mp2 and passes it on.
template <int Level>
struct Layer {
  // Each value of Level gives a separate class with its own previous, so two layers can be stacked
  // without overwriting each other's link in the chain.
  static inline PFNWP previous = nullptr;
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg >= WM_USER || msg == WM_SIZE || msg == WM_DESTROY) {
      // Only the record gets the level number in place of mp2. The next procedure receives the
      // original value, so the layers below work on an unchanged message.
      recordMessage(hwnd, msg, mp1, MPFROMLONG(Level), kDefProc);
    }
    return previous(hwnd, msg, mp1, mp2);
  }
};

using SubclassSequenceTest = GeomTest;

TEST_F(SubclassSequenceTest, AChainSeesEveryMessageNewestFirstAndUnwinds) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 10, 10, 0);
  // The order matters: layer 2 must find layer 1 already installed so that its previous points
  // there. The chain then runs from layer 2 to layer 1 to recordingProc.
  Layer<1>::previous = WinSubclassWindow(w, Layer<1>::proc);
  Layer<2>::previous = WinSubclassWindow(w, Layer<2>::proc);
  ASSERT_EQ(Layer<1>::previous, &recordingProc);
  ASSERT_EQ(Layer<2>::previous, &Layer<1>::proc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), &Layer<2>::proc);
  ignoreMessage(WM_ADJUSTWINDOWPOS);
  ignoreMessage(WM_WINDOWPOSCHANGED);
  ignoreMessage(WM_MOVE);
  ignoreMessage(WM_PAINT);
  clearRecorded();

  // A send, a post and a message the system sends: each goes through layer 2, layer 1, then
  // the class procedure.
  WinSendMsg(w, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
  pumpUntilIdle();
  WinSetWindowPos(w, 0, 0, 0, 20, 20, SWP_SIZE);
  onWorker([w] { WinSendMsg(w, WM_USER + 3, nullptr, nullptr); });  // handled here meanwhile
  // Four messages pass three procedures each, which gives twelve entries. WM_SIZE is left off the
  // ignore list above so that it can stand for the messages the system sends by itself.
  static constexpr MsgEntry kChain[] = {
      {WM_USER + 1, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 1, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 1, kSent, 0, 0, "w"},
      {WM_USER + 2, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 2, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 2, kPosted, 0, 0, "w"},
      {WM_SIZE, kDefProc | kMp2, 0, 2, "w"},
      {WM_SIZE, kDefProc | kMp2, 0, 1, "w"},
      {WM_SIZE, kSent, 0, 0, "w"},
      {WM_USER + 3, kDefProc | kMp2, 0, 2, "w"},
      {WM_USER + 3, kDefProc | kMp2, 0, 1, "w"},
      {WM_USER + 3, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kChain, "two subclass layers");

  // Taking layer 2 off leaves layer 1 in front of the class procedure.
  EXPECT_EQ(WinSubclassWindow(w, Layer<2>::previous), &Layer<2>::proc);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(w, QWP_PFNWP)), &Layer<1>::proc);
  WinSendMsg(w, WM_USER + 4, nullptr, nullptr);
  static constexpr MsgEntry kOne[] = {{WM_USER + 4, kDefProc | kMp2, 0, 1, "w"},
                                      {WM_USER + 4, kSent, 0, 0, "w"}};
  EXPECT_SEQUENCE(kOne, "one layer left");
  // Destruction reaches the procedure in front too.
  WinDestroyWindow(w);
  static constexpr MsgEntry kDestroy[] = {{WM_DESTROY, kDefProc | kMp2, 0, 1, "w"},
                                          {WM_DESTROY, kSent, 0, 0, "w"}};
  EXPECT_SEQUENCE(kDestroy, "WM_DESTROY through the subclass");
}

// Subclasses its own window while handling a message: the next message already goes to the
// new procedure, the rest of this one stays with the old.
struct SelfSubclass {
  static inline PFNWP previous = nullptr;
  static MRESULT replacement(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    recordMessage(hwnd, msg, mp1, MPFROMLONG(9), kDefProc);
    return previous(hwnd, msg, mp1, mp2);
  }
  static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The test on previous makes the window subclass itself only once. The replacement passes
    // messages back to proc, so a second round would store the replacement as its own previous
    // procedure, and it would then call itself without end.
    if (msg == WM_USER + 1 && previous == nullptr) {
      // previous must be set before the nested send on the next line, because the replacement
      // calls through it at once.
      previous = WinSubclassWindow(hwnd, replacement);
      WinSendMsg(hwnd, WM_USER + 2, nullptr, nullptr);  // already through the replacement
    }
    return recordingProc(hwnd, msg, mp1, mp2);
  }
};

TEST_F(SubclassSequenceTest, SubclassingInsideTheProcedureTakesEffectForTheNextMessage) {
  // The static member keeps its value for as long as the process runs. When the test is repeated
  // in one process, an old value would stop proc from subclassing the new window.
  SelfSubclass::previous = nullptr;
  ASSERT_TRUE(WinRegisterClass(hab, "SelfSubclass", SelfSubclass::proc, 0, 0));
  const HWND w =
      WinCreateWindow(HWND_DESKTOP, "SelfSubclass", "w", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  labelWindow(w, "w");
  clearRecorded();
  WinSendMsg(w, WM_USER + 1, nullptr, nullptr);
  // The nested message is finished before the outer one is recorded, so WM_USER + 2 comes first,
  // seen by the replacement and then by the class. WM_USER + 1 has no entry marked 9, because its
  // handling began with the old procedure.
  static constexpr MsgEntry kSelf[] = {
      {WM_USER + 2, kDefProc | kMp2, 0, 9, "w"},
      {WM_USER + 2, kSent, 0, 0, "w"},
      {WM_USER + 1, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kSelf, "WinSubclassWindow from inside the procedure");
  EXPECT_EQ(SelfSubclass::previous, &SelfSubclass::proc);
}

}  // namespace
}  // namespace pm::testing
