// The multi-line entry on short and long texts: a typed character with the repaint it causes,
// in the middle of the text, and scrolling a row down with its repaint. Each runs on a text of
// 4 KB (16 KB for scrolling, so that there is something to scroll) and of 1 MB, in lines of 64
// bytes, more than a window full either way; the short and the long text should cost about the
// same, nearly all of it drawing the rows in view.
#include <benchmark/benchmark.h>

#include <string>

#include "pm/win.h"
#include "pm/winctl.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"

namespace {

HAB benchThread() {
  static thread_local HAB hab = [] {
    const HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    return h;
  }();
  return hab;
}

// Lines of 64 bytes, all alike, so that the rows in view hold the same text at any size.
std::string textOf(std::size_t bytes) {
  std::string row = "a line of the text, with some words after it and more words";
  row.resize(63, '.');
  row += "\n";
  std::string text;
  text.reserve(bytes + row.size());
  while (text.size() < bytes) {
    text += row;
  }
  return text;
}

// A visible 400 by 300 entry holding the text, the cursor in its middle.
HWND makeMle(std::size_t bytes) {
  benchThread();
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, WC_MLE, "", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1, nullptr, nullptr);
  std::string text = textOf(bytes);
  WinSendMsg(hwnd, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), nullptr);
  WinSendMsg(hwnd, MLM_SETIMPORTEXPORT, MPFROMP(text.data()), MPFROMLONG(static_cast<ULONG>(text.size())));
  IPT at = 0;
  WinSendMsg(hwnd, MLM_IMPORT, MPFROMP(&at), MPFROMLONG(static_cast<ULONG>(text.size())));
  const auto middle = static_cast<ULONG>(text.size() / 2);
  WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(middle), MPFROMLONG(middle));
  WinUpdateWindow(hwnd);
  return hwnd;
}

void sendKey(HWND hwnd, USHORT fs, USHORT ch, USHORT vk) {
  WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(fs, 1, 0), MPFROM2SHORT(ch, vk));
}

void BM_MleTypeCharacter(benchmark::State& state) {
  const HWND hwnd = makeMle(static_cast<std::size_t>(state.range(0)));
  int typed = 0;
  for (auto _ : state) {
    // Typing and rubbing out keep the text the same size over the run.
    if (++typed % 2 != 0) {
      sendKey(hwnd, KC_CHAR, 'x', 0);
    } else {
      sendKey(hwnd, KC_VIRTUALKEY, 0, VK_BACKSPACE);
    }
    WinUpdateWindow(hwnd);
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_MleTypeCharacter)->Arg(1 << 12)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The edit alone: refresh off, so nothing is drawn; the text store and its line index.
void BM_MleTypeCharacterUndrawn(benchmark::State& state) {
  const HWND hwnd = makeMle(static_cast<std::size_t>(state.range(0)));
  WinSendMsg(hwnd, MLM_DISABLEREFRESH, nullptr, nullptr);
  int typed = 0;
  for (auto _ : state) {
    if (++typed % 2 != 0) {
      sendKey(hwnd, KC_VIRTUALKEY, 0, VK_NEWLINE);  // a line break: the line index changes
    } else {
      sendKey(hwnd, KC_VIRTUALKEY, 0, VK_BACKSPACE);
    }
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_MleTypeCharacterUndrawn)->Arg(1 << 12)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_MleScrollRow(benchmark::State& state) {
  const HWND hwnd = makeMle(static_cast<std::size_t>(state.range(0)));
  const auto lines = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYLINECOUNT, nullptr, nullptr));
  ULONG line = LONGFROMMR(WinSendMsg(hwnd, MLM_LINEFROMCHAR, MPFROMLONG(static_cast<ULONG>(-1)), nullptr));
  for (auto _ : state) {
    // Down, with the cursor on the last row shown, scrolls by a row; at the end it starts over.
    if (++line + 1 >= lines) {
      sendKey(hwnd, KC_VIRTUALKEY | KC_CTRL, 0, VK_HOME);
      line = 0;
    } else {
      sendKey(hwnd, KC_VIRTUALKEY, 0, VK_DOWN);
    }
    WinUpdateWindow(hwnd);
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_MleScrollRow)->Arg(1 << 14)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
