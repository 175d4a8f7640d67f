// Reading image files, and copying bitmaps and pointers.
#include "window/gui_image_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "pm/dos.h"
#include "pm/gpibitmap.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "window/gui_runtime.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest file read; an image file larger than this is no honest one.
constexpr ULONG kMaxImageFile = 64U * 1024U * 1024U;
constexpr std::size_t kFileHeader = 14;  // type, size, hot spot, offset of the bits

std::optional<Bytes> readWholeFile(const char* name) {
  HFILE file = 0;
  ULONG action = 0;
  if (DosOpen(name, &file, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
    return std::nullopt;
  }
  FILESTATUS3 status{};
  std::optional<Bytes> data;
  if (DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) == NO_ERROR &&
      status.cbFile >= kFileHeader + 12 && status.cbFile <= kMaxImageFile) {
    Bytes buffer(status.cbFile);
    ULONG read = 0;
    if (DosRead(file, buffer.data(), status.cbFile, &read) == NO_ERROR && read == status.cbFile) {
      data = std::move(buffer);
    }
  }
  DosClose(file);
  return data;
}

// Little-endian reads, checked against the data.
bool fits(const Bytes& d, std::uint64_t at, std::uint64_t length) {
  return at <= d.size() && length <= d.size() - at;
}
std::uint16_t u16(const Bytes& d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8U));
}
std::uint32_t u32(const Bytes& d, std::size_t at) {
  return static_cast<std::uint32_t>(u16(d, at)) | (static_cast<std::uint32_t>(u16(d, at + 2)) << 16U);
}

// The image header of a bitmap array: the first entry whose display size is the screen's, else
// the first; a link outside the file or back to an entry already seen ends the walk.
std::size_t chooseArrayEntry(const Bytes& d) {
  const auto cx = static_cast<std::uint16_t>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  const auto cy = static_cast<std::uint16_t>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  std::set<std::size_t> seen;
  for (std::size_t at = 0; fits(d, at, 14) && d[at] == 'B' && d[at + 1] == 'A' && seen.insert(at).second;) {
    if (u16(d, at + 10) == cx && u16(d, at + 12) == cy) {
      return at + 14;
    }
    const std::uint32_t next = u32(d, at + 6);
    if (next == 0) {
      break;
    }
    at = next;
  }
  return 14;
}

// One bitmap of the file: its information header (copied, aligned, with its colour table) and
// where its bits lie.
struct BitmapPart {
  std::vector<std::uint32_t> info;  // the header and colour table, aligned for GPI
  const std::uint8_t* bits = nullptr;
  std::uint64_t headerLength = 0;  // the file header's cbSize: 14 plus the information header
  std::uint64_t colourTable = 0;   // bytes of the colour table after the information header
};

std::optional<BitmapPart> bitmapAt(const Bytes& d, std::size_t header) {
  if (!fits(d, header, kFileHeader + 12)) {
    return std::nullopt;
  }
  const std::size_t infoAt = header + kFileHeader;
  const std::uint32_t infoLength = u32(d, infoAt) == 64 ? 64 : 12;
  if (!fits(d, infoAt, infoLength)) {
    return std::nullopt;
  }
  const bool two = infoLength == 64;
  const std::uint64_t width = two ? u32(d, infoAt + 4) : u16(d, infoAt + 4);
  const std::uint64_t height = two ? u32(d, infoAt + 8) : u16(d, infoAt + 6);
  const std::uint64_t planes = two ? u16(d, infoAt + 12) : u16(d, infoAt + 8);
  const std::uint64_t bitCount = two ? u16(d, infoAt + 14) : u16(d, infoAt + 10);
  if (bitCount == 0 || bitCount > 32) {
    return std::nullopt;
  }
  BitmapPart part;
  part.headerLength = u32(d, header + 2);
  const bool trueColour =
      planes * bitCount == 24 && (!two || (u32(d, infoAt + 32) == 0 && u32(d, infoAt + 36) == 0));
  part.colourTable = trueColour ? 0 : (std::uint64_t{1} << bitCount) * (two ? 4U : 3U);
  if (!fits(d, infoAt, infoLength + part.colourTable)) {
    return std::nullopt;
  }
  // The bits: as the header says, and never fewer than the rows the bitmap has, which is what
  // drawing them reads.
  const std::uint64_t rows = height * (((width * bitCount + 31) / 32) * 4);
  const std::uint64_t length = std::max<std::uint64_t>(two ? u32(d, infoAt + 20) : 0, rows);
  const std::uint32_t offset = u32(d, header + 10);
  if (offset >= d.size() || !fits(d, offset, length)) {
    return std::nullopt;
  }
  part.info.resize(static_cast<std::size_t>((infoLength + part.colourTable + 3) / 4));
  std::memcpy(part.info.data(), d.data() + infoAt, static_cast<std::size_t>(infoLength + part.colourTable));
  // A header of any other length was read as the 12-byte form, and is handed on as that.
  part.info[0] = infoLength;
  part.bits = d.data() + offset;
  return part;
}

HBITMAP createBitmap(HPS hps, const BitmapPart& part) {
  const auto* info = reinterpret_cast<const BITMAPINFO2*>(part.info.data());
  return GpiCreateBitmap(hps, reinterpret_cast<const BITMAPINFOHEADER2*>(info), CBM_INIT, part.bits, info);
}

HBITMAP readBitmap(const Bytes& d, std::size_t header) {
  const auto part = bitmapAt(d, header);
  if (!part) {
    return 0;
  }
  const HPS hps = WinGetPS(HWND_DESKTOP);
  const HBITMAP bitmap = createBitmap(hps, *part);
  WinReleasePS(hps);
  return bitmap;
}

// An icon or pointer: the AND/XOR mask first, the colour image after its header and table.
HPOINTER readPointer(const Bytes& d, std::size_t header, BOOL pointerFlag) {
  const auto mask = bitmapAt(d, header);
  if (!mask) {
    return 0;
  }
  const HPS hps = WinGetPS(HWND_DESKTOP);
  const HBITMAP maskBitmap = createBitmap(hps, *mask);
  if (!maskBitmap) {
    WinReleasePS(hps);
    return 0;
  }
  const std::uint64_t second = header + mask->headerLength + mask->colourTable;
  const auto colour = second < d.size() ? bitmapAt(d, static_cast<std::size_t>(second)) : std::nullopt;
  const HBITMAP colourBitmap = colour ? createBitmap(hps, *colour) : 0;
  WinReleasePS(hps);
  if (!colourBitmap) {
    GpiDeleteBitmap(maskBitmap);
    return 0;
  }
  POINTERINFO info{pointerFlag, 0, 0, maskBitmap, colourBitmap, 0, 0};
  const HPOINTER pointer = WinCreatePointerIndirect(HWND_DESKTOP, &info);
  GpiDeleteBitmap(maskBitmap);
  GpiDeleteBitmap(colourBitmap);
  return pointer;
}

}  // namespace

ULONG GuiReadImageFile(const char* fileName, ULONG& kind) {
  if (!fileName) {
    return 0;
  }
  const auto data = readWholeFile(fileName);
  if (!data) {
    return 0;
  }
  const Bytes& d = *data;
  const std::size_t header = d[0] == 'B' && d[1] == 'A' ? chooseArrayEntry(d) : 0;
  if (!fits(d, header, 2)) {
    return 0;
  }
  const char type[3] = {static_cast<char>(d[header]), static_cast<char>(d[header + 1]), '\0'};
  if (std::strcmp(type, "BM") == 0) {
    kind = IMAGE_BITMAP;
    return readBitmap(d, header);
  }
  if (std::strcmp(type, "IC") == 0 || std::strcmp(type, "CI") == 0) {
    kind = IMAGE_ICON;
    return readPointer(d, header, FALSE);
  }
  if (std::strcmp(type, "PT") == 0 || std::strcmp(type, "CP") == 0) {
    kind = IMAGE_POINTER;
    return readPointer(d, header, std::strcmp(type, "PT") == 0 ? TRUE : FALSE);
  }
  return 0;
}

GuiImage& GuiImageFromFileName(GuiImage& image, const char* fileName) {
  if (!fileName) {
    image = GuiImageEmpty();
    return image;
  }
  ULONG kind = IMAGE_NONE;
  const ULONG handle = GuiReadImageFile(fileName, kind);
  image.adopt(gui::newImageEntry(kind, handle));
  return image;
}

GuiImage& GuiImageFromFile(GuiImage& image, const GuiString& fileName) {
  return GuiImageFromFileName(image, GuiStrText(fileName));
}

HBITMAP GuiCopyBitmap(HBITMAP bitmap) {
  if (bitmap == 0) {
    return 0;
  }
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  if (!GpiQueryBitmapInfoHeader(bitmap, &header)) {
    return 0;
  }
  const std::uint64_t length = std::uint64_t{header.cPlanes} * header.cy *
                               (((std::uint64_t{header.cBitCount} * header.cx + 31) / 32) * 4);
  const std::uint64_t infoLength = (std::uint64_t{1} << std::min<USHORT>(header.cBitCount, 24)) * 4 + 68;
  if (length > kMaxImageFile * 4ULL || header.cBitCount > 24) {
    return 0;
  }
  std::vector<std::uint32_t> info(static_cast<std::size_t>((infoLength + 3) / 4));
  std::vector<BYTE> bits(static_cast<std::size_t>(length));
  DEVOPENSTRUC open{};
  open.pszLogAddress = const_cast<PSZ>("Display");
  const HDC hdc = DevOpenDC(GuiRuntimeGet().hab, OD_MEMORY, "*", 4, reinterpret_cast<PDEVOPENDATA>(&open), 0);
  SIZEL page{static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)};
  const HPS hps = GpiCreatePS(GuiRuntimeGet().hab, hdc, &page, PU_PELS | GPIA_ASSOC);
  const HBITMAP previous = GpiSetBitmap(hps, bitmap);
  auto* table = reinterpret_cast<BITMAPINFO2*>(info.data());
  table->cbFix = 16;
  table->cPlanes = header.cPlanes;
  table->cBitCount = header.cBitCount;
  GpiQueryBitmapBits(hps, 0, static_cast<LONG>(header.cy), bits.data(), table);
  const HBITMAP copy = GpiCreateBitmap(hps, &header, CBM_INIT, bits.data(), table);
  GpiSetBitmap(hps, previous);
  GpiAssociate(hps, 0);
  GpiDestroyPS(hps);
  DevCloseDC(hdc);
  return copy;
}

HPOINTER GuiCopyPointer(HPOINTER pointer) {
  POINTERINFO info{};
  if (pointer == 0 || !WinQueryPointerInfo(pointer, &info)) {
    return 0;
  }
  return WinCreatePointerIndirect(HWND_DESKTOP, &info);
}
