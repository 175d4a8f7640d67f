// The predefined window descriptors, in static storage; GuiInit fills them.
#include "window/gui_window.h"

namespace {

GuiWindow g_desktopWindow;
GuiWindow g_objectWindow;
GuiWindow g_foreignWindow;

}  // namespace

GuiWindow* GuiDesktopWindow() {
  return &g_desktopWindow;
}
GuiWindow* GuiObjectWindow() {
  return &g_objectWindow;
}
GuiWindow* GuiForeignWindow() {
  return &g_foreignWindow;
}
