// Plenora's globals, its drive table and the operations its parts call on one another.
//
// Threads: everything runs on the main thread except SampleDrives. The two threads share the
// drive table, shownDriveCount and refreshSeconds without waiting for each other: every number
// and letter they share is atomic, and a slot's label is exchanged under the table's label lock,
// so the painter never reads a label the sampler is replacing.
#ifndef PLENORA_H
#define PLENORA_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "services/gui_thread.h"
#include "values/gui_string.h"
#include "window/gui_window.h"

// One drive column.
struct DriveSlot {
  std::atomic<char> letter{0};           // 'A' to 'Z'; 0 when the slot never had a drive
  GuiString label;                       // the volume label as last sampled; under driveLabelLock
  std::atomic<LONG> percentUsed{0};      // 0 to 100; -1 when the drive cannot be read
  std::atomic<LONG> previousPercent{0};  // the sample before, to see a change
  std::atomic<LONG> thresholdKb{0};      // red when freeKb is at or below it
  std::atomic<std::uint64_t> totalKb{0};
  std::atomic<std::uint64_t> freeKb{0};
};

constexpr int kDriveSlots = 5;

extern GuiWindow mainWindow;
extern GuiWindow setupDialog;
extern GuiWindow aboutDialog;
extern GuiWindow thresholdsDialog;
extern GuiString profileFileName;
extern DriveSlot driveTable[kDriveSlots];
extern GuiString chosenDrives;
extern GuiThread samplerThread;
extern GuiString profileMissingText;
extern std::atomic<LONG> shownDriveCount;
extern std::atomic<LONG> refreshSeconds;
extern LONG charWidth;
extern LONG emHeight;
extern LONG columnWidth;
extern LONG chartHeight;

// Guards every slot's label.
extern std::mutex driveLabelLock;
// A copy of the slot's label, taken under the label lock.
GuiString SlotLabel(const DriveSlot& slot);
// Replaces the slot's label under the label lock. The label is taken over, not copied: a
// sampling cycle hands in the text it has just made.
void SetSlotLabel(DriveSlot& slot, GuiString label);
// Every letter 0, every label empty, every number 0.
void ClearDriveTable();

// Start-up (the entry point's sequence without the process's own entry).
int PlenoraMain(int argc, char** argv);
void RunMainWindow();
LONG RegisterWindowClasses();

// The profile.
void ReadProfile();
void WriteProfile();

// The sampling thread.
void SampleDrives();
// One cycle over the shown drives, without the pause that follows it.
void SampleOnce();
// Queries a drive: its byte counts, its used percentage (-1 when it cannot be read) and its
// label cell of 12 characters.
void QueryDrive(char letter, std::uint64_t& total, std::uint64_t& free, std::atomic<LONG>& percent,
                char* cell);
// The used share in percent, rounded to the nearest, halves up; 0 for an empty total.
LONG UsedPercent(std::uint64_t total, std::uint64_t free);
// The pause after a cycle, in milliseconds: a negative interval pauses as 0 does (none: the
// cycles run back to back).
ULONG PauseMilliseconds(LONG seconds);
// Ends the sampler's current pause at once, for one cycle: the drives just chosen in Setup have
// no figures yet.
void AskForCycle();

// The main window.
MRESULT MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void MainWindowLoaded();
void PaintChart(HPS hps);
ULONG QueryClose();
void ShowSetup();
void ShowThresholds();
void ShowAbout();

// The dialogs.
MRESULT SetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ThresholdsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT AboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void SetupLoaded();
void SetupIntervalChanged();
void SetupSelectionChanged();
void SetupOk();
void SetupCancel();
void ThresholdsLoaded();
void ThresholdsOk();
void AboutEnough();

#endif
