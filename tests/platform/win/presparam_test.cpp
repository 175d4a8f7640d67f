// Presentation parameters: own and inherited values along the owner chain, the id found,
// colour-index conversion, removal, who hears WM_PRESPARAMCHANGED, creation parameters,
// malformed parameter blocks, dialog boxes that inherit from no window, a worker thread's change
// and bad handles.
//
// Presentation-parameter changes as message sequences: an inheritor on another thread hears the
// change on its own thread before the call returns, a window with its own value stops the
// change for everything it owns, and a new owner is inherited from at once.
#include "win/presparam.h"

#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "core/wm_lock.h"
#include "geom_fixture.h"
#include "testing/window_thread.h"

namespace pm::testing {
namespace {

class PresParamTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    for (ULONG msg : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT}) {
      ignoreMessage(msg);
    }
    // owner <- owned <- grandOwned, and sibling owned by owner too; none are parent-related.
    owner = make("owner", HWND_DESKTOP, 0, 0, 10, 10);
    owned = make("owned", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, owner);
    grandOwned = make("grand", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, owned);
    unrelated = make("unrelated", HWND_DESKTOP, 0, 0, 10, 10);
    clearRecorded();
  }
  static BOOL setColour(HWND hwnd, ULONG id, LONG value) {
    return WinSetPresParam(hwnd, id, sizeof value, &value);
  }
  static LONG query(HWND hwnd, ULONG id1, ULONG id2, ULONG fs, ULONG* found = nullptr) {
    LONG value = -1;
    ULONG id = 0;
    const ULONG n = WinQueryPresParam(hwnd, id1, id2, &id, sizeof value, &value, fs);
    if (found) {
      *found = id;
    }
    return n == sizeof value ? value : -1;
  }
  HWND owner = 0, owned = 0, grandOwned = 0, unrelated = 0;
};

TEST_F(PresParamTest, QueriesInheritAlongTheOwnerChainUnlessAsked) {
  ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0x112233));
  ULONG found = 0;
  EXPECT_EQ(query(grandOwned, PP_BACKGROUNDCOLOR, 0, 0, &found), 0x112233);
  EXPECT_EQ(found, PP_BACKGROUNDCOLOR);
  EXPECT_EQ(query(grandOwned, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT, &found), -1);
  EXPECT_EQ(found, 0U);
  EXPECT_EQ(query(unrelated, PP_BACKGROUNDCOLOR, 0, 0), -1);
  // A value of the window's own hides its owner's.
  ASSERT_TRUE(setColour(owned, PP_BACKGROUNDCOLOR, 0x445566));
  EXPECT_EQ(query(grandOwned, PP_BACKGROUNDCOLOR, 0, 0), 0x445566);
}

TEST_F(PresParamTest, SecondIdAndColourIndexConversion) {
  // The owner has an RGB colour, the window an index colour: the nearer window wins, whichever
  // id it holds, and its index comes back as RGB.
  ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0x010203));
  ASSERT_TRUE(setColour(owned, PP_BACKGROUNDCOLORINDEX, CLR_RED));
  ULONG found = 0;
  EXPECT_EQ(query(owned, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX, &found), 0xFF0000);
  EXPECT_EQ(found, PP_BACKGROUNDCOLORINDEX);
  EXPECT_EQ(query(owned, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, 0), CLR_RED);
  ASSERT_TRUE(setColour(owned, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND));
  EXPECT_EQ(query(owned, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX | QPF_PURERGBCOLOR),
            WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  EXPECT_EQ(query(owner, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX, &found), 0x010203);
  EXPECT_EQ(found, PP_BACKGROUNDCOLOR);
}

TEST_F(PresParamTest, FontTextRoundTripsAndShortBuffersTruncate) {
  const char font[] = "10.System Monospaced";
  ASSERT_TRUE(WinSetPresParam(owner, PP_FONTNAMESIZE, sizeof font, font));
  char buffer[100] = {};
  EXPECT_EQ(WinQueryPresParam(owner, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer, buffer, QPF_NOINHERIT),
            sizeof font);
  EXPECT_STREQ(buffer, font);
  char shortBuffer[4] = {};
  EXPECT_EQ(WinQueryPresParam(owner, PP_FONTNAMESIZE, 0, nullptr, sizeof shortBuffer, shortBuffer, 0), 4U);
  EXPECT_EQ(std::memcmp(shortBuffer, "10.S", 4), 0);
}

TEST_F(PresParamTest, ChangesReachTheWindowAndItsInheritorsOnly) {
  ASSERT_TRUE(setColour(grandOwned, PP_FOREGROUNDCOLOR, 0x000080));
  clearRecorded();
  // WinSetPresParam(owner, PP_BACKGROUNDCOLOR): owner, then owned and grand, which inherit it.
  static constexpr MsgEntry kBackground[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "owner"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "owned"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "grand"},
  };
  ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0xFFFFFF));
  EXPECT_SEQUENCE(kBackground, "WinSetPresParam(owner, PP_BACKGROUNDCOLOR)");
  // WinSetPresParam(owner, PP_FOREGROUNDCOLOR): grand has its own, so it does not hear of it.
  static constexpr MsgEntry kForeground[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owner"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owned"},
  };
  ASSERT_TRUE(setColour(owner, PP_FOREGROUNDCOLOR, 0xFF0000));
  EXPECT_SEQUENCE(kForeground, "WinSetPresParam(owner, PP_FOREGROUNDCOLOR)");
  // Setting the same value again is still a change that is announced.
  ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0xFFFFFF));
  EXPECT_SEQUENCE(kBackground, "WinSetPresParam(owner) with the same value");
}

// A dialog box (a frame marked FF_DIALOGBOX) starts from the defaults whatever window owns it:
// neither it nor its items find the owner's values or hear of their change, while its items
// still inherit what the dialog sets itself. A frame that is no dialog box inherits as usual.
TEST_F(PresParamTest, ADialogBoxInheritsFromNoWindow) {
  ASSERT_TRUE(WinRegisterClass(hab, "DialogBoxTest", recordingProc, CS_FRAME, kFrameData));
  struct Case {
    const char* what;
    USHORT frameFlags;
    bool inherits;
  };
  static constexpr Case kCases[] = {{"a dialog box", FF_DIALOGBOX, false}, {"a plain frame", 0, true}};
  static constexpr char kMono[] = "10.System Monospaced";
  ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0xFFFFFF));
  ASSERT_TRUE(WinSetPresParam(owner, PP_FONTNAMESIZE, sizeof kMono, kMono));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const HWND dialog = make("dialog", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "DialogBoxTest", owner);
    ASSERT_TRUE(WinSetWindowUShort(dialog, QWS_FLAGS, c.frameFlags));
    const HWND item = make("item", dialog, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, dialog);
    EXPECT_EQ(query(dialog, PP_BACKGROUNDCOLOR, 0, 0), c.inherits ? 0xFFFFFF : -1);
    EXPECT_EQ(query(item, PP_BACKGROUNDCOLOR, 0, 0), c.inherits ? 0xFFFFFF : -1);
    {
      core::WmLock lock;
      EXPECT_EQ(win::inheritedFontNameSize(*win::findWindow(item)), c.inherits ? kMono : "");
    }
    clearRecorded();
    ASSERT_TRUE(setColour(owner, PP_BACKGROUNDCOLOR, 0xFFFFFF));
    std::vector<std::string> heard;
    for (const RecordedMsg& m : takeRecorded()) {
      if (m.msg == WM_PRESPARAMCHANGED) {
        heard.push_back(m.window);
      }
    }
    const std::vector<std::string> kAll{"owner", "owned", "dialog", "grand", "item"};
    const std::vector<std::string> kOutside{"owner", "owned", "grand"};
    EXPECT_EQ(heard, c.inherits ? kAll : kOutside);
    ASSERT_TRUE(setColour(dialog, PP_BACKGROUNDCOLOR, 0x00FF00));
    EXPECT_EQ(query(item, PP_BACKGROUNDCOLOR, 0, 0), 0x00FF00) << "the dialog's own value";
    WinDestroyWindow(dialog);
  }
}

TEST_F(PresParamTest, RemoveAnnouncesOnlyWhatExisted) {
  ASSERT_TRUE(setColour(owned, PP_BACKGROUNDCOLOR, 0x123456));
  clearRecorded();
  static constexpr MsgEntry kRemove[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "owned"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "grand"},
  };
  ASSERT_TRUE(WinRemovePresParam(owned, PP_BACKGROUNDCOLOR));
  EXPECT_SEQUENCE(kRemove, "WinRemovePresParam");
  EXPECT_EQ(query(owned, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT), -1);
  EXPECT_FALSE(WinRemovePresParam(owned, PP_BACKGROUNDCOLOR));
  EXPECT_SEQUENCE(nullptr, "WinRemovePresParam of nothing");
}

TEST_F(PresParamTest, CreationParametersAreSetWithoutNotification) {
  // A PRESPARAMS block: two entries, a colour and a font text.
  std::vector<BYTE> block(4);
  auto add = [&block](ULONG id, const void* data, ULONG cb) {
    const auto* p = static_cast<const BYTE*>(data);
    block.insert(block.end(), reinterpret_cast<const BYTE*>(&id), reinterpret_cast<const BYTE*>(&id) + 4);
    block.insert(block.end(), reinterpret_cast<const BYTE*>(&cb), reinterpret_cast<const BYTE*>(&cb) + 4);
    block.insert(block.end(), p, p + cb);
  };
  const LONG white = 0xFFFFFF;
  add(PP_BACKGROUNDCOLOR, &white, 4);
  add(PP_FONTNAMESIZE, "8.Helv", 7);
  const auto cb = static_cast<ULONG>(block.size() - 4);
  std::memcpy(block.data(), &cb, 4);
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, kGeomClass, "pp", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, block.data());
  ASSERT_NE(hwnd, 0U);
  EXPECT_EQ(query(hwnd, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT), 0xFFFFFF);
  char font[16] = {};
  EXPECT_EQ(WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 7U);
  EXPECT_STREQ(font, "8.Helv");
  for (const RecordedMsg& m : takeRecorded()) {
    EXPECT_NE(m.msg, WM_PRESPARAMCHANGED);
  }
}

TEST(PresParamBlockTest, MalformedBlocksKeepWhatCameBefore) {
  struct Case {
    const char* name;
    std::vector<BYTE> block;
    std::size_t entries;
  };
  // cb, then entries of id, cb, bytes (little-endian).
  const Case cases[] = {
      {"empty", {0, 0, 0, 0}, 0},
      {"one", {12, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}, 1},
      {"value past the end", {12, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3, 4}, 0},
      {"total past the data", {200, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}, 1},
      {"huge value length", {12, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, 0},
      {"second cut short", {20, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0}, 1},
      {"too short for cb", {1, 2}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::parsePresParams(c.block.data(), c.block.size()).size(), c.entries) << c.name;
  }
}

TEST_F(PresParamTest, WorkerThreadChangeIsAnnouncedOnTheOwnerThread) {
  static TID announcedOn = 0;
  announcedOn = 0;
  ASSERT_TRUE(WinRegisterClass(
      hab, "PpProbe",
      [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_PRESPARAMCHANGED) {
          announcedOn = core::currentTid();
        }
        return recordingProc(hwnd, msg, mp1, mp2);
      },
      0, kFrameData));
  const HWND client = make("client", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, "PpProbe");
  clearRecorded();
  onWorker([client] { setColour(client, PP_BACKGROUNDCOLOR, 0xFFFFFF); });
  static constexpr MsgEntry kFromWorker[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "client"},
  };
  EXPECT_SEQUENCE(kFromWorker, "WinSetPresParam from a worker");
  EXPECT_EQ(announcedOn, core::currentTid());
  EXPECT_EQ(query(client, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT), 0xFFFFFF);
}

// A client that repaints itself whenever a presentation parameter changes, as the main window
// of the disk monitor does.
MRESULT repaintingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PRESPARAMCHANGED) {
    recordMessage(hwnd, msg, mp1, mp2, 0);
    WinInvalidateRect(hwnd, nullptr, TRUE);
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(PresParamTest, WorkerRestoresFocusesAndRecoloursAMinimisedWindow) {
  ASSERT_TRUE(WinRegisterClass(hab, "RepaintClient", repaintingClientProc, 0, kFrameData));
  const HWND frame = make("frame", HWND_DESKTOP, 50, 60, 200, 100);
  const HWND client = make("client", frame, 0, 0, 200, 100, WS_VISIBLE, "RepaintClient", frame);
  const HWND other = make("other", HWND_DESKTOP, 0, 0, 10, 10);
  WinSetFocus(HWND_DESKTOP, client);
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  WinSetFocus(HWND_DESKTOP, other);
  pumpUntilIdle();
  resetIgnored();
  clearRecorded();
  // One sampling cycle: restore, focus, then the background colour, all from the worker.
  onWorker([frame, client] {
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    WinSetFocus(HWND_DESKTOP, frame);
    setColour(client, PP_BACKGROUNDCOLOR, 0xFFFFFF);
  });
  SWP swp{};
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE), 0U);
  EXPECT_EQ(swp.x, 50);
  EXPECT_EQ(swp.cx, 200);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client) << "the frame's saved focus comes back";
  // The client repaints on the main thread once the queue has nothing else to do.
  bool changed = false;
  bool paintedAfter = false;
  for (const RecordedMsg& m : takeRecorded()) {
    changed |= m.hwnd == client && m.msg == WM_PRESPARAMCHANGED;
    paintedAfter |= changed && m.hwnd == client && m.msg == WM_PAINT;
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(paintedAfter);
  EXPECT_FALSE(WinQueryUpdateRect(client, nullptr));
}

TEST_F(PresParamTest, BadHandlesAndArgumentsFailWithLastError) {
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  WinDestroyWindow(gone);
  const LONG v = 1;
  core::takeError();
  EXPECT_FALSE(WinSetPresParam(gone, PP_BACKGROUNDCOLOR, 4, &v));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  LONG out = 0;
  EXPECT_EQ(WinQueryPresParam(gone, PP_BACKGROUNDCOLOR, 0, nullptr, 4, &out, 0), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinRemovePresParam(gone, PP_BACKGROUNDCOLOR));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinSetPresParam(owner, PP_BACKGROUNDCOLOR, 4, nullptr));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_PARAMETERS);
  EXPECT_EQ(WinQueryPresParam(owner, PP_BACKGROUNDCOLOR, 0, nullptr, 4, &out, 0x100), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_FLAG);
}

class PresParamSequenceTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    for (ULONG msg :
         {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT, WM_CREATE}) {
      ignoreMessage(msg);
    }
  }
  static BOOL setColour(HWND hwnd, ULONG id, LONG value) {
    return WinSetPresParam(hwnd, id, sizeof value, &value);
  }
  static LONG query(HWND hwnd, ULONG id, ULONG fs = 0) {
    LONG value = -1;
    return WinQueryPresParam(hwnd, id, 0, nullptr, sizeof value, &value, fs) == sizeof value ? value : -1;
  }
};

TEST_F(PresParamSequenceTest, AnInheritorOnAnotherThreadHearsOnItsOwnThreadBeforeTheCallReturns) {
  const HWND owner = make("owner", HWND_DESKTOP, 0, 0, 10, 10);
  WindowThread other([owner](HAB otherHab) {
    labelThread("other");
    WinRegisterClass(otherHab, "OtherOwned", recordingProc, 0, 0);
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, "OtherOwned", "owned", 0, 0, 0, 0, 0, owner, HWND_TOP, 0,
                                      nullptr, nullptr);
    labelWindow(hwnd, "owned");
    return hwnd;
  });
  const HWND owned = other.hwnd();
  clearRecorded();
  ASSERT_TRUE(setColour(owner, PP_FOREGROUNDCOLOR, 0x112233));
  recordMessage(owner, WM_USER + 99, nullptr, nullptr, kSent);  // the call has returned
  // WinSetPresParam(owner): the owner, then the owned window on its own thread, then the return.
  static constexpr MsgEntry kChange[] = {
      {.msg = WM_PRESPARAMCHANGED,
       .flags = kSent | kMp1,
       .mp1 = PP_FOREGROUNDCOLOR,
       .window = "owner",
       .thread = kTestThread},
      {.msg = WM_PRESPARAMCHANGED,
       .flags = kSent | kMp1,
       .mp1 = PP_FOREGROUNDCOLOR,
       .window = "owned",
       .thread = "other"},
      {WM_USER + 99, kSent, 0, 0, "owner"},
  };
  EXPECT_SEQUENCE(kChange, "WinSetPresParam with an inheritor on another thread");
  EXPECT_EQ(query(owned, PP_FOREGROUNDCOLOR), 0x112233);
  ignoreMessage(WM_DESTROY);  // the owned window ends with its thread
}

TEST_F(PresParamSequenceTest, AnOwnValueShieldsEverythingItOwns) {
  // top <- middle <- bottom along the owner chain; middle has its own background.
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND middle = make("middle", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, top);
  const HWND bottom = make("bottom", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, middle);
  ASSERT_TRUE(setColour(middle, PP_BACKGROUNDCOLOR, 0x00FF00));
  clearRecorded();
  // WinSetPresParam(top, PP_BACKGROUNDCOLOR): middle and what it owns keep middle's value.
  static constexpr MsgEntry kTop[] = {{WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "top"}};
  ASSERT_TRUE(setColour(top, PP_BACKGROUNDCOLOR, 0xFF0000));
  EXPECT_SEQUENCE(kTop, "a change above an own value");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0x00FF00);
  // WinRemovePresParam(middle): middle and bottom now see top's value, and hear of it.
  static constexpr MsgEntry kRemove[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "middle"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "bottom"},
  };
  ASSERT_TRUE(WinRemovePresParam(middle, PP_BACKGROUNDCOLOR));
  EXPECT_SEQUENCE(kRemove, "removing the own value");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0xFF0000);
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR, QPF_NOINHERIT), -1);
  // A new owner is inherited from at once; the change of owner itself announces nothing.
  const HWND other = make("other", HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(setColour(other, PP_BACKGROUNDCOLOR, 0x0000FF));
  clearRecorded();
  ASSERT_TRUE(WinSetOwner(middle, other));
  EXPECT_SEQUENCE(nullptr, "WinSetOwner");
  EXPECT_EQ(query(bottom, PP_BACKGROUNDCOLOR), 0x0000FF);
  // Parents are no part of inheritance: a child of top with no owner inherits nothing.
  const HWND child = make("child", top, 0, 0, 5, 5);
  EXPECT_EQ(query(child, PP_BACKGROUNDCOLOR), -1);
}

// The windows an owner owns hear a change in the order they were made, breadth first, also
// after one of them was given another owner and back; a destroyed owner's windows own nothing
// more and hear nothing from the one above it.
TEST_F(PresParamSequenceTest, OwnedWindowsHearInTheOrderTheyWereMadeAsOwnersChange) {
  const HWND owner = make("owner", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND x1 = make("x1", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, owner);
  const HWND x2 = make("x2", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, owner);
  make("x3", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, owner);
  const HWND y = make("y", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, kGeomClass, x2);
  const HWND stranger = make("stranger", HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(WinSetOwner(x1, stranger));
  ASSERT_TRUE(WinSetOwner(x1, owner));
  clearRecorded();
  // WinSetPresParam(owner): the owner, what it owns in creation order, then what those own.
  static constexpr MsgEntry kAll[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owner"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "x1"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "x2"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "x3"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "y"},
  };
  ASSERT_TRUE(setColour(owner, PP_FOREGROUNDCOLOR, 0x112233));
  EXPECT_SEQUENCE(kAll, "every owned window");
  ASSERT_TRUE(WinDestroyWindow(x2));
  clearRecorded();
  static constexpr MsgEntry kAfter[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "owner"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "x1"},
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_FOREGROUNDCOLOR, 0, "x3"},
  };
  ASSERT_TRUE(setColour(owner, PP_FOREGROUNDCOLOR, 0x445566));
  EXPECT_SEQUENCE(kAfter, "x2 destroyed: y owns nothing above it");
  EXPECT_EQ(WinQueryWindow(y, QW_OWNER), 0U) << "its owner is gone";
}

}  // namespace
}  // namespace pm::testing
