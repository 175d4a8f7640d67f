// The frame layer's answer to where a falling focus goes (win/focus_fallback.h).
#ifndef PM_FRAME_FOCUS_FALLBACK_H
#define PM_FRAME_FOCUS_FALLBACK_H

namespace pm::frame {

// Registers the fallback with the window manager; called once at start.
void registerFocusFallback();

}  // namespace pm::frame

#endif
