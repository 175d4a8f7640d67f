// The tests' module of dialog templates.
#include "dialog_templates.h"

namespace pm::testing {

const res::ModuleRegistration kTestModuleRegistration{kTestModule, kTestResources,
                                                      sizeof kTestResources / sizeof kTestResources[0]};

}  // namespace pm::testing
