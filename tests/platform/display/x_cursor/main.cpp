// Prints the cursor the X server shows now, for the sdl backend's end-to-end tests: a first line
// "width height xhot yhot" and then one line of the pels, top row first, each as eight hex
// digits of ARGB. Exit status 1 when there is no display or no XFIXES.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_cursor: no display\n");
    return 1;
  }
  int event = 0;
  int error = 0;
  XFixesCursorImage* image =
      XFixesQueryExtension(display, &event, &error) ? XFixesGetCursorImage(display) : nullptr;
  if (image == nullptr) {
    std::fprintf(stderr, "x_cursor: no cursor image\n");
    XCloseDisplay(display);
    return 1;
  }
  std::printf("%d %d %d %d\n", image->width, image->height, image->xhot, image->yhot);
  const int pels = image->width * image->height;
  for (int i = 0; i < pels; ++i) {
    std::printf("%08lx", image->pixels[i] & 0xFFFFFFFFUL);
  }
  std::printf("\n");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
