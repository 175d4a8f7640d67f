// The SDL module: everything the platform does through SDL2 lives in a shared object of its own
// (libpm-sdl.so), loaded with dlopen the first time something needs it: the sdl display backend,
// or a tone that DosBeep plays. A program that does neither, such as every headless program
// that does not beep, maps no part of SDL2.
//
// The module is looked for beside the executable, then in the lib folder next to the
// executable's folder (bin/../lib, where the build puts it), with no setting needed. It hands
// over one table of plain functions; the table's version must match the platform's.
//
// Contract: sdlModule() may be called from any thread; the first call loads the module (once
// per process, never unloaded) and every later call answers the same table, or null with the
// same reason. The table's functions are safe to call from any thread as SDL's are.
#ifndef PM_CORE_SDL_MODULE_H
#define PM_CORE_SDL_MODULE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "pm/types.h"

namespace pm::core {

// Changed whenever SdlModule changes, so that a stale module is refused rather than called.
constexpr std::uint32_t kSdlModuleVersion = 6;

// A top-level PM window as the display shows it on the host: in seamless mode each is a
// borderless host window at its place (PM's y axis turned to the host's), a pop-up one above
// its owner and off the task bar; in desktop mode one host window shows the whole screen and
// these are only consulted for what the screen shows.
struct SdlHostView {
  std::uint32_t id = 0;    // the PM window handle
  RECTL rect{0, 0, 0, 0};  // on the PM screen, y up
  bool popup = false;      // a menu, a list or another window with an owner
  bool active = false;     // the active frame: raised and given the host focus
  bool minimized = false;
  RECTL dragArea{0, 0, 0, 0};  // on the PM screen: where the host's window manager may move it
  const char* title = "";      // the host window's title (CP850), valid during the call
  // The host window's icon, as the AND and XOR masks of display/pointer.h (top row first),
  // valid during the call; iconKey changes when the icon does, 0 for none.
  std::uintptr_t iconKey = 0;
  int iconWidth = 0;
  int iconHeight = 0;
  const std::uint32_t* iconAnd = nullptr;
  const std::uint32_t* iconXor = nullptr;
};

// What the SDL thread hands back to the platform. Called on that thread only, with no lock of
// the module held, so each may call into the platform.
struct SdlDisplayEvents {
  // Something woke the thread: compose what changed (which presents it) now.
  void (*compose)();
  void (*mouseMove)(POINTL at);
  void (*mouseButton)(int button, bool down, POINTL at);
  void (*key)(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);
  // The wheel turned at a point: steps away from the user, or, when horizontal, to the left.
  void (*wheel)(POINTL at, int steps, bool horizontal);
  // The user worked a host window: it got the focus, its close button was pressed, it was
  // minimised (true) or restored (false), or the window manager moved it (lower-left corner on
  // the PM screen).
  void (*activated)(std::uint32_t id);
  void (*closeAsked)(std::uint32_t id);
  void (*minimizeChanged)(std::uint32_t id, bool minimized);
  void (*moved)(std::uint32_t id, POINTL lowerLeft);
  // The host needs an area's pels again (a window exposed, or a present that came from another
  // thread): compose it again, which presents it on this thread.
  void (*redraw)(RECTL area);
};

// A band of a host window's pels: x right and y down from the window's top-left pel.
struct SdlPelBand {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The pels a window shows: rows top first, `width` by `height` 0xRRGGBB pels, the lower-left
// pel at the window's lower-left corner. Past their edge (a surface that lags its window's
// size, or none at all) the window shows black.
struct SdlWindowPels {
  const std::uint32_t* pels = nullptr;
  int width = 0;
  int height = 0;
};

// What presentDisplay reads the pels of a host window through: the platform hands `use` the
// pels the window shows (rows top first, `width` by `height` 0xRRGGBB pels, the lower-left pel
// at the window's lower-left corner; null pels when it has none) and the bands of them that
// differ from what the platform last handed to the host for that window (the platform keeps
// that record: the module sends those bands, or all of the window when the host lost what it
// showed). It keeps the pels unchanged during the call, which is all the time the module may
// read them. In seamless mode `id` is a view's, whose own surface it reads; in desktop mode 0,
// the composed screen. A window the module does not read keeps its record: what changed there
// is answered at the next read.
using SdlPelUse = void (*)(void* useContext, const std::uint32_t* pels, LONG width, LONG height,
                           const SdlPelBand* changed, std::size_t changedCount);
struct SdlPelReader {
  void (*read)(const void* context, std::uint32_t id, SdlPelUse use, void* useContext);
  const void* context;
};

struct SdlModule {
  std::uint32_t version = kSdlModuleVersion;

  // The beep's audio output: a mono 16-bit device. openAudio answers the device (0 when none
  // opens) and the sample rate it plays at; playAudio queues samples and starts playing,
  // replacing what was queued; stopAudio pauses and drops what is queued; closeAudio gives the
  // device back and ends SDL's audio when no device is left.
  std::uint32_t (*openAudio)(unsigned* sampleRate) = nullptr;
  void (*playAudio)(std::uint32_t device, const std::int16_t* samples, std::size_t count) = nullptr;
  void (*stopAudio)(std::uint32_t device) = nullptr;
  void (*closeAudio)(std::uint32_t device) = nullptr;

  // The sdl display backend's host side. startDisplay starts SDL's video on a thread of its
  // own and answers the PM screen's size (the host's desktop in seamless mode, `desktopScreen`
  // in desktop mode) and the host display's density in dots per inch; false with why filled
  // when no host display can be had. wakeDisplay makes the thread compose soon (any thread,
  // never blocks long, coalesces). presentDisplay takes the windows' pels through a reader, the
  // rectangles that changed (PM screen, y up: the host windows they touch are read) and the
  // windows to show. Called on the SDL thread (inside the compose event), it shows them at
  // once, reading the pels during the call only; from any other thread (with no reader) it
  // keeps the windows and asks for the whole screen again through redraw.
  bool (*startDisplay)(const SdlDisplayEvents* events, bool desktopMode, SIZEL desktopScreen, SIZEL* screen,
                       int* dpi, char* whyNot, std::size_t whyNotSize) = nullptr;
  void (*wakeDisplay)() = nullptr;
  void (*presentDisplay)(const SdlPelReader* pels, const RECTL* changed, std::size_t changedCount,
                         const SdlHostView* views, std::size_t viewCount) = nullptr;
  // The PM pointer as the host's cursor: a system pointer (SPTR_ id) as the host's cursor of
  // that meaning where it has one, any other as a colour cursor of the image (width by height
  // AND and XOR masks as display/pointer.h has them, top row first, the hot spot from the
  // lower-left pel); no id and no image hides the cursor. Copies what it needs; any thread.
  void (*setPointer)(LONG systemId, int width, int height, POINTL hotspot, const std::uint32_t* andMask,
                     const std::uint32_t* xorMask) = nullptr;
  // The desktop's clipboard text, UTF-8. setClipboardText puts text on it; clipboardText hands
  // the text it holds to `take` (an empty text when it holds none). Both wait for the
  // display's thread (any thread may call them) and answer false when the host's clipboard
  // cannot be reached in time.
  bool (*setClipboardText)(const char* utf8) = nullptr;
  bool (*clipboardText)(void (*take)(const char* utf8, void* context), void* context) = nullptr;
};

// The name of the module's entry point: extern "C" const SdlModule* pm_sdl_module(void).
constexpr const char* kSdlModuleEntry = "pm_sdl_module";
// The module's file name.
constexpr const char* kSdlModuleFile = "libpm-sdl.so";

// The loaded module's table, or null (with why set) when it cannot be found or loaded.
const SdlModule* sdlModule(std::string* whyNot = nullptr);

// True once the module was loaded into this process.
bool sdlModuleLoaded();

}  // namespace pm::core

#endif
