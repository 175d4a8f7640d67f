// Starts the automation channel at the first WinInitialize when PM_CONTROL names a path.
#include "core/startup.h"

#include <cstdio>
#include <string>

#include "control/channel.h"

namespace pm::control {
namespace {

// A program that cannot have its channel still runs, and is told why.
void startChannel() {
  if (std::string why; !startFromEnvironment(why)) {
    std::fprintf(stderr, "PM_CONTROL: %s\n", why.c_str());
  }
}

const core::StartupRegistration kChannel{core::StartupStage::kChannel, &startChannel};

}  // namespace
}  // namespace pm::control
