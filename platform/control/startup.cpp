// Starts the automation channel at the first WinInitialize when PM_CONTROL names a path.
#include "core/startup.h"

#include <cstdio>
#include <string>

#include "control/channel.h"
#include "win/queue.h"

namespace pm::control {
namespace {

// A program that cannot have its channel still runs, and is told why. A program that has one
// lets its last answers go out before it ends.
void startChannel() {
  if (std::string why; !startFromEnvironment(why)) {
    std::fprintf(stderr, "PM_CONTROL: %s\n", why.c_str());
  }
  win::setTerminateHandler(&sendOwedAnswersAtEnd);
}

const core::StartupRegistration kChannel{core::StartupStage::kChannel, &startChannel};

}  // namespace
}  // namespace pm::control
