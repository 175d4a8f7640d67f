// The runtime's control classes: registration over their base classes, the data index, the
// type names chosen from the style, and the class-specific property numbers.
#include "window/gui_controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pm/winctl.h"
#include "testing/session.h"
#include "window/gui_fonts.h"
#include "window/gui_messages.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

namespace {

// Registers the runtime's control classes over the system's own and drives them the way the
// runtime does, by messages and by the property functions. GuiControlsTest creates bare controls
// on the desktop and looks at class data, type names and refused property numbers.
// GuiControlPropertiesTest adds an owner window that answers for the resource module, and hands
// the tests GuiWindow records to pass to the property and list functions. Results are often
// checked twice, through the property and through a message to the base control, so that both
// views must agree.
struct ClassCase {
  PCSZ name;
  PCSZ base;
  BOOL (*registration)(HAB);
  PFNWP proc;
};

// SetUp registers from these rows and the first test compares each class with its base, so a new
// control class needs just a row here to be covered by both.
const ClassCase kClasses[] = {
    {"GUISTATIC", WC_STATIC, &GuiRegisterStatic, &GuiStaticProc},
    {"GUISCROLLBAR", WC_SCROLLBAR, &GuiRegisterScrollBar, &GuiScrollBarProc},
    {"GUIMLE", WC_MLE, &GuiRegisterMle, &GuiMleProc},
    {"GUILISTBOX", WC_LISTBOX, &GuiRegisterListBox, &GuiListBoxProc},
    {"GUIENTRYFIELD", WC_ENTRYFIELD, &GuiRegisterEntryField, &GuiEntryFieldProc},
    {"GUICOMBOBOX", WC_COMBOBOX, &GuiRegisterComboBox, &GuiComboBoxProc},
    {"GUIBUTTON", WC_BUTTON, &GuiRegisterButton, &GuiButtonProc},
};

class GuiControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the registrations, so that runtime code which takes the anchor block from the
    // shared record works with this test's session.
    GuiRuntimeGet().hab = m_session.hab();
    for (const ClassCase& c : kClasses) {
      // A window can be created only from a registered class, so a failure here stops the test
      // before it starts.
      ASSERT_TRUE(c.registration(m_session.hab())) << c.name;
    }
  }

  // Makes a top-level control without owner or creation data. The id 77 is what the first test
  // expects back in the window record.
  HWND make(PCSZ cls, ULONG style, PCSZ text = "") {
    return WinCreateWindow(HWND_DESKTOP, cls, text, style, 0, 0, 40, 20, 0, HWND_TOP, 77, nullptr, nullptr);
  }

  // Asks the control for its record after filling szType with a marker. A procedure that has no
  // name for its style leaves the marker, so "as given" means the field was not touched.
  std::string typeOf(HWND hwnd) {
    GuiWindow w{};
    std::strcpy(w.szType, "as given");
    WinSendMsg(hwnd, WM_GUIGETWINDOW, MPVOID, MPFROMP(&w));
    return w.szType;
  }

  pm::testing::Session m_session;
};

TEST_F(GuiControlsTest, EachClassStandsOnItsBaseWithTheRuntimesAreaBehindIt) {
  for (const ClassCase& c : kClasses) {
    CLASSINFO base{};
    CLASSINFO own{};
    ASSERT_TRUE(WinQueryClassInfo(m_session.hab(), c.base, &base));
    ASSERT_TRUE(WinQueryClassInfo(m_session.hab(), c.name, &own));
    // The class takes over the base's style bits except CS_PUBLIC, which marks a class as
    // available to the whole system.
    EXPECT_EQ(own.flClassStyle, base.flClassStyle & ~CS_PUBLIC) << c.name;
    // The runtime's area is appended behind the window words of the base class. The base procedure
    // goes on using its own offsets, so placing the area anywhere else would overwrite its data.
    EXPECT_EQ(own.cbWindowData, base.cbWindowData + kGuiAreaSize) << c.name;
    EXPECT_EQ(own.pfnWindowProc, c.proc) << c.name;
    const HWND hwnd = make(c.name, 0);
    ASSERT_NE(hwnd, 0U) << c.name;
    // The index is the offset at which the runtime's area begins, which is the size of the base's
    // window words and so differs from class to class.
    EXPECT_EQ(GuiDataIndex(hwnd), static_cast<LONG>(base.cbWindowData)) << c.name;
    GuiWindow w{};
    WinSendMsg(hwnd, WM_GUIGETWINDOW, MPVOID, MPFROMP(&w));
    EXPECT_EQ(w.pfnWindowProc, c.proc) << c.name;
    // A control has no frame around it, so it reports itself as the frame window.
    EXPECT_EQ(w.hwndFrame, hwnd);
    EXPECT_EQ(w.id, 77U);
  }
}

TEST_F(GuiControlsTest, TypeNamesFollowTheStyle) {
  struct TypeCase {
    PCSZ cls;
    ULONG style;
    const char* type;
  };
  // Variants share a name, as the automatic and the plain checkbox do, or the frame and the filled
  // rectangle. The last two rows use static styles that have no name, so the caller's text must
  // survive.
  const TypeCase cases[] = {
      {"GUIBUTTON", BS_PUSHBUTTON, "Push Button"},
      {"GUIBUTTON", BS_AUTOCHECKBOX, "Checkbox"},
      {"GUIBUTTON", BS_CHECKBOX, "Checkbox"},
      {"GUIBUTTON", BS_AUTORADIOBUTTON, "Radio Button"},
      {"GUIBUTTON", BS_AUTO3STATE, "3-State Checkbox"},
      {"GUIBUTTON", BS_USERBUTTON, "User Button"},
      {"GUICOMBOBOX", CBS_DROPDOWN, "Combobox"},
      {"GUIENTRYFIELD", ES_MARGIN, "Entry Field"},
      {"GUILISTBOX", 0, "Listbox"},
      {"GUIMLE", 0, "Multi-Line Entry"},
      {"GUISCROLLBAR", SBS_VERT, "Vert. Scrollbar"},
      {"GUISCROLLBAR", SBS_HORZ, "Horz. Scrollbar"},
      {"GUISTATIC", SS_TEXT, "Static Text"},
      {"GUISTATIC", SS_GROUPBOX, "Group Box"},
      {"GUISTATIC", SS_HALFTONEFRAME, "Rectangle"},
      {"GUISTATIC", SS_FGNDRECT, "Rectangle"},
      {"GUISTATIC", SS_SYSICON, "System Icon"},
      {"GUISTATIC", 0, "as given"},
      {"GUISTATIC", 12, "as given"},
  };
  for (const TypeCase& c : cases) {
    const HWND hwnd = make(c.cls, c.style);
    ASSERT_NE(hwnd, 0U) << c.cls;
    EXPECT_EQ(typeOf(hwnd), c.type) << c.cls << " style " << c.style;
  }
}

TEST_F(GuiControlsTest, NumbersAClassDoesNotKnowAnswerZero) {
  const HWND entry = make("GUIENTRYFIELD", 0);
  // A number can be unknown in one direction only: the text limit of an entry field can be set but
  // not read, and a null result is what the caller then sees as 0.
  EXPECT_EQ(WinSendMsg(entry, WM_GUIGETPROPERTY, GuiPropertyParam(PROP_EF_TEXTLIMIT, 0), MPVOID), nullptr);
  const HWND list = make("GUILISTBOX", 0);
  // Tried as a set, although reading the same number works in the list box test further down.
  EXPECT_EQ(WinSendMsg(list, WM_GUISETPROPERTY, GuiPropertyParam(PROP_LB_SELECTION, 0), MPFROMSHORT(3)),
            nullptr);
  const HWND bar = make("GUISCROLLBAR", SBS_VERT);
  EXPECT_EQ(WinSendMsg(bar, WM_GUIGETPROPERTY, GuiPropertyParam(18, 0), MPVOID), nullptr);
  const HWND label = make("GUISTATIC", SS_TEXT, "Drive");
  EXPECT_EQ(WinSendMsg(label, WM_GUIGETPROPERTY, GuiPropertyParam(15, 0), MPVOID), nullptr);
}

TEST_F(GuiControlsTest, CreationRecordsThePlaceBehindTheBaseWords) {
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, "GUIENTRYFIELD", "", 0, 5, 6, 70, 8, 0, HWND_TOP, 1, nullptr, nullptr);
  // The area's fields are addressed relative to this index. Using the plain offsets would read the
  // entry field's own window words instead.
  const LONG i = GuiDataIndex(hwnd);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, i + kGuiAreaX), 5);
  EXPECT_EQ(WinQueryWindowUShort(hwnd, i + kGuiAreaCx), 70);
  // Creation records the place but leaves the pointer slot null.
  EXPECT_EQ(WinQueryWindowPtr(hwnd, i + kGuiAreaPointer), nullptr);
}

}  // namespace

namespace {

// A dialog stand-in that answers WM_GUIGETWINDOW with module 0 as its resources.
MRESULT ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUIGETWINDOW) {
    // Fills in one field and leaves the rest of the caller's record alone. Module 0 makes resource
    // calls load from the running program itself.
    static_cast<GuiWindow*>(PVOIDFROMMP(mp2))->hmodResources = 0;
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiControlPropertiesTest : public GuiControlsTest {
 protected:
  void SetUp() override {
    // Has to run first, as it registers the classes that control() creates windows from.
    GuiControlsTest::SetUp();
    WinRegisterClass(m_session.hab(), "Owner", &ownerProc, 0, 0);
    m_owner = WinCreateWindow(HWND_DESKTOP, "Owner", "", WS_VISIBLE, 0, 0, 200, 150, 0, HWND_TOP, 1, nullptr,
                              nullptr);
  }

  // Creates a visible child with m_owner as both parent and owner, so that a control can ask its
  // owner for the resource module. The record returned has the two handles and the id set and
  // everything else zero, including szType, which a test has to fill in where it wants a type
  // name.
  GuiWindow control(PCSZ cls, ULONG style, PCSZ text = "", PVOID ctlData = nullptr) {
    GuiWindow w{};
    w.hwndFrame = WinCreateWindow(m_owner, cls, text, WS_VISIBLE | style, 5, 5, 80, 40, m_owner, HWND_TOP, 20,
                                  ctlData, nullptr);
    w.hwndClient = w.hwndFrame;
    w.id = 20;
    return w;
  }

  HWND m_owner = 0;
};

TEST_F(GuiControlPropertiesTest, ButtonsStartUncheckedAndAnswerCheckAndDefault) {
  // Button control data with its size, 10 bytes, and a check state of 1. The button must come up
  // unchecked all the same.
  BTNCDATA checked{10, 1, 0, 0};
  const GuiWindow box = control("GUIBUTTON", BS_AUTOCHECKBOX, "Save", &checked);
  EXPECT_EQ(GuiGetShort(box, PROP_BTN_CHECK), 0) << "control data of the template is replaced";
  GuiSetShort(box, PROP_BTN_CHECK, 1);
  // Asks the button itself, so a property that merely remembered its value would not pass.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box.hwndFrame, BM_QUERYCHECK, MPVOID, MPVOID)), 1U);
  EXPECT_EQ(GuiGetShort(box, PROP_BTN_CHECK), 1);
  const GuiWindow push = control("GUIBUTTON", BS_PUSHBUTTON, "Ok");
  EXPECT_EQ(GuiGetShort(push, PROP_BTN_DEFAULT), 0);
  GuiSetShort(push, PROP_BTN_DEFAULT, 1);
  EXPECT_EQ(GuiGetShort(push, PROP_BTN_DEFAULT), 1);
  // The default state has to reach the style bits of the window, not just the property.
  EXPECT_NE(WinQueryWindowULong(push.hwndFrame, QWL_STYLE) & BS_DEFAULT, 0U);
}

TEST_F(GuiControlPropertiesTest, EntryFieldsMoveOneEndOfTheSelection) {
  const GuiWindow field = control("GUIENTRYFIELD", ES_MARGIN, "abcdef");
  // Sets both ends at once, 1 to 2. From here each property moves one end and must carry the other
  // along: the end goes to 3 with the start still 1, then the start to 0 with the end still 3.
  WinSendMsg(field.hwndFrame, EM_SETSEL, MPFROM2SHORT(1, 2), MPVOID);
  GuiSetShort(field, PROP_EF_SELEND, 3);
  EXPECT_EQ(GuiGetShort(field, PROP_EF_SELSTART), 1);
  EXPECT_EQ(GuiGetShort(field, PROP_EF_SELEND), 3);
  GuiSetShort(field, PROP_EF_SELSTART, 0);
  // The reply packs the start into the low word and the end into the high word.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(field.hwndFrame, EM_QUERYSEL, MPVOID, MPVOID)), MAKEULONG(0, 3));
  GuiSetShort(field, PROP_EF_TEXTLIMIT, 4);
  EXPECT_EQ(GuiGetShort(field, PROP_EF_TEXTLIMIT), 0) << "the limit is set, never read";
  GuiString text;
  GuiGetText(field, PROP_TEXT, text);
  // Six characters were in the field when the limit became 4, so the text is cut to the first
  // four.
  EXPECT_STREQ(GuiStrText(text), "abcd") << "the field keeps within its new limit";
}

TEST_F(GuiControlPropertiesTest, ListBoxesCountSelectAndKeepTheirTop) {
  const GuiWindow list = control("GUILISTBOX", LS_MULTIPLESEL);
  EXPECT_EQ(GuiListInsertItem(list, LIT_END, GuiStrFromText("C")), 0);
  EXPECT_EQ(GuiListInsertItem(list, LIT_END, GuiStrFromText("D")), 1);
  // Sorted insertion puts "A" in front of "C" and returns its index 0. The other two move up, so
  // "C" is now item 1 and "D" item 2.
  EXPECT_EQ(GuiListInsertItem(list, LIT_SORTASCENDING, GuiStrFromText("A")), 0);
  EXPECT_EQ(GuiGetShort(list, PROP_LB_COUNT), 3);
  EXPECT_EQ(GuiGetShort(list, PROP_LB_SELECTION), LIT_NONE);
  GuiListSelectItem(list, 1, 1);
  GuiListSelectItem(list, 2, 1);
  // With items 1 and 2 selected the property gives the first one. GuiListQuerySelection searches
  // behind the index it is given, so 1 finds 2, and 2 finds nothing.
  EXPECT_EQ(GuiGetShort(list, PROP_LB_SELECTION), 1);
  EXPECT_EQ(GuiListQuerySelection(list, 1), 2);
  EXPECT_EQ(GuiListQuerySelection(list, 2), LIT_NONE);
  EXPECT_STREQ(GuiStrText(GuiListQueryItemText(list, 2)), "D");
  // An index behind the last item gives a string of length 0 instead of failing.
  EXPECT_EQ(GuiStrLength(GuiListQueryItemText(list, 7)), 0);
  GuiListSetItemText(list, 0, GuiStrFromText("B"));
  EXPECT_STREQ(GuiStrText(GuiListQueryItemText(list, 0)), "B");
  GuiListSetItemHandle(list, 1, 0xABCD);
  EXPECT_EQ(GuiListQueryItemHandle(list, 1), 0xABCDU);
  GuiSetShort(list, PROP_LB_TOPINDEX, 1);
  EXPECT_EQ(GuiGetShort(list, PROP_LB_TOPINDEX), 1);
  // Deleting answers with the number of items left, 3 - 1 = 2.
  EXPECT_EQ(LONGFROMMR(GuiListDeleteItem(list, 0)), 2U);
  GuiListDeleteAll(list);
  EXPECT_EQ(GuiGetShort(list, PROP_LB_COUNT), 0);
}

TEST_F(GuiControlPropertiesTest, AStaticIconComesFromItsOwnersModule) {
  // One of two ways to name a resource in a window text: a 0xFF byte followed by the id, low byte
  // first. 1000 is 0x3E8, so the bytes are 0xE8 and 0x03.
  const char text[] = {static_cast<char>(0xFF), static_cast<char>(1000 & 0xFF), static_cast<char>(1000 >> 8),
                       0};
  for (PCSZ form : {text, "#1000"}) {
    const GuiWindow icon = control("GUISTATIC", SS_ICON, form);
    EXPECT_NE(LONGFROMMR(WinSendMsg(icon.hwndFrame, SM_QUERYHANDLE, MPVOID, MPVOID)), 0U);
    // The low four bits of a static control's style hold its kind, so the mask leaves out the
    // other style bits.
    EXPECT_EQ(WinQueryWindowULong(icon.hwndFrame, QWL_STYLE) & 15U, SS_ICON) << "the requested style is back";
    // The text only carried the id and must not remain as a caption.
    EXPECT_EQ(WinQueryWindowTextLength(icon.hwndFrame), 0);
    EXPECT_EQ(typeOf(icon.hwndFrame), "Icon");
  }
  const GuiWindow missing = control("GUISTATIC", SS_ICON, "#4242");
  // The name follows the style, so it does not depend on the icon having been loaded.
  EXPECT_EQ(typeOf(missing.hwndFrame), "Icon");
}

TEST_F(GuiControlPropertiesTest, IconButtonsTakeTheirImageFromTheOwnersModule) {
  const GuiWindow button = control("GUIBUTTON", BS_PUSHBUTTON | BS_ICON, "#1000");
  EXPECT_EQ(WinQueryWindowTextLength(button.hwndFrame), 0) << "the image replaced the text";
}

}  // namespace

namespace {

TEST_F(GuiControlPropertiesTest, AMultiLineEntrysTextRoundTripsWithEveryKindOfLineBreak) {
  GuiRegisterMle(m_session.hab());
  GuiWindow mle = control("GUIMLE", MLS_BORDER);
  // control() leaves szType empty, so the name that the control itself would report is written
  // into the record before it goes to the property functions.
  std::strcpy(mle.szType, "Multi-Line Entry");
  // A text must come back byte for byte. Turning every break into one form would pass for some
  // rows but fail for the mixed one, and the empty text must not come back as null.
  for (const char* text : {"one\ntwo", "one\r\ntwo\r\n", "one\rtwo", "mixed\r\nlines\nand\rends", ""}) {
    GuiSetText(mle, PROP_TEXT, GuiStrFromText(text));
    GuiString back;
    GuiGetText(mle, PROP_TEXT, back);
    EXPECT_STREQ(GuiStrText(back), text);
  }
  GuiSetText(mle, PROP_TEXT, GuiStrFromText("abcdef"));
  WinSendMsg(mle.hwndFrame, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(2));
  // The selection runs from 1 to 2, and moving its end to 4 must leave the start at 1.
  GuiSetLong(mle, PROP_MLE_SELEND, 4U);
  EXPECT_EQ(GuiGetLong(mle, PROP_MLE_SELSTART), 1U);
  EXPECT_EQ(GuiGetLong(mle, PROP_MLE_SELEND), 4U);
  GuiSetShort(mle, PROP_MLE_TEXTLIMIT, 100);
  // Set as a short and read as a long. Unlike the limit of an entry field, this one can be read
  // back.
  EXPECT_EQ(GuiGetLong(mle, PROP_MLE_TEXTLIMIT), 100U);
  EXPECT_EQ(typeOf(mle.hwndFrame), "Multi-Line Entry");
}

TEST_F(GuiControlPropertiesTest, FontsAreSetAndReadBackOnAStaticAndOnAMultiLineEntry) {
  GuiRegisterMle(m_session.hab());
  GuiWindow mle = control("GUIMLE", MLS_BORDER);
  std::strcpy(mle.szType, "Multi-Line Entry");
  // A font is named by its size in points, a dot and the face name. The second font has a blank in
  // its face name, which must survive the round trip.
  GuiSetFont(mle, GuiStrFromText("12.Courier"));
  EXPECT_STREQ(GuiStrText(GuiQueryFont(mle)), "12.Courier") << "the height goes back to points";
  GuiSetFont(mle, GuiStrFromText("10.System Monospaced"));
  EXPECT_STREQ(GuiStrText(GuiQueryFont(mle)), "10.System Monospaced");
  const GuiWindow label = control("GUISTATIC", SS_TEXT, "Drive");
  // The label's record has no type name, so setting and reading a font must work without one here.
  GuiSetFont(label, GuiStrFromText("8.Helv"));
  EXPECT_STREQ(GuiStrText(GuiQueryFont(label)), "8.Helv");
}

TEST_F(GuiControlPropertiesTest, AScrollBarKeepsItsPositionWhenItsRangeMoves) {
  GuiRegisterScrollBar(m_session.hab());
  const GuiWindow bar = control("GUISCROLLBAR", SBS_VERT);
  // The first parameter is the position, the second holds the lower and the upper end of the
  // range. The base control takes both ends in one message, so changing one end through a property
  // has to pass on the other end and the position.
  WinSendMsg(bar.hwndFrame, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 100));
  GuiSetShort(bar, PROP_SB_MIN, 5);
  EXPECT_EQ(GuiGetShort(bar, PROP_SB_MIN), 5);
  EXPECT_EQ(GuiGetShort(bar, PROP_SB_MAX), 100);
  EXPECT_EQ(GuiGetShort(bar, PROP_SB_POS), 50);
  GuiSetShort(bar, PROP_SB_POS, 60);
  EXPECT_EQ(GuiGetShort(bar, PROP_SB_POS), 60);
  EXPECT_EQ(typeOf(bar.hwndFrame), "Vert. Scrollbar");
}

}  // namespace
