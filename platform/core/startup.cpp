// The start-up registrations and their one run at the first WinInitialize.
#include "core/startup.h"

#include <array>
#include <mutex>
#include <vector>

namespace pm::core {
namespace {

constexpr int kStages = static_cast<int>(StartupStage::kChannel) + 1;

// Filled during static initialisation, read once afterwards; never freed, so registrations made
// from static objects in any order are safe.
std::array<std::vector<StartupFunction>, kStages>& registrations() {
  static auto* table = new std::array<std::vector<StartupFunction>, kStages>;
  return *table;
}

}  // namespace

StartupRegistration::StartupRegistration(StartupStage stage, StartupFunction fn) {
  registrations()[static_cast<std::size_t>(stage)].push_back(fn);
}

void runStartupOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const auto& stage : registrations()) {
      for (StartupFunction fn : stage) {
        fn();
      }
    }
  });
}

}  // namespace pm::core
