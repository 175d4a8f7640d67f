// PNG files of surfaces: snapshots written for tests and the automation channel, read back by
// tests.
#ifndef PM_DISPLAY_PNG_H
#define PM_DISPLAY_PNG_H

#include <optional>
#include <string>

#include "core/surface.h"

namespace pm::display {

// Writes a surface as an RGB PNG. The file is opened without following a symbolic link and
// created owner-only; an existing file is replaced only when it is a regular file of a file
// system that stores files (never one in /proc, /sys or another kernel interface). False, with
// the reason, when it cannot be written.
bool writePng(const core::Surface& surface, const std::string& path, std::string& whyNot);

// Reads a PNG file into a surface (any PNG colour type; alpha is dropped). Empty when the file
// cannot be read, is not a PNG, or is larger than kMaxPngSide in either direction.
std::optional<core::Surface> readPng(const std::string& path);

constexpr int kMaxPngSide = 16384;

}  // namespace pm::display

#endif
