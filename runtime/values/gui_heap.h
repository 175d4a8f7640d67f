// The heap of the runtime's value types, with failure injection for tests.
//
// Strings and decimals take their buffers from the standard allocator through guiAlloc, so
// that tests can make the heap fail and see the out-of-memory paths: a string without buffer,
// the decimal type's "Out of memory" error. Failure injection is process-wide and atomic.
#ifndef GUI_HEAP_H
#define GUI_HEAP_H

#include <cstddef>

// malloc, or null when the heap fails (really or by injection).
void* guiAlloc(std::size_t bytes);
void guiFree(void* block);

// Test hooks: make the allocation that comes `after` allocations from now fail (0 is the very
// next one), and every one after it while `sticky` is set; guiHeapHeal() ends the failure.
void guiHeapFailAfter(long after, bool sticky = false);
void guiHeapHeal();

// The failure lasts for a scope: tests write GuiHeapFailure fail(0); and call the operation.
class GuiHeapFailure {
 public:
  explicit GuiHeapFailure(long after, bool sticky = true) { guiHeapFailAfter(after, sticky); }
  ~GuiHeapFailure() { guiHeapHeal(); }
  GuiHeapFailure(const GuiHeapFailure&) = delete;
  GuiHeapFailure& operator=(const GuiHeapFailure&) = delete;
};

#endif
