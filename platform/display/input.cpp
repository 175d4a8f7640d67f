// Passing input on to the sink the window manager registered.
#include "display/input.h"

#include <atomic>

namespace pm::display {
namespace {

// Shared by every function below and null until a sink is registered, so input arriving before
// then is dropped without an error.
std::atomic<const InputSink*> registeredSink{nullptr};

}  // namespace

// Keeps the pointer, not a copy. The release store pairs with the acquire loads below, so a thread
// that sees the pointer also sees the table filled in before this call.
void setInputSink(const InputSink* sink) {
  registeredSink.store(sink, std::memory_order_release);
}

// Loads the pointer once, so the null test and the call use the same sink even if another is
// registered meanwhile. Only the sink itself is tested, so its function pointers must all be set.
void inputMouseMove(POINTL at) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->mouseMove(at);
  }
}

void inputMouseButton(int button, bool down, POINTL at) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->mouseButton(button, down, at);
  }
}

void inputWheel(POINTL at, int steps, bool horizontal) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->wheel(at, steps, horizontal);
  }
}

// Zero for virtualKey or character is passed on unchanged.
void inputKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->key(virtualKey, character, scanCode, down);
  }
}

void inputHostActivated(HWND hwnd) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->hostActivated(hwnd);
  }
}

void inputHostClose(HWND hwnd) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->hostClose(hwnd);
  }
}

void inputHostMinimize(HWND hwnd, bool minimized) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->hostMinimize(hwnd, minimized);
  }
}

void inputHostMoved(HWND hwnd, POINTL lowerLeft) {
  if (const InputSink* sink = registeredSink.load(std::memory_order_acquire)) {
    sink->hostMoved(hwnd, lowerLeft);
  }
}

}  // namespace pm::display
