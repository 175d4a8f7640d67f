// A message box answered through the automation channel with pmctl, as a user at the keyboard
// or mouse would answer it: `boxes` lists it open with its window, `key` and `click` press its
// buttons, and WinMessageBox returns the button's MBID_ value.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "control/channel.h"
#include "control/execute.h"
#include "pm/os2.h"
#include "testing/run_program.h"
#include "testing/session.h"
#include "testing/temp_folder.h"

namespace {

// Runs pmctl lines against the channel once the box's loop takes its first message.
struct PmctlOnShow {
  static inline std::string socket;
  static inline std::vector<std::vector<std::string>> commands;
  static inline std::vector<pm::testing::ProgramResult> results;
  static inline std::thread worker;
  static inline bool started = false;

  static BOOL EXPENTRY hook(HAB, PQMSG, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX || started) {
      return FALSE;
    }
    started = true;
    // pmctl runs beside the box's thread, which keeps taking messages meanwhile.
    worker = std::thread([] {
      for (const auto& args : commands) {
        std::vector<std::string> all = {"--socket", socket};
        all.insert(all.end(), args.begin(), args.end());
        results.push_back(pm::testing::runProgram(PMCTL_BINARY, all));
      }
    });
    return FALSE;
  }
};

TEST(PmctlMessageBox, KeyAndClickThroughTheChannelAnswerTheBox) {
  pm::testing::Session session;
  pm::testing::TempFolder folder;
  PmctlOnShow::socket = folder / "ctl";
  std::string why;
  const auto channel = pm::control::Channel::start(PmctlOnShow::socket, pm::control::execute, why);
  ASSERT_NE(channel, nullptr) << why;
  ASSERT_TRUE(
      WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&PmctlOnShow::hook), 0));

  PmctlOnShow::commands = {{"boxes"}, {"key", "Enter"}};
  PmctlOnShow::results.clear();
  PmctlOnShow::started = false;
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save changes?", "Editor", 3, MB_YESNO | MB_DEFBUTTON2),
            MBID_NO);
  PmctlOnShow::worker.join();
  ASSERT_EQ(PmctlOnShow::results.size(), 2U);
  const std::string& boxes = PmctlOnShow::results[0].output;
  EXPECT_NE(boxes.find("\"open\":true"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("\"text\":\"Save changes?\""), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("\"buttons\":[\"Yes\",\"No\"]"), std::string::npos) << boxes;
  EXPECT_EQ(PmctlOnShow::results[1].exitStatus, 0);

  // A click on the Yes button, at its place on the screen as the tree gives it.
  PmctlOnShow::results.clear();
  PmctlOnShow::started = false;
  PmctlOnShow::commands = {};
  struct ClickYes {
    static BOOL EXPENTRY hook(HAB, PQMSG, ULONG msgf) {
      if (msgf != MSGF_MESSAGEBOX || PmctlOnShow::started) {
        return FALSE;
      }
      const HWND yes = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), MBID_YES);
      SWP swp{};
      WinQueryWindowPos(yes, &swp);
      POINTL at{swp.cx / 2, swp.cy / 2};
      WinMapWindowPoints(yes, HWND_DESKTOP, &at, 1);
      PmctlOnShow::commands = {{"click", std::to_string(at.x), std::to_string(at.y)}};
      return PmctlOnShow::hook(0, nullptr, msgf);
    }
  };
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&PmctlOnShow::hook), 0);
  ASSERT_TRUE(
      WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&ClickYes::hook), 0));
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save changes?", "Editor", 3, MB_YESNO | MB_DEFBUTTON2),
            MBID_YES);
  PmctlOnShow::worker.join();
  ASSERT_EQ(PmctlOnShow::results.size(), 1U);
  EXPECT_EQ(PmctlOnShow::results[0].exitStatus, 0) << PmctlOnShow::results[0].output;
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&ClickYes::hook), 0);
}

}  // namespace
