// Open profiles, their handle table, and the user and system profiles.
#include "shell/profile_session.h"

#include <optional>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/shell.h"
#include "shell/profile_file.h"
#include "shell/profile_text.h"

namespace pm::shell {
namespace {

core::HandleTable<OpenProfile>& table() {
  // Never destroyed: a profile may be used by a thread that outlives static destruction.
  static auto* instance = new core::HandleTable<OpenProfile>(core::HandleKind::Profile);
  return *instance;
}

std::string systemProfilePath(HINI hini) {
  return profilePath(hini == HINI_SYSTEMPROFILE ? "os2sys.ini" : "os2.ini");
}

bool isSystemHandle(HINI hini) {
  return hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE || hini == HINI_PROFILE;
}

std::optional<ProfileData> loadSystemProfile(HINI hini) {
  const std::string path = systemProfilePath(hini);
  return path.empty() ? std::nullopt : loadProfile(path);
}

// HINI_PROFILE reads the user profile over the system profile: a key in both answers with
// the user's value.
std::optional<ProfileData> loadBoth() {
  std::optional<ProfileData> both = loadSystemProfile(HINI_SYSTEMPROFILE);
  std::optional<ProfileData> user = loadSystemProfile(HINI_USERPROFILE);
  if (!both || !user) {
    return both ? both : user;
  }
  for (const auto& [app, keys] : user->apps()) {
    for (const auto& [key, value] : keys) {
      both->set(app, key, value);
    }
  }
  return both;
}

// The formatted parts of the content once the change is made, from those it has now.
std::size_t partsAfter(const ProfileData& data, std::size_t parts, const ProfileChange& change) {
  const ProfileApp* app = data.findApp(change.app);
  const ProfileValue* old = app ? data.find(change.app, change.key) : nullptr;
  switch (change.kind) {
    case ProfileChange::Kind::Set:
      parts += app ? 0 : formattedAppSize(change.app);
      parts -= old ? formattedEntrySize(change.key, *old) : 0;
      return parts + formattedEntrySize(change.key, change.value);
    case ProfileChange::Kind::EraseKey:
      if (old) {
        parts -= formattedEntrySize(change.key, *old);
        // An application exists only while it holds a key.
        parts -= app->size() == 1 ? formattedAppSize(change.app) : 0;
      }
      return parts;
    case ProfileChange::Kind::EraseApp:
      if (app) {
        parts -= formattedAppSize(change.app);
        for (const auto& [key, value] : *app) {
          parts -= formattedEntrySize(key, value);
        }
      }
      return parts;
  }
  return parts;
}

}  // namespace

OpenProfile::OpenProfile(std::string path, ProfileData data)
    : m_path(std::move(path)), m_data(std::move(data)), m_parts(formattedSize(m_data)) {
  m_parts += m_data.empty() ? 0U : 1U;
}

bool OpenProfile::read(const std::function<void(const ProfileData&)>& reader) {
  std::lock_guard lock(m_mutex);
  if (m_closed) {
    return false;
  }
  reader(m_data);
  return true;
}

ChangeResult OpenProfile::change(ProfileChange change) {
  std::lock_guard lock(m_mutex);
  if (m_closed) {
    return ChangeResult::Closed;
  }
  // The reader refuses a file past the bound and would set it aside, losing every value in it;
  // so the content never grows past what it may save.
  const std::size_t parts = partsAfter(m_data, m_parts, change);
  if (parts > kMaxProfileFileSize + 1) {
    return ChangeResult::TooLarge;
  }
  applyChanges(m_data, {change});
  m_parts = parts;
  m_changes.push_back(std::move(change));
  return ChangeResult::Done;
}

bool OpenProfile::close() {
  std::lock_guard lock(m_mutex);
  if (m_closed) {
    return false;
  }
  m_closed = true;
  // A profile read and never changed leaves its file untouched.
  return m_changes.empty() || saveProfile(m_path, m_changes);
}

HINI addProfile(std::shared_ptr<OpenProfile> profile) {
  return table().add(std::move(profile));
}

std::shared_ptr<OpenProfile> removeProfile(HINI hini) {
  return table().remove(hini);
}

bool readProfile(HINI hini, const std::function<void(const ProfileData&)>& reader) {
  if (isSystemHandle(hini)) {
    std::optional<ProfileData> data = hini == HINI_PROFILE ? loadBoth() : loadSystemProfile(hini);
    if (!data) {
      core::setError(PMERR_INVALID_INI_FILE_HANDLE);
      return false;
    }
    reader(*data);
    return true;
  }
  std::shared_ptr<OpenProfile> profile = table().find(hini);
  if (!profile || !profile->read(reader)) {
    core::setError(PMERR_INVALID_INI_FILE_HANDLE);
    return false;
  }
  return true;
}

bool changeProfile(HINI hini, ProfileChange change) {
  if (isSystemHandle(hini)) {
    const std::string path = systemProfilePath(hini == HINI_PROFILE ? HINI_USERPROFILE : hini);
    if (path.empty() || !saveProfile(path, {change})) {
      core::setError(PMERR_INI_WRITE_FAIL);
      return false;
    }
    return true;
  }
  std::shared_ptr<OpenProfile> profile = table().find(hini);
  const ChangeResult result = profile ? profile->change(std::move(change)) : ChangeResult::Closed;
  if (result != ChangeResult::Done) {
    core::setError(result == ChangeResult::TooLarge ? PMERR_INI_WRITE_FAIL : PMERR_INVALID_INI_FILE_HANDLE);
    return false;
  }
  return true;
}

}  // namespace pm::shell
