// The control gallery driven through pmctl on the headless screen: its menu opens the dialog of
// entries and lists from its own resources, a click drops a combo box's list and another chooses
// an item, the tree and a snapshot show the controls in their states, and a message box from the
// menu is listed by `boxes` and answered by a key.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "display/png.h"
#include "pm/winframe.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace {

using pm::testing::runProgram;

struct Rect {
  long xLeft = 0;
  long yBottom = 0;
  long xRight = 0;
  long yTop = 0;
  long midX() const { return (xLeft + xRight) / 2; }
  long midY() const { return (yBottom + yTop) / 2; }
};

// The rectangle of the first window of the tree with that class and id, and whether it shows.
struct Found {
  Rect rect;
  std::string text;
  bool visible = false;
};
std::optional<Found> findWindow(const std::string& tree, const std::string& cls, int id) {
  const std::regex node(
      "\"class\":\"" + cls + "\",\"id\":" + std::to_string(id) +
      ",\"text\":\"([^\"]*)\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),\"xRight\":(-?"
      "\\d+),\"yTop\":(-?\\d+)\\},\"style\":\"[^\"]*\",\"visible\":(true|false)");
  std::smatch m;
  if (!std::regex_search(tree, m, node)) {
    return std::nullopt;
  }
  return Found{Rect{std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5])}, m[1],
               m[6] == "true"};
}

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_socket = m_folder / "ctl";
    m_gallery = std::make_unique<pm::testing::BackgroundProgram>(
        GALLERY_BINARY, std::vector<std::string>{},
        std::vector<std::string>{"PM_CONTROL=" + m_socket, "PM_DISPLAY=headless", "PM_SCREEN=640x480"});
    ASSERT_TRUE(m_gallery->started());
    ASSERT_TRUE(pm::testing::waitForName(m_folder.path(), "ctl"));
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  }
  pm::testing::ProgramResult pmctl(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--socket", m_socket};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(PMCTL_BINARY, all);
  }
  std::string tree() {
    const auto t = pmctl({"tree"});
    EXPECT_EQ(t.exitStatus, 0) << t.output;
    return t.output;
  }
  void click(long x, long y) {
    ASSERT_EQ(pmctl({"click", std::to_string(x), std::to_string(y)}).exitStatus, 0);
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  }
  void key(const std::string& name) {
    ASSERT_EQ(pmctl({"key", name}).exitStatus, 0);
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  }
  // Opens a pull-down of the menu bar by a click on its title (at x pels into the bar) and
  // chooses an item by its mnemonic.
  void menu(long x, const std::string& mnemonic) {
    const auto bar = findWindow(tree(), "#4", static_cast<int>(FID_MENU));
    ASSERT_TRUE(bar.has_value());
    click(bar->rect.xLeft + x, bar->rect.midY());
    key(mnemonic);
  }

  pm::testing::TempFolder m_folder;
  std::string m_socket;
  std::unique_ptr<pm::testing::BackgroundProgram> m_gallery;
};

TEST_F(GalleryTest, DialogOfListsAndComboBoxes) {
  const std::string start = tree();
  EXPECT_NE(start.find("\"text\":\"Control Gallery\""), std::string::npos) << start;
  menu(20, "e");  // Dialogs, Entries and lists
  const std::string t = tree();
  const auto dialog = findWindow(t, "#1", 300);
  ASSERT_TRUE(dialog.has_value()) << t;
  EXPECT_EQ(dialog->text, "Entries and lists");
  // Every control of the dialog, in its states.
  for (const auto& [cls, id] : std::vector<std::pair<std::string, int>>{{"#6", 301},
                                                                        {"#6", 302},
                                                                        {"#6", 303},
                                                                        {"#7", 304},
                                                                        {"#7", 305},
                                                                        {"#2", 306},
                                                                        {"#2", 307},
                                                                        {"#2", 308}}) {
    EXPECT_TRUE(findWindow(t, cls, id).has_value()) << cls << " " << id;
  }
  EXPECT_EQ(findWindow(t, "#2", 308)->text, "Cherry") << "the drop-down list's choice";
  // The drop-down combo box: its button drops the list, a click on the first item chooses it.
  const auto combo = findWindow(t, "#2", 307);
  ASSERT_TRUE(combo.has_value());
  click(combo->rect.xRight - 5, combo->rect.midY());
  const auto list = findWindow(tree(), "#7", 0x29A);
  ASSERT_TRUE(list.has_value());
  ASSERT_TRUE(list->visible) << "the list dropped";
  EXPECT_EQ(list->rect.yTop, combo->rect.yBottom) << "below the combo box";
  const std::string dropped = m_folder / "dropped.png";
  ASSERT_EQ(pmctl({"shot", dropped}).exitStatus, 0);
  click(list->rect.midX() - 20, list->rect.yTop - 8);
  const std::string after = tree();
  EXPECT_EQ(findWindow(after, "#2", 307)->text, "Apple");
  EXPECT_FALSE(findWindow(after, "#7", 0x29A)->visible) << "closed on the choice";
  // The snapshot: the dialog's grey, the first list's selected item (Banana, the second row) in
  // the highlight colour, and the dropped list white over the dialog below the combo box.
  const auto image = pm::display::readPng(dropped);
  ASSERT_TRUE(image.has_value());
  const auto at = [&](long x, long y) { return image->at(static_cast<int>(x), static_cast<int>(y)); };
  EXPECT_EQ(at(dialog->rect.xLeft + 8, dialog->rect.yBottom + 8), 0xCCCCCCU);
  const auto first = findWindow(t, "#7", 304);
  EXPECT_EQ(at(first->rect.xLeft + 70, first->rect.yTop - 1 - 17 - 8), 0x808080U) << "the selected item";
  EXPECT_EQ(at(list->rect.xLeft + 3, list->rect.midY()), 0xFFFFFFU) << "the dropped list";
  key("Esc");
  EXPECT_FALSE(findWindow(tree(), "#1", 300).has_value()) << "Esc closed the dialog";
}

// Push carries out its command in the dialog of buttons: the text beside it counts the presses,
// and the dialog stays until OK ends it.
TEST_F(GalleryTest, PushCountsItsPresses) {
  menu(20, "b");  // Dialogs, Buttons and texts
  const auto push = findWindow(tree(), "#3", 205);
  ASSERT_TRUE(push.has_value()) << tree();
  EXPECT_EQ(findWindow(tree(), "#5", 213)->text, "Not pushed yet");
  for (const char* counted : {"Pushed once", "Pushed 2 times", "Pushed 3 times"}) {
    click(push->rect.midX(), push->rect.midY());
    const std::string t = tree();
    ASSERT_TRUE(findWindow(t, "#1", 200).has_value()) << "the dialog stays: " << t;
    EXPECT_EQ(findWindow(t, "#5", 213)->text, counted);
  }
  const auto ok = findWindow(tree(), "#3", 1);
  ASSERT_TRUE(ok.has_value());
  click(ok->rect.midX(), ok->rect.midY());
  EXPECT_FALSE(findWindow(tree(), "#1", 200).has_value()) << "OK ended the dialog";
}

// The multi-line entries and scroll bars: a click in the wrapping entry and typing there change
// its text (the tree shows the window text), and the entry's own vertical bar is there.
TEST_F(GalleryTest, DialogOfMultiLineEntries) {
  menu(20, "m");  // Dialogs, Multi-line entry and scroll bars
  const std::string t = tree();
  const auto mle = findWindow(t, "#10", 401);
  ASSERT_TRUE(mle.has_value()) << t;
  EXPECT_EQ(mle->text.rfind("A multi-line entry wraps", 0), 0U) << mle->text;
  EXPECT_TRUE(findWindow(t, "#8", static_cast<int>(FID_VERTSCROLL)).has_value()) << "MLS_VSCROLL's bar";
  for (const int id : {403, 404, 405}) {
    EXPECT_TRUE(findWindow(t, "#8", id).has_value()) << id;
  }
  click(mle->rect.xLeft + 4, mle->rect.yTop - 8);  // before the first character
  ASSERT_EQ(pmctl({"type", "New. "}).exitStatus, 0);
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  EXPECT_EQ(findWindow(tree(), "#10", 401)->text.rfind("New. A multi-line entry", 0), 0U);
  key("Esc");
}

// A message box of the menu shows its text and buttons to `boxes`, and Enter answers it.
TEST_F(GalleryTest, MessageBoxFromTheMenu) {
  menu(80, "q");  // Message boxes, Query
  const auto boxes = pmctl({"boxes"});
  ASSERT_EQ(boxes.exitStatus, 0);
  EXPECT_NE(boxes.output.find("\"text\":\"Keep the changes?\""), std::string::npos) << boxes.output;
  EXPECT_NE(boxes.output.find("\"buttons\":[\"Yes\",\"No\",\"Cancel\"]"), std::string::npos) << boxes.output;
  key("Enter");
  EXPECT_NE(pmctl({"boxes"}).output.find("\"open\":false"), std::string::npos);
  // Alt+F4 ends the program, and its channel with it, but not before the key is answered.
  const auto closed = pmctl({"key", "Alt+F4"});
  EXPECT_EQ(closed.exitStatus, 0) << closed.errors;
  EXPECT_EQ(m_gallery->wait(), 0);
}

}  // namespace

namespace {

// F1 on a control of a gallery dialog opens the gallery's help window on the panel of its kind.
TEST_F(GalleryTest, F1OnAControlOpensItsHelp) {
  menu(20, "e");  // Dialogs, Entries and lists: the focus starts in the first entry field
  ASSERT_TRUE(findWindow(tree(), "#1", 300).has_value());
  key("F1");
  const std::string t = tree();
  EXPECT_NE(t.find("\"text\":\"Control Gallery Help\""), std::string::npos) << t;
  const std::string shot = m_folder / "help.png";
  ASSERT_EQ(pmctl({"shot", shot}).exitStatus, 0);
}

}  // namespace
