// Dialog units to pels for the dialog loader.
#include "frame/dialog_units.h"

#include <cstring>
#include <string>

#include "resources/dialog_units.h"

namespace pm::frame {
namespace {

// The PP_FONTNAMESIZE text of a template's PRESPARAMS record, or empty. Every length is checked
// against the record's bytes, so a broken template gives no font rather than a bad read.
std::string templateFont(const res::DialogItem& item) {
  if (!item.presParams || item.cbPresParams < sizeof(ULONG)) {
    return {};
  }
  const BYTE* p = item.presParams;
  ULONG cb = 0;
  std::memcpy(&cb, p, sizeof cb);
  const std::size_t end =
      std::min<std::size_t>(item.cbPresParams, sizeof(ULONG) + static_cast<std::size_t>(cb));
  std::size_t at = sizeof(ULONG);
  while (at + 2 * sizeof(ULONG) <= end) {
    ULONG id = 0;
    ULONG len = 0;
    std::memcpy(&id, p + at, sizeof id);
    std::memcpy(&len, p + at + sizeof(ULONG), sizeof len);
    at += 2 * sizeof(ULONG);
    if (len > end - at) {
      return {};
    }
    if (id == PP_FONTNAMESIZE) {
      const auto* text = reinterpret_cast<const char*>(p + at);
      return std::string(text, ::strnlen(text, len));
    }
    at += len;
  }
  return {};
}

RECTL rectOf(POINTL origin, POINTL size) {
  return RECTL{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

}  // namespace

RECTL rootRectInPels(const res::DialogItem& root) {
  const res::CharCell cell = res::charCellOfFont(templateFont(root));
  return rectOf(res::dialogToPels(POINTL{root.x, root.y}, cell),
                res::dialogToPels(POINTL{root.cx, root.cy}, cell));
}

RECTL itemRectInPels(HWND dialog, const res::DialogItem& item) {
  POINTL pts[2] = {{item.x, item.y}, {item.cx, item.cy}};
  WinMapDlgPoints(dialog, pts, 2, TRUE);
  return rectOf(pts[0], pts[1]);
}

}  // namespace pm::frame
