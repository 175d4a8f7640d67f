// The sampling thread: every shown drive's figures and label, the window popped up when a
// percentage changed, a repaint after every cycle, then the pause.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "plenora.h"
#include "pm/dos.h"
#include "pm/winpres.h"
#include "window/gui_fonts.h"
#include "window/gui_window_ops.h"

namespace {

constexpr int kCell = 13;
constexpr int kLabelChars = 12;

constexpr std::array<char, kCell * kDriveSlots> blankArea() {
  std::array<char, kCell * kDriveSlots> area{};
  area.fill(' ');
  return area;
}

// The label cells of the five slots, private to the sampling thread.
std::array<char, kCell* kDriveSlots> g_labelArea = blankArea();

// Setup's Ok asks for a cycle at once; the pause waits on this condition so that it can end early.
std::mutex g_pauseLock;
std::condition_variable g_cycleWanted;
bool g_cycleAsked = false;  // under g_pauseLock

// The pause after a cycle: the interval as it stands when the pause begins (a new one governs the
// next pause), unless a cycle is asked for meanwhile. An interval of 0 or less does not pause.
void pauseAfterCycle() {
  const ULONG ms = PauseMilliseconds(refreshSeconds);
  std::unique_lock lock(g_pauseLock);
  if (ms != 0) {
    g_cycleWanted.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_cycleAsked; });
  }
  g_cycleAsked = false;
}

}  // namespace

LONG UsedPercent(std::uint64_t total, std::uint64_t free) {
  if (total == 0) {
    return 0;
  }
  free = std::min(free, total);
  // In 128 bits, so that no volume size can overflow the product.
  __extension__ using Wide = unsigned __int128;
  const Wide used = total - free;
  return static_cast<LONG>((used * 200 + total) / (Wide{total} * 2));
}

ULONG PauseMilliseconds(LONG seconds) {
  const std::uint64_t ms = static_cast<std::uint64_t>(std::max<LONG>(seconds, 0)) * 1000U;
  return static_cast<ULONG>(std::min<std::uint64_t>(ms, 0xFFFFFFFFU));
}

void QueryDrive(char letter, std::uint64_t& total, std::uint64_t& free, std::atomic<LONG>& percent,
                char* cell) {
  // A slot without a letter A to Z is no drive: it never reaches the drive calls as a number
  // (0 there would mean the current drive).
  const bool isLetter = letter >= 'A' && letter <= 'Z';
  const ULONG drive = isLetter ? static_cast<ULONG>(letter - 'A' + 1) : 0xFFFFU;
  FSALLOCATE alloc{};
  if (isLetter && DosQueryFSInfo(drive, FSIL_ALLOC, &alloc, sizeof alloc) == NO_ERROR) {
    const std::uint64_t unit = std::uint64_t{alloc.cSectorUnit} * alloc.cbSector;
    total = unit * alloc.cUnit;
    free = unit * alloc.cUnitAvail;
    percent = UsedPercent(total, free);
  } else {
    percent = -1;
  }
  FSINFO info{};
  if (!isLetter || DosQueryFSInfo(drive, FSIL_VOLSER, &info, sizeof info) != NO_ERROR) {
    info.vol.cch = 0;
    info.vol.szVolLabel[0] = '\0';
  }
  for (int p = 0; p < kLabelChars; ++p) {
    cell[p] = p > info.vol.cch ? ' ' : info.vol.szVolLabel[p];
  }
}

void SampleOnce() {
  for (LONG i = 0; i <= shownDriveCount - 1 && i < kDriveSlots; ++i) {
    DriveSlot& slot = driveTable[i];
    char* cell = g_labelArea.data() + i * kCell;
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    QueryDrive(slot.letter, total, free, slot.percentUsed, cell);
    if (slot.percentUsed != -1) {
      slot.totalKb = total / 1024;
      slot.freeKb = free / 1024;
    }
    SetSlotLabel(slot, GuiStrFromField(cell, kCell));
    if (slot.percentUsed != slot.previousPercent) {
      GuiRestoreWindow(mainWindow);
      GuiFocusWindow(mainWindow);
    }
    slot.previousPercent = slot.percentUsed.load();
  }
  GuiSetPresParam(mainWindow, PP_BACKGROUNDCOLOR, 0xFFFFFF);
}

void AskForCycle() {
  {
    std::lock_guard lock(g_pauseLock);
    g_cycleAsked = true;
  }
  g_cycleWanted.notify_all();
}

void SampleDrives() {
  g_labelArea.fill(' ');
  for (;;) {
    SampleOnce();
    pauseAfterCycle();
  }
}
