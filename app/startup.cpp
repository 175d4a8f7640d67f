// The start-up sequence: the runtime up, the program named, the globals prepared, the main
// window run until it is closed, the runtime down, and the kept exit code returned.
#include "plenora.h"
#include "window/gui_runtime.h"

int PlenoraMain(int argc, char** argv) {
  GuiRuntime& rt = GuiRuntimeGet();
  GuiInit(rt);
  GuiSetProgramName("Plenora", "Plenora");
  GuiSetArgs(argc, argv);
  GuiStrAssignText(profileFileName, "plenora.ini");
  ClearDriveTable();
  shownDriveCount = 1;
  profileMissingText = GuiStrConcat(GuiStrFromText("plenora.ini missing or corrupt. "),
                                    GuiStrFromText("Press 'Ok' button to make new default ini file."));
  RunMainWindow();
  GuiTerm();
  return rt.sExitCode;
}
