// The headless backend: the desktop lives in memory and nothing is shown.
//
// It serves tests, the automation channel and snapshots. It has no thread and does no work on
// damage: the desktop is composed when someone asks for it, so an idle headless process costs
// nothing. Immutable after construction, so every thread may call it.
#ifndef PM_DISPLAY_HEADLESS_BACKEND_H
#define PM_DISPLAY_HEADLESS_BACKEND_H

#include "display/backend.h"

namespace pm::display {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(SIZEL size) : m_size(size) {}

  const char* name() const override { return "headless"; }
  SIZEL screenSize() const override { return m_size; }
  bool start(std::string& /*whyNot*/) override { return true; }
  void damageNoted() override {}
  void present(const core::Surface* /*desktop*/, const core::Region& /*changed*/,
               const std::vector<TopLevelView>& /*views*/) override {}

 private:
  const SIZEL m_size;
};

}  // namespace pm::display

#endif
