// PrfQueryProfileData, PrfQueryProfileSize, PrfQueryProfileString and PrfQueryProfileInt.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/shell.h"
#include "shell/profile_session.h"
#include "shell/profile_trace.h"

namespace {

using pm::shell::ProfileData;

// What a query finds: a value, or a list of names when the key or the application is null.
struct Found {
  std::string bytes;
  bool list = false;
};

std::optional<Found> lookup(const ProfileData& data, PCSZ app, PCSZ key) {
  if (!app) {
    return Found{data.appNames(), true};
  }
  if (!key) {
    const pm::shell::ProfileApp* keys = data.findApp(app);
    return keys ? std::optional<Found>(Found{data.keyNames(*keys), true}) : std::nullopt;
  }
  const pm::shell::ProfileValue* value = data.find(app, key);
  return value ? std::optional<Found>(Found{value->bytes, false}) : std::nullopt;
}

// The lookup behind a handle: false for a handle that is not valid; found stays empty, with
// PMERR_NOT_IN_IDX, when the name does not exist.
bool query(HINI hini, PCSZ app, PCSZ key, std::optional<Found>& found) {
  if (!pm::shell::readProfile(hini, [&](const ProfileData& data) { found = lookup(data, app, key); })) {
    return false;
  }
  if (!found) {
    pm::core::setError(PMERR_NOT_IN_IDX);
  }
  if (pm::shell::traceOn()) {
    pm::shell::trace("query %08x [%s] %s: %s", hini, app ? app : "(all applications)",
                     !app || !key ? "(all keys)" : key,
                     found ? (std::to_string(found->bytes.size()) + " bytes").c_str() : "not found");
  }
  return true;
}

// A value as a string: its bytes up to the first NUL.
std::string_view textOf(const std::string& bytes) {
  return std::string_view(bytes).substr(0, std::min(bytes.find('\0'), bytes.size()));
}

// Copies text and its terminator, cut to fit; the result counts the terminator.
ULONG copyString(std::string_view text, char* out, ULONG capacity) {
  const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1U);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<ULONG>(n + 1);
}

// Copies the names of a list that fit whole, and the list's closing NUL.
ULONG copyList(const std::string& list, char* out, ULONG capacity) {
  std::size_t used = 0;
  for (std::size_t pos = 0; pos < list.size() && list[pos] != '\0';) {
    const std::size_t length = list.find('\0', pos) - pos + 1;
    if (used + length + 1 > capacity) {
      break;
    }
    std::memcpy(out + used, list.data() + pos, length);
    used += length;
    pos += length;
  }
  out[used] = '\0';
  return static_cast<ULONG>(used + 1);
}

LONG integerOf(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
    ++pos;
  }
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    ++pos;
  }
  long long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    // Digits beyond the 32-bit range saturate instead of overflowing.
    value = std::min(value * 10 + (text[pos] - '0'), static_cast<long long>(INT32_MAX) + 1);
  }
  value = negative ? -value : value;
  return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax) {
  if (!pulBufferMax || (!pBuffer && *pulBufferMax != 0)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  std::optional<Found> found;
  if (!query(hini, pszApp, pszKey, found) || !found) {
    return FALSE;
  }
  // A short buffer gets what fits; the call then fails, and the size says how much arrived.
  const std::size_t n = std::min<std::size_t>(found->bytes.size(), *pulBufferMax);
  if (n != 0) {
    std::memcpy(pBuffer, found->bytes.data(), n);
  }
  *pulBufferMax = static_cast<ULONG>(n);
  if (n < found->bytes.size()) {
    pm::core::setError(PMERR_BUFFER_TOO_SMALL);
    return FALSE;
  }
  return TRUE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
  if (!pulReqLen) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  std::optional<Found> found;
  query(hini, pszApp, pszKey, found);
  *pulReqLen = found ? static_cast<ULONG>(found->bytes.size()) : 0U;
  return found ? TRUE : FALSE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax) {
  if (!pBuffer || cchBufferMax == 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  char* out = static_cast<char*>(pBuffer);
  std::optional<Found> found;
  if (!query(hini, pszApp, pszKey, found)) {
    return 0;
  }
  if (!found) {
    return pszDefault ? copyString(pszDefault, out, cchBufferMax) : 0U;
  }
  return found->list ? copyList(found->bytes, out, cchBufferMax)
                     : copyString(textOf(found->bytes), out, cchBufferMax);
}

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
  if (!pszApp || !pszKey) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return sDefault;
  }
  std::optional<Found> found;
  query(hini, pszApp, pszKey, found);
  return found ? integerOf(textOf(found->bytes)) : sDefault;
}
