// The modules' resource tables and the lookup every loader uses.
#include "resources/resource_table.h"

#include <map>
#include <mutex>
#include <utility>

namespace pm::res {
namespace {

struct Module {
  const ResourceEntry* entries = nullptr;
  ULONG count = 0;
};

// Registrations come from static objects, before main; lookups from any thread afterwards.
struct Modules {
  std::mutex mutex;
  std::map<HMODULE, Module> byHandle;
};

Modules& modules() {
  static auto* instance = new Modules;
  return *instance;
}

}  // namespace

ModuleRegistration::ModuleRegistration(HMODULE hmod, const ResourceEntry* entries, ULONG count) {
  Modules& m = modules();
  std::lock_guard lock(m.mutex);
  m.byHandle[hmod] = Module{entries, count};
}

const ResourceEntry* findResource(HMODULE hmod, ULONG type, ULONG id) {
  Modules& m = modules();
  std::lock_guard lock(m.mutex);
  auto it = m.byHandle.find(hmod);
  if (it == m.byHandle.end()) {
    return nullptr;
  }
  for (ULONG i = 0; i < it->second.count; ++i) {
    const ResourceEntry& e = it->second.entries[i];
    if (e.type == type && e.id == id) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace pm::res
