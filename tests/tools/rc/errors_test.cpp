// Broken resource scripts: each fails with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "rc_fixture.h"

namespace rc {
namespace {

// Feeds faulty resource scripts to the compiler and checks that the CompileError thrown for each
// carries the expected file, line and reason. A table pairs every single-file script with its
// expected line and reason, and one loop runs through it using the fixture's temporary folder. The
// later tests cover what the table has no room for: errors inside included files, line numbers
// after an inclusion, endless inclusion and a preprocessor that fails or cannot start. In all of
// them, getting past the compile call without a throw is recorded as a failure.
struct Broken {
  std::string script;
  int line;            // where the error is reported
  const char* reason;  // the reason, exactly; <script> stands for the script's path
};

const Broken kBroken[] = {
    {"#include \"ids.h\"\n\nSTRINGTABLE\nBEGIN\n  ID_BASE, \"a\"\n  ID_BAS, \"b\"\nEND\n", 6,
     "unknown name 'ID_BAS' (not #defined and not a constant of the platform headers)"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"d\", 1, 0, 0, 10, 10, WS_VISIBLE | WS_VISIBL\nEND\n", 3,
     "unknown name 'WS_VISIBL' (not #defined and not a constant of the platform headers)"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"d\" 1, 0, 0, 10, 10\nEND\n", 3,
     "',' expected before the id, found the number 1"},
    {"MENU 1\nBEGIN\n  MENUITEM \"a\", 1\n", 2, "BEGIN without its END"},
    {"STRINGTABLE\nBEGIN\n  1, \"a\"\nEND\nDIALOGUE 3\n", 5, "'DIALOGUE' is not a resource statement"},
    {"STRINGTABLE\nBEGIN\n  1, \"a\"\n\n  1, \"b\"\nEND\n", 5,
     "string 1 is defined twice (first at <script>:3)"},
    {"ICON 5 drive.ico\nPOINTER 5 drive.ico\n", 2, "POINTER 5 is defined twice (first at <script>:1)"},
    {"DLGTEMPLATE 1\nBEGIN\nEND\n", 1, "DLGTEMPLATE 1 holds no DIALOG, FRAME or WINDOW"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"a\", 1, 0, 0, 1, 1\n  DIALOG \"b\", 2, 0, 0, 1, 1\nEND\n", 4,
     "DLGTEMPLATE 1 holds a second window; it takes one"},
    {"DLGTEMPLATE 1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\nEND\n", 3,
     "a DLGTEMPLATE holds a DIALOG, FRAME or WINDOW, found 'LTEXT'"},
    {"STRINGTABLE\nBEGIN\n  1, \"no end\nEND\n", 3, "string without its closing quote"},
    {"STRINGTABLE\nBEGIN\n  70000, \"a\"\nEND\n", 3, "string id 70000 is outside 0 to 65535"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"\", 1, 0, 40000, 1, 1\nEND\n", 3,
     "y 40000 is outside -32768 to 32767"},
    {"ICON 1 missing.ico\n", 1, "cannot read 'missing.ico'"},
    {"ICON 1 short.ico\n", 1,
     "'short.ico': image data ends before a header, colour table or bits it announces"},
    {"ICON 1 stripes.bmp\n", 1, "'stripes.bmp': a bitmap, where POINTER and ICON take an icon or pointer"},
    {"\nBITMAP 1 drive.ico\n", 2, "'drive.ico': an icon or pointer, where BITMAP takes a bitmap"},
    {"ICON 1\n", 1, "a file name expected"},
    {"ACCELTABLE 1\nBEGIN\n  \"ab\", 1\nEND\n", 3,
     "an accelerator key string holds one character (or ^ and one)"},
    {"HELPSUBTABLE 1\nBEGIN\n  HELPSUBITEM 1, 2, 3\nEND\n", 3,
     "a HELPSUBITEM of more than the SUBITEMSIZE of 2 words"},
    {"HELPSUBTABLE 1 SUBITEMSIZE 1\nBEGIN\nEND\n", 1, "SUBITEMSIZE 1 is outside 2 to 64"},
    {"HELPTABLE 1\nBEGIN\n  HELPSUBITEM 1, 2\nEND\n", 3, "HELPITEM expected, found 'HELPSUBITEM'"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"\", 1, 0, 0, 1, 1\n  CTLDATA 70000\nEND\n", 4,
     "CTLDATA word 70000 does not fit 16 bits (write it with L)"},
    {"STRINGTABLE\nBEGIN\n  1 @ \"a\"\nEND\n", 3, "unexpected character '@'"},
    {"STRINGTABLE\nBEGIN\n  1 / 0, \"a\"\nEND\n", 3, "division by zero"},
    {"STRINGTABLE\nBEGIN\n  0x123456789, \"a\"\nEND\n", 3, "number 0x123456789... does not fit 32 bits"},
    {"STRINGTABLE\nBEGIN\n  12ab, \"a\"\nEND\n", 3, "bad number 12ab"},
    {"STRINGTABLE\nBEGIN\n  WC_BUTTON, \"a\"\nEND\n", 3, "'WC_BUTTON' is a class name, not a number"},
    {"DLGTEMPLATE 1\nBEGIN\n  WINDOW \"\", 1, 0, 0, 1, 1, 42\nEND\n", 3,
     "a window class (a string or WC_ name) expected, found the number 42"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"\", 1, 0, 0, 1, 1\n  CTLDATA MENU\nEND\n", 4,
     "CTLDATA MENU is not supported; load the menu as a MENU resource"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"\", 1, 0, 0, 1, 1\n  PRESPARAMS PP_FONTNAMESIZE\nEND\n", 5,
     "',' expected before a presentation parameter value, found 'END'"},
    {"MENU 1\nBEGIN\n  MENUITEM \"a\" 1\nEND\n", 3,
     "',' expected before the menu item id, found the number 1"},
    {"MENU 1\nBEGIN\n  LTEXT \"a\", 1\nEND\n", 3, "MENUITEM or SUBMENU expected, found 'LTEXT'"},
    {"STRINGTABLE BEGIN 1, \"a\" END RCINCLUDE x.rc\n", 1, "RCINCLUDE must begin a line of its own"},
    {"PRESPARAMS PP_FONTNAMESIZE, RGB(1, 2, 300)\n", 1, "'PRESPARAMS' is not a resource statement"},
    {"DLGTEMPLATE 1\nBEGIN\n  DIALOG \"\", 1, 0, 0, 1, 1\n  PRESPARAMS 3, RGB(1, 2, 300)\nEND\n", 4,
     "an RGB part must be 0 to 255"},
    // Nesting deeper than any script has could only exhaust the parser's stack.
    {"STRINGTABLE\nBEGIN\n  " + std::string(101, '(') + "1" + std::string(101, ')') + ", \"a\"\nEND\n", 3,
     "nested more than 100 deep"},
    {"STRINGTABLE\nBEGIN\n  " + std::string(200, '-') + "1, \"a\"\nEND\n", 3, "nested more than 100 deep"},
};

// Before each test the base class puts drive.ico, stripes.bmp, short.ico and ids.h into the
// folder, so scripts can name them. A missing.ico is not among them, which is what makes its row
// fail.
class ErrorsTest : public testing::ScriptFolder {};

TEST_F(ErrorsTest, EachBrokenScriptNamesItsFileLineAndFault) {
  for (const Broken& b : kBroken) {
    try {
      // Every row overwrites the same bad.rc, so no row depends on an earlier one.
      compile(b.script, "bad.rc");
      // This failure is not fatal, so the loop still tries the remaining rows.
      ADD_FAILURE() << "compiled: " << b.script;
    } catch (const CompileError& e) {
      std::string reason = b.reason;
      const std::string script = folder / "bad.rc";
      // The folder is temporary and its path is known only at run time, so duplicate-definition
      // rows carry a placeholder that is swapped for the real path here; 8 is the length of
      // <script>.
      if (const std::size_t at = reason.find("<script>"); at != std::string::npos) {
        reason.replace(at, 8, script);
      }
      EXPECT_EQ(e.where().file, script) << b.script;
      EXPECT_EQ(e.where().line, b.line) << b.script;
      EXPECT_EQ(e.reason(), reason) << b.script;
      // The full message must be the three parts joined as file:line: reason, so the first row
      // ends in bad.rc:6: followed by its reason.
      std::string whole = script;
      whole += ":" + std::to_string(b.line) + ": " + reason;
      EXPECT_EQ(std::string(e.what()), whole);
    }
  }
}

// Lines are counted in the file they belong to, through #include, #define and RCINCLUDE.
TEST_F(ErrorsTest, ErrorsInIncludedFilesNameThoseFiles) {
  write("part.dlg", "\n\nSTRINGTABLE\nBEGIN\n  1, BROKEN\nEND\n");
  try {
    compile(
        "#include \"ids.h\"\n#define X \\\n  1\n/* a\n comment */\nRCINCLUDE "
        "part.dlg\nSTRINGTABLE\nBEGIN\nEND\n",
        "main.rc");
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.where().file, folder / "part.dlg");
    EXPECT_EQ(e.where().line, 5);
  }
  try {
    // The statement after the RCINCLUDE is incomplete too, but the part is read in place of the
    // RCINCLUDE line and so its error is met first.
    compile("#include \"ids.h\"\n#define X \\\n  1\n/* a\n comment */\nRCINCLUDE part.dlg\n\nSTRINGTABLE X\n",
            "main.rc");
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.where().file, folder / "part.dlg") << "the first error is the part's";
  }
  write("ok.dlg", "STRINGTABLE\nBEGIN\n  1, \"a\"\nEND\n");
  try {
    compile("#include \"ids.h\"\nRCINCLUDE ok.dlg\n\nSTRINGTABLE\nBEGIN\n  2, NOPE\nEND\n", "main.rc");
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.where().file, folder / "main.rc");
    EXPECT_EQ(e.where().line, 6) << "lines after an RCINCLUDE keep their numbers";
  }
}

TEST_F(ErrorsTest, IncludeLoopsAndPreprocessorFailuresStopTheBuild) {
  // main.rc is at depth 0 and each reading of loop.dlg goes one deeper, until the one at depth 8
  // meets another RCINCLUDE and throws. This happens while the files are being prepared, before
  // the preprocessor is started.
  write("loop.dlg", "RCINCLUDE loop.dlg\n");
  try {
    compile("RCINCLUDE loop.dlg\n", "main.rc");
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.where().file, folder / "loop.dlg");
    EXPECT_EQ(e.reason(), "RCINCLUDE nested more than 8 deep");
  }
  try {
    // A plain #include is left to the preprocessor, so the missing header shows up only as its
    // nonzero exit status.
    compile("#include \"missing.h\"\n", "main.rc");
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.reason(), "preprocessing failed");
  }
  // Calls compileScript directly because the fixture's compile() fills in the working
  // preprocessor. The main.rc written just above is reused; its contents don't matter, since the
  // preprocessor fails to start before reading it.
  Options o = options("main.rc");
  o.preprocessor = "/nonexistent/cpp";
  try {
    compileScript(o);
    ADD_FAILURE() << "compiled";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.reason(), "cannot run the preprocessor '/nonexistent/cpp'");
  }
}

}  // namespace
}  // namespace rc
