// WinLoadString: a string of a module's STRINGTABLE.
#include <algorithm>
#include <cstring>

#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "resources/resource_table.h"

using namespace pm;

LONG WinLoadString(HAB /*hab*/, HMODULE hmod, ULONG id, LONG cchMax, PSZ pszBuffer) {
  if (!pszBuffer || cchMax <= 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const res::ResourceEntry* entry = res::findResource(hmod, res::kTypeString, id);
  if (!entry || !entry->data) {
    pszBuffer[0] = '\0';
    core::setError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  // The text is cut to leave room for its terminator.
  const auto* text = static_cast<const char*>(entry->data);
  const std::size_t length = ::strnlen(text, entry->cbData);
  const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(cchMax) - 1U);
  std::memcpy(pszBuffer, text, n);
  pszBuffer[n] = '\0';
  return static_cast<LONG>(n);
}
