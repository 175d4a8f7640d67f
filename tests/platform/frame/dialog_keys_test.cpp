// The dialog's keyboard interface, driven by keys as a user types them: Tab and Backtab over
// the tab stops, the arrows within a group (checking the radio button arrived at), mnemonics
// with and without Alt, Enter on the default button and Esc; and WinEnumDlgItem's codes.
#include <string>
#include <vector>

#include "dialog_templates.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

class DialogKeysTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dlg = showDialog(kAskId);
    idle();
  }
  void TearDown() override {
    WinDestroyWindow(dlg);
    FrameTest::TearDown();
  }

  HWND item(USHORT id) const { return WinWindowFromID(dlg, id); }
  USHORT focusId() const { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  void press(const char* key) {
    ASSERT_TRUE(pressKey(key)) << key;
    idle();
  }
  bool checked(USHORT id) const { return WinQueryWindowULong(item(id), QWL_USER) != 0; }

  HWND dlg = 0;
};

// The activation that showed the dialog gave the focus to its first tab item; Tab goes round the
// tab stops in template order and Backtab back.
TEST_F(DialogKeysTest, TabAndBacktabGoRoundTheTabStops) {
  EXPECT_EQ(focusId(), kEntryId);
  struct Step {
    const char* key;
    USHORT focus;
  };
  const Step steps[] = {{"Tab", kRedId},      {"Tab", DID_OK},           {"Tab", DID_CANCEL},
                        {"Tab", kEntryId},    {"Shift+Tab", DID_CANCEL}, {"Shift+Tab", DID_OK},
                        {"Shift+Tab", kRedId}};
  for (const Step& step : steps) {
    press(step.key);
    EXPECT_EQ(focusId(), step.focus) << step.key;
  }
}

// The arrows stay inside the group the focus is in, going round its ends, and an auto radio
// button they arrive at is checked.
TEST_F(DialogKeysTest, ArrowsMoveWithinTheGroupAndCheckTheRadioButton) {
  WinSetFocus(HWND_DESKTOP, item(kRedId));
  press("Down");
  EXPECT_EQ(focusId(), kGreenId);
  EXPECT_TRUE(checked(kGreenId));
  press("Down");
  press("Down");
  EXPECT_EQ(focusId(), kRedId);
  press("Up");
  EXPECT_EQ(focusId(), kBlueId);
  // From the OK button the arrows go to Cancel, the other member of its group.
  WinSetFocus(HWND_DESKTOP, item(DID_OK));
  press("Right");
  EXPECT_EQ(focusId(), DID_CANCEL);
}

// A mnemonic with Alt picks its item from anywhere: a radio button is checked, a label passes the
// focus to the item after it. Without Alt a letter typed into an entry field stays there.
TEST_F(DialogKeysTest, MnemonicsPickTheirItem) {
  press("Alt+g");
  EXPECT_EQ(focusId(), kGreenId);
  EXPECT_TRUE(checked(kGreenId));
  press("Alt+n");
  EXPECT_EQ(focusId(), kEntryId);
  press("b");
  EXPECT_EQ(focusId(), kEntryId);
  // On a button a plain letter is the mnemonic.
  WinSetFocus(HWND_DESKTOP, item(DID_OK));
  press("b");
  EXPECT_EQ(focusId(), kBlueId);
}

// Enter presses the default push button, whose command dismisses the dialog; Esc cancels.
TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonAndEscCancels) {
  press("Enter");
  EXPECT_NE(WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED, 0);
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), DID_OK);
  EXPECT_FALSE(WinIsWindowVisible(dlg));

  WinSetWindowBits(dlg, QWS_FLAGS, 0, FF_DLGDISMISSED);
  WinShowWindow(dlg, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, dlg);
  WinSetFocus(HWND_DESKTOP, item(kEntryId));
  idle();
  press("Esc");
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), DID_CANCEL);
}

// Alt+F4, typed as a user types it, reaches the frame as the system's accelerator: the dialog
// closes as cancelled.
TEST_F(DialogKeysTest, AltF4ClosesTheDialogAsCancel) {
  ASSERT_TRUE(pressKey("Alt+F4"));
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
}

// A modal loop takes the keys too: Esc typed before WinProcessDlg ends it with Cancel.
TEST_F(DialogKeysTest, EscEndsTheModalLoop) {
  ASSERT_TRUE(pressKey("Esc"));
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
}

// WinEnumDlgItem for every code, from the items of the Ask dialog. Disabled and hidden items are
// passed over.
TEST_F(DialogKeysTest, EnumDlgItemAnswersEveryCode) {
  struct Case {
    USHORT from;
    ULONG code;
    USHORT expected;
  };
  const Case cases[] = {
      {0, EDI_FIRSTTABITEM, kEntryId},        {0, EDI_LASTTABITEM, DID_CANCEL},
      {kEntryId, EDI_NEXTTABITEM, kRedId},    {kEntryId, EDI_PREVTABITEM, DID_CANCEL},
      {kGreenId, EDI_NEXTTABITEM, DID_OK},    {DID_CANCEL, EDI_NEXTTABITEM, kEntryId},
      {kGreenId, EDI_FIRSTGROUPITEM, kRedId}, {kGreenId, EDI_LASTGROUPITEM, kBlueId},
      {kBlueId, EDI_NEXTGROUPITEM, kRedId},   {kRedId, EDI_PREVGROUPITEM, kBlueId},
      {kNameId, EDI_NEXTGROUPITEM, kEntryId}, {DID_OK, EDI_PREVGROUPITEM, DID_CANCEL},
  };
  for (const Case& c : cases) {
    const HWND found = WinEnumDlgItem(dlg, c.from ? item(c.from) : 0, c.code);
    EXPECT_EQ(WinQueryWindowUShort(found, QWS_ID), c.expected) << "from " << c.from << " code " << c.code;
  }
  WinEnableWindow(item(kGreenId), FALSE);
  WinShowWindow(item(DID_OK), FALSE);
  EXPECT_EQ(WinEnumDlgItem(dlg, item(kRedId), EDI_NEXTGROUPITEM), item(kBlueId));
  EXPECT_EQ(WinEnumDlgItem(dlg, item(kRedId), EDI_NEXTTABITEM), item(DID_CANCEL));
  EXPECT_EQ(WinEnumDlgItem(dlg, 0, 99), 0U);
}

// The dialog item calls reach the item by its id; numbers are read as PM reads them.
TEST_F(DialogKeysTest, DialogItemTextAndNumbers) {
  EXPECT_TRUE(WinSetDlgItemText(dlg, kEntryId, "hello"));
  char text[16] = {};
  EXPECT_EQ(WinQueryDlgItemText(dlg, kEntryId, sizeof text, text), 5U);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, kEntryId), 5);
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, 4242), 0);

  struct Case {
    const char* text;
    BOOL fSigned;
    BOOL ok;
    SHORT value;
  };
  const Case cases[] = {
      {"123", FALSE, TRUE, 123},  {" -40 ", TRUE, TRUE, -40}, {"-40", FALSE, FALSE, 0},
      {"65535", FALSE, TRUE, -1}, {"32768", TRUE, FALSE, 0},  {"-32768", TRUE, TRUE, -32768},
      {"12a", FALSE, FALSE, 0},   {"", FALSE, FALSE, 0},      {"99999", FALSE, FALSE, 0},
  };
  for (const Case& c : cases) {
    WinSetDlgItemText(dlg, kEntryId, c.text);
    SHORT value = 0;
    EXPECT_EQ(WinQueryDlgItemShort(dlg, kEntryId, &value, c.fSigned), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(WinSetDlgItemShort(dlg, kEntryId, static_cast<USHORT>(-7), TRUE));
  EXPECT_EQ(WinQueryDlgItemText(dlg, kEntryId, sizeof text, text), 2U);
  EXPECT_STREQ(text, "-7");
  EXPECT_TRUE(WinSetDlgItemShort(dlg, kEntryId, 65535, FALSE));
  WinQueryDlgItemText(dlg, kEntryId, sizeof text, text);
  EXPECT_STREQ(text, "65535");
}

}  // namespace
}  // namespace pm::testing
