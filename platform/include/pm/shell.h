// The shell interface (PMSHAPI): profiles and the task list.
#ifndef PM_SHELL_H
#define PM_SHELL_H

#include "pm/types.h"

#endif
