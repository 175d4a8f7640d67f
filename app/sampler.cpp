// The sampling thread: every shown drive's figures and label, the window popped up when a
// percentage changed, a repaint after every cycle, then the pause. An interval of 0 or less
// stops the sampling: the thread sleeps until a positive interval is set.
#include <algorithm>
#include <array>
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

// A new interval is stored under this lock and announced, so that a paused sampler wakes.
std::mutex g_intervalLock;
std::condition_variable g_intervalSet;

// Returns at once while the interval is positive; else sleeps until one is set.
void waitWhilePaused() {
  std::unique_lock lock(g_intervalLock);
  g_intervalSet.wait(lock, [] { return refreshSeconds > 0; });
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

void SetRefreshSeconds(LONG seconds) {
  {
    std::lock_guard lock(g_intervalLock);
    refreshSeconds = seconds;
  }
  g_intervalSet.notify_all();
}

void SampleDrives() {
  g_labelArea.fill(' ');
  for (;;) {
    SampleOnce();
    // The interval at the end of a cycle is the pause after it; one set during the pause
    // governs the next, unless it stops the sampling.
    DosSleep(PauseMilliseconds(refreshSeconds));
    waitWhilePaused();
  }
}
