// Start-up registrations: how an upper folder of the platform attaches itself to the lower ones.
//
// A lower folder never calls up. Instead, every upper folder that has something to put in place
// when a program starts (its public class procedures, a service, the automation channel) defines
// one static StartupRegistration in a source file of its own. The first WinInitialize of the
// process runs every registered function once, stage by stage, in registration order within a
// stage, before it hands out the anchor block. The library is linked whole into every program,
// so a registration is never dropped by the linker.
//
// Threads: registrations happen during static initialisation (one thread); runStartupOnce may be
// called from any thread and runs the functions exactly once, on the thread that gets there
// first, while the others wait for it to finish.
#ifndef PM_CORE_STARTUP_H
#define PM_CORE_STARTUP_H

namespace pm::core {

// The order in which registered functions run.
enum class StartupStage {
  kClasses,   // public window classes take their procedures (controls, frame, menus)
  kServices,  // process-wide services (task list, help manager)
  kChannel,   // the automation channel, last, when everything it may be asked about exists
};

using StartupFunction = void (*)();

// Registers fn for stage; made at namespace scope, as a static object.
class StartupRegistration {
 public:
  StartupRegistration(StartupStage stage, StartupFunction fn);
};

// Runs every registered function once per process, stage by stage.
void runStartupOnce();

}  // namespace pm::core

#endif
