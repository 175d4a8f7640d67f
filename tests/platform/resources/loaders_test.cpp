// Loading strings, icons, bitmaps, accelerator tables and templates from a module: module 0 as
// the resource compiler makes it from data/test.rc, and a module a test registers by hand for
// what a compiled script cannot hold (broken image data).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "data/test_ids.h"
#include "gpi/bitmap_store.h"
#include "gpi/pointer_store.h"
#include "pm/os2.h"
#include "resources/resource_table.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"
#include "win/presparam.h"

namespace pm::res {
namespace {

// Differs from module 0, which holds the compiled script, so that ids 1 to 4 here do not meet the
// script's own ids.
constexpr HMODULE kHandMade = 77;

// A module of broken and odd resources, registered at start like a compiled one.
const BYTE kNotAnImage[] = {'X', 'Y', 0, 0, 0, 0};
const BYTE kBitmapHeaderOnly[] = {'B', 'M', 26, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0,
                                  0,   12,  0,  0, 0, 8, 0, 4, 0, 1, 0,  4, 0};
// One entry despite the name: the character x gives command 9. The table around it carries code
// page 437, not the 850 of the script's table, so a test can tell which table a code page was read
// from.
const AccelEntry kEmptyAccels[] = {{AF_CHAR, 'x', 9}};
const AccelTableTemplate kOneAccel{kEmptyAccels, 1, 437};
// The entries point at the constants above, which have static storage and so stay valid for the
// whole run. The string's count of 5 is deliberately shorter than its text: a loader that looked
// for the terminating zero would return "unterminated" and not "unter".
const ResourceEntry kHandEntries[] = {
    {kTypePointer, 1, kNotAnImage, sizeof kNotAnImage},
    {kTypeBitmap, 2, kBitmapHeaderOnly, sizeof kBitmapHeaderOnly},
    {kTypeString, 3, "unterminated", 5},
    {kTypeAccelTable, 4, &kOneAccel, sizeof kOneAccel},
};
// The 4 is the number of rows in kHandEntries and must be changed along with them. The object has
// to come after the entries it registers.
const ModuleRegistration kHandModule(kHandMade, kHandEntries, 4);

class LoaderTest : public ::testing::Test {
 protected:
  testing::Session session;
  HAB hab = session.hab();
};

// ---- Strings ---------------------------------------------------------------------------------

TEST_F(LoaderTest, StringsAreCopiedWhole_CutToTheBuffer_OrNotFound) {
  // The length is what the call returns, without the terminator: a buffer of 6 takes 5 characters
  // of the greeting and the zero.
  struct Case {
    HMODULE hmod;
    ULONG id;
    LONG cchMax;
    LONG length;
    const char* text;
    ERRORID error;  // 0: none expected
  };
  const Case cases[] = {
      {0, IDS_GREETING, 64, 14, "Hello, \"world\"", 0},
      {0, IDS_ACCENTED, 64, 4, "Caf\x82", 0},  // code page 850 bytes as the script has them
      {0, IDS_GREETING, 6, 5, "Hello", 0},     // cut to leave room for the terminator
      {0, IDS_GREETING, 1, 0, "", 0},
      {kHandMade, 3, 64, 5, "unter", 0},  // a text never runs past its byte count
      {0, 999, 64, 0, "", PMERR_RESOURCE_NOT_FOUND},
      {123, IDS_GREETING, 64, 0, "", PMERR_RESOURCE_NOT_FOUND},  // no such module
  };
  for (const Case& c : cases) {
    char buffer[64];
    // The filler makes a missing terminator visible, since the comparison would run on into the #
    // characters. It also shows that a string that is not found still leaves an empty text in the
    // buffer.
    std::memset(buffer, '#', sizeof buffer);
    // Reading the last error also clears it, so the check after the call cannot see an error left
    // by the case before.
    WinGetLastError(hab);
    EXPECT_EQ(WinLoadString(hab, c.hmod, c.id, c.cchMax, buffer), c.length) << c.id << "/" << c.cchMax;
    EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.cchMax;
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), c.error) << c.id << "/" << c.cchMax;
  }
  char buffer[4];
  // A size of 1 is a valid request that yields an empty text, but a size of 0 leaves no room even
  // for the terminator and is an error.
  EXPECT_EQ(WinLoadString(hab, 0, IDS_GREETING, 0, buffer), 0);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_PARAMETERS);
}

// ---- Icons and bitmaps -----------------------------------------------------------------------

TEST_F(LoaderTest, AnIconResourceBecomesAnIconWithItsHotSpotAndPels) {
  const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, IDI_DRIVE);
  ASSERT_NE(icon, 0U);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(icon, &info));
  // fPointer tells a pointer from an icon; false is expected for an icon resource.
  EXPECT_FALSE(info.fPointer);
  EXPECT_EQ(info.xHotspot, 16);
  EXPECT_EQ(info.yHotspot, 16);
  const std::optional<gpi::PointerImage> image = gpi::pointerImage(icon);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 32);
  ASSERT_EQ(image->height, 32);
  // Pels lie row after row, 32 to a row, so (24, 11) is element 11 * 32 + 24 = 376. The size
  // assertions before it keep such an index inside the arrays.
  auto at = [](std::size_t x, std::size_t y) { return y * 32 + x; };
  EXPECT_EQ(image->andMask[at(0, 0)], 1) << "outside the case the screen shows through";
  // A 1 in the AND mask lets the screen through and a 0 lets the colour be drawn, so the colour is
  // compared only where the icon itself is visible.
  EXPECT_EQ(image->andMask[at(24, 11)], 0);
  EXPECT_EQ(image->colour[at(24, 11)], 0x00FF00U) << "the lamp";
  EXPECT_EQ(image->colour[at(6, 18)], 0x000000U) << "the slot";
  EXPECT_TRUE(WinDestroyPointer(icon));
}

TEST_F(LoaderTest, ABitmapResourceKeepsItsSizeOrIsStretched) {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  struct Case {
    LONG cx, cy;
    int width, height;
  };
  // A size of 0 keeps the bitmap's own measure in that direction: 4 by 0 halves the width of 8 and
  // leaves the height at 4.
  for (const Case& c : {Case{0, 0, 8, 4}, Case{16, 8, 16, 8}, Case{4, 0, 4, 4}}) {
    const HBITMAP hbm = GpiLoadBitmap(hps, 0, IDB_STRIPES, c.cx, c.cy);
    ASSERT_NE(hbm, 0U) << c.cx << "x" << c.cy;
    const std::shared_ptr<gpi::Bitmap> bitmap = gpi::findBitmap(hbm);
    ASSERT_TRUE(bitmap);
    const gpi::DecodedBitmap pels = bitmap->decoded();
    ASSERT_EQ(pels.width, c.width);
    ASSERT_EQ(pels.height, c.height);
    // Stretching changes the size but not the colour depth.
    EXPECT_EQ(bitmap->bitCount(), 4);
    // Rows from the bottom: red, green, blue, then white and black pels in turn.
    const int row = c.height / 4;
    // row and col are the size of one source pel after stretching. At 16 by 8 both are 2, so the
    // second stripe starts at row 2 and the first black pel at column 2. At width 4 the division
    // gives 0, which marks the shrunk case.
    const int col = c.width / 8;
    EXPECT_EQ(pels.colourAt(0, 0), 0xFF0000U);
    EXPECT_EQ(pels.colourAt(0, row), 0x00FF00U);
    EXPECT_EQ(pels.colourAt(c.width - 1, 2 * row), 0x0000FFU);
    EXPECT_EQ(pels.colourAt(0, c.height - 1), 0xFFFFFFU);
    if (col > 0) {  // when shrunk, every other column is left out: only the white ones stay
      EXPECT_EQ(pels.colourAt(col, c.height - 1), 0x000000U);
      // The last column before the first black one is still white, so a white pel fills its whole
      // stretched width.
      EXPECT_EQ(pels.colourAt(col - 1, c.height - 1), 0xFFFFFFU);
    } else {
      EXPECT_EQ(pels.colourAt(1, c.height - 1), 0xFFFFFFU);
    }
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
  }
  WinReleasePS(hps);
}

// Both loaders answer a failure with handle 0 and leave the reason in the last error. An id that
// exists under another resource type counts as not found, while data of the right type that cannot
// be read is a format error.
TEST_F(LoaderTest, MissingOrBrokenImagesGiveNoHandleAndSayWhy) {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  struct Case {
    const char* what;
    bool bitmap;
    HMODULE hmod;
    ULONG id;
    ERRORID error;
  };
  const Case cases[] = {
      {"no such icon", false, 0, 999, PMERR_RESOURCE_NOT_FOUND},
      {"no such bitmap", true, 0, 999, PMERR_RESOURCE_NOT_FOUND},
      {"an icon id naming a bitmap", false, 0, IDB_STRIPES, PMERR_RESOURCE_NOT_FOUND},
      {"a bitmap id naming an icon", true, 0, IDI_DRIVE, PMERR_RESOURCE_NOT_FOUND},
      {"icon data that is none", false, kHandMade, 1, PMERR_INVALID_RESOURCE_FORMAT},
      {"a bitmap without its bits", true, kHandMade, 2, PMERR_INVALID_RESOURCE_FORMAT},
  };
  for (const Case& c : cases) {
    WinGetLastError(hab);
    // Both handle types are held as ULONG here, so one comparison with 0 serves either loader.
    const ULONG handle =
        c.bitmap ? GpiLoadBitmap(hps, c.hmod, c.id, 0, 0) : WinLoadPointer(HWND_DESKTOP, c.hmod, c.id);
    EXPECT_EQ(handle, 0U) << c.what;
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), c.error) << c.what;
  }
  // The bitmap asked for exists, so these two errors come from the arguments: first a presentation
  // space of 0, then a negative width.
  EXPECT_EQ(GpiLoadBitmap(0, 0, IDB_STRIPES, 0, 0), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HPS);
  EXPECT_EQ(GpiLoadBitmap(hps, 0, IDB_STRIPES, -1, 4), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_PARAMETERS);
  WinReleasePS(hps);
}

// ---- Accelerator tables ----------------------------------------------------------------------

// An entry as a comparable value: fs, key, cmd.
using Entry = std::tuple<USHORT, USHORT, USHORT>;

// Asks for the size with a null buffer, then copies into a buffer of just that size. An unknown
// handle, or a second call that returns another size, gives an empty list and leaves the caller's
// codepage unchanged.
std::vector<Entry> copyOf(HACCEL haccel, USHORT* codepage = nullptr) {
  const ULONG size = WinCopyAccelTable(haccel, nullptr, 0);
  std::vector<BYTE> buffer(size);
  auto* table = reinterpret_cast<ACCELTABLE*>(buffer.data());
  if (size == 0 || WinCopyAccelTable(haccel, table, size) != size) {
    return {};
  }
  if (codepage) {
    *codepage = table->codepage;
  }
  std::vector<ACCEL> entries(table->cAccel);
  // The entries are copied out as bytes from the offset of aaccel, because the table is followed
  // by cAccel of them, however many elements the struct itself declares.
  std::memcpy(entries.data(), buffer.data() + offsetof(ACCELTABLE, aaccel), entries.size() * sizeof(ACCEL));
  std::vector<Entry> out;
  out.reserve(entries.size());
  for (const ACCEL& a : entries) {
    out.emplace_back(a.fs, a.key, a.cmd);
  }
  return out;
}

TEST_F(LoaderTest, AnAcceleratorTableLoadsAsTheScriptWroteIt) {
  const HACCEL haccel = WinLoadAccelTable(hab, 0, IDA_MAIN);
  ASSERT_NE(haccel, 0U);
  USHORT codepage = 0;
  const std::vector<Entry> expected{{AF_VIRTUALKEY, VK_F5, 101},
                                    {AF_CHAR | AF_CONTROL, 's', 102},
                                    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F4, SC_CLOSE}};
  EXPECT_EQ(copyOf(haccel, &codepage), expected);
  EXPECT_EQ(codepage, 850);
  EXPECT_TRUE(WinDestroyAccelTable(haccel));
  // The handle goes stale at once: a copy through it returns 0 with PMERR_INVALID_HACCEL, and
  // destroying it again fails.
  EXPECT_EQ(WinCopyAccelTable(haccel, nullptr, 0), 0U) << "a destroyed table is gone";
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HACCEL);
  EXPECT_FALSE(WinDestroyAccelTable(haccel));

  EXPECT_EQ(WinLoadAccelTable(hab, 0, 999), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_RESOURCE_NOT_FOUND);
  const HACCEL hand = WinLoadAccelTable(hab, kHandMade, 4);
  EXPECT_EQ(copyOf(hand, &codepage), (std::vector<Entry>{{AF_CHAR, 'x', 9}}));
  // The variable still held 850 from the first table, so 437 shows that the code page was read
  // afresh.
  EXPECT_EQ(codepage, 437);
  WinDestroyAccelTable(hand);
}

TEST_F(LoaderTest, CreatedTablesAreCopies_AndCopiesStopAtTheBuffer) {
  // The size is counted from the offset of aaccel and not from sizeof(ACCELTABLE), which already
  // includes room for entries.
  std::vector<BYTE> buffer(offsetof(ACCELTABLE, aaccel) + 3 * sizeof(ACCEL));
  auto* table = reinterpret_cast<ACCELTABLE*>(buffer.data());
  table->cAccel = 3;
  table->codepage = 850;
  const ACCEL entries[] = {{AF_CHAR, 'a', 1}, {AF_CHAR, 'b', 2}, {AF_CHAR, 'c', 3}};
  const std::vector<Entry> expected{{AF_CHAR, 'a', 1}, {AF_CHAR, 'b', 2}, {AF_CHAR, 'c', 3}};
  std::memcpy(buffer.data() + offsetof(ACCELTABLE, aaccel), entries, sizeof entries);
  const HACCEL haccel = WinCreateAccelTable(hab, table);
  ASSERT_NE(haccel, 0U);
  std::memset(buffer.data(), 0, buffer.size());  // the table made is the system's own copy
  EXPECT_EQ(copyOf(haccel), expected);

  // A buffer for two entries and a half takes two, and says so in its count.
  std::vector<BYTE> small(offsetof(ACCELTABLE, aaccel) + 2 * sizeof(ACCEL) + 3);
  auto* part = reinterpret_cast<ACCELTABLE*>(small.data());
  EXPECT_EQ(WinCopyAccelTable(haccel, part, static_cast<ULONG>(small.size())),
            offsetof(ACCELTABLE, aaccel) + 2 * sizeof(ACCEL));
  EXPECT_EQ(part->cAccel, 2);
  // Two bytes cannot hold even the fields before the entries, so nothing is copied.
  EXPECT_EQ(WinCopyAccelTable(haccel, part, 2), 0U);
  EXPECT_EQ(WinCreateAccelTable(hab, nullptr), 0U);
  WinDestroyAccelTable(haccel);
}

// A frame and the message queue each keep a table of their own. Setting one does not change the
// other, and asking a frame that has none gives 0 and not the queue's table.
TEST_F(LoaderTest, TablesAttachToAFrameOrToTheQueue) {
  const HACCEL first = WinLoadAccelTable(hab, 0, IDA_MAIN);
  const HACCEL second = WinLoadAccelTable(hab, kHandMade, 4);
  const HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  const HWND other =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 2, nullptr, nullptr);
  EXPECT_EQ(WinQueryAccelTable(hab, frame), 0U);
  testing::recordWindow(frame, "frame");
  // Clearing here leaves only the messages of the next two calls in the record, so the expected
  // sequence is complete with two rows.
  testing::clearRecorded();
  EXPECT_TRUE(WinSetAccelTable(hab, first, frame));
  EXPECT_EQ(WinQueryAccelTable(hab, frame), first);
  // The frame is asked, as PM asks it, so that a subclass takes part.
  const testing::MsgEntry kAsked[] = {
      {WM_SETACCELTABLE, testing::kSent | testing::kMp1, first, 0, "frame"},
      {WM_QUERYACCELTABLE, testing::kSent, 0, 0, "frame"},
  };
  EXPECT_SEQUENCE(kAsked, "WinSetAccelTable and WinQueryAccelTable on a frame");
  // A window of 0 addresses the queue.
  EXPECT_TRUE(WinSetAccelTable(hab, second, 0));
  EXPECT_EQ(WinQueryAccelTable(hab, frame), first);
  EXPECT_EQ(WinQueryAccelTable(hab, other), 0U);
  EXPECT_EQ(WinQueryAccelTable(hab, 0), second);
  // A table handle of 0 detaches the frame's table without destroying it; first is used again
  // below.
  EXPECT_TRUE(WinSetAccelTable(hab, 0, frame));
  EXPECT_EQ(WinQueryAccelTable(hab, frame), 0U);
  EXPECT_EQ(WinQueryAccelTable(hab, 0), second);

  EXPECT_FALSE(WinSetAccelTable(hab, 0x12345, frame));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HACCEL);
  EXPECT_FALSE(WinSetAccelTable(hab, first, HWND_DESKTOP));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  // This window is destroyed ahead of the cleanup because the next calls need a handle that was
  // valid once.
  WinDestroyWindow(other);
  EXPECT_FALSE(WinSetAccelTable(hab, first, other));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  EXPECT_EQ(WinQueryAccelTable(hab, other), 0U);
  // The queue lets go of its table before that table is destroyed, so it is not left holding a
  // dead handle. The frame's table was already detached above.
  WinSetAccelTable(hab, 0, 0);
  WinDestroyWindow(frame);
  WinDestroyAccelTable(first);
  WinDestroyAccelTable(second);
}

// ---- Templates -------------------------------------------------------------------------------

TEST_F(LoaderTest, TheCompiledDialogTemplateHoldsWhatTheScriptSays) {
  // Reads the compiled template directly, without creating a dialog, so a failure here points at
  // the script or the resource compiler and not at the window code.
  const ResourceEntry* entry = findResource(0, kTypeDialog, IDD_SAMPLE);
  ASSERT_TRUE(entry);
  const auto* dlg = static_cast<const DLGTEMPLATE*>(entry->data);
  // The byte count covers the template struct alone; the items hang on it by pointer and are not
  // included.
  ASSERT_EQ(entry->cbData, sizeof(DLGTEMPLATE));
  EXPECT_EQ(dlg->codepage, 850);
  const DialogItem& root = *dlg->root;
  EXPECT_STREQ(root.className, WC_FRAME);
  EXPECT_STREQ(root.text, "Sample");
  EXPECT_EQ(root.id, IDD_SAMPLE);
  // The dialog itself is not WS_VISIBLE, whereas its three controls are.
  EXPECT_EQ(root.style, FS_DLGBORDER | WS_CLIPSIBLINGS);
  EXPECT_EQ(root.frameFlags, FCF_TITLEBAR | FCF_SYSMENU);
  EXPECT_EQ((std::vector<SHORT>{root.x, root.y, root.cx, root.cy}), (std::vector<SHORT>{10, 20, 120, 80}));
  const std::vector<win::PresParam> pp = win::parsePresParams(root.presParams, root.cbPresParams);
  ASSERT_EQ(pp.size(), 1U);
  EXPECT_EQ(pp[0].id, PP_FONTNAMESIZE);
  const std::vector<BYTE> font{'8', '.', 'H', 'e', 'l', 'v', 0};  // with its terminating zero
  EXPECT_EQ(pp[0].value, font);

  // Asserted before the children are indexed, since a shorter list would be read past its end.
  ASSERT_EQ(root.childCount, 3U);
  const DialogItem& field = root.children[0];
  EXPECT_STREQ(field.className, WC_ENTRYFIELD);
  EXPECT_EQ(field.style, ES_LEFT | ES_MARGIN | WS_TABSTOP | WS_VISIBLE);
  ENTRYFDATA data{};
  // The size is checked before the copy so that it cannot read beyond the control data. Copying
  // also avoids relying on how those bytes are aligned.
  ASSERT_EQ(field.cbCtlData, sizeof data);
  std::memcpy(&data, field.ctlData, sizeof data);
  EXPECT_EQ(data.cb, 8);
  EXPECT_EQ(data.cchEditLimit, 32);
  const DialogItem& icon = root.children[1];
  EXPECT_STREQ(icon.className, WC_STATIC);
  // The text names the icon by number: 10 is IDI_DRIVE.
  EXPECT_STREQ(icon.text, "#10");
  EXPECT_EQ(icon.style, SS_ICON | WS_GROUP | WS_VISIBLE);
  const DialogItem& ok = root.children[2];
  EXPECT_STREQ(ok.text, "~Ok");
  EXPECT_EQ(ok.id, DID_OK);
  EXPECT_EQ(ok.style, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE);
  EXPECT_EQ(ok.childCount, 0U);
  // A control without presentation parameters has a null pointer here, not an empty block.
  EXPECT_EQ(ok.presParams, nullptr);
}

TEST_F(LoaderTest, TheCompiledMenuAndHelpTablesHoldWhatTheScriptSays) {
  // IDM_MAIN and IDD_SAMPLE are both 30, so only the resource type tells the menu from the dialog.
  const auto* menu = static_cast<const MenuTemplate*>(findResource(0, kTypeMenu, IDM_MAIN)->data);
  ASSERT_EQ(menu->count, 1U);
  const MenuItemTemplate& options = menu->items[0];
  EXPECT_STREQ(options.text, "~Options");
  EXPECT_EQ(options.style, MIS_TEXT | MIS_SUBMENU);
  ASSERT_TRUE(options.submenu);
  ASSERT_EQ(options.submenu->count, 3U);
  const MenuItemTemplate* items = options.submenu->items;
  EXPECT_STREQ(items[0].text, "~Settings\tF5");
  EXPECT_EQ(items[0].style, MIS_TEXT);
  EXPECT_EQ(items[1].style, MIS_SEPARATOR);
  EXPECT_EQ(items[2].id, 103);
  EXPECT_EQ(items[2].style, MIS_TEXT) << "an empty style keeps the default";
  EXPECT_EQ(items[2].attribute, MIA_DISABLED);
  // A null submenu marks an item that opens nothing.
  EXPECT_EQ(items[2].submenu, nullptr);

  // The menu controls read the compiled form as it is.
  const HWND frame =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
  const HWND bar = WinLoadMenu(frame, 0, IDM_MAIN);
  ASSERT_NE(bar, 0U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1U);
  MENUITEM item{};
  // Item 300 is the entry on the bar that opens the submenu; its submenu window is needed for the
  // count that follows.
  ASSERT_TRUE(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(300, TRUE), MPFROMP(&item)));
  ASSERT_NE(item.hwndSubMenu, 0U);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 3U);
  char text[32] = {};
  // The second short of this message is the size of the buffer. Item 101 sits in the submenu, yet
  // the bar answers for it.
  WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(101, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "~Settings\tF5");
  // The second parameter is a mask, so only the disabled bit comes back. TRUE lets the search go
  // down into the submenu, where item 103 is.
  EXPECT_EQ(
      SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(103, TRUE), MPFROMSHORT(MIA_DISABLED))),
      MIA_DISABLED);
  WinDestroyWindow(frame);

  const auto* help = static_cast<const HelpTableTemplate*>(findResource(0, kTypeHelpTable, IDH_TABLE)->data);
  // The tables form a chain: the entry for the sample dialog names its extended help panel, 500,
  // and a subtable, and the subtable leads from control 31 to panel 501.
  ASSERT_EQ(help->count, 1U);
  EXPECT_EQ(help->entries[0].idAppWindow, IDD_SAMPLE);
  EXPECT_EQ(help->entries[0].idSubTable, IDH_SAMPLE);
  EXPECT_EQ(help->entries[0].idExtPanel, 500);
  const auto* sub =
      static_cast<const HelpSubTableTemplate*>(findResource(0, kTypeHelpSubTable, IDH_SAMPLE)->data);
  ASSERT_EQ(sub->count, 1U);
  EXPECT_EQ(sub->items[0].idWindow, 31);
  EXPECT_EQ(sub->items[0].idPanel, 501);
}

}  // namespace
}  // namespace pm::res
