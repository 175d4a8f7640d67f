// Lookup of the header constants.
#include "symbols.h"

#include <unordered_map>

namespace rc {

const Symbol* findSymbol(std::string_view name) {
  // Built once, on the first call, and never freed.
  static const auto* index = [] {
    auto* map = new std::unordered_map<std::string_view, const Symbol*>;
    for (const Symbol& s : headerSymbols()) {
      // The first of duplicate names wins; keys and pointers refer into the headerSymbols() data,
      // which must stay in place.
      map->emplace(s.name, &s);
    }
    return map;
  }();
  const auto it = index->find(name);
  return it == index->end() ? nullptr : it->second;
}

}  // namespace rc
