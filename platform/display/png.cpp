// PNG output and input through libpng's simplified interface.
#include "display/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"

namespace pm::display {
namespace {

// Kernel and control file systems whose "regular" files are interfaces, not storage: a
// snapshot written into one of them would change the system instead of making a picture.
bool onPseudoFileSystem(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) {
    return true;
  }
  constexpr long kPseudo[] = {
      0x9fa0,      // proc
      0x62656572,  // sysfs
      0x27e0eb,    // cgroup
      0x63677270,  // cgroup2
      0x64626720,  // debugfs
      0x74726163,  // tracefs
      0x73636673,  // securityfs
      0x62656570,  // configfs
      0xcafe4a11,  // bpf
      0x6e736673,  // nsfs
      0xf97cff8c,  // selinuxfs
      0x42494e4d,  // binfmt_misc
      0x1cd1,      // devpts
  };
  for (const long magic : kPseudo) {
    if (static_cast<long>(info.f_type) == magic) {
      return true;
    }
  }
  return false;
}

// Opens the file for writing without following a link at its last component, and without
// blocking on (or writing into) a FIFO or device someone placed there. -1 with the reason.
int openForSnapshot(const std::string& path, std::string& whyNot) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    whyNot = path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || onPseudoFileSystem(fd)) {
    whyNot = path + ": not a regular file";
    ::close(fd);
    return -1;
  }
  if (st.st_uid != ::geteuid()) {
    whyNot = path + ": belongs to another user";
    ::close(fd);
    return -1;
  }
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    whyNot = path + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

std::vector<png_byte> rgbBytes(const core::Surface& surface) {
  std::vector<png_byte> bytes;
  bytes.reserve(surface.pixels.size() * 3);
  for (const std::uint32_t pel : surface.pixels) {
    bytes.push_back(static_cast<png_byte>((pel >> 16U) & 0xFFU));
    bytes.push_back(static_cast<png_byte>((pel >> 8U) & 0xFFU));
    bytes.push_back(static_cast<png_byte>(pel & 0xFFU));
  }
  return bytes;
}

}  // namespace

bool writePng(const core::Surface& surface, const std::string& path, std::string& whyNot) {
  if (surface.width <= 0 || surface.height <= 0) {
    whyNot = "empty image";
    return false;
  }
  const int fd = openForSnapshot(path, whyNot);
  if (fd < 0) {
    return false;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    whyNot = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  const std::vector<png_byte> bytes = rgbBytes(surface);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
  if (!written) {
    whyNot = path + ": " + image.message;
  }
  png_image_free(&image);
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) {
    whyNot = path + ": " + std::strerror(errno);
  }
  return written && closed;
}

bool writePng(const core::Surface& surface, const std::string& path) {
  std::string whyNot;
  return writePng(surface, path, whyNot);
}

std::optional<core::Surface> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  core::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    surface.pixels[i] = (static_cast<std::uint32_t>(bytes[3 * i]) << 16U) |
                        (static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8U) | bytes[3 * i + 2];
  }
  return surface;
}

}  // namespace pm::display
