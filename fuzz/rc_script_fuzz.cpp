// libFuzzer target: the resource-script parser and both writers on arbitrary preprocessed text.
// Every file a script names reads as the bytes of its own name (so the image check sees odd
// data), except names starting with 'x', which do not exist.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser.h"
#include "writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rc::ParseHooks hooks;
  hooks.readFile = [](const std::string& name, const rc::Location& /*where*/,
                      std::string& found) -> std::optional<std::vector<std::uint8_t>> {
    if (name.empty() || name[0] == 'x') {
      return std::nullopt;
    }
    found = name;
    return std::vector<std::uint8_t>(name.begin(), name.end());
  };
  try {
    const rc::Module module = rc::parseScript(text, "fuzz.rc", hooks);
    const std::string source = rc::writeSource(module, "fuzz.rc");
    const std::string listing = rc::listModule(module);
    if (source.empty() || (listing.empty() && !module.resources.empty())) {
      __builtin_trap();  // a module always has a source, and a listing line per resource
    }
  } catch (const rc::CompileError&) {
    // Bad scripts are reported, never crash.
  }
  return 0;
}
