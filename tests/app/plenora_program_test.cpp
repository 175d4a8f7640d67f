// Plenora as a user starts it: the built program headless, with a drive map of its own, a
// fresh profile folder and the automation channel, driven through pmctl. The first start asks
// for the defaults before the window shows; a saved profile gives the drives in slot order and
// the window's position, also off the screen's edge; the system menu's Close ends it with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/png.h"
#include "plenora_run.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

#if defined(PLENORA_BINARY) && defined(PMCTL_BINARY)

namespace {

using namespace plenora_test;

TEST(PlenoraStartUp, FirstStartAsksBeforeTheWindowShowsThenWritesTheDefaults) {
  PlenoraRun run;
  ASSERT_TRUE(run.start());
  const auto boxes = run.pmctl({"boxes"});
  ASSERT_EQ(boxes.exitStatus, 0) << boxes.output;
  EXPECT_NE(
      boxes.output.find("\"title\":\"Information\",\"text\":\"plenora.ini missing or corrupt. Press 'Ok' "
                        "button to make new default ini file.\""),
      std::string::npos)
      << boxes.output;
  // The box is up while the main window is still hidden.
  bool visible = true;
  ASSERT_TRUE(rectOf(run.pmctl({"tree"}).output, 3000, &visible).has_value());
  EXPECT_FALSE(visible);
  ASSERT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);

  const std::string tree = run.tree();
  const auto frame = rectOf(tree, 3000, &visible);
  ASSERT_TRUE(frame.has_value()) << tree;
  EXPECT_TRUE(visible);
  EXPECT_NE(tree.find("\"class\":\"PlenoraFrame1\""), std::string::npos) << tree;
  EXPECT_EQ(textOf(tree, 3000), "Plenora");

  // The keys and values of the defaults; the position is the window's at that moment.
  auto le32 = [](long v) {
    char hex[9];
    const auto u = static_cast<unsigned long>(v) & 0xFFFFFFFFUL;
    std::snprintf(hex, sizeof hex, "%02lx%02lx%02lx%02lx", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF,
                  u >> 24);
    return std::string(hex);
  };
  EXPECT_EQ(run.profile(), profileText("C**** ", le32(frame->left), le32(frame->bottom)));

  // The chart: one grey column with a navy circle, inside the window.
  const std::string shot = run.folder("first.png");
  ASSERT_EQ(run.pmctl({"shot", shot}).exitStatus, 0);
  const auto image = pm::display::readPng(shot);
  ASSERT_TRUE(image.has_value());
  int navy = 0;
  int grey = 0;
  for (long y = frame->bottom; y < frame->top; ++y) {
    for (long x = frame->left; x < frame->right; ++x) {
      const auto pel = image->at(static_cast<int>(x), static_cast<int>(y));
      navy += pel == 0x000080U ? 1 : 0;
      grey += pel == 0xCCCCCCU ? 1 : 0;
    }
  }
  EXPECT_GT(navy, 300);
  EXPECT_GT(grey, 1000);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

TEST(PlenoraStartUp, ASavedProfileGivesTheDrivesInSlotOrderAndANegativePosition) {
  PlenoraRun run;
  // E, C, D at -10, -30 (the window partly off the left and bottom edges).
  run.writeProfile(profileText("ECD** ", "f6ffffff", "e2ffffff"));
  ASSERT_TRUE(run.start());
  std::string tree = run.tree();
  EXPECT_EQ(run.pmctl({"boxes"}).output.rfind("[]\n", 0), 0U);  // no box at all
  auto frame = rectOf(tree, 3000);
  ASSERT_TRUE(frame.has_value()) << tree;
  EXPECT_EQ(frame->left, -10);
  EXPECT_EQ(frame->bottom, -30);
  const long threeWide = frame->right - frame->left;

  // Settings from the menu with the keyboard: the three shown drives are selected.
  ASSERT_EQ(run.pmctl({"key", "F10"}).exitStatus, 0);
  ASSERT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
  ASSERT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
  tree = run.tree();
  ASSERT_EQ(textOf(tree, 3001), "Setup") << tree;
  EXPECT_EQ(textOf(tree, 3007), "CDE");
  EXPECT_EQ(textOf(tree, 3002), "30");
  // Ok with Save checked writes the profile again: the position stays negative.
  ASSERT_TRUE(run.clickMiddle(3003));  // Ok
  tree = run.tree();
  EXPECT_EQ(textOf(tree, 3001), "<none>") << tree;
  frame = rectOf(tree, 3000);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->right - frame->left, threeWide);
  EXPECT_EQ(run.profile(), profileText("CDE** ", "f6ffffff", "e2ffffff"));

  // C taken out of the list: two drives, and the window two columns narrower by a third.
  for (const char* key : {"F10", "Enter", "Enter"}) {
    ASSERT_EQ(run.pmctl({"key", key}).exitStatus, 0);
  }
  tree = run.tree();
  ASSERT_TRUE(run.clickFirstItem(3004));
  EXPECT_EQ(textOf(run.tree(), 3007), "DE");
  ASSERT_TRUE(run.clickMiddle(3003));  // Ok
  frame = rectOf(run.tree(), 3000);
  ASSERT_TRUE(frame.has_value());
  // Three columns and a character, against two and a character.
  EXPECT_EQ((frame->right - frame->left) * 49, threeWide * 33);
  EXPECT_EQ(run.profile(), profileText("DE*** ", "f6ffffff", "e2ffffff"));
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

TEST(PlenoraStartUp, ACorruptProfileIsKeptAsideAndTheDefaultsWritten) {
  PlenoraRun run;
  const std::string garbage = "[PLENORA\n\x01\x02 not a profile =\n";
  run.writeProfile(garbage);
  ASSERT_TRUE(run.start());
  EXPECT_NE(run.pmctl({"boxes"}).output.find("\"title\":\"Information\""), std::string::npos);
  ASSERT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
  const auto frame = rectOf(run.tree(), 3000);
  ASSERT_TRUE(frame.has_value());
  EXPECT_NE(run.profile().find("DRIVES=\"C**** \""), std::string::npos) << run.profile();
  // What was there before is kept beside it, byte for byte.
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(run.folder("profile"))) {
    if (entry.path().filename().string().rfind("plenora.ini.corrupt-", 0) == 0) {
      ++kept;
      EXPECT_EQ(readFile(entry.path().string()), garbage);
    }
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// Setup: a typed interval counts at once and stays after Cancel; Ok with no drive chosen keeps
// the dialog, puts the focus on the drive list and shows the list's help.
TEST(PlenoraSetup, CancelKeepsATypedIntervalAndNoDriveIsRefused) {
  PlenoraRun run("C=/");
  run.writeProfile(profileText("C**** ", "00000000", "00000000"));
  ASSERT_TRUE(run.start());
  const std::string saved = (run.tree(), run.profile());
  const auto openSetup = [&run] {
    EXPECT_EQ(run.pmctl({"key", "F10"}).exitStatus, 0);
    EXPECT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
    EXPECT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
    return run.tree();
  };
  const auto clickOn = [&run](const std::string& tree, int id, long dy = 0) {
    const auto r = rectOf(tree, id);
    ASSERT_TRUE(r.has_value()) << id;
    const long y = dy == 0 ? (r->bottom + r->top) / 2 : r->top - dy;
    ASSERT_EQ(run.pmctl({"click", std::to_string((r->left + r->right) / 2), std::to_string(y)}).exitStatus,
              0);
  };
  std::string tree = openSetup();
  ASSERT_EQ(textOf(tree, 3002), "30") << tree;
  for (const char* key : {"End", "Backspace", "Backspace"}) {
    ASSERT_EQ(run.pmctl({"key", key}).exitStatus, 0);
  }
  ASSERT_EQ(run.pmctl({"type", "7"}).exitStatus, 0);
  clickOn(run.tree(), 3005);  // Cancel
  EXPECT_EQ(textOf(run.tree(), 3001), "<none>");
  tree = openSetup();
  EXPECT_EQ(textOf(tree, 3002), "7");
  EXPECT_EQ(textOf(tree, 3007), "C");

  clickOn(tree, 3004, 6);  // the list's first item, C, chosen before: now none is
  tree = run.tree();
  EXPECT_EQ(textOf(tree, 3007), "");
  clickOn(tree, 3003);  // Ok
  tree = run.tree();
  EXPECT_EQ(textOf(tree, 3001), "Setup");
  EXPECT_NE(tree.find("\"class\":\"PMHelpWindow\""), std::string::npos);
  EXPECT_NE(tree.find("\"class\":\"GUILISTBOX\",\"id\":3004,\"text\":\"\",\"rect\""), std::string::npos);
  // The help window has the focus now; closed, it gives it back to the list.
  ASSERT_EQ(run.pmctl({"key", "Esc"}).exitStatus, 0);
  tree = run.tree();
  const std::regex listFocused("\"id\":3004,[^\\[]*\"focus\":true");
  EXPECT_TRUE(std::regex_search(tree, listFocused)) << tree;
  // Nothing was saved meanwhile.
  EXPECT_EQ(run.profile(), saved);
}

// Thresholds: rows of slots that never had a letter are disabled; Ok stores all five and, with
// Save checked, writes them.
TEST(PlenoraThresholds, RowsWithoutALetterAreDisabledAndOkStoresAllFive) {
  PlenoraRun run("C=/;D=/tmp");
  run.writeProfile(profileText("CD*** ", "00000000", "00000000"));
  ASSERT_TRUE(run.start());
  for (const char* key : {"F10", "Enter", "Down", "Enter"}) {
    ASSERT_EQ(run.pmctl({"key", key}).exitStatus, 0);
  }
  std::string tree = run.tree();
  ASSERT_EQ(textOf(tree, 3010), "Thresholds") << tree;
  EXPECT_EQ(textOf(tree, 3016), "C:");
  EXPECT_EQ(textOf(tree, 3017), "D:");
  for (int id = 3011; id <= 3015; ++id) {
    EXPECT_EQ(textOf(tree, id), "10000") << id;
    const std::regex enabled("\"id\":" + std::to_string(id) + ",[^\\[]*\"enabled\":(true|false)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(tree, m, enabled));
    EXPECT_EQ(m[1], id <= 3012 ? "true" : "false") << id;
  }
  // The focus starts in the first field: 5000 there, then Ok.
  for (const char* key : {"End", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace"}) {
    ASSERT_EQ(run.pmctl({"key", key}).exitStatus, 0);
  }
  ASSERT_EQ(run.pmctl({"type", "5000"}).exitStatus, 0);
  ASSERT_TRUE(run.clickMiddle(3003));  // Ok
  tree = run.tree();
  EXPECT_EQ(textOf(tree, 3010), "<none>");
  std::string expected = profileText("CD*** ", "00000000", "00000000");
  expected.replace(expected.find("TH1=#10270000"), 13, "TH1=#88130000");
  EXPECT_EQ(run.profile(), expected);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// About: its texts are drawn when the box first shows, and Enough closes it.
TEST(PlenoraAbout, TheBoxShowsItsTextsAndEnoughClosesIt) {
  PlenoraRun run("C=/");
  run.writeProfile(profileText("C**** ", "00000000", "00000000"));
  ASSERT_TRUE(run.start());
  for (const char* key : {"F10", "Enter", "Down", "Down", "Enter"}) {
    ASSERT_EQ(run.pmctl({"key", key}).exitStatus, 0);
  }
  const std::string tree = run.tree();
  ASSERT_EQ(textOf(tree, 3008), "About") << tree;
  const auto box = rectOf(tree, 3008);
  ASSERT_TRUE(box.has_value());
  const std::string shot = run.folder("about.png");
  ASSERT_EQ(run.pmctl({"shot", shot}).exitStatus, 0);
  const auto image = pm::display::readPng(shot);
  ASSERT_TRUE(image.has_value());
  // Below the title bar: the version, the lines of text, the group box and the button.
  int dark = 0;
  for (long y = box->bottom + 4; y < box->top - 30; ++y) {
    for (long x = box->left + 4; x < box->right - 4; ++x) {
      const auto pel = image->at(static_cast<int>(x), static_cast<int>(y));
      dark += pel == 0x000080U || pel == 0x000000U ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 1000);
  ASSERT_EQ(run.pmctl({"key", "Enter"}).exitStatus, 0);
  EXPECT_EQ(textOf(run.tree(), 3008), "<none>");
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// A drive whose folder goes away reads as not there at the next cycle: its percentage changes
// to -1, so the minimised window comes back, and the column is a red cross.
TEST(PlenoraSampler, ADriveThatGoesAwayRestoresTheWindowAndShowsTheCrossedBox) {
  pm::testing::TempFolder volume;
  const std::string gone = volume / "gone";
  std::filesystem::create_directory(gone);
  PlenoraRun run("C=/;D=" + gone);
  std::string text = profileText("D**** ", "00000000", "00000000");
  text.replace(text.find("UPDATE=#1e000000"), 16, "UPDATE=#01000000");  // one second
  run.writeProfile(text);
  ASSERT_TRUE(run.start());
  const auto before = rectOf(run.tree(), 3000);
  ASSERT_TRUE(before.has_value());
  ASSERT_EQ(run.pmctl({"key", "Alt+F9"}).exitStatus, 0);  // minimise
  const auto minimised = rectOf(run.tree(), 3000);
  ASSERT_TRUE(minimised.has_value());
  EXPECT_LT(minimised->right - minimised->left, before->right - before->left);

  std::filesystem::remove(gone);
  // The sampler pauses a second between cycles; the window is back within a few.
  std::optional<Rect> after;
  for (int i = 0; i < 50; ++i) {
    after = rectOf(run.tree(), 3000);
    if (after && after->right - after->left == before->right - before->left) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->right - after->left, before->right - before->left);
  const std::string shot = run.folder("gone.png");
  ASSERT_EQ(run.pmctl({"shot", shot}).exitStatus, 0);
  const auto image = pm::display::readPng(shot);
  ASSERT_TRUE(image.has_value());
  int red = 0;
  for (long y = after->bottom; y < after->top; ++y) {
    for (long x = after->left; x < after->right; ++x) {
      red += image->at(static_cast<int>(x), static_cast<int>(y)) == 0xFF0000U ? 1 : 0;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// What DRIVES holds decides the number of columns, and so the window's width: a column is 16
// characters wide and the window one character more.
TEST(PlenoraStartUp, OnlyUpperCaseLettersInTheFirstFivePlacesAreDrives) {
  struct Case {
    const char* drives;
    long columns;
  };
  const Case cases[] = {
      {"CDE** ", 3}, {"cde** ", 0}, {"C*d** ", 1}, {"CDEZ ", 4}, {"**D** ", 1}, {"CDECD", 5},
  };
  long charWidth = 0;
  for (const Case& c : cases) {
    PlenoraRun run;
    run.writeProfile(profileText(c.drives, "00000000", "00000000"));
    ASSERT_TRUE(run.start());
    const std::string tree = run.tree();
    const auto frame = rectOf(tree, 3000);
    ASSERT_TRUE(frame.has_value()) << tree;
    const long width = frame->right - frame->left;
    if (charWidth == 0) {
      charWidth = width / (16 * c.columns + 1);
    }
    EXPECT_EQ(width, charWidth * (16 * c.columns + 1)) << c.drives;
    EXPECT_EQ(run.closeFromSystemMenu(), 0) << c.drives;
  }
}

// F1 shows the panel the help table gives the control with the focus: the main window's is its
// extended help, the dialogs' fields and boxes have their own, and the About box has none.
TEST(PlenoraHelp, F1OnEachControlShowsItsPanel) {
  PlenoraRun run("C=/;D=/;E=/;F=/;G=/");
  run.writeProfile(profileText("CDEFG ", "00000000", "00000000"));
  ASSERT_TRUE(run.start());
  struct Case {
    std::vector<std::string> open;  // the keys that open the dialog, when it is not open yet
    int dialog;
    int control;  // clicked for the focus; 0 keeps the focus where the window puts it
    int panel;    // 0: no panel shows
  };
  const std::vector<std::string> setup = {"F10", "Enter", "Enter"};
  const std::vector<std::string> thresholds = {"F10", "Enter", "Down", "Enter"};
  const std::vector<std::string> about = {"F10", "Enter", "Down", "Down", "Enter"};
  const Case cases[] = {
      {{}, 3000, 0, 5000},  // the main window
      {setup, 3001, 3002, 5004},
      {setup, 3001, 3004, 5001},
      {setup, 3001, 3006, 5003},
      {thresholds, 3010, 3011, 5002},
      {thresholds, 3010, 3012, 5002},
      {thresholds, 3010, 3013, 5002},
      {thresholds, 3010, 3014, 5002},
      {thresholds, 3010, 3015, 5002},
      {thresholds, 3010, 3006, 5003},
      {about, 3008, 0, 0},  // Enough has the focus
  };
  int open = 3000;
  const auto close = [&run](int dialog) {
    if (dialog == 3001) {
      ASSERT_TRUE(run.clickMiddle(3005));  // Cancel
    } else if (dialog == 3010) {
      ASSERT_TRUE(run.clickMiddle(3003));  // Ok
    } else if (dialog == 3008) {
      run.keys({"Enter"});  // Enough
    }
    EXPECT_EQ(textOf(run.tree(), dialog), "<none>") << dialog;
  };
  for (const Case& c : cases) {
    if (c.dialog != open) {
      if (open != 3000) {
        close(open);
      }
      run.keys(c.open);
      open = c.dialog;
      ASSERT_NE(textOf(run.tree(), open), "<none>") << open;
    }
    if (c.control != 0) {
      ASSERT_TRUE(run.clickMiddle(c.control)) << c.control;
    }
    run.keys({"F1"});
    EXPECT_EQ(run.shownPanel(), c.panel) << "F1 in " << c.dialog << " on " << c.control;
    if (c.panel != 0) {
      run.keys({"Esc"});  // the help window goes, the focus returns to the dialog
      EXPECT_EQ(run.shownPanel(), 0);
    }
  }
  close(open);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// Ok with more than five drives chosen is refused as none is: the dialog stays, the drive
// list's help shows, and the focus goes back to the list once the help window is closed.
TEST(PlenoraSetup, SixDrivesAreRefusedWithTheListsHelp) {
  PlenoraRun run("C=/;D=/;E=/;F=/;G=/;H=/");
  run.writeProfile(profileText("C**** ", "00000000", "00000000"));
  ASSERT_TRUE(run.start());
  const std::string saved = (run.tree(), run.profile());
  run.keys({"F10", "Enter", "Enter"});
  std::string tree = run.tree();
  ASSERT_EQ(textOf(tree, 3007), "C") << tree;
  // A click on C puts the focus on the list and unselects it; Space selects it again, and each
  // Down and Space selects the next of the six.
  ASSERT_TRUE(run.clickFirstItem(3004));
  run.keys({"Space", "Down", "Space", "Down", "Space", "Down", "Space", "Down", "Space", "Down", "Space"});
  tree = run.tree();
  ASSERT_EQ(textOf(tree, 3007), "CDEFGH") << tree;
  ASSERT_TRUE(run.clickMiddle(3003));  // Ok
  tree = run.tree();
  EXPECT_EQ(textOf(tree, 3001), "Setup");
  EXPECT_EQ(run.shownPanel(), 5001);
  run.keys({"Esc"});
  tree = run.tree();
  const std::regex listFocused("\"id\":3004,[^\\[]*\"focus\":true");
  EXPECT_TRUE(std::regex_search(tree, listFocused)) << tree;
  // Nothing changed: one column, and the profile as it was.
  EXPECT_EQ(run.profile(), saved);
  ASSERT_TRUE(run.clickMiddle(3005));  // Cancel
  const auto frame = rectOf(run.tree(), 3000);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(run.profile(), saved);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

// An interval of 0 or less does not pause: the cycles run back to back, so a drive that goes
// away shows as gone at once, and the window stays usable meanwhile.
TEST(PlenoraSampler, ZeroAndNegativeIntervalsRunTheCyclesBackToBack) {
  const char* const intervals[] = {"00000000", "fbffffff"};  // 0 and -5
  for (const char* interval : intervals) {
    pm::testing::TempFolder volume;
    const std::string gone = volume / "gone";
    std::filesystem::create_directory(gone);
    PlenoraRun run("C=/;D=" + gone);
    std::string text = profileText("D**** ", "00000000", "00000000");
    text.replace(text.find("UPDATE=#1e000000"), 16, std::string("UPDATE=#") + interval);
    run.writeProfile(text);
    ASSERT_TRUE(run.start());
    EXPECT_EQ(redInMainWindow(run, "first.png"), 0) << interval;
    std::filesystem::remove(gone);
    int red = 0;
    for (int i = 0; i < 50 && red <= 100; ++i) {
      red = redInMainWindow(run, "gone.png");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(red, 100) << interval << ": the drive's end was not seen";
    run.keys({"F10", "Enter", "Enter"});
    EXPECT_EQ(textOf(run.tree(), 3002), interval[0] == '0' ? "0" : "-5");
    ASSERT_TRUE(run.clickMiddle(3005));  // Cancel
    EXPECT_EQ(run.closeFromSystemMenu(), 0);
  }
}

// A drive chosen in Setup is sampled when Ok is pressed, not an interval later: until then it has
// no figures, 0 % and no free space, which would paint it red.
TEST(PlenoraSetup, ChosenDrivesAreSampledAtOnce) {
  PlenoraRun run("C=/;D=/");
  std::string text = profileText("C**** ", "00000000", "00000000");
  text.replace(text.find("UPDATE=#1e000000"), 16, "UPDATE=#100e0000");  // an hour
  run.writeProfile(text);
  ASSERT_TRUE(run.start());
  run.keys({"F10", "Enter", "Enter"});
  ASSERT_TRUE(run.clickFirstItem(3004));
  run.keys({"Space", "Down", "Space"});
  ASSERT_EQ(textOf(run.tree(), 3007), "CD");
  ASSERT_TRUE(run.clickMiddle(3003));  // Ok
  int red = -1;
  for (int i = 0; i < 50 && red != 0; ++i) {
    red = redInMainWindow(run, "chosen.png");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(red, 0);
  EXPECT_EQ(run.closeFromSystemMenu(), 0);
}

}  // namespace

#endif
