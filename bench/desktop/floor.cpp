// The floor of the desktop benchmarks: the least a program must do to show a small window with
// text on a Linux desktop the way the platform does it. It opens fontconfig and finds a font,
// loads it with FreeType, opens a 500 by 200 SDL window and draws one frame into the window's
// surface (no renderer): a grey face, a coloured bar and a line of text. Then it presents the
// frame and says so on standard output, with the monotonic clock's time:
//
//   frame: floor shown at SECONDS
//
// which is the form the platform's "frame" trace channel uses, so that the benchmark driver
// reads both alike. With --exit it ends there (start to first frame); otherwise it sleeps in
// SDL_WaitEvent, so that its resident memory and idle cost can be read, draws the frame again
// on an exposure or on SIGUSR1 (one repaint), and ends on SIGTERM.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 200;

// The file of the best match for a family, found as a program asks fontconfig for a font.
std::string fontFile(const char* family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    return {};
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match != nullptr) {
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

void fill(SDL_Surface* surface, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const SDL_Rect rect{x, y, w, h};
  SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, r, g, b));
}

// Blends one rendered glyph in black over the surface, whose pels are 32 bits.
void drawGlyph(SDL_Surface* surface, const FT_Bitmap& bitmap, int left, int top) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= surface->h) {
      continue;
    }
    auto* line =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      const unsigned coverage = bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(col)];
      if (x < 0 || x >= surface->w || coverage == 0) {
        continue;
      }
      std::uint8_t r = 0;
      std::uint8_t g = 0;
      std::uint8_t b = 0;
      SDL_GetRGB(line[x], surface->format, &r, &g, &b);
      const auto keep = [coverage](std::uint8_t c) {
        return static_cast<std::uint8_t>(c * (255 - coverage) / 255);
      };
      line[x] = SDL_MapRGB(surface->format, keep(r), keep(g), keep(b));
    }
  }
}

void drawText(SDL_Surface* surface, FT_Face face, const char* text, int x, int baseline) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_RENDER) != 0) {
      continue;
    }
    drawGlyph(surface, face->glyph->bitmap, x + face->glyph->bitmap_left, baseline - face->glyph->bitmap_top);
    x += static_cast<int>(face->glyph->advance.x >> 6);
  }
}

void drawFrame(SDL_Window* window, FT_Face face) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    return;
  }
  SDL_LockSurface(surface);
  fill(surface, 0, 0, kWidth, kHeight, 204, 204, 204);
  fill(surface, 20, 40, 300, 24, 0, 0, 128);
  fill(surface, 320, 40, 160, 24, 255, 255, 255);
  drawText(surface, face, "C: 37 % used, 12345678 KB free", 20, 120);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::printf("frame: floor shown at %.6f\n", now);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool exitAfterFrame = argc > 1 && std::strcmp(argv[1], "--exit") == 0;
  const std::string file = fontFile("DejaVu Sans");
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (file.empty() || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "floor: no font to draw with\n");
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, 13);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface is plain memory that SDL puts to the X server, not a texture of a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  drawFrame(window, face);
  if (exitAfterFrame) {
    return 0;
  }
  // SIGUSR1 asks for one repaint: a thread of its own takes the signal and wakes SDL's loop.
  const Uint32 repaintEvent = SDL_RegisterEvents(1);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals, repaintEvent] {
    int signal = 0;
    while (sigwait(&signals, &signal) == 0) {
      SDL_Event event{};
      event.type = repaintEvent;
      SDL_PushEvent(&event);
    }
  }).detach();
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == repaintEvent ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
      drawFrame(window, face);
    } else if (event.type == SDL_QUIT) {
      break;
    }
  }
  return 0;
}
