// The font system: FreeType and fontconfig, face lookup by name, and the private font list.
#include "fonts/font_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>

#include "core/file_read.h"

namespace pm::fonts {
namespace {

// A private font file is no bigger than this; the largest collections of outline fonts are
// a few tens of megabytes.
constexpr std::size_t kMaxFontFileSize = std::size_t{64} << 20U;

std::string fcString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value) {
    return reinterpret_cast<const char*>(value);
  }
  return {};
}

FaceFile faceFromPattern(FcPattern* pattern) {
  FaceFile f;
  f.file = fcString(pattern, FC_FILE);
  int index = 0;
  if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) {
    f.index = index;
  }
  f.family = fcString(pattern, FC_FAMILY);
  f.face = fcString(pattern, FC_FULLNAME);
  if (f.face.empty()) {
    const std::string style = fcString(pattern, FC_STYLE);
    f.face = style.empty() || style == "Regular" || style == "Book" ? f.family : f.family + " " + style;
  }
  FcBool scalable = FcTrue;
  if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch) {
    f.scalable = scalable != FcFalse;
  }
  return f;
}

// The file for a request, as resolveCachedLocked finds it without its memory.
bool resolveLocked(FontSystem& sys, const FontRequest& request, FaceFile& out) {
  const std::string wanted = lowerCase(request.face);
  for (const FaceFile& f : sys.privateFaces) {
    if (lowerCase(f.face) == wanted || lowerCase(f.family) == wanted) {
      out = f;
      return true;
    }
  }
  if (!sys.config) {
    return false;
  }
  const std::string family = familyForFace(request.face);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (family == request.face) {
    // Not a PM name: a full face name ("DejaVu Sans Bold") is matched as such first.
    FcPattern* byName = FcPatternCreate();
    FcPatternAddString(byName, FC_FULLNAME, reinterpret_cast<const FcChar8*>(request.face.c_str()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(sys.config, byName, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(byName);
    const bool found = set && set->nfont > 0;
    if (found) {
      out = faceFromPattern(set->fonts[0]);
    }
    if (set) {
      FcFontSetDestroy(set);
    }
    if (found) {
      FcPatternDestroy(pattern);
      return true;
    }
  }
  FcConfigSubstitute(sys.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(sys.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    return false;
  }
  out = faceFromPattern(match);
  FcPatternDestroy(match);
  return !out.file.empty();
}

// A system face's file is read piece by piece as FreeType asks for its tables and glyphs rather
// than mapped whole: every page touched in a mapping brings the pages around it along, so a
// mapped face kept a few hundred kilobytes of the file resident for the few kilobytes a window's
// text needs; and a file cut short under a mapping would end the process with SIGBUS, where a
// short read is an error FreeType reports. The stream's descriptor is the file's; FreeType
// closes the stream when the face is done or failed to open.
unsigned long readFileStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
  if (count == 0) {
    return offset <= stream->size ? 0 : 1;  // a seek: non-zero is an error
  }
  const int fd = static_cast<int>(stream->descriptor.value);
  unsigned long done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    done += static_cast<unsigned long>(got);
  }
  return done;
}

void closeFileStream(FT_Stream stream) {
  ::close(static_cast<int>(stream->descriptor.value));
  delete stream;
}

FT_Error openFileFace(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
  // Not blocking on whatever the path names (a FIFO has no face to give), and only a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return FT_Err_Cannot_Open_Resource;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* stream = new FT_StreamRec{};
  stream->descriptor.value = fd;
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->read = readFileStream;
  stream->close = closeFileStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(library, &args, index, face);
}

}  // namespace

FontSystem& fontSystem() {
  static FontSystem* system = [] {
    auto* s = new FontSystem;
    if (FT_Init_FreeType(&s->library) != 0) {
      s->library = nullptr;
    }
    s->config = FcInitLoadConfigAndFonts();
    return s;
  }();
  return *system;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// resolveLocked, remembered per face name, weight and slant; the caller holds the module lock.
bool resolveCachedLocked(FontSystem& sys, const FontRequest& request, FaceFile& out) {
  std::string key = request.face;
  key += request.bold ? "|b" : "|-";
  key += request.italic ? 'i' : '-';
  auto it = sys.resolved.find(key);
  if (it == sys.resolved.end()) {
    FaceFile face;
    std::optional<FaceFile> result;
    if (resolveLocked(sys, request, face)) {
      result = std::move(face);
    }
    it = sys.resolved.emplace(std::move(key), std::move(result)).first;
  }
  if (!it->second) {
    return false;
  }
  out = *it->second;
  return true;
}

std::vector<FaceFile> listSystemFaces() {
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  std::vector<FaceFile> out;
  if (!sys.config) {
    return out;
  }
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(sys.config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FaceFile f = faceFromPattern(set->fonts[i]);
      if (!f.file.empty()) {
        out.push_back(std::move(f));
      }
    }
    FcFontSetDestroy(set);
  }
  return out;
}

std::vector<FaceFile> privateFaces() {
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  return sys.privateFaces;
}

FT_Error openFace(const FontSystem& sys, const FaceFile& file, FT_Long index, FT_Face* face) {
  if (file.bytes) {
    return FT_New_Memory_Face(sys.library, reinterpret_cast<const FT_Byte*>(file.bytes->data()),
                              static_cast<FT_Long>(file.bytes->size()), index, face);
  }
  return openFileFace(sys.library, file.file, index, face);
}

bool addPrivateFontFile(const std::string& path) {
  // The file is read before the font lock is taken and through the one reader of outside
  // files, so that a FIFO or device named here neither hangs the call nor every other font
  // user behind the lock; its faces are opened from that memory from now on.
  FaceFile file;
  file.file = path;
  auto bytes = std::make_shared<std::string>();
  if (!core::readWholeFile(path, kMaxFontFileSize, *bytes).ok()) {
    return false;
  }
  file.bytes = std::move(bytes);
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  if (!sys.library) {
    return false;
  }
  FT_Face face = nullptr;
  if (openFace(sys, file, 0, &face) != 0) {
    return false;
  }
  const FT_Long faces = face->num_faces;
  FT_Done_Face(face);
  for (FT_Long i = 0; i < faces; ++i) {
    if (openFace(sys, file, i, &face) != 0) {
      continue;
    }
    FaceFile f = file;
    f.index = static_cast<int>(i);
    f.family = face->family_name ? face->family_name : path;
    const std::string style = face->style_name ? face->style_name : "";
    f.face = style.empty() || style == "Regular" || style == "Medium" || style == "Book"
                 ? f.family
                 : f.family + " " + style;
    f.scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    sys.privateFaces.push_back(std::move(f));
  }
  // A new private face may answer names that resolved elsewhere before.
  sys.resolved.clear();
  sys.generation.fetch_add(1, std::memory_order_release);
  return faces > 0;
}

}  // namespace pm::fonts

// fontconfig loses a few hundred bytes while it parses its configuration files, once per
// process, out of reach of any call we make; the leak checker of sanitizer builds is told so,
// so that it keeps watching everything else.
#if defined(__SANITIZE_ADDRESS__)
#define PM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_LEAK_CHECKED 1
#endif
#endif
#ifdef PM_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
