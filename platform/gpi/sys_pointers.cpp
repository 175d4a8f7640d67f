// The system pointers, icons and bitmaps, drawn in code as small pixel art: shapes are built
// from polygons, discs, rectangles and 5 x 7 letters on a grid whose rows run from the top, as
// art is drawn, and turned into pointer masks or bitmaps at the end.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "gpi/pointer_store.h"

namespace pm::gpi {

namespace {

// Draws each system pointer, icon and bitmap on request, keeping nothing between calls. The two
// switch functions at the end map an id to a small builder, and an id they don't list gives
// nullopt. A builder rasterises geometry into Shapes, which hold only set or unset pels, then
// paints them one after another onto an Art, where a later paint covers an earlier one, so the
// order of the paint calls decides what shows. The finished Art leaves through pointer() or
// bitmap(), while single-colour glyphs go from Shape straight through monoBitmap(). All drawing
// counts rows from the top; those three exits turn the rows over, so row 0 of a result is the
// bottom one.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPaleGray = 0xCCCCCC;
constexpr std::uint32_t kDarkGray = 0x808080;
constexpr std::uint32_t kBlue = 0x0000CC;
constexpr std::uint32_t kDarkBlue = 0x000080;
constexpr std::uint32_t kRed = 0xCC0000;
constexpr std::uint32_t kGreen = 0x008000;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kFolder = 0xE0C040;

using Point = std::pair<double, double>;

// Index of pel x of row y in a grid `width` pels wide.
std::size_t cell(int x, int y, int width) {
  // With x = 0 and y = height this is also the number of pels in a grid, which is how the buffers
  // get their sizes. Coordinates must not be negative, as the casts would wrap them to huge
  // indexes.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// A set of pels on a grid, row 0 at the top.
class Shape {
 public:
  Shape(int w, int h) : m_w(w), m_h(h), m_in(cell(0, h, w), false) {}

  int width() const { return m_w; }
  int height() const { return m_h; }
  // Pels off the grid read as unset, so callers such as Art::outline may probe neighbours past the
  // edges without checking.
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && m_in[index(x, y)]; }
  void set(int x, int y, bool value = true) {
    // Drawing past an edge is clipped silently; rect and letter rely on this and do no checks of
    // their own.
    if (x >= 0 && y >= 0 && x < m_w && y < m_h) {
      m_in[index(x, y)] = value;
    }
  }

  // Adds the pels whose centres lie inside a polygon (even-odd).
  Shape& polygon(const std::vector<Point>& p) {
    // Integer coordinates lie on the borders between pels and centres at .5, so an upright box
    // from x = 1 to x = 3 covers pels 1 and 2. Even-odd applies within one call only: pels are
    // added and never cleared, so a second overlapping polygon doesn't cut a hole in the first.
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        const double px = x + 0.5;
        const double py = y + 0.5;
        bool inside = false;
        // j trails i by one and starts at the last point, which gives the closing edge without
        // repeating the first point in the list.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          // An edge counts only when its ends lie on different sides of the row's centre line.
          // That leaves out horizontal edges, so the division below never has a zero divisor, and
          // a vertex shared by two edges isn't counted twice.
          if ((p[i].second > py) != (p[j].second > py) &&
              px <
                  (p[j].first - p[i].first) * (py - p[i].second) / (p[j].second - p[i].second) + p[i].first) {
            inside = !inside;
          }
        }
        if (inside) {
          set(x, y);
        }
      }
    }
    return *this;
  }
  Shape& rect(int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy) {
      for (int xx = x; xx < x + w; ++xx) {
        set(xx, yy);
      }
    }
    return *this;
  }
  Shape& disc(double cx, double cy, double r, bool value = true) {
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        // A centre exactly at distance r belongs to the disc. Centres are compared, so disc(16,
        // 16, 14) covers columns 2 to 29.
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) {
          set(x, y, value);
        }
      }
    }
    return *this;
  }
  Shape& ring(double cx, double cy, double outer, double inner) {
    // The band and its hole are worked out on scratch shapes, so that pels already set in this
    // shape inside the hole stay set. A centre exactly at the inner radius falls in the hole.
    Shape hole(m_w, m_h);
    hole.disc(cx, cy, inner);
    Shape band(m_w, m_h);
    band.disc(cx, cy, outer);
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        if (band.at(x, y) && !hole.at(x, y)) {
          set(x, y);
        }
      }
    }
    return *this;
  }
  // A line of the given width between two points.
  Shape& line(double x0, double y0, double x1, double y1, double width) {
    // The line is a rectangle: (nx, ny) is the perpendicular of half the width, added on one side
    // and subtracted on the other, with square ends at the two points. From (10, 10) to (22, 22)
    // with width 4 it is about (-1.41, 1.41). Equal end points give 0/0, and NaN coordinates fail
    // every comparison in polygon, so nothing is set.
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double nx = -(y1 - y0) / len * width / 2;
    const double ny = (x1 - x0) / len * width / 2;
    return polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
  }
  // A 5 x 7 letter ('#' set) scaled up, its top-left corner at x, y.
  Shape& letter(const char* const rows[7], int x, int y, int scale) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 5; ++c) {
        // Each row string must have at least five characters, since the columns are read without
        // looking for the end of the string.
        if (rows[r][c] == '#') {
          rect(x + c * scale, y + r * scale, scale, scale);
        }
      }
    }
    return *this;
  }

 private:
  std::size_t index(int x, int y) const { return cell(x, y, m_w); }
  int m_w;
  int m_h;
  std::vector<bool> m_in;
};

std::vector<Point> rotated(const std::vector<Point>& points, double degrees, double cx, double cy) {
  // Rows grow downwards here, so a positive angle turns clockwise as seen: at 90 degrees a point
  // to the right of the centre moves below it.
  const double a = degrees * 3.14159265358979323846 / 180;
  std::vector<Point> out;
  out.reserve(points.size());
  for (const auto& [x, y] : points) {
    out.emplace_back(cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a),
                     cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a));
  }
  return out;
}

// Pels with colours and transparency, row 0 at the top.
class Art {
 public:
  // A new Art is wholly transparent: an AND bit of 1 with an XOR bit of 0 leaves the screen pel as
  // it was.
  Art(int w, int h)
      : m_w(w), m_h(h), m_colour(cell(0, h, w), kBlack), m_and(cell(0, h, w), 1), m_xor(cell(0, h, w), 0) {}

  Art& paint(const Shape& s, std::uint32_t colour) {
    each(s, [&](std::size_t i) {
      m_colour[i] = colour;
      m_and[i] = 0;
      // The masks know only black and white. Any colour other than exact kWhite gets XOR 0 and so
      // is black in them; kYellow, for instance, survives only in m_colour.
      m_xor[i] = colour == kWhite ? 1 : 0;
    });
    return *this;
  }
  // Paints the pels just outside a shape (touching it, diagonals too).
  Art& outline(const Shape& s, std::uint32_t colour) {
    // The border is gathered apart from s and leaves out the pels of s, so outlining never
    // overwrites the shape. A shape that touches the edge of the grid gets no border on that side,
    // which is why the 32 x 32 art keeps at least one pel free all round.
    Shape border(m_w, m_h);
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        if (s.at(x, y)) {
          continue;
        }
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (s.at(x + dx, y + dy)) {
              border.set(x, y);
            }
          }
        }
      }
    }
    return paint(border, colour);
  }
  Art& fill(std::uint32_t colour) {
    // Makes every pel opaque, so the background passed to bitmap() later shows nowhere.
    Shape all(m_w, m_h);
    all.rect(0, 0, m_w, m_h);
    return paint(all, colour);
  }

  PointerImage pointer(int xHot, int yHotFromTop, bool isPointer, bool hasColour) const {
    PointerImage image;
    image.width = m_w;
    image.height = m_h;
    image.xHotspot = xHot;
    // The hotspot is turned over along with the rows: in a 32-pel image, 1 from the top becomes
    // 30, and the 31 that icons pass becomes 0, the bottom-left corner.
    image.yHotspot = m_h - 1 - yHotFromTop;
    image.isPointer = isPointer;
    image.hasColour = hasColour;
    const std::size_t pels = cell(0, m_h, m_w);
    image.andMask.resize(pels);
    image.xorMask.resize(pels);
    image.colour.resize(pels);
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        const std::size_t from = cell(x, y, m_w);
        const std::size_t to = cell(x, m_h - 1 - y, m_w);
        image.andMask[to] = m_and[from];
        image.xorMask[to] = m_xor[from];
        // Colour is taken only from painted pels; transparent ones are written as black.
        image.colour[to] = m_and[from] == 0 ? m_colour[from] : kBlack;
      }
    }
    return image;
  }

  // As a 24-bit bitmap; transparent pels show `background`.
  DecodedBitmap bitmap(std::uint32_t background) const {
    DecodedBitmap b;
    b.width = m_w;
    b.height = m_h;
    b.bitCount = 24;
    b.rgb.resize(cell(0, m_h, m_w));
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        const std::size_t from = cell(x, y, m_w);
        // The result has no transparency left, so the caller must choose a background that matches
        // where the bitmap will be shown.
        b.rgb[cell(x, m_h - 1 - y, m_w)] = m_and[from] == 0 ? m_colour[from] : background;
      }
    }
    return b;
  }

  // Every other pel taken: half the size.
  Art halved() const {
    Art out(m_w / 2, m_h / 2);
    for (int y = 0; y < out.m_h; ++y) {
      for (int x = 0; x < out.m_w; ++x) {
        // Samples the odd columns and rows, so 0 comes from 1 and 15 from 31, with no averaging. A
        // detail one pel thick therefore survives only if it lies on an odd row or column. With an
        // odd size the division rounds down and 2 * x + 1 still stays inside the source.
        const std::size_t from = cell(2 * x + 1, 2 * y + 1, m_w);
        const std::size_t to = cell(x, y, out.m_w);
        out.m_colour[to] = m_colour[from];
        out.m_and[to] = m_and[from];
        out.m_xor[to] = m_xor[from];
      }
    }
    return out;
  }

 private:
  template <typename F>
  void each(const Shape& s, F f) {
    // Walks this Art's grid, not the shape's: a smaller shape reads as unset beyond its edges and
    // a larger one is cropped, so f always gets a valid index.
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        if (s.at(x, y)) {
          f(cell(x, y, m_w));
        }
      }
    }
  }

  int m_w;
  int m_h;
  std::vector<std::uint32_t> m_colour;
  std::vector<std::uint8_t> m_and;
  std::vector<std::uint8_t> m_xor;
};

// A shape as a 1-bit bitmap: the shape in the 1 bits.
DecodedBitmap monoBitmap(const Shape& s) {
  DecodedBitmap b;
  b.width = s.width();
  b.height = s.height();
  b.bitCount = 1;
  // Index 1, the shape, is white in this palette and index 0 is black. The indices are stored one
  // per pel, not packed into bits.
  b.palette = {kBlack, kWhite};
  b.indices.resize(cell(0, b.height, b.width));
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      b.indices[cell(x, b.height - 1 - y, b.width)] = s.at(x, y) ? 1 : 0;
    }
  }
  return b;
}

constexpr const char* kLetterI[7] = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};
constexpr const char* kLetterQuestion[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
constexpr const char* kLetterBang[7] = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."};

// The coordinates in the builders below are written out for a 32-pel grid, so changing this alone
// would leave the art off centre or clipped.
constexpr int kPointerSize = 32;

// Pointers: white with a black edge (the text cursor and the no-entry sign the other way round).
PointerImage twoTone(const Shape& s, std::uint32_t fill, std::uint32_t edge, int xHot, int yHot) {
  Art art(kPointerSize, kPointerSize);
  // Both colours must be black or white to be told apart, because the image is marked as having no
  // colour and the masks hold nothing else.
  art.outline(s, edge).paint(s, fill);
  return art.pointer(xHot, yHot, true, false);
}

Shape doubleArrow(double degrees) {
  // A horizontal arrow from x = 3 to 29, symmetrical about (16, 16). Turning it about that point
  // keeps it centred, and the hotspot (16, 16) fits every angle: 45 degrees runs from top left to
  // bottom right, -45 from bottom left to top right.
  const std::vector<Point> horizontal = {{3, 16},  {9, 10},  {9, 14},  {23, 14}, {23, 10},
                                         {29, 16}, {23, 22}, {23, 18}, {9, 18},  {9, 22}};
  Shape s(kPointerSize, kPointerSize);
  s.polygon(rotated(horizontal, degrees, 16, 16));
  return s;
}

Shape unite(const Shape& a, const Shape& b) {
  // Takes the size of a; pels of b beyond it are dropped. Crossed arrows are joined before twoTone
  // outlines them, otherwise the edge of one would run across the other.
  Shape out = a;
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      if (b.at(x, y)) {
        out.set(x, y);
      }
    }
  }
  return out;
}

PointerImage arrowPointer() {
  Shape s(kPointerSize, kPointerSize);
  // The tip is at (1, 1), the same point as the hotspot, which leaves row 0 and column 0 free for
  // the edge.
  s.polygon({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {10, 20}, {7, 13}, {12, 13}});
  return twoTone(s, kWhite, kBlack, 1, 1);
}

PointerImage textPointer() {
  Shape s(kPointerSize, kPointerSize);
  // The stem is column 15, rows 8 to 23. The serifs in rows 7 and 24 lie on both sides and leave
  // column 15 open, which splits the ends of the beam.
  s.rect(15, 8, 1, 16).rect(12, 7, 3, 1).rect(16, 7, 3, 1).rect(12, 24, 3, 1).rect(16, 24, 3, 1);
  return twoTone(s, kBlack, kWhite, 15, 16);
}

PointerImage waitPointer() {
  Shape glass(kPointerSize, kPointerSize);
  glass.polygon({{8, 4},
                 {24, 4},
                 {24, 7},
                 {17, 15},
                 {17, 17},
                 {24, 25},
                 {24, 28},
                 {8, 28},
                 {8, 25},
                 {15, 17},
                 {15, 15},
                 {8, 7}});
  Shape sand(kPointerSize, kPointerSize);
  // The heap at the bottom and the rest still in the top bulb. They don't overlap, so two polygon
  // calls on one shape are enough.
  sand.polygon({{11, 26}, {21, 26}, {16, 20}}).polygon({{12, 8}, {20, 8}, {16, 12}});
  Art art(kPointerSize, kPointerSize);
  // The sand comes last, as painting the glass white would cover it.
  art.outline(glass, kBlack).paint(glass, kWhite).paint(sand, kBlack);
  return art.pointer(16, 16, true, false);
}

PointerImage illegalPointer() {
  Shape s(kPointerSize, kPointerSize);
  // The bar's ends are about 10.6 from the centre, between the radii 8 and 12, so it joins the
  // ring without sticking out.
  s.ring(16, 16, 12, 8).line(8.5, 8.5, 23.5, 23.5, 4);
  return twoTone(s, kBlack, kWhite, 16, 16);
}

// Icons: 32 x 32 in colour.
PointerImage discIcon(std::uint32_t disc, std::uint32_t mark, const char* const letter[7]) {
  Shape round(kPointerSize, kPointerSize);
  round.disc(16, 16, 14);
  Shape glyph(kPointerSize, kPointerSize);
  // A null letter selects a cross made of two diagonal strokes. At scale 3 a letter is 15 x 21
  // pels and from (9, 6) fills columns 9 to 23 and rows 6 to 26, within the disc's extent.
  if (letter) {
    glyph.letter(letter, 9, 6, 3);
  } else {
    glyph.line(10, 10, 22, 22, 4).line(22, 10, 10, 22, 4);
  }
  Art art(kPointerSize, kPointerSize);
  art.outline(round, kBlack).paint(round, disc).paint(glyph, mark);
  return art.pointer(0, kPointerSize - 1, false, true);
}

PointerImage warningIcon() {
  Shape triangle(kPointerSize, kPointerSize);
  triangle.polygon({{16, 2}, {30, 28}, {2, 28}});
  Shape glyph(kPointerSize, kPointerSize);
  // At scale 2 the mark's middle column lands on pels 15 and 16, centred under the triangle's apex
  // at x = 16.
  glyph.letter(kLetterBang, 11, 10, 2);
  Art art(kPointerSize, kPointerSize);
  art.outline(triangle, kBlack).paint(triangle, kYellow).paint(glyph, kBlack);
  return art.pointer(0, kPointerSize - 1, false, true);
}

Art windowArt(std::uint32_t body) {
  Shape frame(kPointerSize, kPointerSize);
  frame.rect(3, 5, 26, 22);
  Shape title(kPointerSize, kPointerSize);
  // Inset by one pel from the frame at the top and sides, so a line of the body colour shows
  // around the title bar.
  title.rect(4, 6, 24, 4);
  Art art(kPointerSize, kPointerSize);
  art.outline(frame, kBlack).paint(frame, body).paint(title, kDarkBlue);
  return art;
}

Art pageArt(int dx, int dy, Art art) {
  Shape page(kPointerSize, kPointerSize);
  // The page is drawn on top of whatever art already holds, so nested calls stack pages with the
  // innermost call at the back. The top right corner is cut off, and the fold fills the triangle
  // inside the cut.
  page.polygon({{7.0 + dx, 2.0 + dy},
                {19.0 + dx, 2.0 + dy},
                {25.0 + dx, 8.0 + dy},
                {25.0 + dx, 29.0 + dy},
                {7.0 + dx, 29.0 + dy}});
  Shape fold(kPointerSize, kPointerSize);
  fold.polygon({{19.0 + dx, 2.0 + dy}, {19.0 + dx, 8.0 + dy}, {25.0 + dx, 8.0 + dy}});
  Shape lines(kPointerSize, kPointerSize);
  // Four lines of text, at rows 12, 16, 20 and 24 before the shift by dy.
  for (int y = 12; y <= 24; y += 4) {
    lines.rect(10 + dx, y + dy, 12, 1);
  }
  art.outline(page, kBlack).paint(page, kWhite).paint(fold, kPaleGray).paint(lines, kDarkGray);
  return art;
}

Art folderArt() {
  Shape folder(kPointerSize, kPointerSize);
  folder.polygon({{2, 7}, {12, 7}, {14, 10}, {29, 10}, {29, 27}, {2, 27}});
  Art art(kPointerSize, kPointerSize);
  art.outline(folder, kBlack).paint(folder, kFolder);
  return art;
}

Art driveArt() {
  Shape box(kPointerSize, kPointerSize);
  box.rect(2, 11, 28, 11);
  Shape slot(kPointerSize, kPointerSize);
  slot.rect(6, 15, 14, 2);
  Shape light(kPointerSize, kPointerSize);
  light.rect(24, 18, 3, 2);
  Art art(kPointerSize, kPointerSize);
  // The slot and the light lie inside the box, so they have to be painted after it.
  art.outline(box, kBlack).paint(box, kPaleGray).paint(slot, kDarkGray).paint(light, kGreen);
  return art;
}

Art programArt() {
  // The black body is what makes the white prompt visible.
  Art art = windowArt(kBlack);
  Shape prompt(kPointerSize, kPointerSize);
  prompt.rect(6, 13, 2, 2).rect(9, 13, 6, 2);
  art.paint(prompt, kWhite);
  return art;
}

PointerImage asIcon(const Art& art) {
  return art.pointer(0, kPointerSize - 1, false, true);
}

// Buttons of the frame and the scroll bars: a raised pale grey face, sunken when pressed.
Art buttonArt(int w, int h, bool pressed) {
  Art art(w, h);
  art.fill(kPaleGray);
  Shape light(w, h);
  light.rect(0, 0, w, 1).rect(0, 0, 1, h);
  Shape dark(w, h);
  // The dark edge is two pels thick along the bottom and right, the light one a single pel along
  // the top and left. They share the bottom-left and top-right corner pels, where the shape
  // painted second wins.
  dark.rect(0, h - 1, w, 1).rect(w - 1, 0, 1, h).rect(1, h - 2, w - 2, 1).rect(w - 2, 1, 1, h - 2);
  art.paint(pressed ? dark : light, pressed ? kDarkGray : kWhite)
      .paint(pressed ? light : dark, pressed ? kWhite : kDarkGray);
  return art;
}

constexpr int kFrameButton = 20;
constexpr int kArrowButton = 16;

enum class Glyph { SysMenu, Min, Max, Restore };

DecodedBitmap frameButton(Glyph glyph, bool pressed) {
  const int n = kFrameButton;
  Art art = buttonArt(n, n, pressed);
  Shape s(n, n);
  const int o = pressed ? 1 : 0;  // a pressed button's face moves down and right
  switch (glyph) {
    case Glyph::SysMenu: s.rect(5 + o, 9 + o, 10, 3); break;
    case Glyph::Min: s.rect(8 + o, 12 + o, 4, 3); break;
    case Glyph::Max:
      // The top side is two pels thick, to look like a title bar; the whole box covers 10 x 11
      // pels.
      s.rect(5 + o, 4 + o, 10, 2)
          .rect(5 + o, 4 + o, 1, 11)
          .rect(14 + o, 4 + o, 1, 11)
          .rect(5 + o, 14 + o, 10, 1);
      break;
    case Glyph::Restore:
      // Two overlapping windows: of the rear one only the top and right side are drawn, as the
      // front one, 8 x 8 from (4, 8), hides the rest.
      s.rect(8 + o, 4 + o, 8, 2).rect(15 + o, 4 + o, 1, 7).rect(4 + o, 8 + o, 8, 2).rect(4 + o, 8 + o, 1, 8);
      s.rect(11 + o, 8 + o, 1, 8).rect(4 + o, 15 + o, 8, 1);
      break;
  }
  art.paint(s, kBlack);
  return art.bitmap(kPaleGray);
}

enum class Direction { Up, Down, Left, Right };
enum class ArrowState { Normal, Pressed, Disabled };

DecodedBitmap arrowButton(Direction d, ArrowState state) {
  const int n = kArrowButton;
  Art art = buttonArt(n, n, state == ArrowState::Pressed);
  const double o = state == ArrowState::Pressed ? 1 : 0;
  // Only the downward triangle is spelled out. It spans 4 to 12 by 6 to 10, so its box is centred
  // on (8, 8) and turning it keeps it centred.
  const std::vector<Point> down = {{4 + o, 6 + o}, {12 + o, 6 + o}, {8 + o, 10 + o}};
  const double angle = d == Direction::Down ? 0 : d == Direction::Up ? 180 : d == Direction::Left ? 90 : -90;
  Shape s(n, n);
  // The centre moves by o together with the points. Turned about a fixed (8, 8), a pressed up
  // arrow would shift up and left instead of down and right.
  s.polygon(rotated(down, angle, 8 + o, 8 + o));
  if (state == ArrowState::Disabled) {
    // Disabled arrows are etched: a white copy one pel down and right under a grey one.
    Shape shadow(n, n);
    shadow.polygon(rotated({{5, 7}, {13, 7}, {9, 11}}, angle, 9, 9));
    // The white copy goes first, so the grey arrow covers it where they overlap and only a rim
    // shows at the lower right.
    art.paint(shadow, kWhite).paint(s, kDarkGray);
  } else {
    art.paint(s, kBlack);
  }
  return art.bitmap(kPaleGray);
}

constexpr int kCell = 13;

DecodedBitmap checkBoxes() {
  // One sheet of 52 x 39 pels with four states across and three kinds down. Kind 0 is the top row
  // as seen, so in the bottom-first result it takes rows 26 to 38.
  const int w = 4 * kCell;
  const int h = 3 * kCell;
  Art art(w, h);
  art.fill(kPaleGray);
  for (int kind = 0; kind < 3; ++kind) {
    for (int state = 0; state < 4; ++state) {
      const int x0 = state * kCell;
      const int y0 = kind * kCell;
      // These shapes cover the whole sheet, and cells are placed by x0 and y0; nothing clips a
      // drawing to its own cell, so the numbers below must stay within 0 to 13.
      Shape box(w, h);
      Shape edge(w, h);
      Shape mark(w, h);
      // State 3 differs from state 0 only in its grey inside.
      const std::uint32_t inside = state == 3 ? kPaleGray : kWhite;
      if (kind == 1) {
        box.disc(x0 + 6.5, y0 + 6.5, 5);
        // The inner radius equals the disc's. A centre at exactly 5 goes to the disc and not the
        // ring, so the two meet with neither gap nor overlap.
        edge.ring(x0 + 6.5, y0 + 6.5, 6.5, 5);
        if (state == 1) {
          mark.disc(x0 + 6.5, y0 + 6.5, 2.5);
        }
      } else {
        box.rect(x0 + 1, y0 + 1, 11, 11);
        edge.rect(x0, y0, 13, 1).rect(x0, y0, 1, 13).rect(x0 + 12, y0, 1, 13).rect(x0, y0 + 12, 13, 1);
        if (state == 1) {
          mark.line(x0 + 3, y0 + 6.5, x0 + 5.5, y0 + 9.5, 2).line(x0 + 5, y0 + 9.5, x0 + 10, y0 + 3, 2);
        }
      }
      art.paint(box, inside).paint(edge, kBlack);
      // Round buttons have no half-tone, so their state 2 looks like state 0.
      if (state == 2 && kind != 1) {
        // Indeterminate: the box half-toned in grey.
        Shape half(w, h);
        // A 9 x 9 chequerboard inside the 11 x 11 box, which leaves a white rim one pel wide.
        for (int y = y0 + 2; y < y0 + 11; ++y) {
          for (int x = x0 + 2; x < x0 + 11; ++x) {
            half.set(x, y, (x + y) % 2 == 0);
          }
        }
        art.paint(half, kDarkGray);
      }
      // Empty except in state 1, where painting it nothing but last keeps it above the box.
      art.paint(mark, kBlack);
    }
  }
  return art.bitmap(kPaleGray);
}

DecodedBitmap menuCheck() {
  Shape s(9, 9);
  // A short stroke down to the foot of the tick and a longer one up to the right; they overlap
  // near x = 3 so the joint is closed.
  s.line(1, 4.5, 3.5, 7.5, 2).line(3, 7.5, 8, 1, 2);
  return monoBitmap(s);
}

DecodedBitmap menuAttached() {
  Shape s(8, 8);
  // A triangle pointing right, in columns 2 to 5.
  s.polygon({{2, 0}, {6, 4}, {2, 8}});
  return monoBitmap(s);
}

DecodedBitmap treeBox(bool plus) {
  Shape s(9, 9);
  // The four sides and the horizontal bar make the minus box. The bar and the upright stroke added
  // for plus are both five pels long and cross at (4, 4), the centre of the grid.
  s.rect(0, 0, 9, 1).rect(0, 8, 9, 1).rect(0, 0, 1, 9).rect(8, 0, 1, 9).rect(2, 4, 5, 1);
  if (plus) {
    s.rect(4, 2, 1, 5);
  }
  return monoBitmap(s);
}

DecodedBitmap sizeBox() {
  Shape s(14, 14);
  for (int i = 0; i < 3; ++i) {
    // Each step moves both ends 4 pels further from the bottom-right corner: i = 2 joins (5.5,
    // 13.5) on the bottom to (13.5, 5.5) on the right.
    s.line(13.5 - 4 * i, 13.5, 13.5, 13.5 - 4 * i, 1.2);
  }
  return monoBitmap(s);
}

DecodedBitmap buttonCorners() {
  Art art = buttonArt(8, 8, false);
  return art.bitmap(kPaleGray);
}

}  // namespace

std::optional<PointerImage> systemPointerArt(LONG id) {
  switch (id) {
    case SPTR_ARROW: return arrowPointer();
    case SPTR_TEXT: return textPointer();
    case SPTR_WAIT: return waitPointer();
    // The move pointer joins the upright and level arrows, the size pointer just below joins the
    // two diagonals.
    case SPTR_MOVE: return twoTone(unite(doubleArrow(0), doubleArrow(90)), kWhite, kBlack, 16, 16);
    case SPTR_SIZE: return twoTone(unite(doubleArrow(45), doubleArrow(-45)), kWhite, kBlack, 16, 16);
    case SPTR_SIZENWSE: return twoTone(doubleArrow(45), kWhite, kBlack, 16, 16);
    case SPTR_SIZENESW: return twoTone(doubleArrow(-45), kWhite, kBlack, 16, 16);
    case SPTR_SIZEWE: return twoTone(doubleArrow(0), kWhite, kBlack, 16, 16);
    case SPTR_SIZENS: return twoTone(doubleArrow(90), kWhite, kBlack, 16, 16);
    case SPTR_ILLEGAL: return illegalPointer();
    case SPTR_APPICON: return asIcon(windowArt(kWhite));
    case SPTR_ICONINFORMATION: return discIcon(kBlue, kWhite, kLetterI);
    case SPTR_ICONQUESTION: return discIcon(kGreen, kWhite, kLetterQuestion);
    case SPTR_ICONERROR: return discIcon(kRed, kWhite, nullptr);
    case SPTR_ICONWARNING: return warningIcon();
    case SPTR_FILE: return asIcon(pageArt(0, 0, Art(kPointerSize, kPointerSize)));
    case SPTR_FOLDER: return asIcon(folderArt());
    // The inner call draws the rear page, shifted right and down, and the outer one the front
    // page, shifted left and up. With these shifts both pages and their outlines still fit in 32
    // pels.
    case SPTR_MULTFILE: return asIcon(pageArt(-3, -1, pageArt(2, 1, Art(kPointerSize, kPointerSize))));
    case SPTR_PROGRAM: return asIcon(programArt());
    default: return std::nullopt;
  }
}

std::optional<DecodedBitmap> systemBitmapArt(ULONG id) {
  switch (id) {
    case SBMP_SYSMENU:
    case SBMP_OLD_SYSMENU:
    case SBMP_CHILDSYSMENU:
    // Old and child-window ids share the drawing of the current ones, so a change to a builder
    // shows under all of them.
    case SBMP_OLD_CHILDSYSMENU: return frameButton(Glyph::SysMenu, false);
    case SBMP_SYSMENUDEP:
    case SBMP_CHILDSYSMENUDEP: return frameButton(Glyph::SysMenu, true);
    case SBMP_MINBUTTON:
    case SBMP_OLD_MINBUTTON: return frameButton(Glyph::Min, false);
    case SBMP_MINBUTTONDEP: return frameButton(Glyph::Min, true);
    case SBMP_MAXBUTTON:
    case SBMP_OLD_MAXBUTTON: return frameButton(Glyph::Max, false);
    case SBMP_MAXBUTTONDEP: return frameButton(Glyph::Max, true);
    case SBMP_RESTOREBUTTON:
    case SBMP_OLD_RESTOREBUTTON: return frameButton(Glyph::Restore, false);
    case SBMP_RESTOREBUTTONDEP: return frameButton(Glyph::Restore, true);
    case SBMP_SBUPARROW:
    case SBMP_OLD_SBUPARROW: return arrowButton(Direction::Up, ArrowState::Normal);
    case SBMP_SBDNARROW:
    case SBMP_OLD_SBDNARROW:
    case SBMP_COMBODOWN: return arrowButton(Direction::Down, ArrowState::Normal);
    case SBMP_SBLFARROW:
    case SBMP_OLD_SBLFARROW: return arrowButton(Direction::Left, ArrowState::Normal);
    case SBMP_SBRGARROW:
    case SBMP_OLD_SBRGARROW: return arrowButton(Direction::Right, ArrowState::Normal);
    case SBMP_SBUPARROWDEP: return arrowButton(Direction::Up, ArrowState::Pressed);
    case SBMP_SBDNARROWDEP: return arrowButton(Direction::Down, ArrowState::Pressed);
    case SBMP_SBLFARROWDEP: return arrowButton(Direction::Left, ArrowState::Pressed);
    case SBMP_SBRGARROWDEP: return arrowButton(Direction::Right, ArrowState::Pressed);
    case SBMP_SBUPARROWDIS: return arrowButton(Direction::Up, ArrowState::Disabled);
    case SBMP_SBDNARROWDIS: return arrowButton(Direction::Down, ArrowState::Disabled);
    case SBMP_SBLFARROWDIS: return arrowButton(Direction::Left, ArrowState::Disabled);
    case SBMP_SBRGARROWDIS: return arrowButton(Direction::Right, ArrowState::Disabled);
    case SBMP_CHECKBOXES:
    case SBMP_OLD_CHECKBOXES: return checkBoxes();
    case SBMP_MENUCHECK: return menuCheck();
    case SBMP_MENUATTACHED: return menuAttached();
    case SBMP_TREEPLUS: return treeBox(true);
    case SBMP_TREEMINUS: return treeBox(false);
    case SBMP_SIZEBOX: return sizeBox();
    case SBMP_BTNCORNERS: return buttonCorners();
    // These four reuse the 32 x 32 icon art at 16 x 16, with pale grey where the icon is
    // transparent.
    case SBMP_DRIVE: return driveArt().halved().bitmap(kPaleGray);
    case SBMP_FILE: return pageArt(0, 0, Art(kPointerSize, kPointerSize)).halved().bitmap(kPaleGray);
    case SBMP_FOLDER: return folderArt().halved().bitmap(kPaleGray);
    case SBMP_PROGRAM: return programArt().halved().bitmap(kPaleGray);
    default: return std::nullopt;
  }
}

}  // namespace pm::gpi
