// The message-filter hook against a real help instance: a help request after another library
// was asked for switches the instance to it, so the next panel comes from that library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "help/help_instance.h"
#include "help/help_viewer.h"
#include "pm/help.h"
#include "services/gui_program.h"
#include "testing/session.h"
#include "testing/temp_folder.h"
#include "window/gui_runtime.h"

namespace {

class GuiHelpSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(m_folder / "Plenora.hlp") << ":userdoc.\n:h1 res=5000.Plenora\n:p.Main.\n"
                                               ":h1 res=5001.First library\n:p.One.\n:euserdoc.\n";
    std::ofstream(m_folder / "Other.hlp") << ":userdoc.\n:h1 res=5000.Other main\n:p.Main.\n"
                                             ":h1 res=5001.Second library\n:p.Two.\n:euserdoc.\n";
    ::setenv("HELP", m_folder.path().c_str(), 1);
    GuiSetProgramName("Plenora", "Plenora");
    GuiRuntime& rt = GuiRuntimeGet();
    rt.hab = m_session.hab();
    rt.hmq = m_session.hmq();
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = PHELPTABLEFROMID(4000);
    init.pszHelpWindowTitle = rt.szTitle;
    init.pszHelpLibraryName = rt.szHelpFile;
    rt.hwndHelp = WinCreateHelpInstance(rt.hab, &init);
    ASSERT_EQ(init.ulReturnCode, 0U);
    ASSERT_NE(rt.hwndHelp, 0U);
  }

  void TearDown() override {
    WinDestroyHelpInstance(GuiRuntimeGet().hwndHelp);
    GuiRuntimeGet().hwndHelp = 0;
    ::unsetenv("HELP");
  }

  // A help request as a modal loop hands it to the hook, then the panel the runtime asks for.
  std::string panelAfterHelpRequest() {
    QMSG qmsg{};
    qmsg.msg = WM_HELP;
    EXPECT_FALSE(GuiMsgFilterHook(m_session.hab(), &qmsg, MSGF_DIALOGBOX));
    GuiHelpPanel(5001);
    const auto shown = pm::help::shownHelpPanel(pm::help::helpWindowOf(GuiRuntimeGet().hwndHelp));
    return shown && shown->panel ? shown->panel->title : std::string();
  }

  pm::testing::Session m_session;
  pm::testing::TempFolder m_folder;
};

TEST_F(GuiHelpSwitchTest, TheNextHelpRequestSwitchesToTheLibraryAskedFor) {
  EXPECT_EQ(panelAfterHelpRequest(), "First library");
  GuiSetHelpLibrary("Other.hlp", 0);
  EXPECT_STREQ(GuiRuntimeGet().szLoadedHelpLib, "Plenora.hlp") << "nothing switches before a request";
  EXPECT_EQ(panelAfterHelpRequest(), "Second library");
  EXPECT_STREQ(GuiRuntimeGet().szLoadedHelpLib, "Other.hlp");
  GuiSetHelpLibrary(nullptr, 0);
  EXPECT_EQ(panelAfterHelpRequest(), "First library");
}

}  // namespace
