// What resource scripts compile to: each case a small script and the listing of its module,
// with the real preprocessor, the platform headers' style words and the image fixtures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pm/os2.h"
#include "rc_fixture.h"
#include "writer.h"

namespace rc {
namespace {

// Gives a 32-bit style or frame flag word as the listing prints it, with leading zeros: 0x5017
// becomes 0x00005017. The ten characters and the closing zero fit the buffer.
std::string h8(ULONG v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}
// The same for the 16-bit words of menus and accelerators, so 0x61 becomes 0x0061. Four digits are
// the least it prints, not a limit: a larger value comes out longer and would not match a listing.
std::string h4(ULONG v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// One script and the exact listing it must compile to. The cases share nothing, so they can be
// added, removed or moved freely; what names the case in a failure.
struct Case {
  const char* what;
  std::string script;
  // The whole text listModule must give, so order and spaces count. Presentation parameters and
  // control data are bytes, lowest first: 0x00FF8000 is 00 80 FF 00, RGB(1, 2, 3) is 03 02 01 00,
  // the word 10 is 0A 00, and "ab" is 61 62 00 with its closing zero. Tabs, quotes, backslashes
  // and bytes such as 0x82 appear in octal, as \011, \042, \134 and \202.
  std::string listing;
};

// One control line of a listing: class, text, id, a 10 by 8 control at 0,0, style.
std::string control(const char* cls, const char* text, int id, ULONG style) {
  // The four leading spaces are the depth of a control directly inside the dialog. A control
  // nested deeper, or one with frame flags, control data or another size, has to be written out by
  // hand, as the FRAME case does.
  return "    \"" + std::string(cls) + "\" \"" + text + "\" id " + std::to_string(id) +
         " at 0,0 size 10,8 style " + h8(style) + "\n";
}

// Expected styles are built from the header's own names, so they follow its values. Plain results
// are worked out by hand: with ID_BASE at 100, ID_BASE + 2 * 3 is 106, (ID_BASE | 0x1F00) &
// ~0x1F00 is 100 again, and ID_BASE / 3 - -1 is 33 + 1 = 34. An id of -1 is listed as 65535, its
// low 16 bits. FLAGS | NOT WS_GROUP leaves WS_VISIBLE alone. With SUBITEMSIZE 3 each help subitem
// takes a third word, the 99, which the listing leaves out.
const Case kCases[] = {
    {"control shorthands take PM's default styles; written words add to them and NOT takes away",
     R"(#include <os2.h>
#include "ids.h"
DLGTEMPLATE ID_DLG
BEGIN
  DIALOG "Dialog", ID_DLG, 1, 2, 300, 400
  BEGIN
    LTEXT "left", 1, 0, 0, 10, 8
    CTEXT "centre", 2, 0, 0, 10, 8, DT_MNEMONIC
    RTEXT "right", 3, 0, 0, 10, 8, NOT WS_GROUP
    GROUPBOX "group", 4, 0, 0, 10, 8
    ICON 1000, 5, 0, 0, 10, 8
    PUSHBUTTON "push", 6, 0, 0, 10, 8, NOT WS_TABSTOP | WS_GROUP
    DEFPUSHBUTTON "default", 7, 0, 0, 10, 8
    CHECKBOX "check", 8, 0, 0, 10, 8
    AUTOCHECKBOX "auto", 9, 0, 0, 10, 8
    RADIOBUTTON "radio", 10, 0, 0, 10, 8
    AUTORADIOBUTTON "autoradio", 11, 0, 0, 10, 8
    ENTRYFIELD "", 12, 0, 0, 10, 8, ES_MARGIN
    LISTBOX 13, 0, 0, 10, 8, LS_MULTIPLESEL
    COMBOBOX "", 14, 0, 0, 10, 8, CBS_DROPDOWN
    MLE "text", 15, 0, 0, 10, 8
  END
END
)",
     "DLGTEMPLATE 3001 codepage 850\n"
     "  \"#1\" \"Dialog\" id 3001 at 1,2 size 300,400 style 0x00000000\n" +
         control("#5", "left", 1, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE) +
         control("#5", "centre", 2, SS_TEXT | DT_CENTER | DT_MNEMONIC | WS_GROUP | WS_VISIBLE) +
         control("#5", "right", 3, SS_TEXT | DT_RIGHT | WS_VISIBLE) +
         control("#5", "group", 4, SS_GROUPBOX | WS_GROUP | WS_VISIBLE) +
         control("#5", "#1000", 5, SS_ICON | WS_GROUP | WS_VISIBLE) +
         control("#3", "push", 6, BS_PUSHBUTTON | WS_GROUP | WS_VISIBLE) +
         control("#3", "default", 7, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE) +
         control("#3", "check", 8, BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE) +
         control("#3", "auto", 9, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE) +
         control("#3", "radio", 10, BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE) +
         control("#3", "autoradio", 11, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE) +
         control("#6", "", 12, ES_LEFT | ES_MARGIN | WS_TABSTOP | WS_VISIBLE) +
         control("#7", "", 13, LS_MULTIPLESEL | WS_TABSTOP | WS_VISIBLE) +
         // The drop-down style stands instead of the default simple one, not beside it.
         control("#2", "", 14, CBS_DROPDOWN | WS_TABSTOP | WS_VISIBLE) +
         control("#10", "text", 15, MLS_BORDER | WS_TABSTOP | WS_VISIBLE)},

    {"FRAME, WINDOW and CONTROL keep their styles as written, with frame flags, data and nesting",
     R"(#include "ids.h"
DLGTEMPLATE 1 PRELOAD
{
  FRAME "Frame", 1, -5, 6, 7, 8, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU
    PRESPARAMS PP_FONTNAMESIZE, "8.Helv"
    PRESPARAMS PP_BACKGROUNDCOLOR, 0x00FF8000L
    PRESPARAMS PP_FOREGROUNDCOLOR, RGB(1, 2, 3)
  {
    WINDOW "", FID_CLIENT, 0, 0, 0, 0, "MyClient", WS_VISIBLE, FCF_BORDER
    begin
      CONTROL "Inner", ID_BASE + 1, 1, 1, 5, 5, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP
        CTLDATA 10, 1, 0, 0x12345678L, "ab"
    end
    CONTROL 1000, -1, 0, 0, 0, 0, WC_STATIC, SS_ICON
  }
}
)",
     "DLGTEMPLATE 1 codepage 850\n"
     "  \"#1\" \"Frame\" id 1 at -5,6 size 7,8 style " +
         h8(WS_VISIBLE | FS_DLGBORDER) + " fcf " + h8(FCF_TITLEBAR | FCF_SYSMENU) +
         "\n"
         "    presparam 15 \"8.Helv\"\n"
         "    presparam 3 00 80 FF 00\n"
         "    presparam 1 03 02 01 00\n"
         "    \"MyClient\" \"\" id 32776 at 0,0 size 0,0 style " +
         h8(WS_VISIBLE) + " fcf " + h8(FCF_BORDER) +
         "\n"
         "      \"#3\" \"Inner\" id 101 at 1,1 size 5,5 style " +
         h8(BS_AUTOCHECKBOX | WS_TABSTOP) +
         " ctldata 0A 00 01 00 00 00 78 56 34 12 61 62 00\n"
         "    \"#5\" \"#1000\" id 65535 at 0,0 size 0,0 style " +
         h8(SS_ICON) + "\n"},

    {"menus nest submenus, with separators, styles that replace MIS_TEXT and attributes",
     R"(MENU 5
BEGIN
  SUBMENU "~File", 10
  BEGIN
    MENUITEM "~Open...\tCtrl+O", 11
    MENUITEM SEPARATOR
    MENUITEM "#200", 12, MIS_BITMAP
    MENUITEM "~Checked", 13, , MIA_CHECKED | MIA_DISABLED
    SUBMENU "~More", 15, MIS_TEXT | MIS_BREAK
    BEGIN
      MENUITEM "Deep", 16, MIS_SYSCOMMAND | MIS_TEXT
    END
  END
  MENUITEM "~Help", 20, MIS_HELP | MIS_TEXT, MIA_NODISMISS
END
)",
     "MENU 5 codepage 850\n"
     "  \"~File\" id 10 style " +
         h4(MIS_TEXT | MIS_SUBMENU) +
         " attr 0x0000\n"
         "    \"~Open...\\011Ctrl+O\" id 11 style " +
         h4(MIS_TEXT) +
         " attr 0x0000\n"
         "    \"\" id 0 style " +
         h4(MIS_SEPARATOR) +
         " attr 0x0000\n"
         "    \"#200\" id 12 style " +
         h4(MIS_BITMAP) +
         " attr 0x0000\n"
         "    \"~Checked\" id 13 style " +
         h4(MIS_TEXT) + " attr " + h4(MIA_CHECKED | MIA_DISABLED) +
         "\n"
         "    \"~More\" id 15 style " +
         h4(MIS_TEXT | MIS_BREAK | MIS_SUBMENU) +
         " attr 0x0000\n"
         "      \"Deep\" id 16 style " +
         h4(MIS_SYSCOMMAND | MIS_TEXT) +
         " attr 0x0000\n"
         "  \"~Help\" id 20 style " +
         h4(MIS_HELP | MIS_TEXT) + " attr " + h4(MIA_NODISMISS) + "\n"},

    {"strings keep their escapes and code page 850 bytes; CODEPAGE applies to what follows",
     "STRINGTABLE LOADONCALL\nBEGIN\n  1, \"tab\\there \"\"quoted\"\" back\\\\slash \\x41\\101 \\202\"\n"
     "  2 \"no comma\"\n  0xFFFF, \"\"\nEND\nCODEPAGE 437\nACCELTABLE 1\nBEGIN\nEND\n",
     "string 1 \"tab\\011here \\042quoted\\042 back\\134slash AA \\202\"\n"
     "string 2 \"no comma\"\n"
     "string 65535 \"\"\n"
     "ACCELTABLE 1 codepage 437\n"},

    {"accelerator keys are characters by default, or virtual keys and scan codes by their options",
     R"(ACCELTABLE 7
BEGIN
  "a", 1
  "A", 2, CHAR, SHIFT
  "^s", 3
  VK_F1, 4, VIRTUALKEY, HELP
  VK_F4, SC_CLOSE, VIRTUALKEY, ALT, SYSCOMMAND
  0x3B, 6, SCANCODE, CONTROL
  VK_ALT, 7, VIRTUALKEY, LONEKEY
  97, 8, AF_CHAR | AF_ALT
END
)",
     "ACCELTABLE 7 codepage 850\n"
     "  fs " +
         h4(AF_CHAR) + " key 0x0061 cmd 1\n  fs " + h4(AF_CHAR | AF_SHIFT) + " key 0x0041 cmd 2\n  fs " +
         h4(AF_CHAR | AF_CONTROL) + " key 0x0073 cmd 3\n  fs " + h4(AF_VIRTUALKEY | AF_HELP) + " key " +
         h4(VK_F1) + " cmd 4\n  fs " + h4(AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND) + " key " + h4(VK_F4) +
         " cmd " + std::to_string(SC_CLOSE) + "\n  fs " + h4(AF_SCANCODE | AF_CONTROL) +
         " key 0x003B cmd 6\n  fs " + h4(AF_VIRTUALKEY | AF_LONEKEY) + " key " + h4(VK_ALT) +
         " cmd 7\n  fs " + h4(AF_CHAR | AF_ALT) + " key 0x0061 cmd 8\n"},

    {"help tables and subtables, whose items hold SUBITEMSIZE words",
     R"(HELPTABLE 40
BEGIN
  HELPITEM 3000, 41, 5000
  HELPITEM 3001, 42, 0
END
HELPSUBTABLE 41 SUBITEMSIZE 3
BEGIN
  HELPSUBITEM 1, 2, 99
  HELPSUBITEM 3, 4, 99
END
HELPSUBTABLE 42
BEGIN
END
)",
     "HELPTABLE 40\n  window 3000 subtable 41 panel 5000\n  window 3001 subtable 42 panel 0\n"
     "HELPSUBTABLE 41\n  window 1 panel 2\n  window 3 panel 4\nHELPSUBTABLE 42\n"},

    {"images come from files beside the script, named with or without quotes, after load options",
     "ICON 1 drive.ico\nPOINTER 2 LOADONCALL \"drive.ico\"\nBITMAP 3 PRELOAD MOVEABLE stripes.bmp\n",
     "POINTER 1 874 bytes\nPOINTER 2 874 bytes\nBITMAP 3 90 bytes\n"},

    {"numbers are expressions of the header constants and #defines",
     R"(#include "ids.h"
#define FLAGS (WS_VISIBLE | WS_GROUP)
#ifdef NOT_DEFINED
STRINGTABLE BEGIN 1 "left out" END
#endif
STRINGTABLE
BEGIN
  ID_BASE + 2 * 3, "a"
  (ID_BASE | 0x1F00) & ~0x1F00, "b"
  ID_BASE / 3 - -1, "c"
END
DLGTEMPLATE ID_BASE
BEGIN
  DIALOG "", -1, 0, 0, 0, 0, FLAGS | NOT WS_GROUP, 0x5017L
END
)",
     "string 106 \"a\"\nstring 100 \"b\"\nstring 34 \"c\"\nDLGTEMPLATE 100 codepage 850\n"
     "  \"#1\" \"\" id 65535 at 0,0 size 0,0 style " +
         h8(WS_VISIBLE) + " fcf 0x00005017\n"},
};

class CompileTest : public testing::ScriptFolder {};

TEST_F(CompileTest, ScriptsCompileToTheirListings) {
  for (const Case& c : kCases) {
    // Caught inside the loop, so a script that the compiler refuses is reported under its own case
    // and the cases after it still run.
    try {
      const Compiled compiled = compile(c.script);
      // Compares the complete listing, so a resource too many fails the case just as a missing or
      // wrong one does.
      EXPECT_EQ(listModule(compiled.module), c.listing) << c.what;
    } catch (const CompileError& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
}

TEST_F(CompileTest, DefinesAndIncludedScriptsTakePart) {
  // This part uses ID_BASE and PART_TEXT without defining either; both must come from main.rc. Its
  // DLGINCLUDE statement adds no line to the expected listing.
  write("part.dlg",
        "DLGINCLUDE 1 \"ids.h\"\nSTRINGTABLE\nBEGIN\n  ID_BASE, PART_TEXT\nEND\nRCINCLUDE \"deeper.dlg\"\n");
  // Included from part.dlg, not from main.rc, so ID_BASE has to reach through two levels of
  // RCINCLUDE: 100 + 1 gives string 101.
  write("deeper.dlg", "STRINGTABLE\nBEGIN\n  ID_BASE + 1, \"deeper\"\nEND\n");
  write("main.rc",
        "#include \"ids.h\"\n#define PART_TEXT \"from the part\"\nRCINCLUDE part.dlg\n"
        "#ifdef EXTRA\nSTRINGTABLE\nBEGIN\n  1, EXTRA\nEND\n#endif\n");
  Options o = options("main.rc");
  // The inner quotes belong to the value: "1, EXTRA" has to become 1, "extra", a string the script
  // can hold. Being defined at all also switches on the #ifdef block in main.rc.
  o.defines = {"EXTRA=\"extra\""};
  const Compiled compiled = compileScript(o);
  // The included script is read within the includer's preprocessing: it sees its #defines.
  EXPECT_EQ(listModule(compiled.module),
            "string 100 \"from the part\"\nstring 101 \"deeper\"\nstring 1 \"extra\"\n");
}

TEST_F(CompileTest, TheDependenciesAreTheScriptItsIncludesAndItsImages) {
  // The same icon file is named by two resources on purpose, to show below that it is still listed
  // once.
  const Compiled compiled =
      compile("#include \"ids.h\"\n#include <os2.h>\nICON 1 drive.ico\nICON 2 drive.ico\n");
  // Compares only the end of each path, since the folders in front depend on where the test runs.
  // The leading slash in the argument makes the whole file name match, so "/ids.h" does not accept
  // a file called grids.h.
  auto has = [&](const std::string& tail) {
    for (const std::string& d : compiled.dependencies) {
      // The length test must come first: for a path shorter than the tail the unsigned subtraction
      // would wrap round, and compare would throw for a position past the end.
      if (d.size() >= tail.size() && d.compare(d.size() - tail.size(), tail.size(), tail) == 0) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(has("/test.rc"));
  EXPECT_TRUE(has("/ids.h"));
  // The script does not name this header itself; it comes in through os2.h, so includes of
  // includes are listed too.
  EXPECT_TRUE(has("/pm/winctl.h"));
  EXPECT_TRUE(has("/drive.ico"));
  EXPECT_FALSE(has("/cstdint")) << "system headers are not the program's";
  std::size_t icons = 0;
  for (const std::string& d : compiled.dependencies) {
    // Looks for the name anywhere in the path, so a second entry for the icon is counted even if
    // its path were spelled differently.
    icons += d.find("drive.ico") != std::string::npos ? 1U : 0U;
  }
  EXPECT_EQ(icons, 1U) << "each file once";
}

}  // namespace
}  // namespace rc
