// The window manager's registered source of windows, and the empty one that stands in for it.
#include "display/window_source.h"

#include <atomic>

namespace pm::display {
namespace {

std::vector<TopLevelView> noViews() {
  return {};
}

std::uint32_t blackBackground() {
  return 0x000000;
}

POINTL origin() {
  return POINTL{0, 0};
}

bool nothingPending(const RECTL& /*screenArea*/) {
  return false;
}

constexpr WindowSource kEmptySource{&noViews, &blackBackground, &origin, &nothingPending};

std::atomic<const WindowSource*> registeredSource{nullptr};

}  // namespace

void setWindowSource(const WindowSource* source) {
  registeredSource.store(source, std::memory_order_release);
}

const WindowSource& windowSource() {
  const WindowSource* source = registeredSource.load(std::memory_order_acquire);
  return source != nullptr ? *source : kEmptySource;
}

}  // namespace pm::display
