// Carrying out commands: pointer input checked against the screen before anything is sent,
// snapshots written as PNG files (or refused with the reason), the tree and boxes as JSON.
#include "control/execute.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

#include "core/file_read.h"
#include "display/display.h"
#include "display/png.h"
#include "pm/help.h"
#include "pm/os2.h"
#include "resources/resource_table.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"
#include "testing/stopped_thread.h"
#include "testing/temp_folder.h"

namespace pm::control {
namespace {

std::string readWhole(const std::string& path) {
  std::string text;
  pm::core::readWholeFile(path, 4096, text);
  return text;
}

Reply run(std::string_view line) {
  const ParseResult parsed = parseCommand(line);
  EXPECT_TRUE(parsed.ok) << line << ": " << parsed.error;
  return execute(parsed.command);
}

TEST(Execute, PointerCommandsOutsideTheScreenSendNothing) {
  testing::Session session;
  const SIZEL screen = display::screenSize();
  EXPECT_EQ(formatReply(run("move 3 4")), "ok\n");
  const std::string outside[] = {"click -1 0", "move 0 -1", "down " + std::to_string(screen.cx) + " 0",
                                 "up 0 " + std::to_string(screen.cy)};
  for (const std::string& line : outside) {
    const Reply reply = run(line);
    EXPECT_NE(reply.error.find("outside the"), std::string::npos) << line << ": " << reply.error;
    EXPECT_EQ(display::pointerPosition().x, 3) << line;
    EXPECT_EQ(display::pointerPosition().y, 4) << line;
  }
  EXPECT_EQ(formatReply(run("click " + std::to_string(screen.cx - 1) + " " + std::to_string(screen.cy - 1))),
            "ok\n");
  EXPECT_EQ(display::pointerPosition().x, screen.cx - 1);
}

TEST(Execute, ShotWritesTheDesktopOrSaysWhyNot) {
  testing::Session session;
  testing::TempFolder folder;
  const std::string path = folder / "desk.png";
  EXPECT_EQ(formatReply(run("shot " + path)), "ok\n");
  const auto image = display::readPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, display::screenSize().cx);
  EXPECT_EQ(image->height, display::screenSize().cy);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777U, 0600U);

  const Reply missing = run("shot " + folder / "no/such/folder.png");
  EXPECT_FALSE(missing.error.empty());
  EXPECT_EQ(formatReply(missing).rfind("error: ", 0), 0U);
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(run("shot " + folder / "fifo").error.empty());
  // Files of the kernel's interfaces and devices are not pictures' places, even when the
  // process owns them and they call themselves regular.
  const std::string comm = readWhole("/proc/self/comm");
  for (const char* target : {"/proc/self/comm", "/dev/null"}) {
    EXPECT_NE(formatReply(run(std::string("shot ") + target)).find("not a regular file"), std::string::npos)
        << target;
  }
  EXPECT_EQ(readWhole("/proc/self/comm"), comm);
}

TEST(Execute, TreeAndBoxesAnswerOneLineOfJson) {
  testing::Session session;
  const Reply tree = run("tree");
  EXPECT_TRUE(tree.error.empty());
  EXPECT_EQ(tree.body.rfind("{\"handle\":\"0x00000001\"", 0), 0U) << tree.body;
  EXPECT_EQ(tree.body.find('\n'), tree.body.size() - 1);

  testing::MessageBoxAnswerer answerer(MBID_OK);
  WinMessageBox(HWND_DESKTOP, 0, "Drive C: is full", "Plenora", 5, MB_OK | MB_WARNING);
  const Reply boxes = run("boxes");
  EXPECT_NE(boxes.body.find("\"text\":\"Drive C: is full\""), std::string::npos) << boxes.body;
  EXPECT_NE(boxes.body.find("\"buttons\":[\"OK\"]"), std::string::npos) << boxes.body;
  EXPECT_EQ(formatReply(boxes).substr(boxes.body.size()), "ok\n");
}

// A help table of its own module, for a help instance of the test's.
constexpr HMODULE kHelpModule = 0x52;
constexpr res::HelpTableEntry kHelpEntries[] = {{3001, 4002, 0}};
constexpr res::HelpTableTemplate kHelpTable{kHelpEntries, 1};
constexpr res::HelpSubTableTemplate kHelpSubTable{nullptr, 0};
constexpr res::ResourceEntry kHelpResources[] = {
    {res::kTypeHelpTable, 4000, &kHelpTable, sizeof kHelpTable},
    {res::kTypeHelpSubTable, 4002, &kHelpSubTable, sizeof kHelpSubTable},
};
const res::ModuleRegistration kHelpRegistration(kHelpModule, kHelpResources, 2);

// The tree shows a help window but not its panel; panels says which panel each one shows, and
// nothing once the window is dismissed.
TEST(Execute, PanelsTellWhichPanelTheHelpWindowShows) {
  testing::Session session;
  testing::TempFolder folder;
  std::ofstream(folder / "panels.hlp") << ":userdoc.\n:h1 res=5001.Drives \"A\" to \"Z\"\n:p.Pick one.\n"
                                          ":h1 res=5002.Thresholds\n:p.In kilobytes.\n:euserdoc.\n";
  ::setenv("HELP", folder.path().c_str(), 1);
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = PHELPTABLEFROMID(4000);
  init.hmodHelpTableModule = kHelpModule;
  init.pszHelpWindowTitle = const_cast<PSZ>("Panels");
  init.pszHelpLibraryName = const_cast<PSZ>("panels.hlp");
  const HWND instance = WinCreateHelpInstance(session.hab(), &init);
  ASSERT_NE(instance, 0U);
  ASSERT_EQ(init.ulReturnCode, 0U);
  EXPECT_EQ(run("panels").body, "[]\n");

  struct Step {
    USHORT panel;
    const char* title;
  };
  const Step steps[] = {{5001, R"(Drives \"A\" to \"Z\")"}, {5002, "Thresholds"}};
  for (const Step& step : steps) {
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(step.panel), MPFROMSHORT(HM_RESOURCEID));
    const std::string body = run("panels").body;
    EXPECT_NE(body.find(",\"panel\":" + std::to_string(step.panel) + ",\"title\":\"" + step.title + "\"}]"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.rfind("[{\"window\":\"0x", 0), 0U) << body;
  }
  WinSendMsg(instance, HM_DISMISS_WINDOW, MPVOID, MPVOID);
  EXPECT_EQ(run("panels").body, "[]\n");
  WinDestroyHelpInstance(instance);
  ::unsetenv("HELP");
}

struct Char {
  USHORT fs;
  USHORT ch;
  USHORT vk;
};
std::vector<Char> received;

MRESULT KeySinkProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR) {
    received.push_back(Char{SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)});
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The key presses of a line, without the releases.
std::vector<Char> presses() {
  std::vector<Char> out;
  for (const Char& c : received) {
    if ((c.fs & KC_KEYUP) == 0) {
      out.push_back(c);
    }
  }
  return out;
}

TEST(Execute, KeysAndTextReachTheFocusWindowAsAKeyboardWouldSendThem) {
  testing::Session session;
  received.clear();
  ASSERT_TRUE(WinRegisterClass(session.hab(), "KeySink", KeySinkProc, 0, 0));
  const HWND sink = WinCreateWindow(HWND_DESKTOP, "KeySink", "", WS_VISIBLE, 0, 0, 20, 20, 0, HWND_TOP, 1,
                                    nullptr, nullptr);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, sink));

  EXPECT_EQ(formatReply(run("type h\xC3\xA9")), "ok\n");
  ASSERT_TRUE(session.waitIdle());
  std::vector<Char> down = presses();
  ASSERT_EQ(down.size(), 2U);
  EXPECT_EQ(down[0].ch, 'h');
  EXPECT_NE(down[0].fs & KC_CHAR, 0);
  EXPECT_EQ(down[1].ch, 0x82);     // e acute in code page 850
  EXPECT_EQ(received.size(), 4U);  // each character is pressed and released

  received.clear();
  EXPECT_EQ(formatReply(run("key Alt+F4")), "ok\n");
  ASSERT_TRUE(session.waitIdle());
  down = presses();
  ASSERT_EQ(down.size(), 2U);
  EXPECT_EQ(down[0].vk, VK_ALT);
  EXPECT_EQ(down[1].vk, VK_F4);
  EXPECT_NE(down[1].fs & KC_ALT, 0);
  EXPECT_NE(down[1].fs & KC_VIRTUALKEY, 0);

  received.clear();
  EXPECT_EQ(formatReply(run("key Shift+Tab")), "ok\n");
  ASSERT_TRUE(session.waitIdle());
  down = presses();
  ASSERT_EQ(down.size(), 2U);
  EXPECT_EQ(down[1].vk, VK_BACKTAB);
  EXPECT_NE(down[1].fs & KC_SHIFT, 0);
  // Every key went up again: nothing stays held for the next command.
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_ALT) & 0x8000, 0);
}

// A control keeps its text itself; the tree asks it, so the text shown is the one it holds now.
TEST(Execute, TreeShowsTheTextAControlHolds) {
  testing::Session session;
  const HWND label = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "Before", WS_VISIBLE | SS_TEXT, 0, 0, 60, 20, 0,
                                     HWND_TOP, 5, nullptr, nullptr);
  ASSERT_NE(label, 0U);
  ASSERT_TRUE(WinSetWindowText(label, "After"));
  const Reply tree = run("tree");
  EXPECT_NE(tree.body.find("\"text\":\"After\""), std::string::npos) << tree.body;
  EXPECT_EQ(tree.body.find("\"text\":\"Before\""), std::string::npos) << tree.body;
  WinDestroyWindow(label);
}

// With the program's window thread stopped, the tree still comes with the window's text (the
// window manager keeps it), and wait-idle gives up within its time with a "busy" error
// instead of waiting for the thread. Should a command wait anyway, the thread is let go after
// a while so that the test fails instead of hanging.
TEST(Execute, CommandsAnswerWhileTheWindowThreadIsStopped) {
  testing::Session session;
  testing::StoppedWindowThread program(HWND_DESKTOP, "Stuck here", WS_VISIBLE);
  ASSERT_NE(program.hwnd(), 0U);
  testing::TempFolder folder;
  const std::string shot = "shot " + folder / "stopped.png";
  for (const std::string& line : {std::string("tree"), std::string("wait-idle 200"), std::string("boxes"),
                                  std::string("panels"), shot, std::string("move 1 1")}) {
    auto answer = std::async(std::launch::async, [line] { return run(line); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << line << " waited for the stopped window thread";
      program.letGo();
    }
    const Reply reply = answer.get();
    if (line.starts_with("wait-idle")) {
      EXPECT_EQ(reply.error.rfind("busy: ", 0), 0U) << reply.error;
    } else {
      EXPECT_TRUE(reply.error.empty()) << line << ": " << reply.error;
    }
    if (line == "tree") {
      EXPECT_NE(reply.body.find("\"text\":\"Stuck here\""), std::string::npos) << reply.body;
    }
  }
}

}  // namespace
}  // namespace pm::control
