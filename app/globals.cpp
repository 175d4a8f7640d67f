// Plenora's globals, built before the entry point in this order and destroyed after it in the
// opposite order, and the drive table's label exchange.
#include <cstring>
#include <utility>

#include "plenora.h"

GuiWindow mainWindow{};
GuiWindow setupDialog{};
GuiWindow aboutDialog{};
GuiWindow thresholdsDialog{};
GuiString profileFileName;
DriveSlot driveTable[kDriveSlots];
GuiString chosenDrives;
GuiThread samplerThread;
GuiString profileMissingText;
std::atomic<LONG> shownDriveCount{0};
std::atomic<LONG> refreshSeconds{0};
LONG charWidth = 0;
LONG emHeight = 0;
LONG columnWidth = 0;
LONG chartHeight = 0;

std::mutex driveLabelLock;

GuiString SlotLabel(const DriveSlot& slot) {
  std::lock_guard lock(driveLabelLock);
  return slot.label;
}

void SetSlotLabel(DriveSlot& slot, GuiString label) {
  // The painter waits only for the swap: the old text is freed after the lock is let go.
  std::lock_guard lock(driveLabelLock);
  std::swap(slot.label, label);
}

void ClearDriveTable() {
  for (DriveSlot& slot : driveTable) {
    slot.letter = 0;
    SetSlotLabel(slot, GuiStrFromText(""));
    slot.percentUsed = 0;
    slot.previousPercent = 0;
    slot.thresholdKb = 0;
    slot.totalKb = 0;
    slot.freeKb = 0;
  }
}
