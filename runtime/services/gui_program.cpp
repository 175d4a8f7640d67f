// The program services other than help requests.
#include "services/gui_program.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "pm/dos.h"
#include "values/gui_heap.h"
#include "window/gui_runtime.h"

ULONG GuiSetMessageFile(const char* name) {
  GuiRuntime& rt = GuiRuntimeGet();
  return gui::copyName(rt.szCurMsgFile, name ? name : rt.szMsgFile);
}

ULONG GuiSetHelpLibrary(const char* name, HMODULE hmodHelpTable) {
  GuiRuntime& rt = GuiRuntimeGet();
  if (!name) {
    rt.hmodHelpTable = 0;
    return gui::copyName(rt.szHelpLib, rt.szHelpFile);
  }
  rt.hmodHelpTable = hmodHelpTable;
  return gui::copyName(rt.szHelpLib, name);
}

BOOL GuiQuit(SHORT code) {
  GuiRuntime& rt = GuiRuntimeGet();
  rt.sExitCode = code;
  return WinPostQueueMsg(rt.hmq, WM_QUIT, MPVOID, MPVOID);
}

APIRET GuiBeep(ULONG frequency, ULONG duration) {
  return DosBeep(frequency, duration);
}

BOOL GuiAlarm(SHORT style) {
  return WinAlarm(HWND_DESKTOP, static_cast<ULONG>(style));
}

ULONG GuiRandomize(ULONG seed) {
  if (seed == 0) {
    seed = static_cast<ULONG>(std::time(nullptr));
  }
  std::srand(seed);
  return seed;
}

LONG GuiRandom(LONG low, LONG high) {
  // The span is formed in 64 bits, so that the widest range (or a reversed one) cannot overflow.
  const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
  if (span <= 1) {
    return low;
  }
  // The generator's numbers run from 0 to 32767, as the system's C library gives them.
  const std::int64_t next = std::rand() % 32768;
  return static_cast<LONG>(low + next % span);
}

LONG GuiWaitChild(PID pid, USHORT waitFlag) {
  RESULTCODES result{};
  PID ended = 0;
  const APIRET rc = DosWaitChild(DCWA_PROCESS, waitFlag != 0 ? DCWW_WAIT : DCWW_NOWAIT, &result, &ended, pid);
  return rc == NO_ERROR ? static_cast<LONG>(result.codeResult) : -1;
}

LONG GuiRunProgram(const GuiString& program, const GuiString& arguments, ULONG execFlag) {
  // The argument block: the program, its terminator, the arguments and theirs when there are
  // any, and one more zero byte.
  const char* programText = GuiStrText(program) ? GuiStrText(program) : "";
  const char* argumentText = GuiStrText(arguments) ? GuiStrText(arguments) : "";
  const std::size_t programLength = std::strlen(programText);
  const std::size_t argumentLength = std::strlen(argumentText);
  const std::size_t size = programLength + 1 + (argumentLength > 0 ? argumentLength + 1 : 0) + 1;
  auto* block = static_cast<char*>(guiAlloc(size));
  if (!block) {
    return -1;
  }
  std::memcpy(block, programText, programLength + 1);
  std::size_t end = programLength + 1;
  if (argumentLength > 0) {
    std::memcpy(block + end, argumentText, argumentLength + 1);
    end += argumentLength + 1;
  }
  block[end] = '\0';
  char failingModule[100] = {};
  RESULTCODES result{};
  const APIRET rc =
      DosExecPgm(failingModule, sizeof failingModule, execFlag, block, nullptr, &result, programText);
  guiFree(block);
  if (rc != NO_ERROR) {
    return -1;
  }
  return static_cast<LONG>(execFlag == EXEC_SYNC ? result.codeResult : result.codeTerminate);
}
