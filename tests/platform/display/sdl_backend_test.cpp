// The sdl backend end to end, under a virtual X server of the test's own. The control gallery
// shows what a user does with it: xdotool's clicks and typing reach its controls and its menus,
// the host screen shows its main window and a dialog pel for pel as the headless snapshot does,
// a minimised window comes back from the host, and the idle program sleeps. A probe program of
// the tests' own shows the rest: activation from a worker thread raising the host window, double
// clicks and key repeat, a title-bar drag, titles and icons, the desktop's clipboard, pointers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "display/png.h"
#include "gallery.h"
#include "gpi/pointer_store.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "testing/image.h"
#include "testing/run_program.h"
#include "testing/sanitizers.h"
#include "testing/temp_folder.h"
#include "testing/virtual_screen.h"

namespace {

namespace fs = std::filesystem;
using pm::testing::BackgroundProgram;
using pm::testing::runProgram;

using pm::testing::kImport;
using pm::testing::kXdotool;
using pm::testing::kXprop;
using pm::testing::kXwininfo;
using pm::testing::VirtualScreen;
constexpr LONG kScreenHeight = VirtualScreen::kHeight;

struct Rect {
  LONG xLeft, yBottom, xRight, yTop;
};

class SdlSeamlessTest : public ::testing::Test {
 protected:
  // The program the test drives, and the titles of the frames it shows at its start.
  virtual const char* program() const { return SDL_PROBE_BINARY; }
  virtual std::vector<std::string> framesAtStart() const { return {"Probe A", "Probe B"}; }

  void SetUp() override {
    PM_SKIP_WITHOUT_SCREEN_TOOLS();
    ASSERT_TRUE(m_screen.start()) << "no virtual X server could be started";
    m_socket = m_folder.path() + "/ctl";
    m_probe = std::make_unique<BackgroundProgram>(
        program(), std::vector<std::string>{},
        std::vector<std::string>{"DISPLAY=" + m_screen.display(), "PM_DISPLAY=sdl",
                                 "PM_CONTROL=" + m_socket});
    ASSERT_TRUE(pm::testing::waitForName(m_folder.path(), "ctl"));
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    // The host maps its windows in its own time; input before that would go to the root window.
    for (const std::string& frame : framesAtStart()) {
      ASSERT_TRUE(waitFor([&] { return hostShows(frame); })) << frame << " is a host window at its place";
    }
  }

  pm::testing::ProgramResult pmctl(const std::vector<std::string>& args) {
    return runProgram(PMCTL_BINARY, args, {"PM_CONTROL=" + m_socket});
  }
  pm::testing::ProgramResult x(const char* tool, const std::vector<std::string>& args) {
    return m_screen.run(tool, args);
  }

  std::string tree() {
    EXPECT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    return pmctl({"tree"}).output;
  }
  // Waits until the tree holds the piece of JSON. Input from the host reaches the program on the
  // backend's thread, which wait-idle does not see: the tree is asked again until it shows.
  bool treeShows(const std::string& piece) {
    return waitFor([&] { return tree().find(piece) != std::string::npos; });
  }

  // The screen rectangle of the first window after `after` in the tree with the given id.
  std::optional<Rect> rectOf(const std::string& after, int id) {
    const std::string text = tree();
    const std::size_t from = text.find(after);
    if (from == std::string::npos) {
      return std::nullopt;
    }
    const std::regex pattern("\"id\":" + std::to_string(id) +
                             ",\"text\":\"[^\"]*\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),"
                             "\"xRight\":(-?\\d+),\"yTop\":(-?\\d+)\\}");
    std::smatch match;
    const std::string rest = text.substr(from);
    if (!std::regex_search(rest, match, pattern)) {
      return std::nullopt;
    }
    return Rect{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
  }
  // The screen rectangle of a frame, the first window in the tree with its title.
  std::optional<RECTL> frameRect(const std::string& frameText) {
    const std::string text = tree();
    const std::regex pattern("\"text\":\"" + frameText +
                             "\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),\"xRight\":(-?\\d+),"
                             "\"yTop\":(-?\\d+)\\}");
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) {
      return std::nullopt;
    }
    return RECTL{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
  }

  // Clicks the middle of a PM screen rectangle through the host.
  void clickAt(const Rect& r) {
    const LONG cx = (r.xLeft + r.xRight) / 2;
    const LONG cy = kScreenHeight - 1 - (r.yBottom + r.yTop) / 2;
    ASSERT_EQ(x(kXdotool, {"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"}).exitStatus, 0);
  }

  std::vector<std::string> hostStacking() { return m_screen.stacking(); }
  std::optional<std::string> hostWindowId(const std::string& geometry) { return m_screen.windowId(geometry); }

  // The host geometry of a frame's place in PM; empty when the tree has no such frame.
  std::string hostGeometry(const std::string& frameText) {
    const std::optional<RECTL> rect = frameRect(frameText);
    return rect ? VirtualScreen::geometryOf(*rect) : std::string();
  }
  // Whether the frame is a host window at its place.
  bool hostShows(const std::string& frameText) {
    const std::string geometry = hostGeometry(frameText);
    const std::vector<std::string> stacking = hostStacking();
    return !geometry.empty() && std::find(stacking.begin(), stacking.end(), geometry) != stacking.end();
  }
  bool onTop(const std::string& geometry) {
    const std::vector<std::string> stacking = hostStacking();
    return !stacking.empty() && stacking.back() == geometry;
  }

  static bool waitFor(const std::function<bool()>& done) { return VirtualScreen::waitFor(done); }

  bool minimized(const std::string& frameText) {
    const std::string text = tree();
    std::smatch match;
    const std::regex style("\"text\":\"" + frameText +
                           "\",\"rect\":\\{[^}]*\\},\"style\":\"0x([0-9A-Fa-f]+)\"");
    return std::regex_search(text, match, style) && (std::stoul(match[1], nullptr, 16) & WS_MINIMIZED) != 0;
  }
  // Once the frame is minimised in PM, its host window follows it to its icon. A window manager
  // iconifies a host window by unmapping it and restores it by mapping it again, which xdotool
  // does here in its place: the frame follows both, and its host window is back at `restored`.
  void restoreFromTheHost(const std::string& frameText, const std::string& restored) {
    ASSERT_TRUE(waitFor([&] { return minimized(frameText); })) << frameText << " is minimised in PM";
    const std::string icon = hostGeometry(frameText);
    EXPECT_NE(icon, restored);
    std::optional<std::string> id;
    ASSERT_TRUE(waitFor([&] { return (id = hostWindowId(icon)).has_value(); }))
        << "the host window follows: " << icon;
    ASSERT_EQ(x(kXdotool, {"windowunmap", "--sync", *id}).exitStatus, 0);
    ASSERT_EQ(x(kXdotool, {"windowmap", "--sync", *id}).exitStatus, 0);
    EXPECT_TRUE(waitFor([&] { return !minimized(frameText); })) << "restored from the host";
    EXPECT_EQ(hostGeometry(frameText), restored) << "at its old place in PM";
    EXPECT_TRUE(waitFor([&] { return hostWindowId(restored).has_value(); }))
        << "the host window is back at " << restored;
  }

  // The host screen shows inside each frame exactly the pels of the program's own snapshot. The
  // host presents on the backend's thread after the program has painted, so both pictures are
  // taken again until they agree; the last ones are written out when they never do.
  void expectHostShowsTheSnapshot(const std::vector<std::string>& frames) {
    const std::string hostShot = m_folder.path() + "/host.png";
    const std::string pmShot = m_folder.path() + "/pm.png";
    std::string differs;
    std::optional<pm::core::Surface> seen;
    std::optional<pm::core::Surface> expected;
    const bool same = waitFor([&] {
      if (x(kImport, {"-window", "root", "png:" + hostShot}).exitStatus != 0 ||
          pmctl({"shot", pmShot}).exitStatus != 0) {
        return false;
      }
      const auto host = pm::display::readPng(hostShot);
      const auto pm = pm::display::readPng(pmShot);
      if (!host || !pm || host->width != pm->width || host->height != pm->height) {
        differs = "the screens differ in size";
        return false;
      }
      for (const std::string& frame : frames) {
        const std::optional<RECTL> rect = frameRect(frame);
        if (!rect) {
          differs = frame + " is not in the tree";
          return false;
        }
        seen = pm::testing::crop(*host, *rect);
        expected = pm::testing::crop(*pm, *rect);
        if (seen->pixels != expected->pixels) {
          differs = frame;
          return false;
        }
      }
      return true;
    });
    EXPECT_TRUE(same) << differs << ": "
                      << (seen && expected ? pm::testing::writeTestImage(*seen, "sdl-host") + " against " +
                                                 pm::testing::writeTestImage(*expected, "sdl-pm")
                                           : std::string("no pictures"));
  }

  long contextSwitches() {
    long total = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(m_probe->pid()) + "/task")) {
      std::ifstream status(task.path() / "status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
          total += std::stol(line.substr(line.find(':') + 1));
        }
      }
    }
    return total;
  }

  VirtualScreen m_screen;
  pm::testing::TempFolder m_folder;
  std::string m_socket;
  std::unique_ptr<BackgroundProgram> m_probe;
};

// A quick second click is a double click, and a key held down repeats as the host repeats it,
// each repeat a character typed, until it is let go.
TEST_F(SdlSeamlessTest, DoubleClicksAndKeyRepeatReachTheWindows) {
  const std::string a = "\"text\":\"Probe A\"";
  const auto client = rectOf(a, 0x8008);  // FID_CLIENT
  const auto entry = rectOf(a, 11);
  ASSERT_TRUE(client && entry);
  const LONG cx = client->xRight - 20;
  const LONG cy = kScreenHeight - 1 - (client->yTop - 30);
  ASSERT_EQ(x(kXdotool, {"mousemove", std::to_string(cx), std::to_string(cy), "click", "--repeat", "2",
                         "--delay", "60", "1"})
                .exitStatus,
            0);
  EXPECT_TRUE(treeShows("\"id\":12,\"text\":\"Double click\"")) << tree();

  clickAt(*entry);
  ASSERT_EQ(x(kXdotool, {"keydown", "x"}).exitStatus, 0);
  // The server repeats a held key after its delay (660 ms by default), 25 times a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  // A full stop after it shows when every repeat before it has come in.
  ASSERT_EQ(x(kXdotool, {"keyup", "x", "key", "period"}).exitStatus, 0);
  const std::regex typed("\"id\":11,\"text\":\"(x*)\\.\"");
  std::string text;
  std::smatch match;
  ASSERT_TRUE(waitFor([&] { return std::regex_search(text = tree(), match, typed); })) << text;
  EXPECT_GT(match[1].length(), 3) << "the held key repeated";
  // Let go, it types no more.
  EXPECT_EQ(tree(), text);
}

// WinSetActiveWindow on a worker thread raises the frame's host window; minimising in PM
// minimises the host window, and restoring the host window restores the frame.
TEST_F(SdlSeamlessTest, ActivationAndMinimiseFollowTheHost) {
  const std::string a = hostGeometry("Probe A");
  const std::string b = hostGeometry("Probe B");
  // A click on Probe B's client makes it the active frame and its host window the top one.
  const auto bClient = rectOf("\"id\":0,\"text\":\"Probe B\"", 12);
  ASSERT_TRUE(bClient);
  clickAt(*bClient);
  ASSERT_TRUE(waitFor([&] { return onTop(b); })) << "Probe B is on top";
  ASSERT_EQ(::kill(m_probe->pid(), SIGUSR1), 0);
  EXPECT_TRUE(waitFor([&] { return onTop(a); })) << "Probe A was raised";
  EXPECT_NE(tree().find("\"text\":\"Probe A\",\"rect\""), std::string::npos);

  // Minimised by PM from the worker thread (SWP_MINIMIZE), restored from the host.
  ASSERT_EQ(::kill(m_probe->pid(), SIGUSR2), 0);
  restoreFromTheHost("Probe A", a);
}

// Without a window manager (as here), dragging a frame's title bar moves the frame in PM as the
// mouse goes, and its host window follows to the new place.
TEST_F(SdlSeamlessTest, DraggingTheTitleBarMovesTheHostWindow) {
  const std::string b = "\"id\":0,\"text\":\"Probe B\"";
  const auto frame = rectOf(b, 0);
  const auto title = rectOf(b, 0x8003);  // FID_TITLEBAR
  ASSERT_TRUE(frame && title);
  const LONG fromX = (title->xLeft + title->xRight) / 2;
  const LONG fromY = kScreenHeight - 1 - (title->yBottom + title->yTop) / 2;
  ASSERT_EQ(
      x(kXdotool, {"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"}).exitStatus,
      0);
  // In steps, as a hand moves it, with the pointer leaving the window's old place.
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(x(kXdotool,
                {"mousemove", "--sync", std::to_string(fromX - 20 * step), std::to_string(fromY + 15 * step)})
                  .exitStatus,
              0);
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  }
  ASSERT_EQ(x(kXdotool, {"mouseup", "1"}).exitStatus, 0);
  // The last steps reach the program on the backend's thread after xdotool is done.
  std::optional<Rect> moved;
  waitFor([&] {
    moved = rectOf(b, 0);
    return moved && moved->xLeft == frame->xLeft - 80 && moved->yBottom == frame->yBottom - 60;
  });
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->xLeft, frame->xLeft - 80);
  EXPECT_EQ(moved->yBottom, frame->yBottom - 60);
  EXPECT_TRUE(waitFor([&] { return hostShows("Probe B"); }))
      << "the host window is at " << hostGeometry("Probe B");
}

// A title set after the window is on the host reaches its host window, with nothing else about
// the window changed.
TEST_F(SdlSeamlessTest, ATitleSetLaterReachesTheHostWindow) {
  const std::string geometry = hostGeometry("Probe A");
  std::optional<std::string> id;
  ASSERT_TRUE(waitFor([&] { return (id = hostWindowId(geometry)).has_value(); }));
  ASSERT_NE(x(kXwininfo, {"-id", *id}).output.find("\"Probe A\""), std::string::npos);
  ASSERT_EQ(::kill(m_probe->pid(), SIGRTMIN), 0);
  EXPECT_TRUE(waitFor([&] {
    return x(kXwininfo, {"-id", *id}).output.find("\"Probe A renamed\"") != std::string::npos;
  })) << x(kXwininfo, {"-id", *id}).output;
}

// A frame's host window has the frame's title and icon, which the desktop's task bar shows:
// the icon's opaque pels in their colours, the rest clear.
TEST_F(SdlSeamlessTest, HostWindowsHaveTheFramesTitleAndIcon) {
  const std::string geometry = hostGeometry("Probe A");
  std::optional<std::string> id;
  ASSERT_TRUE(waitFor([&] { return (id = hostWindowId(geometry)).has_value(); }));
  EXPECT_NE(x(kXwininfo, {"-id", *id}).output.find("\"Probe A\""), std::string::npos);
  std::vector<std::uint32_t> values;
  std::istringstream out(
      x(kXprop, {"-id", *id, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"}).output);
  std::string word;
  while (out >> word) {
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0])) != 0) {
      values.push_back(static_cast<std::uint32_t>(std::stoul(word)));
    }
  }
  const auto art = pm::gpi::systemPointerArt(SPTR_APPICON);
  ASSERT_TRUE(art);
  const pm::display::PointerImage icon = pm::gpi::displayPointerImage(*art);
  const std::size_t pels = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
  ASSERT_EQ(values.size(), pels + 2) << "width, height and the pels";
  EXPECT_EQ(values[0], static_cast<std::uint32_t>(icon.width));
  EXPECT_EQ(values[1], static_cast<std::uint32_t>(icon.height));
  for (std::size_t i = 0; i < pels; ++i) {
    const bool opaque = (icon.andMask[i] & 0xFFFFFFU) == 0;
    if (opaque) {
      EXPECT_EQ(values[i + 2], 0xFF000000U | icon.xorMask[i]) << "pel " << i;
    } else if (icon.xorMask[i] == 0) {
      EXPECT_EQ(values[i + 2] >> 24, 0U) << "pel " << i << " is clear";
    }
  }
}

// Text copied from an entry field goes to the desktop's clipboard, where another program pastes
// it: a second probe, whose own clipboard is another process's, pastes what the first one copied,
// letters outside ASCII too (code page 850 in PM, UTF-8 on the desktop).
TEST_F(SdlSeamlessTest, CopyAndPasteGoThroughTheDesktopsClipboard) {
  const std::string a = "\"text\":\"Probe A\"";
  const auto entry = rectOf(a, 11);
  ASSERT_TRUE(entry);
  clickAt(*entry);
  ASSERT_EQ(x(kXdotool, {"type", "--delay", "20", "Grüße"}).exitStatus, 0);
  ASSERT_TRUE(treeShows("\"id\":11,\"text\":\"Grüße\"")) << tree();
  ASSERT_EQ(x(kXdotool, {"key", "--delay", "20", "shift+Home", "ctrl+Insert"}).exitStatus, 0);
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);

  // The second probe's windows come at the same places, above the first one's.
  const std::string socket = m_folder.path() + "/ctl2";
  BackgroundProgram second(SDL_PROBE_BINARY, {},
                           {"DISPLAY=" + m_screen.display(), "PM_DISPLAY=sdl", "PM_CONTROL=" + socket});
  ASSERT_TRUE(pm::testing::waitForName(m_folder.path(), "ctl2"));
  const auto secondTree = [&] {
    EXPECT_EQ(runProgram(PMCTL_BINARY, {"wait-idle"}, {"PM_CONTROL=" + socket}).exitStatus, 0);
    return runProgram(PMCTL_BINARY, {"tree"}, {"PM_CONTROL=" + socket}).output;
  };
  const auto secondStacked = [&] {
    const std::vector<std::string> stacking = hostStacking();
    return std::count(stacking.begin(), stacking.end(), hostGeometry("Probe A")) == 2;
  };
  ASSERT_TRUE(waitFor(secondStacked)) << "the second probe's frames are shown";
  // Its Probe A is the active frame on top; a click on the entry field reaches it.
  ASSERT_EQ(runProgram(PMCTL_BINARY,
                       {"click", std::to_string((entry->xLeft + entry->xRight) / 2),
                        std::to_string((entry->yBottom + entry->yTop) / 2)},
                       {"PM_CONTROL=" + socket})
                .exitStatus,
            0);
  ASSERT_EQ(x(kXdotool, {"key", "--delay", "20", "shift+Insert"}).exitStatus, 0);
  EXPECT_TRUE(waitFor([&] { return secondTree().find("\"id\":11,\"text\":\"Grüße\"") != std::string::npos; }))
      << secondTree();
}

// The cursor the X server shows, as x_cursor prints it.
struct HostCursor {
  int width = 0, height = 0, xhot = 0, yhot = 0;
  std::vector<std::uint32_t> argb;
  bool operator==(const HostCursor&) const = default;
};

// The PM pointer shows as the host's cursor: the system's text pointer over an entry field and
// its arrow elsewhere as the host's own cursors of that meaning, and a pointer the host has no
// cursor for (the file pointer, which Probe B's client sets over its left half) as a colour
// cursor of its image, opaque pels in their colours, the rest clear, the hot spot in its place.
TEST_F(SdlSeamlessTest, PointersShowAsHostCursors) {
  const auto cursorAt = [&](LONG pmX, LONG pmY) {
    EXPECT_EQ(
        x(kXdotool, {"mousemove", std::to_string(pmX), std::to_string(kScreenHeight - 1 - pmY)}).exitStatus,
        0);
    EXPECT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    HostCursor cursor;
    // The host takes the new cursor on the backend's thread, after the program set it.
    waitFor([&] {
      std::istringstream out(x(X_CURSOR_BINARY, {}).output);
      HostCursor seen;
      std::string pels;
      out >> seen.width >> seen.height >> seen.xhot >> seen.yhot >> pels;
      for (std::size_t i = 0; i + 8 <= pels.size(); i += 8) {
        seen.argb.push_back(static_cast<std::uint32_t>(std::stoul(pels.substr(i, 8), nullptr, 16)));
      }
      const bool settled = seen == cursor && !seen.argb.empty();
      cursor = seen;
      return settled;
    });
    return cursor;
  };
  const auto b = rectOf("\"id\":0,\"text\":\"Probe B\"", 0x8008);  // FID_CLIENT
  const auto entry = rectOf("\"text\":\"Probe A\"", 11);
  ASSERT_TRUE(b && entry);
  const LONG middleY = (b->yBottom + b->yTop) / 2;
  const HostCursor arrow = cursorAt(b->xRight - 10, middleY);
  const HostCursor text = cursorAt((entry->xLeft + entry->xRight) / 2, (entry->yBottom + entry->yTop) / 2);
  const HostCursor file = cursorAt(b->xLeft + 10, middleY);
  EXPECT_NE(text, arrow) << "the text pointer over the entry field";
  EXPECT_EQ(cursorAt(b->xRight - 10, middleY), arrow) << "the arrow again";

  const auto art = pm::gpi::systemPointerArt(SPTR_FILE);
  ASSERT_TRUE(art);
  const pm::display::PointerImage image = pm::gpi::displayPointerImage(*art);
  ASSERT_EQ(file.width, image.width);
  ASSERT_EQ(file.height, image.height);
  EXPECT_EQ(file.xhot, image.hotspot.x);
  EXPECT_EQ(file.yhot, image.height - 1 - image.hotspot.y);
  std::size_t opaque = 0;
  for (std::size_t i = 0; i < file.argb.size(); ++i) {
    if ((image.andMask[i] & 0xFFFFFFU) == 0) {
      ++opaque;
      EXPECT_EQ(file.argb[i], 0xFF000000U | image.xorMask[i]) << "pel " << i;
    } else if (image.xorMask[i] == 0) {
      EXPECT_EQ(file.argb[i] >> 24, 0U) << "pel " << i << " is clear";
    }
  }
  EXPECT_GT(opaque, 0U);
}

// The control gallery under the sdl backend.
class SdlGalleryTest : public SdlSeamlessTest {
 protected:
  const char* program() const override { return GALLERY_BINARY; }
  std::vector<std::string> framesAtStart() const override { return {"Control Gallery"}; }

  // Opens the action bar's Dialogs menu by a click on its title: it opens as a pop-up host
  // window above the main window.
  void openDialogsMenu() {
    const auto bar = rectOf("\"text\":\"Control Gallery\"", FID_MENU);
    ASSERT_TRUE(bar) << tree();
    clickAt(Rect{bar->xLeft, bar->yBottom, bar->xLeft + 40, bar->yTop});
    std::optional<Rect> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = rectOf("", IDM_DIALOGS)) && menu->xRight > menu->xLeft; }))
        << "the Dialogs menu is open: " << tree();
    m_menu = *menu;
    const std::string geometry =
        VirtualScreen::geometryOf(RECTL{menu->xLeft, menu->yBottom, menu->xRight, menu->yTop});
    ASSERT_TRUE(waitFor([&] { return onTop(geometry); })) << "the menu is the top host window";
  }
  // Picks a dialog from the Dialogs menu by a click on its row (0 the first), and waits for the
  // dialog's host window at its place. The menu's five rows are of one height, the separator
  // above the last about a third of one.
  void openDialog(int row, const std::string& title) {
    openDialogsMenu();
    if (HasFatalFailure()) {
      return;
    }
    const double rowHeight = (m_menu.yTop - m_menu.yBottom) / 5.33;
    const LONG y = m_menu.yTop - static_cast<LONG>((row + 0.5) * rowHeight);
    clickAt(Rect{m_menu.xLeft, y, m_menu.xRight, y});
    ASSERT_TRUE(treeShows("\"text\":\"" + title + "\"")) << tree();
    ASSERT_TRUE(waitFor([&] { return hostShows(title); })) << title << " is a host window at its place";
  }
  // Clicks the middle of the window with the id below the frame with that title.
  void clickWindow(const std::string& frameText, int id) {
    const auto r = rectOf("\"text\":\"" + frameText + "\"", id);
    ASSERT_TRUE(r) << id << " in " << frameText << ": " << tree();
    clickAt(*r);
  }

  // Whether the first window after `after` in the tree with the id has the focus.
  bool hasFocus(const std::string& after, int id) {
    const std::string text = tree();
    const std::size_t from = text.find(after);
    const std::size_t at =
        from == std::string::npos ? from : text.find("\"id\":" + std::to_string(id) + ",", from);
    const std::size_t focus = at == std::string::npos ? at : text.find("\"focus\":", at);
    return focus != std::string::npos && text.compare(focus + 8, 4, "true") == 0;
  }

  Rect m_menu{};
};

// Through the host: the Dialogs menu opens and its first item opens "Buttons and texts", whose
// Push button counts each click in the text beside it and whose OK ends it; its second item opens
// "Entries and lists", where typing after a click at the end of the entry field's text adds to it.
TEST_F(SdlGalleryTest, ClicksTypingAndMenusReachTheControls) {
  openDialog(0, "Buttons and texts");
  clickWindow("Buttons and texts", IDC_PUSH);
  EXPECT_TRUE(treeShows("\"id\":" + std::to_string(IDC_PUSH_COUNT) + ",\"text\":\"Pushed once\"")) << tree();
  clickWindow("Buttons and texts", IDC_PUSH);
  EXPECT_TRUE(treeShows("\"id\":" + std::to_string(IDC_PUSH_COUNT) + ",\"text\":\"Pushed 2 times\""))
      << tree();
  clickWindow("Buttons and texts", DID_OK);
  EXPECT_TRUE(waitFor([&] { return tree().find("\"text\":\"Buttons and texts\"") == std::string::npos; }))
      << "OK ended the dialog: " << tree();

  openDialog(1, "Entries and lists");
  const auto entry = rectOf("\"text\":\"Entries and lists\"", IDC_ENTRY);
  ASSERT_TRUE(entry) << tree();
  clickAt(Rect{entry->xRight - 6, entry->yBottom, entry->xRight - 6, entry->yTop});
  ASSERT_EQ(x(kXdotool, {"type", "--delay", "20", ", typed"}).exitStatus, 0);
  EXPECT_TRUE(treeShows("\"id\":" + std::to_string(IDC_ENTRY) + ",\"text\":\"Some text, typed\"")) << tree();
}

// With a dialog of several control classes open over the main window, the host screen shows
// inside both frames exactly the pels of the program's own snapshot: the main window as far as
// the dialog leaves it, the dialog's texts, entry fields, lists, combo boxes and buttons, with the
// first list's top item chosen by a click (so that no blinking cursor is in the picture).
TEST_F(SdlGalleryTest, HostWindowsShowTheSnapshotPelForPel) {
  openDialog(1, "Entries and lists");
  const auto list = rectOf("\"text\":\"Entries and lists\"", IDC_LIST);
  ASSERT_TRUE(list) << tree();
  clickAt(Rect{list->xLeft + 10, list->yTop - 8, list->xLeft + 10, list->yTop - 8});
  ASSERT_TRUE(waitFor([&] { return hasFocus("\"text\":\"Entries and lists\"", IDC_LIST); }))
      << "the list has the focus: " << tree();
  expectHostShowsTheSnapshot({"Control Gallery", "Entries and lists"});
}

// The title bar's minimise button minimises the main window in PM, its host window follows it,
// and mapping the host window again, as a window manager restores it, restores the frame.
TEST_F(SdlGalleryTest, MinimiseInPmAndRestoreFromTheHost) {
  const std::string restored = hostGeometry("Control Gallery");
  const auto buttons = rectOf("\"text\":\"Control Gallery\"", FID_MINMAX);
  ASSERT_TRUE(buttons) << tree();
  // The minimise button is the left of the two.
  const LONG half = (buttons->xRight - buttons->xLeft) / 2;
  clickAt(Rect{buttons->xLeft, buttons->yBottom, buttons->xLeft + half, buttons->yTop});
  restoreFromTheHost("Control Gallery", restored);
}

// The wheel over the simple combo box's list scrolls it a line a notch, up to its end: the list
// shows seven of its eight fruits, so after two notches down the top row shows the second,
// which a click there picks into the combo box's entry.
TEST_F(SdlGalleryTest, TheWheelScrollsTheListUnderThePointer) {
  openDialog(1, "Entries and lists");
  const std::string combo = "\"id\":" + std::to_string(IDC_COMBO_SIMPLE) + ",";
  const auto list = rectOf(combo, 0x029A);  // CBID_LIST
  ASSERT_TRUE(list) << tree();
  const LONG hx = (list->xLeft + list->xRight) / 2 - 10;
  const LONG hy = kScreenHeight - 1 - (list->yBottom + list->yTop) / 2;
  // X gives the wheel as buttons 4 (up) and 5 (down).
  ASSERT_EQ(x(kXdotool, {"mousemove", std::to_string(hx), std::to_string(hy), "click", "--repeat", "2",
                         "--delay", "30", "5"})
                .exitStatus,
            0);
  const LONG topRow = kScreenHeight - 1 - (list->yTop - 8);
  ASSERT_EQ(x(kXdotool, {"mousemove", std::to_string(hx), std::to_string(topRow), "click", "1"}).exitStatus,
            0);
  // The combo box's entry field (CBID_EDIT) shows what was picked.
  std::string text;
  std::smatch picked;
  const auto choice = [&] {
    text = tree();
    const std::string rest = text.substr(std::min(text.find(combo), text.size()));
    return std::regex_search(rest, picked, std::regex("\"id\":667,\"text\":\"([^\"]+)\"")) ? picked[1].str()
                                                                                           : std::string();
  };
  std::string chosen;
  EXPECT_TRUE(waitFor([&] { return !(chosen = choice()).empty(); })) << text;
  EXPECT_EQ(chosen, "Banana");
}

// With the gallery open and nothing happening, no thread of the program wakes up.
TEST_F(SdlGalleryTest, IdleProgramSleeps) {
  if (PM_THREAD_SANITIZER) {
    GTEST_SKIP() << "ThreadSanitizer's own thread wakes ten times a second";
  }
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  // The host's first events (exposures, focus) come in once the window is shown, and the
  // channel's thread still wakes once to see pmctl hang up; on a loaded machine these can come
  // late, so the count is taken once it has held still for a moment.
  long before = contextSwitches();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long now = contextSwitches();
    if (now == before) {
      break;
    }
    before = now;
  }
  std::this_thread::sleep_for(std::chrono::seconds(10));
  EXPECT_EQ(contextSwitches(), before);
}

// PM_TRACE=frame says each time pels reach a host window: which window, its size, and when by
// the monotonic clock, after the program's start; a change on screen gives a new line.
TEST(SdlFrameTrace, EachFrameShownIsToldWithItsWindowSizeAndTime) {
  PM_SKIP_WITHOUT_SCREEN_TOOLS();
  VirtualScreen screen;
  ASSERT_TRUE(screen.start()) << "no virtual X server could be started";
  pm::testing::TempFolder folder;
  const std::string socket = folder.path() + "/ctl";
  const std::string errors = folder.path() + "/errors";
  const double startedAt =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  BackgroundProgram probe(
      SDL_PROBE_BINARY, {},
      {"DISPLAY=" + screen.display(), "PM_DISPLAY=sdl", "PM_CONTROL=" + socket, "PM_TRACE=frame"}, errors);
  ASSERT_TRUE(pm::testing::waitForName(folder.path(), "ctl"));
  const auto pmctl = [&](const std::vector<std::string>& args) {
    return runProgram(PMCTL_BINARY, args, {"PM_CONTROL=" + socket});
  };
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);

  struct Frame {
    std::string window;
    std::string size;
    double at;
  };
  const auto frames = [&] {
    std::vector<Frame> out;
    std::ifstream in(errors);
    const std::regex line("^frame: window (0x[0-9a-f]+) \\((\\d+x\\d+)\\) shown at (\\d+\\.\\d{6})$");
    std::string text;
    while (std::getline(in, text)) {
      std::smatch match;
      if (std::regex_match(text, match, line)) {
        out.push_back(Frame{match[1], match[2], std::stod(match[3])});
      }
    }
    return out;
  };
  // The first frame of Probe A, at its size in the tree, is told after the program's start.
  const auto shownWithSize = [&](const std::string& size, std::size_t after) {
    for (int i = 0; i < 100; ++i) {
      const std::vector<Frame> seen = frames();
      for (std::size_t n = after; n < seen.size(); ++n) {
        if (seen[n].size == size) {
          return std::optional<Frame>(seen[n]);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::optional<Frame>();
  };
  const std::string tree = pmctl({"tree"}).output;
  const std::regex probeA(
      "\"text\":\"Probe A\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),"
      "\"xRight\":(-?\\d+),\"yTop\":(-?\\d+)\\}");
  std::smatch rect;
  ASSERT_TRUE(std::regex_search(tree, rect, probeA)) << tree;
  const LONG xLeft = std::stoi(rect[1]), yBottom = std::stoi(rect[2]), xRight = std::stoi(rect[3]),
             yTop = std::stoi(rect[4]);
  const std::string size = std::to_string(xRight - xLeft) + "x" + std::to_string(yTop - yBottom);
  const auto first = shownWithSize(size, 0);
  ASSERT_TRUE(first) << "no frame of Probe A (" << size << ") told";
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  EXPECT_GT(first->at, startedAt);
  EXPECT_LT(first->at, now);

  // A press on Probe A's button changes its pels: one more frame of the same window is told.
  const std::size_t before = frames().size();
  const std::regex button(
      "\"id\":10,\"text\":\"Press\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),"
      "\"xRight\":(-?\\d+),\"yTop\":(-?\\d+)\\}");
  // Probe B has a button of the same id: Probe A's follows A in the tree, before its children end.
  const std::string afterA = tree.substr(tree.find("\"text\":\"Probe A\""));
  ASSERT_TRUE(std::regex_search(afterA, rect, button)) << tree;
  // Through the platform's own input, so that the press does not wait for the host to place
  // the window.
  const LONG cx = (std::stoi(rect[1]) + std::stoi(rect[3])) / 2;
  const LONG cy = (std::stoi(rect[2]) + std::stoi(rect[4])) / 2;
  ASSERT_EQ(pmctl({"click", std::to_string(cx), std::to_string(cy)}).exitStatus, 0);
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  const auto later = shownWithSize(size, before);
  ASSERT_TRUE(later) << "the press was not told as a frame; the tree: " << pmctl({"tree"}).output;
  EXPECT_EQ(later->window, first->window);
  EXPECT_GE(later->at, first->at);
}

}  // namespace

// A host display that cannot be opened (no X server behind DISPLAY) leaves the program on the
// headless display, with one line on standard error saying which backend failed and why, whether
// the sdl backend was asked for or chosen because DISPLAY is set. The backend starts while the
// program builds its first windows, so this is its path too.
TEST(SdlStartFailure, AHostDisplayThatCannotStartLeavesTheHeadlessOne) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string told;  // the start of the line on standard error
  };
  const std::vector<Case> cases = {
      {"chosen by DISPLAY", {"PM_DISPLAY="}, "pm: sdl display: "},
      {"asked by PM_DISPLAY", {"PM_DISPLAY=sdl"}, "pm: PM_DISPLAY=sdl: "},
      {"desktop mode asked", {"PM_DISPLAY=sdl-desktop"}, "pm: PM_DISPLAY=sdl-desktop: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::testing::TempFolder folder;
    const std::string socket = folder.path() + "/ctl";
    const std::string errors = folder.path() + "/errors";
    std::vector<std::string> environment = {"DISPLAY=:59999", "WAYLAND_DISPLAY=", "PM_SCREEN=640x480",
                                            "PM_CONTROL=" + socket};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    BackgroundProgram probe(SDL_PROBE_BINARY, {}, environment, errors);
    ASSERT_TRUE(pm::testing::waitForName(folder.path(), "ctl")) << "the probe did not start headless";
    const auto pmctl = [&](const std::vector<std::string>& args) {
      return runProgram(PMCTL_BINARY, args, {"PM_CONTROL=" + socket});
    };
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    // The headless screen of PM_SCREEN, not a host's: the probe's windows are on it.
    const std::string tree = pmctl({"tree"}).output;
    EXPECT_NE(tree.find("\"xRight\":640,\"yTop\":480"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Probe A"), std::string::npos) << tree;
    std::ifstream in(errors);
    std::vector<std::string> told;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("pm: ", 0) == 0) {
        told.push_back(line);
      }
    }
    ASSERT_EQ(told.size(), 1U) << "one line for the failed backend";
    EXPECT_EQ(told[0].rfind(c.told, 0), 0U) << told[0];
    EXPECT_NE(told[0].find("; using the headless display"), std::string::npos) << told[0];
  }
}
