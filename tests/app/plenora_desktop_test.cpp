// Plenora on a desktop, end to end: the built program with the sdl backend on a virtual X server
// of the test's own, worked through the host's keyboard and mouse (xdotool). The first start's
// box is answered, three drives are chosen in Setup, the window's width follows in PM and on the
// host, the host screen shows the window pel for pel as the headless snapshot does, and a small
// drive filled past its threshold turns red and brings the minimised window to the front.
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <functional>

#include "plenora_run.h"
#include "testing/image.h"
#include "testing/virtual_screen.h"

#if defined(PLENORA_BINARY) && defined(PMCTL_BINARY)

namespace {

using namespace plenora_test;
using pm::testing::kImport;
using pm::testing::kXdotool;
using pm::testing::VirtualScreen;

// A small volume of its own at a folder: a tmpfs of 16 MiB when the test may mount one (as root,
// outside a container that forbids it); otherwise the folder stays on the file system it is on.
class SmallVolume {
 public:
  explicit SmallVolume(std::string folder) : m_folder(std::move(folder)) {
    std::filesystem::create_directory(m_folder);
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                        "size=16m,mode=0700") == 0;
  }
  ~SmallVolume() {
    if (m_mounted) {
      ::umount2(m_folder.c_str(), MNT_DETACH);
    }
  }
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  bool mounted() const { return m_mounted; }
  const std::string& folder() const { return m_folder; }
  // The kilobytes an ordinary user can still write there, as Plenora counts them.
  std::uint64_t freeKb() const {
    struct statvfs fs {};
    return ::statvfs(m_folder.c_str(), &fs) == 0 ? std::uint64_t{fs.f_bavail} * fs.f_frsize / 1024 : 0;
  }
  // Writes a file of the given size; true when it is all there.
  bool fill(const std::string& name, std::size_t kilobytes) const {
    std::ofstream out(m_folder + "/" + name, std::ios::binary);
    const std::string block(1024, 'x');
    for (std::size_t i = 0; i < kilobytes && out; ++i) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.flush();
    return static_cast<bool>(out);
  }

 private:
  std::string m_folder;
  bool m_mounted = false;
};

// The rectangle of the first window in a pmctl tree with the text.
std::optional<Rect> rectOfText(const std::string& tree, const std::string& text) {
  const std::regex node(
      "\"text\":\"" + text +
      "\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),\"xRight\":(-?\\d+),\"yTop\":(-?\\d+)\\}");
  std::smatch m;
  if (!std::regex_search(tree, m, node)) {
    return std::nullopt;
  }
  return Rect{std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])};
}

RECTL rectl(const Rect& r) {
  return RECTL{static_cast<LONG>(r.left), static_cast<LONG>(r.bottom), static_cast<LONG>(r.right),
               static_cast<LONG>(r.top)};
}

// The threshold as the profile stores it: four bytes, least significant first, in hex.
std::string le32(std::uint32_t v) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", v & 0xFFU, (v >> 8) & 0xFFU, (v >> 16) & 0xFFU, v >> 24);
  return hex;
}

class PlenoraDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PM_SKIP_WITHOUT_SCREEN_TOOLS();
    ASSERT_TRUE(m_screen.start()) << "no virtual X server could be started";
  }

  // Host input: keys by their X names, one after the other.
  void hostKeys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      ASSERT_EQ(m_screen.run(kXdotool, {"key", "--delay", "30", name}).exitStatus, 0) << name;
      ASSERT_EQ(m_run->pmctl({"wait-idle"}).exitStatus, 0) << name;
    }
  }
  // A host click at a PM screen point.
  void hostClick(long x, long y) {
    ASSERT_EQ(m_screen
                  .run(kXdotool, {"mousemove", std::to_string(x),
                                  std::to_string(VirtualScreen::kHeight - 1 - y), "click", "1"})
                  .exitStatus,
              0);
    ASSERT_EQ(m_run->pmctl({"wait-idle"}).exitStatus, 0);
  }
  void hostClickMiddle(int id) {
    const auto r = rectOf(m_run->tree(), id);
    ASSERT_TRUE(r.has_value()) << id;
    hostClick((r->left + r->right) / 2, (r->bottom + r->top) / 2);
  }

  // The host's window events (and Plenora's cycles) come in their own time.
  static bool waitFor(const std::function<bool()>& done) { return VirtualScreen::waitFor(done); }

  // The main window as the host screen shows it.
  std::optional<pm::core::Surface> hostWindowPels(const Rect& frame) {
    const std::string shot = m_run->folder("host.png");
    if (m_screen.run(kImport, {"-window", "root", "png:" + shot}).exitStatus != 0) {
      return std::nullopt;
    }
    const auto host = pm::display::readPng(shot);
    if (!host) {
      return std::nullopt;
    }
    return pm::testing::crop(*host, rectl(frame));
  }
  // The main window as the program's own snapshot shows it.
  std::optional<pm::core::Surface> snapshotWindowPels(const Rect& frame) {
    const std::string shot = m_run->folder("pm.png");
    if (m_run->pmctl({"shot", shot}).exitStatus != 0) {
      return std::nullopt;
    }
    const auto pm = pm::display::readPng(shot);
    if (!pm) {
      return std::nullopt;
    }
    return pm::testing::crop(*pm, rectl(frame));
  }

  std::string hostGeometry(const Rect& r) { return VirtualScreen::geometryOf(rectl(r)); }
  // Gives the keyboard to the host window of a PM frame once the host shows it. There is no
  // window manager on the virtual screen: one would give a new window the keyboard, and hand it
  // back to the main window when a dialog's window goes.
  void focusHost(const Rect& frame) {
    std::optional<std::string> id;
    ASSERT_TRUE(waitFor([&] { return (id = m_screen.windowId(hostGeometry(frame))).has_value(); }))
        << "no host window at " << hostGeometry(frame);
    ASSERT_EQ(m_screen.run(kXdotool, {"windowfocus", "--sync", *id}).exitStatus, 0);
  }
  bool onTop(const Rect& r) {
    const std::vector<std::string> stacking = m_screen.stacking();
    return !stacking.empty() && stacking.back() == hostGeometry(r);
  }

  VirtualScreen m_screen;
  std::optional<PlenoraRun> m_run;
};

// Red pels in the left two columns and in the third of a three-column window.
std::pair<int, int> redByColumn(const pm::core::Surface& window) {
  int left = 0;
  int third = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      if (window.at(x, y) == 0xFF0000U) {
        (x < window.width * 2 / 3 ? left : third) += 1;
      }
    }
  }
  return {left, third};
}

TEST_F(PlenoraDesktopTest, FirstStartSetupAndAFilledDriveOnTheHost) {
  pm::testing::TempFolder volumes;
  SmallVolume small(volumes / "small");
  m_run.emplace("C=/;D=" + volumes.path() + ";E=" + small.folder());
  ASSERT_TRUE(m_run->start(m_screen.display()));

  // The first start's box, answered on the host's keyboard once the host shows it and gives it
  // the keyboard, as a window manager does with a new window.
  ASSERT_NE(m_run->pmctl({"boxes"}).output.find("\"title\":\"Information\""), std::string::npos);
  const auto box = rectOfText(m_run->tree(), "Information");
  ASSERT_TRUE(box.has_value()) << m_run->tree();
  focusHost(*box);
  hostKeys({"Return"});
  ASSERT_TRUE(waitFor([&] {
    bool visible = false;
    return rectOf(m_run->tree(), 3000, &visible) && visible;
  })) << m_run->tree();
  const auto first = rectOf(m_run->tree(), 3000);
  ASSERT_TRUE(first.has_value());
  EXPECT_NE(m_run->profile().find("DRIVES=\"C**** \""), std::string::npos) << m_run->profile();

  // Settings from the menu: an interval of one second, and D and E chosen beside C.
  focusHost(*first);
  hostKeys({"F10", "Return", "Return"});
  std::string tree = m_run->tree();
  ASSERT_EQ(textOf(tree, 3001), "Setup") << tree;
  const auto setup = rectOf(tree, 3001);
  ASSERT_TRUE(setup.has_value());
  focusHost(*setup);
  hostKeys({"End", "BackSpace", "BackSpace"});
  ASSERT_EQ(m_screen.run(kXdotool, {"type", "1"}).exitStatus, 0);
  // A click on C gives the list the focus and unselects C; Space selects it again.
  const auto list = rectOf(m_run->tree(), 3004);
  ASSERT_TRUE(list.has_value());
  hostClick((list->left + list->right) / 2, list->top - 6);
  hostKeys({"space", "Down", "space", "Down", "space"});
  tree = m_run->tree();
  ASSERT_EQ(textOf(tree, 3007), "CDE") << tree;
  EXPECT_EQ(textOf(tree, 3002), "1");
  hostClickMiddle(3003);  // Ok
  tree = m_run->tree();
  ASSERT_EQ(textOf(tree, 3001), "<none>") << tree;

  // Three columns and a character wide, against one and a character; the host window too.
  const auto frame = rectOf(tree, 3000);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ((frame->right - frame->left) * 17, (first->right - first->left) * 49);
  EXPECT_EQ(frame->top - frame->bottom, first->top - first->bottom);
  EXPECT_TRUE(waitFor([&] { return m_screen.windowId(hostGeometry(*frame)).has_value(); }))
      << "no host window at " << hostGeometry(*frame);
  EXPECT_NE(m_run->profile().find("DRIVES=\"CDE** \""), std::string::npos) << m_run->profile();

  // The host screen shows the window as the snapshot does (a cycle may repaint in between).
  std::optional<pm::core::Surface> seen;
  std::optional<pm::core::Surface> expected;
  const bool same = waitFor([&] {
    seen = hostWindowPels(*frame);
    expected = snapshotWindowPels(*frame);
    return seen && expected && seen->pixels == expected->pixels;
  });
  ASSERT_TRUE(seen && expected);
  EXPECT_TRUE(same) << pm::testing::writeTestImage(*seen, "plenora-host") << " against "
                    << pm::testing::writeTestImage(*expected, "plenora-pm");

  // E's threshold is 10000 kilobytes, below the free space of the 16 MiB volume. Without one,
  // the profile sets it 16 MiB below the folder's free space, and Plenora starts again.
  std::size_t fillKb = 12 * 1024;
  if (!small.mounted()) {
    const std::uint64_t freeKb = small.freeKb();
    ASSERT_GT(freeKb, 256U * 1024U) << "too little space left for the test";
    std::string profile = m_run->profile();
    const std::size_t at = profile.find("TH3=#");
    ASSERT_NE(at, std::string::npos) << profile;
    profile.replace(
        at + 5, 8, le32(static_cast<std::uint32_t>(std::min<std::uint64_t>(freeKb - 32 * 1024, 0x7FFFFFFF))));
    EXPECT_EQ(m_run->closeFromSystemMenu(), 0);
    m_run->writeProfile(profile);
    ASSERT_TRUE(m_run->start(m_screen.display()));
    fillKb = 96 * 1024;
  }
  const auto shown = rectOf(m_run->tree(), 3000);
  ASSERT_TRUE(shown.has_value());
  ASSERT_TRUE(waitFor([&] { return onTop(*shown); })) << "the main window is on top";
  // Every column sampled (Ok asks for a cycle at once), and none red.
  std::optional<pm::core::Surface> before;
  waitFor([&] {
    before = hostWindowPels(*shown);
    return before && redByColumn(*before) == std::make_pair(0, 0);
  });
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(redByColumn(*before), std::make_pair(0, 0))
      << pm::testing::writeTestImage(*before, "plenora-navy");

  // Minimised, the window leaves its place; filled, E turns red at the next cycle and the window
  // is restored on top, as its percentage changes. A few megabytes do not change the percentage
  // of a large file system: without the small volume, only the red is seen.
  if (small.mounted()) {
    focusHost(*shown);
    hostKeys({"alt+F9"});
    ASSERT_TRUE(waitFor([&] { return !onTop(*shown); })) << "minimised";
  } else {
    std::printf("No tmpfs could be mounted here: the return of the minimised window is not tested.\n");
  }
  ASSERT_TRUE(small.fill("filler", fillKb));
  const bool back = waitFor([&] { return onTop(*shown); });
  std::optional<pm::core::Surface> after;
  waitFor([&] {
    after = hostWindowPels(*shown);
    return after && redByColumn(*after).second > 100;
  });
  std::filesystem::remove(small.folder() + "/filler");
  EXPECT_TRUE(back) << "the window came back to the front";
  ASSERT_TRUE(after.has_value());
  const auto red = redByColumn(*after);
  EXPECT_EQ(red.first, 0) << pm::testing::writeTestImage(*after, "plenora-red");
  EXPECT_GT(red.second, 100) << pm::testing::writeTestImage(*after, "plenora-red");
  EXPECT_EQ(m_run->closeFromSystemMenu(), 0);
}

}  // namespace

#endif
