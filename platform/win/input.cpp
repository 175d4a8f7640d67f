// The system input queue.
//
// FIXME: until the window manager exists there is nowhere to deliver input, and every state
// is idle.
#include "win/input.h"

namespace pm::win {

void injectMouseMove(LONG /*x*/, LONG /*y*/) {}
void injectMouseButton(int /*button*/, bool /*down*/, LONG /*x*/, LONG /*y*/) {}
void injectKey(USHORT /*virtualKey*/, USHORT /*character*/, UCHAR /*scanCode*/, bool /*down*/) {}
bool waitIdle(ULONG /*timeoutMs*/) {
  return true;
}

}  // namespace pm::win
