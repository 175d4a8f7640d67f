// Feeds arbitrary bytes as an image file to the runtime's reader: it must give a handle or 0,
// never read past the file, and what it gives must be a working bitmap or pointer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pm/gpibitmap.h"
#include "pm/win.h"
#include "window/gui_image.h"
#include "window/gui_image_file.h"
#include "window/gui_runtime.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = "/tmp/image_file_fuzz." + std::to_string(::getpid());
  return path;
}

void initialise() {
  static const bool done = [] {
    GuiRuntime& rt = GuiRuntimeGet();
    rt.hab = WinInitialize(0);
    rt.hmq = WinCreateMsgQueue(rt.hab, 0);
    std::atexit([] { std::remove(scratchFile().c_str()); });
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  initialise();
  FILE* file = std::fopen(scratchFile().c_str(), "wb");
  if (!file) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ULONG kind = IMAGE_NONE;
  const ULONG handle = GuiReadImageFile(scratchFile().c_str(), kind);
  if (handle == 0) {
    return 0;
  }
  if (kind == IMAGE_BITMAP) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (!GpiQueryBitmapInfoHeader(handle, &header) || !GpiDeleteBitmap(handle)) {
      std::abort();
    }
  } else if (kind == IMAGE_ICON || kind == IMAGE_POINTER) {
    POINTERINFO info{};
    if (!WinQueryPointerInfo(handle, &info) || !WinDestroyPointer(handle)) {
      std::abort();
    }
  } else {
    std::abort();
  }
  return 0;
}
