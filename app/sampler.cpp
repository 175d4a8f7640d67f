// The sampling thread: every shown drive's figures and label, the window popped up when a
// percentage changed, a repaint after every cycle, then the pause. An interval of 0 or less
// stops the sampling: the thread sleeps until a positive interval is set.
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

// A new interval is stored under this lock and announced, so that a pausing sampler looks at it.
std::mutex g_intervalLock;
std::condition_variable g_intervalSet;
bool g_cycleAsked = false;  // under g_intervalLock: the next cycle is wanted now

// The pause after a cycle: until the interval has passed since its start, the interval as it
// stands now, so that one typed in Setup counts for the pause already begun. While the
// interval is 0 or less, the pause lasts until a positive one is set. A cycle asked for ends it
// at once.
void pauseAfterCycle() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(g_intervalLock);
  for (;;) {
    if (g_cycleAsked) {
      g_cycleAsked = false;
      return;
    }
    const LONG seconds = refreshSeconds;
    if (seconds <= 0) {
      g_intervalSet.wait(lock);
      continue;
    }
    const auto end = start + std::chrono::milliseconds(PauseMilliseconds(seconds));
    if (std::chrono::steady_clock::now() >= end) {
      return;
    }
    g_intervalSet.wait_until(lock, end);
  }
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

void AskForCycle() {
  {
    std::lock_guard lock(g_intervalLock);
    g_cycleAsked = true;
  }
  g_intervalSet.notify_all();
}

void SampleDrives() {
  g_labelArea.fill(' ');
  for (;;) {
    SampleOnce();
    pauseAfterCycle();
  }
}
