// PrfOpenProfile, PrfCloseProfile, PrfWriteProfileData and PrfWriteProfileString.
#include <cstring>
#include <string>

#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/shell.h"
#include "shell/profile_file.h"
#include "shell/profile_session.h"
#include "shell/profile_trace.h"

namespace {

using pm::shell::ProfileChange;

// Opens and closes profiles and carries out writes through their handles. Both write calls go
// through one helper, which checks the names and size, turns the null-pointer conventions into a
// ProfileChange and passes it to changeProfile. Opening loads the whole content before a handle
// exists, and closing is where a failed save of an opened profile is reported.
bool validName(PCSZ name) {
  return name && name[0] != '\0' && std::strlen(name) <= pm::shell::kMaxValueSize;
}

// The change a write asks for: a null key erases the application, a null value the key.
BOOL write(HINI hini, PCSZ app, PCSZ key, const char* bytes, std::size_t size, bool text) {
  // A null key is valid and means the whole application, but an empty one is refused.
  if (!validName(app) || (key && !validName(key)) || size > pm::shell::kMaxValueSize) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  ProfileChange change;
  change.app = app;
  // With no key the data is ignored, even when some was passed.
  if (!key) {
    change.kind = ProfileChange::Kind::EraseApp;
  } else if (!bytes) {
    change.kind = ProfileChange::Kind::EraseKey;
    change.key = key;
  } else {
    change.key = key;
    // Copied by length, so embedded NULs survive, and a non-null pointer with size 0 stores an
    // empty value instead of deleting the key.
    change.value.bytes.assign(bytes, size);
    change.value.text = text;
  }
  // Tested first so that the byte-count text is not built when nobody will see it.
  if (pm::shell::traceOn()) {
    pm::shell::trace("write %08x [%s] %s: %s", hini, app, key ? key : "(all keys)",
                     !key || !bytes ? "deleted" : (std::to_string(size) + " bytes").c_str());
  }
  return pm::shell::changeProfile(hini, std::move(change)) ? TRUE : FALSE;
}

}  // namespace

HINI PrfOpenProfile(HAB /*hab*/, PCSZ pszFileName) {
  if (!pszFileName || pszFileName[0] == '\0') {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return NULLHANDLE;
  }
  const std::string path = pm::shell::profilePath(pszFileName);
  // An empty path and a profile that does not load end in the same error.
  std::optional<pm::shell::ProfileData> data = path.empty() ? std::nullopt : pm::shell::loadProfile(path);
  if (!data) {
    pm::shell::trace("PrfOpenProfile(%s): cannot read %s", pszFileName, path.c_str());
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return NULLHANDLE;
  }
  const HINI hini = pm::shell::addProfile(std::make_shared<pm::shell::OpenProfile>(path, std::move(*data)));
  if (hini == NULLHANDLE) {
    pm::core::setError(PMERR_NOT_ENOUGH_MEMORY);
  }
  pm::shell::trace("PrfOpenProfile(%s) = %08x (%s)", pszFileName, hini, path.c_str());
  return hini;
}

BOOL PrfCloseProfile(HINI hini) {
  // The handle is given up before the save, so after a failed save it cannot be closed again; the
  // shared pointer keeps the profile alive until this call returns.
  std::shared_ptr<pm::shell::OpenProfile> profile = pm::shell::removeProfile(hini);
  if (!profile) {
    pm::core::setError(PMERR_INVALID_INI_FILE_HANDLE);
    return FALSE;
  }
  if (!profile->close()) {
    pm::shell::trace("PrfCloseProfile(%08x): the save failed", hini);
    pm::core::setError(PMERR_INI_WRITE_FAIL);
    return FALSE;
  }
  return TRUE;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen) {
  // A null pointer forces the size to 0, so a stray length given with a deletion cannot fail the
  // size check.
  return write(hini, pszApp, pszKey, static_cast<const char*>(pData), pData ? cchDataLen : 0U, false);
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  // A string is stored with its terminator, so its size is its length plus one.
  return write(hini, pszApp, pszKey, pszData, pszData ? std::strlen(pszData) + 1 : 0U, true);
}
