// The runtime record: initialisation and shutdown, the program's names and arguments, the
// start-up hooks and the message-filter hook's help-library switching and quit query.
#include "window/gui_runtime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pm/help.h"
#include "pm/wininput.h"
#include "testing/session.h"
#include "window/gui_messages.h"
#include "window/gui_window.h"

namespace {

TEST(GuiInit, FillsTheRecordAndThePredefinedDescriptorsAndTermEndsPm) {
  // On a thread of its own, so that the anchor block and queue are GuiInit's.
  std::thread([] {
    GuiRuntime& rt = GuiRuntimeGet();
    // GuiEventDepth gives a reference to the counter. It is set to 3 so that the 0 expected after
    // GuiInit proves a reset and not just a fresh value.
    GuiEventDepth() = 3;
    EXPECT_TRUE(GuiInit(rt));
    EXPECT_NE(rt.hab, 0U);
    EXPECT_NE(rt.hmq, 0U);
    EXPECT_EQ(GuiEventDepth(), 0);
    EXPECT_STREQ(GuiDesktopWindow()->szType, "Desktop");
    EXPECT_EQ(GuiDesktopWindow()->hwndFrame, WinQueryDesktopWindow(rt.hab, NULLHANDLE));
    EXPECT_EQ(GuiDesktopWindow()->hwndClient, GuiDesktopWindow()->hwndFrame);
    EXPECT_STREQ(GuiObjectWindow()->szType, "Object");
    EXPECT_EQ(GuiObjectWindow()->hwndFrame, WinQueryObjectWindow(HWND_DESKTOP));
    // Unlike the desktop and object descriptors, the foreign one starts without a type or handles.
    EXPECT_STREQ(GuiForeignWindow()->szType, "");
    EXPECT_EQ(GuiForeignWindow()->hwndFrame, 0U);
    EXPECT_EQ(GuiForeignWindow()->hwndClient, 0U);
    // Called on the thread that ran GuiInit, since a Presentation Manager anchor block and message
    // queue belong to the thread that created them.
    EXPECT_TRUE(GuiTerm());
  }).join();
}

// Each hook appends its own number, so the list shows the order of the calls as well as that they
// happened.
std::vector<int> g_hookCalls;
void hookOne() {
  g_hookCalls.push_back(1);
}
void hookTwo() {
  g_hookCalls.push_back(2);
}

TEST(GuiSetProgramName, NamesTheFilesClearsTheRunStateAndRunsTheHooks) {
  GuiRuntime& rt = GuiRuntimeGet();
  // The values are arbitrary; they only need to differ from 0, so that the checks below can tell
  // that GuiSetProgramName cleared them.
  rt.hwndHelp = 5;
  rt.hwndMainFrame = 6;
  rt.sExitCode = 7;
  rt.hmodHelpTable = 8;
  g_hookCalls.clear();
  // The hooks run inside GuiSetProgramName, in the order they were added, so both have to be
  // registered before that call.
  ASSERT_EQ(GuiAddStartupHook(&hookOne), 1U);
  ASSERT_EQ(GuiAddStartupHook(&hookTwo), 1U);
  GuiSetProgramName("Plenora", "Disk Usage");
  // The file names come from the first argument, the title from the second. The current message
  // file and the loaded help library start out equal to the defaults, and GuiMsgFilterHook relies
  // on that to see that no switch is needed yet.
  EXPECT_STREQ(rt.szMsgFile, "Plenora.msg");
  EXPECT_STREQ(rt.szCurMsgFile, "Plenora.msg");
  EXPECT_STREQ(rt.szHelpFile, "Plenora.hlp");
  EXPECT_STREQ(rt.szHelpLib, "Plenora.hlp");
  EXPECT_STREQ(rt.szLoadedHelpLib, "Plenora.hlp");
  EXPECT_STREQ(rt.szTitle, "Disk Usage");
  EXPECT_EQ(rt.hwndHelp, 0U);
  EXPECT_EQ(rt.hwndMainFrame, 0U);
  EXPECT_EQ(rt.sExitCode, 0);
  EXPECT_EQ(rt.hmodHelpTable, 0U);
  EXPECT_NE(rt.pid, 0U);
  EXPECT_EQ(g_hookCalls, (std::vector<int>{1, 2}));
}

TEST(GuiSetProgramName, LongNamesAndTitlesAreCutToTheirFields) {
  GuiRuntime& rt = GuiRuntimeGet();
  const std::string name(300, 'p');
  GuiSetProgramName(name.c_str(), name.c_str());
  // Of 300 characters 255 remain, which leaves one byte for the terminator. The name fills the
  // field by itself, so no extension is left.
  EXPECT_EQ(std::string(rt.szMsgFile), std::string(255, 'p'));
  EXPECT_EQ(std::string(rt.szTitle), std::string(255, 'p'));
  // 252 characters and the four of ".hlp" make 256, one more than fits. Only the last letter is
  // lost, giving ".hl".
  const std::string almost(252, 'q');
  GuiSetProgramName(almost.c_str(), "t");
  EXPECT_EQ(std::string(rt.szHelpFile), almost + ".hl");
}

TEST(GuiArg, GivesEachArgumentAndEmptyOutsideTheRange) {
  char program[] = "/usr/bin/plenora";
  char first[] = "--x";
  char* argv[] = {program, first, nullptr};
  // The count includes the program name, so valid indexes here are 0 and 1.
  EXPECT_EQ(GuiSetArgs(2, argv), 2);
  EXPECT_EQ(GuiArgCount(), 2);
  GuiString arg;
  GuiArg(arg, 0);
  EXPECT_STREQ(GuiStrText(arg), "/usr/bin/plenora");
  GuiArg(arg, 1);
  EXPECT_STREQ(GuiStrText(arg), "--x");
  // 2 is the first index past the end and -1 lies below the start. The string still holds "--x"
  // when the loop begins, so an empty result shows that GuiArg clears it and does not just return
  // early.
  for (SHORT outside : {SHORT{2}, SHORT{-1}}) {
    GuiArg(arg, outside);
    EXPECT_EQ(GuiStrLength(arg), 0) << outside;
  }
}

// A window standing in for the help instance and the main frame: it keeps what it is sent
// and answers WM_GUIQUERYQUIT with g_quitAnswer.
struct Sent {
  // The text is a copy taken while the message is handled. The pointer in mp1 leads to a buffer
  // that may change afterwards, so it must not be followed later.
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  std::string text;
};
std::vector<Sent> g_sent;
ULONG g_quitAnswer = 0;

// Only the messages the hook is expected to send are recorded. Creation and other traffic goes to
// the default procedure, so the tests can check exact counts in g_sent.
MRESULT standInProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == HM_SET_HELP_LIBRARY_NAME) {
    g_sent.push_back({msg, mp1, mp2, static_cast<const char*>(PVOIDFROMMP(mp1))});
    return nullptr;
  }
  if (msg == HM_LOAD_HELP_TABLE || msg == WM_GUIQUERYQUIT) {
    g_sent.push_back({msg, mp1, mp2, ""});
    return msg == WM_GUIQUERYQUIT ? MRFROMLONG(g_quitAnswer) : nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiMsgFilterHookTest : public ::testing::Test {
 protected:
  // GuiSetProgramName clears the help and main frame handles and puts the help names back to the
  // defaults, so every test begins with nothing to switch and nobody to ask. g_quitAnswer is not
  // reset here; a test sets it before it matters.
  void SetUp() override {
    g_sent.clear();
    WinRegisterClass(m_session.hab(), "StandIn", &standInProc, 0, 0);
    m_window = WinCreateWindow(HWND_OBJECT, "StandIn", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    GuiSetProgramName("Plenora", "Plenora");
    GuiRuntime& rt = GuiRuntimeGet();
    rt.hab = m_session.hab();
    rt.hmq = m_session.hmq();
  }

  // TRUE means the hook swallowed the message, FALSE that the loop may go on with it. The message
  // carries no window, as the hook is tested on its number and first parameter.
  BOOL filter(ULONG msg, MPARAM mp1 = MPVOID) {
    QMSG qmsg{};
    qmsg.msg = msg;
    qmsg.mp1 = mp1;
    return GuiMsgFilterHook(m_session.hab(), &qmsg, MSGF_DIALOGBOX);
  }

  pm::testing::Session m_session;
  HWND m_window = 0;
};

TEST_F(GuiMsgFilterHookTest, HelpRequestsSwitchTheLibraryOnceWhenItChanged) {
  GuiRuntime& rt = GuiRuntimeGet();
  rt.hwndHelp = m_window;
  EXPECT_FALSE(filter(WM_HELP));
  EXPECT_TRUE(g_sent.empty()) << "the default library is already loaded";
  // The requested name now differs from the loaded one. The next help request sends the new name
  // and then the table, and records the name as loaded, so the request after that sends nothing
  // and the count stays at 2.
  std::strcpy(rt.szHelpLib, "other.hlp");
  rt.hmodHelpTable = 3;
  EXPECT_FALSE(filter(WM_HELP));
  ASSERT_EQ(g_sent.size(), 2U);
  EXPECT_EQ(g_sent[0].msg, HM_SET_HELP_LIBRARY_NAME);
  EXPECT_EQ(g_sent[0].text, "other.hlp");
  EXPECT_EQ(g_sent[1].msg, HM_LOAD_HELP_TABLE);
  // The low word is 4000 and the high word 0xFFFF, together 0xFFFF0FA0. The second parameter is
  // the module from hmodHelpTable.
  EXPECT_EQ(LONGFROMMP(g_sent[1].mp1), 0xFFFF0000U | 4000U);
  EXPECT_EQ(LONGFROMMP(g_sent[1].mp2), 3U);
  EXPECT_STREQ(rt.szLoadedHelpLib, "other.hlp");
  EXPECT_FALSE(filter(WM_HELP));
  EXPECT_EQ(g_sent.size(), 2U);
}

TEST_F(GuiMsgFilterHookTest, WithoutAHelpInstanceTheRequestedNameIsStillTakenAsLoaded) {
  GuiRuntime& rt = GuiRuntimeGet();
  std::strcpy(rt.szHelpLib, "other.hlp");
  EXPECT_FALSE(filter(WM_HELP));
  EXPECT_STREQ(rt.szLoadedHelpLib, "other.hlp");
  // Both names are equal by now although nothing was sent, so a help instance that appears later
  // gets no switch until szHelpLib changes again.
  rt.hwndHelp = m_window;
  EXPECT_FALSE(filter(WM_HELP));
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(GuiMsgFilterHookTest, QuitAsksTheMainFrameAndIsCancelledWhenItRefuses) {
  GuiRuntime& rt = GuiRuntimeGet();
  // No main frame recorded yet: nobody answers, so the quit is cancelled.
  EXPECT_TRUE(filter(WM_QUIT));
  rt.hwndMainFrame = m_window;
  g_quitAnswer = 0;
  EXPECT_TRUE(filter(WM_QUIT));
  g_quitAnswer = 1;
  EXPECT_FALSE(filter(WM_QUIT));
  // One entry each for the refusal and the consent. The first call, made without a main frame, had
  // nobody to ask and added none.
  ASSERT_EQ(g_sent.size(), 2U);
  EXPECT_EQ(g_sent[0].msg, WM_GUIQUERYQUIT);
  // A WM_QUIT with a first parameter always passes, without asking.
  EXPECT_FALSE(filter(WM_QUIT, MPFROMLONG(1)));
  EXPECT_EQ(g_sent.size(), 2U);
  // Other messages pass untouched.
  EXPECT_FALSE(filter(WM_COMMAND));
}

TEST_F(GuiMsgFilterHookTest, TheInstalledHookSeesTheModalLoopsOfTheThread) {
  GuiRuntime& rt = GuiRuntimeGet();
  // Here the hook is reached through the queue's hook chain, by the call a modal loop makes for
  // each message, and not directly as in filter().
  ASSERT_TRUE(
      WinSetHook(rt.hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&GuiMsgFilterHook), NULLHANDLE));
  rt.hwndMainFrame = m_window;
  g_quitAnswer = 0;
  QMSG qmsg{};
  qmsg.msg = WM_QUIT;
  EXPECT_TRUE(WinCallMsgFilter(rt.hab, &qmsg, MSGF_DIALOGBOX));
  EXPECT_EQ(g_sent.size(), 1U);
  // The hook has to be released with the same queue, type and address it was installed with.
  WinReleaseHook(rt.hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&GuiMsgFilterHook), NULLHANDLE);
}

}  // namespace
