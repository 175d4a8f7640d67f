// The settings profile: the drive letters, the interval, the five thresholds and the main
// window's position, read once at load and written on request.
#include <array>
#include <cstring>

#include "plenora.h"
#include "pm/shell.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

namespace {

// Moves the settings between the profile file and the live globals. ReadProfile fills the
// thresholds, the interval, the letters and the count, then places the main window; when the file
// yields no drives it falls back on useDefaults, which sets up one drive and calls WriteProfile.
// WriteProfile takes its values from driveTable, refreshSeconds and the window itself, so changes
// have to be in place before it is called.
constexpr const char* kApp = "PLENORA";
constexpr const char* kThresholdKeys[kDriveSlots] = {"TH1", "TH2", "TH3", "TH4", "TH5"};

HINI openProfile() {
  return PrfOpenProfile(GuiRuntimeGet().hab, GuiStrText(profileFileName));
}

// A 4-byte value read into an atomic field: a missing key leaves the field as it was.
void readLong(HINI hini, const char* key, std::atomic<LONG>& field) {
  LONG value = field.load();
  ULONG size = sizeof value;
  PrfQueryProfileData(hini, kApp, key, &value, &size);
  field = value;
}

void readLong(HINI hini, const char* key, LONG& value) {
  ULONG size = sizeof value;
  PrfQueryProfileData(hini, kApp, key, &value, &size);
}

void writeLong(HINI hini, const char* key, LONG value) {
  PrfWriteProfileData(hini, kApp, key, &value, sizeof value);
}

void useDefaults() {
  WinMessageBox(HWND_DESKTOP, mainWindow.hwndFrame, GuiStrText(profileMissingText), "Information", 0,
                MB_OK | MB_INFORMATION);
  refreshSeconds = 30;
  driveTable[0].letter = 'C';
  shownDriveCount = 1;
  for (DriveSlot& slot : driveTable) {
    slot.thresholdKb = 10000;
  }
  // Last, because the file is written from the globals just set.
  WriteProfile();
}

}  // namespace

void ReadProfile() {
  // Blanks fail the A to Z test below, so a position the query does not fill counts as no drive.
  std::array<char, 6> drives{' ', ' ', ' ', ' ', ' ', ' '};
  LONG x = 0;
  LONG y = 0;
  const HINI hini = openProfile();
  for (int i = 0; i < kDriveSlots; ++i) {
    readLong(hini, kThresholdKeys[i], driveTable[i].thresholdKb);
  }
  readLong(hini, "X", x);
  readLong(hini, "Y", y);
  readLong(hini, "UPDATE", refreshSeconds);
  const ULONG length = PrfQueryProfileString(hini, kApp, "DRIVES", nullptr, drives.data(), drives.size());
  const BOOL closed = PrfCloseProfile(hini);
  // The verdict comes after the numbers were read: useDefaults overwrites the interval and all
  // thresholds again, and the window keeps its position on this path.
  if (closed != TRUE || length == 0) {
    useDefaults();
    return;
  }
  shownDriveCount = 0;
  const GuiString a = GuiStrFromText("A");
  const GuiString z = GuiStrFromText("Z");
  for (int i = 0; i < kDriveSlots; ++i) {
    const GuiString letter = GuiStrFromChar(drives[static_cast<std::size_t>(i)]);
    if (GuiStrGreaterEqual(letter, a) && GuiStrLessEqual(letter, z)) {
      driveTable[i].letter = drives[static_cast<std::size_t>(i)];
      ++shownDriveCount;
    }
  }
  GuiSetShort(mainWindow, PROP_X, static_cast<SHORT>(x));
  GuiSetShort(mainWindow, PROP_Y, static_cast<SHORT>(y));
}

void WriteProfile() {
  // Two drives C and D are stored as "CD" followed by three stars and a blank; ReadProfile skips
  // the stars because they are not letters, and counts 2.
  std::array<char, 7> drives{'*', '*', '*', '*', '*', ' ', '\0'};
  for (LONG i = 0; i < shownDriveCount && i < kDriveSlots; ++i) {
    drives[static_cast<std::size_t>(i)] = driveTable[i].letter;
  }
  // Widened to LONG because the profile holds four-byte values; ReadProfile narrows them to SHORT
  // again.
  const LONG x = GuiGetShort(mainWindow, PROP_X);
  const LONG y = GuiGetShort(mainWindow, PROP_Y);
  const HINI hini = openProfile();
  writeLong(hini, "UPDATE", refreshSeconds);
  for (int i = 0; i < kDriveSlots; ++i) {
    writeLong(hini, kThresholdKeys[i], driveTable[i].thresholdKb);
  }
  PrfWriteProfileString(hini, kApp, "DRIVES", drives.data());
  writeLong(hini, "X", x);
  writeLong(hini, "Y", y);
  PrfCloseProfile(hini);
}
