// Finding and loading the SDL module.
#include "core/sdl_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <vector>

namespace pm::core {
namespace {

struct Loaded {
  const SdlModule* table = nullptr;
  std::string whyNot;
};

std::string executableFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) {
    return {};
  }
  std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Beside the executable, then in ../lib from it: where an installed program and the build
// each put the module.
std::vector<std::string> candidates() {
  const std::string folder = executableFolder();
  if (folder.empty()) {
    return {};
  }
  return {folder + "/" + kSdlModuleFile, folder + "/../lib/" + kSdlModuleFile};
}

Loaded load() {
  Loaded loaded;
  std::string tried;
  for (const std::string& path : candidates()) {
    // RTLD_LOCAL: SDL's symbols stay the module's; nothing else in the process binds to them.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = ::dlerror();
      tried += (tried.empty() ? "" : "; ") + std::string(error ? error : path);
      continue;
    }
    using Entry = const SdlModule* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kSdlModuleEntry));
    const SdlModule* table = entry ? entry() : nullptr;
    if (table == nullptr || table->version != kSdlModuleVersion) {
      tried += (tried.empty() ? "" : "; ") + path + ": not a module of this platform's version";
      continue;  // the handle stays open: unloading a library that may have started threads is unsafe
    }
    loaded.table = table;
    return loaded;
  }
  loaded.whyNot =
      "the SDL module cannot be loaded (" + (tried.empty() ? std::string(kSdlModuleFile) : tried) + ")";
  return loaded;
}

std::atomic<bool> g_loaded{false};

}  // namespace

const SdlModule* sdlModule(std::string* whyNot) {
  static const Loaded loaded = [] {
    Loaded l = load();
    g_loaded.store(l.table != nullptr);
    return l;
  }();
  if (whyNot != nullptr && loaded.table == nullptr) {
    *whyNot = loaded.whyNot;
  }
  return loaded.table;
}

bool sdlModuleLoaded() {
  return g_loaded.load();
}

}  // namespace pm::core
