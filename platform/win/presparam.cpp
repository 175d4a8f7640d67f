// Presentation parameters: storage on the window record, owner-chain inheritance for queries,
// and WM_PRESPARAMCHANGED to the window and to every window that inherits the change.
//
// Values are changed under the window-manager lock; the notifications go out afterwards with
// sendMessage, so a change made from another thread is announced on each window's own thread
// and the caller waits for it, as the sampling thread's background colour change relies on.
#include "win/presparam.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "gpi/attributes.h"
#include "pm/gpi.h"
#include "pm/pmerr.h"
#include "pm/winpres.h"
#include "win/sysvalues.h"

namespace pm::win {
namespace {

constexpr std::size_t kParamHeader = 2 * sizeof(ULONG);

ULONG readUlong(const BYTE* p) {
  ULONG v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A dialog box starts from the system's defaults and its own parameters, whatever window owns
// it: its controls take the dialog's font and colours, not those of the window it was opened
// from.
bool isDialogBox(const Window& w) {
  return w.windowClass && (w.windowClass->style & CS_FRAME) != 0 && (frameFlags(w) & FF_DIALOGBOX) != 0;
}

const PresParam* findOwn(const Window& w, ULONG id) {
  auto it =
      std::find_if(w.presParams.begin(), w.presParams.end(), [id](const PresParam& p) { return p.id == id; });
  return it == w.presParams.end() ? nullptr : &*it;
}

PresParam* findOwn(Window& w, ULONG id) {
  return const_cast<PresParam*>(findOwn(std::as_const(w), id));
}

// Counts fan-outs, so that each marks the windows it listed without a set of its own. Guarded
// by the window-manager lock.
std::uint64_t g_fanOuts = 0;

// The window and, breadth first, every window owned by one already listed that has no value of
// its own for id: they all saw the change. Each window's owned ones come in creation order.
std::vector<HWND> windowsSeeingChange(Window& origin, ULONG id) {
  const std::uint64_t mark = ++g_fanOuts;
  std::vector<HWND> seeing{origin.hwnd};
  origin.presParamMark = mark;
  for (std::size_t i = 0; i < seeing.size(); ++i) {
    const Window* owner = findWindow(seeing[i]);
    if (!owner) {
      continue;
    }
    for (const auto& [created, candidate] : owner->owned) {
      Window* w = findWindow(candidate);
      if (w && w->presParamMark != mark && !findOwn(*w, id) && !isDialogBox(*w)) {
        w->presParamMark = mark;
        seeing.push_back(candidate);
      }
    }
  }
  return seeing;
}

void announce(const std::vector<HWND>& windows, ULONG id) {
  for (HWND hwnd : windows) {
    sendMessage(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
  }
}

}  // namespace

const Window* inheritsFrom(const Window& w) {
  return w.owner != 0 && !isDialogBox(w) ? findWindow(w.owner) : nullptr;
}

std::string inheritedFontNameSize(const Window& w) {
  const Window* at = &w;
  for (int hops = 0; at && hops < 4096; ++hops) {
    auto own = std::find_if(at->presParams.begin(), at->presParams.end(),
                            [](const PresParam& p) { return p.id == PP_FONTNAMESIZE; });
    if (own != at->presParams.end()) {
      // The value is text with its terminator; a value without one is taken whole.
      const auto* text = reinterpret_cast<const char*>(own->value.data());
      return std::string(text, strnlen(text, own->value.size()));
    }
    at = inheritsFrom(*at);
  }
  return {};
}

std::vector<PresParam> parsePresParams(const BYTE* data, std::size_t available) {
  std::vector<PresParam> out;
  if (data == nullptr || available < sizeof(ULONG)) {
    return out;
  }
  const std::size_t total = std::min<std::size_t>(readUlong(data), available - sizeof(ULONG));
  const BYTE* p = data + sizeof(ULONG);
  std::size_t left = total;
  while (left >= kParamHeader) {
    const ULONG id = readUlong(p);
    const ULONG cb = readUlong(p + sizeof(ULONG));
    if (cb > kMaxPresParamSize || cb > left - kParamHeader) {
      break;
    }
    PresParam param;
    param.id = id;
    param.value.assign(p + kParamHeader, p + kParamHeader + cb);
    // A later entry of the same id replaces an earlier one, as setting it twice would.
    auto same = std::find_if(out.begin(), out.end(), [id](const PresParam& q) { return q.id == id; });
    if (same != out.end()) {
      *same = std::move(param);
    } else {
      out.push_back(std::move(param));
    }
    p += kParamHeader + cb;
    left -= kParamHeader + cb;
  }
  return out;
}

std::uint32_t rgbFromColorIndex(LONG index) {
  // The indices name the entries of a presentation space's default colour table.
  static const std::vector<std::uint32_t> kTable = gpi::ColourTable::defaultEntries();
  if (isSysColor(index)) {
    return sysColorRgb(index);
  }
  if (index == CLR_WHITE) {
    return 0xFFFFFF;
  }
  if (index >= 0 && static_cast<std::size_t>(index) < kTable.size()) {
    return kTable[static_cast<std::size_t>(index)];
  }
  return 0x000000;
}

// The blocks of WinCreateWindow are read with their own length; a caller's block is trusted
// up to the largest size a block may have.
void applyCreatePresParams(HWND hwnd, PVOID pPresParams) {
  if (pPresParams == nullptr) {
    return;
  }
  const auto* data = static_cast<const BYTE*>(pPresParams);
  const std::size_t available =
      std::min<std::size_t>(readUlong(data), std::size_t{16} * kMaxPresParamSize) + sizeof(ULONG);
  std::vector<PresParam> params = parsePresParams(data, available);
  core::WmLock lock;
  Window* w = findWindow(hwnd);
  if (!w) {
    return;
  }
  for (PresParam& param : params) {
    if (PresParam* own = findOwn(*w, param.id)) {
      own->value = std::move(param.value);
    } else {
      w->presParams.push_back(std::move(param));
    }
  }
}

}  // namespace pm::win

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, const void* pbParam) {
  std::vector<HWND> seeing;
  {
    pm::core::WmLock lock;
    pm::win::Window* w = pm::win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    if (id == 0 || cbParam > pm::win::kMaxPresParamSize || (cbParam > 0 && pbParam == nullptr)) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return FALSE;
    }
    const auto* bytes = static_cast<const BYTE*>(pbParam);
    std::vector<BYTE> value(bytes, bytes + cbParam);
    if (pm::win::PresParam* own = pm::win::findOwn(*w, id)) {
      own->value = std::move(value);
    } else {
      w->presParams.push_back(pm::win::PresParam{id, std::move(value)});
    }
    seeing = pm::win::windowsSeeingChange(*w, id);
  }
  pm::win::announce(seeing, id);
  return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  if (pulId) {
    *pulId = 0;
  }
  pm::core::WmLock lock;
  const pm::win::Window* w = pm::win::findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  if ((fs & ~QPF_VALIDFLAGS) != 0) {
    pm::core::setError(PMERR_INVALID_FLAG);
    return 0;
  }
  if (cbBuf > 0 && pbBuf == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // Each window of the owner chain is asked for both ids before its owner is; the first found
  // wins, so a window's own index colour beats an RGB colour of its owner.
  for (int hops = 0; w && hops < 4096; ++hops) {
    for (ULONG id : {id1, id2}) {
      const pm::win::PresParam* param = id != 0 ? pm::win::findOwn(*w, id) : nullptr;
      if (!param) {
        continue;
      }
      if (pulId) {
        *pulId = id;
      }
      const bool isIndex =
          (id == id1 && (fs & QPF_ID1COLORINDEX) != 0) || (id == id2 && (fs & QPF_ID2COLORINDEX) != 0);
      if (isIndex && param->value.size() == sizeof(LONG)) {
        LONG index = 0;
        std::memcpy(&index, param->value.data(), sizeof index);
        const auto rgb = static_cast<ULONG>(pm::win::rgbFromColorIndex(index));
        const ULONG n = std::min<ULONG>(cbBuf, sizeof rgb);
        if (n > 0) {
          std::memcpy(pbBuf, &rgb, n);
        }
        return n;
      }
      const ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(param->value.size()));
      if (n > 0) {
        std::memcpy(pbBuf, param->value.data(), n);
      }
      return n;
    }
    if ((fs & QPF_NOINHERIT) != 0) {
      break;
    }
    w = pm::win::inheritsFrom(*w);
  }
  return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
  std::vector<HWND> seeing;
  {
    pm::core::WmLock lock;
    pm::win::Window* w = pm::win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    auto& params = w->presParams;
    auto it =
        std::find_if(params.begin(), params.end(), [id](const pm::win::PresParam& p) { return p.id == id; });
    if (it == params.end()) {
      return FALSE;
    }
    params.erase(it);
    seeing = pm::win::windowsSeeingChange(*w, id);
  }
  pm::win::announce(seeing, id);
  return TRUE;
}
