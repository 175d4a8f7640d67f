// The runtime's one error routine: a modal "Runtime Error" box with code, subcode, detail and
// cause, after which the failing operation returns its neutral value and the program goes on.
#ifndef GUI_RUNTIME_ERROR_H
#define GUI_RUNTIME_ERROR_H

#include "pm/types.h"

// Error codes and their fixed cause texts.
constexpr LONG GUIERR_NONE = 0;                // "No Error"
constexpr LONG GUIERR_OUT_OF_MEMORY = 1;       // "Out of memory"
constexpr LONG GUIERR_DIVIDE_BY_ZERO = 2;      // "Divide by zero"
constexpr LONG GUIERR_LOAD_FAILED = 3;         // "Window load failed"
constexpr LONG GUIERR_NOT_CREATED = 4;         // "Window not created"
constexpr LONG GUIERR_RECURSIVE_LOOP = 5;      // "Recursive event loop"
constexpr LONG GUIERR_THREAD_STARTED = 6;      // "Thread already started"
constexpr LONG GUIERR_THREAD_NOT_STARTED = 7;  // "Thread not started"

// The cause text of a code; "Unknown error" for any code outside 0 to 7.
const char* GuiRuntimeErrorCause(LONG code);

// Shows the box on the calling thread (which needs a message queue once windows exist) and
// returns 0 after it was closed. May be called on any thread; it keeps no shared state.
ULONG GuiRuntimeError(LONG code, LONG subcode, const char* detail);

#endif
