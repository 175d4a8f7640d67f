// Loading dialogs from templates: the creation order, WM_INITDLG with its parameters, the focus,
// the placement, and a load that fails as a whole.
#include <algorithm>
#include <vector>

#include "dialog_templates.h"
#include "fonts/metrics.h"

namespace pm::testing {
namespace {

struct DialogLog {
  static inline BOOL initAnswer = FALSE;
  static inline HWND frameSeenByOwnerQuery = 0;
};

// A dialog procedure that records, answers the controls' query and passes everything on.
MRESULT EXPENTRY recordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recordMessage(hwnd, msg, mp1, mp2, 0);
  if (msg == kAskOwner) {
    DialogLog::frameSeenByOwnerQuery = hwnd;
    return MRFROMLONG(1);
  }
  if (msg == WM_INITDLG) {
    return MRFROMLONG(DialogLog::initAnswer);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogLoadTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    DialogLog::initAnswer = FALSE;
    DialogLog::frameSeenByOwnerQuery = 0;
    for (ULONG m : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_SHOW, WM_MOVE, WM_QUERYDLGCODE,
                    WM_CONTROLPOINTER, WM_MOUSEMOVE, WM_HITTEST, WM_SETWINDOWPARAMS, WM_QUERYWINDOWPARAMS,
                    WM_QUERYFRAMECTLCOUNT, WM_FORMATFRAME}) {
      ignoreMessage(m);
    }
  }

  static std::size_t windowCount(HWND parent) {
    std::size_t n = 0;
    HENUM henum = WinBeginEnumWindows(parent);
    while (WinGetNextWindow(henum)) {
      ++n;
    }
    WinEndEnumWindows(henum);
    return n;
  }
};

// WinLoadDlg: the dialog procedure is in place before the first control exists (each control's
// WM_CREATE query reaches it), the controls come in template order, then WM_INITDLG carries the
// first tab item and the creation parameters.
TEST_F(DialogLoadTest, ControlsAreMadeInTemplateOrderUnderTheDialogProcedureThenWmInitDlg) {
  int params = 0;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, recordingDlgProc, kTestModule, kAskId, &params);
  ASSERT_NE(dlg, 0U);
  const HWND entry = WinWindowFromID(dlg, kEntryId);
  const auto low = [](const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
  };
  std::vector<MsgEntry> expected;
  for (PCSZ label : {"~Name", "", "~Red", "~Green", "~Blue", "OK", "~Cancel"}) {
    // The entry field has no text to be known by; its entries match any window.
    const char* window = *label != '\0' ? label : nullptr;
    expected.push_back({WM_CREATE, kSent, 0, 0, window});
    expected.push_back({kAskOwner, kSent, 0, 0, nullptr});
  }
  expected.push_back(
      {WM_INITDLG, kSent | kMp1 | kMp2, static_cast<std::uint32_t>(entry), low(&params), nullptr});
  EXPECT_SEQUENCE_N(expected, "WinLoadDlg");
  EXPECT_EQ(DialogLog::frameSeenByOwnerQuery, dlg);

  // Items in template order are the z-order, first on top.
  HENUM henum = WinBeginEnumWindows(dlg);
  std::vector<USHORT> ids;
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    const USHORT id = WinQueryWindowUShort(child, QWS_ID);
    if (id < FID_SYSMENU) {
      ids.push_back(id);
    }
  }
  WinEndEnumWindows(henum);
  EXPECT_EQ(ids, (std::vector<USHORT>{kNameId, kEntryId, kRedId, kGreenId, kBlueId, DID_OK, DID_CANCEL}));

  // Hidden, marked as a dialog, and the first tab item kept for the activation that shows it.
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  EXPECT_NE(WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DIALOGBOX, 0);
  EXPECT_EQ(WinQueryWindowULong(dlg, QWL_HWNDFOCUSSAVE), entry);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0U);
  WinDestroyWindow(dlg);
}

// FS_SCREENALIGN places the dialog from the screen's origin, in dialog units of the default
// dialog font; its controls are placed from the frame's corner in the same units.
TEST_F(DialogLoadTest, TemplateUnitsBecomePelsOfTheDialogFont) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  const fonts::DialogFontSize font = fonts::dialogFontSize();
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(dlg, &swp));
  EXPECT_EQ(swp.x, 10 * font.averageCharWidth / 4);
  EXPECT_EQ(swp.y, 10 * font.height / 8);
  EXPECT_EQ(swp.cx, 120 * font.averageCharWidth / 4);
  EXPECT_EQ(swp.cy, 90 * font.height / 8);
  ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(dlg, kEntryId), &swp));
  EXPECT_EQ(swp.x, 50 * font.averageCharWidth / 4);
  EXPECT_EQ(swp.y, 60 * font.height / 8);
  WinDestroyWindow(dlg);
}

// The columns a picture has ink in: pels of another colour than the background.
LONG inkWidth(const core::Surface& image, std::uint32_t background) {
  LONG left = image.width;
  LONG right = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) != background) {
        left = std::min<LONG>(left, x);
        right = std::max<LONG>(right, x);
      }
    }
  }
  return right < left ? 0 : right - left + 1;
}

std::uint32_t sysRgb(LONG index) {
  return static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, index, 0));
}

// A dialog shown over the texts it holds: the frame paints first and the texts over it, though
// the frame does not clip them; and they show in the dialog's own font and colours, whatever
// window the dialog was opened from: owned by the desktop, or by a window whose white background
// and monospaced font its own children inherit, the dialog has the same size and its texts the
// dialog background and the proportional dialog font (eight i's far narrower than eight W's).
TEST_F(DialogLoadTest, ADialogPaintsItsTextsOverItselfInItsOwnFontAndColours) {
  static constexpr char kMono[] = "10.System Monospaced";
  resetIgnored();  // only the paints are looked at
  const ULONG white = 0xFFFFFF;
  const HWND styled =
      WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_TRUE(WinSetPresParam(styled, PP_FONTNAMESIZE, sizeof kMono, kMono));
  ASSERT_TRUE(WinSetPresParam(styled, PP_BACKGROUNDCOLOR, sizeof white, &white));
  const std::uint32_t back = sysRgb(SYSCLR_DIALOGBACKGROUND);
  struct Case {
    const char* what;
    HWND owner;
  };
  const Case cases[] = {{"owned by the desktop", HWND_DESKTOP}, {"owned by a styled window", styled}};
  SWP first{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, c.owner, recordingDlgProc, kTestModule, kTextsId, nullptr);
    ASSERT_NE(dlg, 0U);
    const HWND narrow = WinWindowFromID(dlg, kNarrowId);
    const HWND wide = WinWindowFromID(dlg, kWideId);
    recordWindow(narrow, "narrow");
    recordWindow(wide, "wide");
    idle();
    takeRecorded();
    ASSERT_TRUE(WinShowWindow(dlg, TRUE));
    idle();
    std::vector<HWND> painted;
    for (const RecordedMsg& m : takeRecorded()) {
      if (m.msg == WM_PAINT && (m.hwnd == dlg || m.hwnd == narrow || m.hwnd == wide)) {
        painted.push_back(m.hwnd);
      }
    }
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), dlg) << "the frame paints before the texts over it";
    EXPECT_EQ(std::count(painted.begin(), painted.end(), narrow), 1);
    EXPECT_EQ(std::count(painted.begin(), painted.end(), wide), 1);

    const core::Surface n = session.snapshotOf(narrow);
    const core::Surface w = session.snapshotOf(wide);
    EXPECT_EQ(n.at(n.width - 1, 0), back) << "the dialog background behind the text";
    EXPECT_EQ(w.at(w.width - 1, 0), back);
    const LONG narrowInk = inkWidth(n, back);
    const LONG wideInk = inkWidth(w, back);
    EXPECT_GT(narrowInk, 0) << "the text shows";
    EXPECT_LT(narrowInk * 2, wideInk) << "a proportional face";

    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(dlg, &swp));
    if (c.owner == HWND_DESKTOP) {
      first = swp;
    } else {
      EXPECT_EQ(swp.cx, first.cx) << "dialog units of the dialog font";
      EXPECT_EQ(swp.cy, first.cy);
    }
    WinDestroyWindow(dlg);
    idle();
  }
  WinDestroyWindow(styled);
}

// Without FS_SCREENALIGN the place is taken from the owner; a template with WS_VISIBLE shows the
// dialog, active, and gives the first tab item the focus.
TEST_F(DialogLoadTest, AVisibleTemplateShowsTheDialogPlacedFromItsOwner) {
  const HWND owner = WinCreateWindow(HWND_DESKTOP, kClientClass, "owner", WS_VISIBLE, 30, 20, 50, 50, 0,
                                     HWND_TOP, 1, nullptr, nullptr);
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, recordingDlgProc, kTestModule, kVisibleAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  const fonts::DialogFontSize font = fonts::dialogFontSize();
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(dlg, &swp));
  EXPECT_EQ(swp.x, 30 + 4 * font.averageCharWidth / 4);
  EXPECT_EQ(swp.y, 20 + 6 * font.height / 8);
  EXPECT_TRUE(WinIsWindowVisible(dlg));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dlg);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, kEntryId));
  WinDestroyWindow(dlg);
  WinDestroyWindow(owner);
}

// WM_INITDLG answered TRUE: the dialog procedure has placed the focus itself, the platform sets
// none and keeps none for later.
TEST_F(DialogLoadTest, InitDlgAnsweredTrueLeavesTheFocusAlone) {
  DialogLog::initAnswer = TRUE;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, recordingDlgProc, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  EXPECT_EQ(WinQueryWindowULong(dlg, QWL_HWNDFOCUSSAVE), 0U);
  WinDestroyWindow(dlg);
}

// Each item gets its template's control data as WM_CREATE's first parameter and its
// presentation parameters before that.
TEST_F(DialogLoadTest, ControlDataAndPresentationParametersArePassedOn) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  bool sawCtlData = false;
  for (const RecordedMsg& m : takeRecorded()) {
    if (m.msg == WM_CREATE && m.window == "~Name") {
      sawCtlData = m.mp1 == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kNameCtlData));
    }
  }
  EXPECT_TRUE(sawCtlData);
  ULONG found = 0;
  ULONG rgb = 0;
  EXPECT_EQ(
      WinQueryPresParam(WinWindowFromID(dlg, kNameId), PP_FOREGROUNDCOLOR, 0, &found, sizeof rgb, &rgb, 0),
      sizeof rgb);
  EXPECT_EQ(rgb, 0xFF0000U);
  WinDestroyWindow(dlg);
}

// A null dialog procedure keeps the frame's own: subclassing the dialog hands back the frame
// class's procedure.
TEST_F(DialogLoadTest, ANullDialogProcedureKeepsTheFrameProcedure) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  CLASSINFO info{};
  ASSERT_TRUE(WinQueryClassInfo(session.hab(), WC_FRAME, &info));
  const PFNWP previous = WinSubclassWindow(dlg, WinDefDlgProc);
  EXPECT_EQ(previous, info.pfnWindowProc);
  WinDestroyWindow(dlg);
}

// A control whose class nobody registered fails the whole load: 0, the error of the window that
// could not be made, and no window left behind (frame, controls and system menu alike).
TEST_F(DialogLoadTest, AnUnregisteredControlClassFailsTheLoadAndLeavesNoWindow) {
  const std::size_t desktopBefore = windowCount(HWND_DESKTOP);
  const std::size_t objectBefore = windowCount(HWND_OBJECT);
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, recordingDlgProc, kTestModule, kBrokenId, nullptr), 0U);
  EXPECT_EQ(WinGetLastError(session.hab()) & 0xFFFF, PMERR_INVALID_PARAMETERS);
  EXPECT_EQ(windowCount(HWND_DESKTOP), desktopBefore);
  EXPECT_EQ(windowCount(HWND_OBJECT), objectBefore);
}

// A template the module does not have: 0 and PMERR_RESOURCE_NOT_FOUND, and WinDlgBox answers
// DID_ERROR.
TEST_F(DialogLoadTest, AMissingTemplateIsResourceNotFound) {
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, 999, nullptr), 0U);
  EXPECT_EQ(WinGetLastError(session.hab()) & 0xFFFF, PMERR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, 999, nullptr), DID_ERROR);
}

}  // namespace
}  // namespace pm::testing
